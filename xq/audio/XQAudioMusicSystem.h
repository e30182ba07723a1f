#pragma once
// The player of the music streams.

#include <cstddef>
#include <cstdint>

#include "xq/audio/XQAudioSubsystem.h"

/// Plays the game's music over a fixed number of streams; made by the game
/// application and registered with the platform's audio system. Main thread
/// only.
class XQAudioMusicSystem : public XQAudioSubsystem {
 public:
  explicit XQAudioMusicSystem(std::int32_t streamCount) : m_streamCount(streamCount) {}

  std::int32_t GetStreamCount() const { return m_streamCount; }

  /// Bytes of the current-music record that saved games keep.
  static constexpr std::size_t kMusicStateSize = 1448;
  /// Fills `record` with what plays now and answers true while music plays;
  /// false (the record untouched) while none does. Nothing plays until the
  /// game's music does.
  virtual bool GetCurrentMusicState(unsigned char (&/*record*/)[kMusicStateSize]) { return false; }

 private:
  std::int32_t m_streamCount;
};
