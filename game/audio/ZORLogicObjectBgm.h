#pragma once
// The typed part of the background music (object type 34).

#include <cstdint>
#include <string>
#include <vector>

#include "game/audio/JOVMusic.h"
#include "game/logic/ZORLogicObjectNoPosition.h"

class XQAudioMusicSystem;

/// Plays ambient tracks of its music list between scripted music: after all
/// music has fallen silent it waits a random pause of "min_time" to
/// "max_time" seconds (none the first time with "ignore_delay_initially"),
/// then plays a random track of the list "aml_name" as a background cue
/// (type 6), never the same track twice in a row; it fades the track out
/// within 0.5 s once other music is audible or "active" is cleared. The
/// object's script keeps it running through `Run` every frame. Main thread
/// only.
class ZORLogicObjectBgm : public ZORLogicObjectNoPosition {
 public:
  /// The states of `Run`.
  enum State : std::int32_t { kChoosePause = 0, kWaiting = 1, kPlaying = 2, kStopping = 3 };
  /// The cue type of background music.
  static constexpr std::int32_t kCueType = 6;

  /// Reads the owner's variables and the list (fatal "music list "%s" (used
  /// by object "%s") does not exist." when there is none).
  explicit ZORLogicObjectBgm(XQLogicObject* ptrOwnerLogicObject);
  ~ZORLogicObjectBgm() override;

  /// The frame step; 2 (not finished) always.
  std::int32_t Run();

  const std::vector<JOVMusicTrack>& GetTracks() const { return m_tracks; }
  std::int32_t GetState() const { return m_state; }
  std::int32_t GetLastIndex() const { return m_lastIndex; }
  float GetPause() const { return m_pause; }

 protected:
  /// The application's music switch (on without an application).
  virtual bool IsMusicOn();
  /// A whole number from `min` to `max` from the application's generator.
  virtual std::int32_t Random(std::int32_t min, std::int32_t max);
  /// The platform's time in seconds.
  virtual float Now();
  /// The music system of the platform's audio system, or none.
  virtual XQAudioMusicSystem* MusicSystem();

 private:
  std::string m_listName;
  std::int32_t m_minTime = 0;
  std::int32_t m_maxTime = 0;
  bool m_printDebugInfo = false;
  bool m_ignoreDelayInitially = false;
  std::vector<JOVMusicTrack> m_tracks;
  float m_lastMusicTime = 0.0f;
  std::int32_t m_lastIndex = 0;
  bool m_skipPause = false;
  float m_pause = 0.0f;
  std::int32_t m_state = kChoosePause;
};
