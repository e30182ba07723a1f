#pragma once
// The player of the music streams.

#include <cstdint>

#include "xq/audio/XQAudioSubsystem.h"

/// Plays the game's music over a fixed number of streams; made by the game
/// application and registered with the platform's audio system. Main thread
/// only.
class XQAudioMusicSystem : public XQAudioSubsystem {
 public:
  explicit XQAudioMusicSystem(std::int32_t streamCount) : m_streamCount(streamCount) {}

  std::int32_t GetStreamCount() const { return m_streamCount; }

 private:
  std::int32_t m_streamCount;
};
