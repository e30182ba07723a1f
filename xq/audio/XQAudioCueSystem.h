#pragma once
// A subsystem that plays cues over a pool of streams.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "xq/audio/XQAudioSubsystem.h"

class XQAudioCue;
class XQAudioStream;
class XQAudioStreamManager;

/// Keeps the scheduled cues (made by a play request, waiting for their turn
/// and their stream) and the playing cues (each with a stream checked out
/// from the system's stream manager), and counts the playing cues of each
/// of the types 0..6 (a cue of another type plays like types 5 and 6 and is
/// counted nowhere). Layered music (type 0) waits while a type-0 or type-3
/// cue plays. The derived systems make the stream manager and set the cue
/// limit. Main thread only.
class XQAudioCueSystem : public XQAudioSubsystem {
 public:
  static constexpr std::int32_t kCueTypes = 7;
  /// The wait of `WaitForStreams` per sleep, and its limits.
  static constexpr std::uint32_t kWaitStepMilliseconds = 100;

  XQAudioCueSystem();
  /// `Shutdown`, then the stream manager goes.
  ~XQAudioCueSystem() override;

  /// `StopAll`, waits for the streams, removes every cue and frees every
  /// stream.
  void Shutdown() override;
  /// The subsystem step, the stream manager's, then every playing cue at
  /// fade x master x duck (removing the finished ones), then the scheduled
  /// cues that may start.
  void Update(float dt) override;
  /// Stops every playing cue at once, drops the scheduled ones and waits
  /// for the streams.
  void StopAll() override;
  std::int32_t DrawDebug(XQRendererQy* renderer, std::int32_t x, std::int32_t y) override;
  void EnterDown() override;
  void EnterFadingUp() override;
  void EnterStopped() override;
  /// The class name of the system ("" here).
  virtual const char* GetSystemName() const { return ""; }
  /// The engine audio category of the system's streams.
  virtual std::int32_t GetStreamCategory() const = 0;

  /// Plays a cue (see the class comment): a playing cue of the name is kept
  /// (a type-3 request restarts it); a scheduled one is replaced; types 0 and
  /// 1 stop the type-0 cues, type 2 the type-2 cues, type 3 every cue.
  void PlayCue(const char* name, const char* fileName, std::int32_t type, std::int32_t playMode,
               std::int32_t layers, float fadeInTime, float gain);
  /// Prepares the stream of a cue ahead of its play request, at the master
  /// gain; nothing once the playing and scheduled cues reach the cue limit.
  void PrepareCue(const char* name, const char* fileName, std::int32_t a, std::int32_t b, std::int32_t c,
                  std::int32_t layers, std::int32_t category);
  /// Fades out the playing cues of the name over `fadeTime`.
  void StopCue(const char* name, float fadeTime);
  /// Fades out every playing cue from `step` into its curve; drops the
  /// scheduled ones.
  void StopAllCues(float step);
  void StopCuesOfType(std::int32_t type);
  /// The first cue of the name (without regard to case), or null.
  XQAudioCue* FindPlayingCue(const char* name) const;
  XQAudioCue* FindScheduledCue(const char* name) const;
  XQAudioCue* FindCue(const char* name) const;
  XQAudioCue* GetFirstPlayingCue() const;
  /// The playing cues of a type; 0 for a type outside 0..6.
  std::int32_t GetPlayingCountOfType(std::int32_t type) const;
  /// Sleeps 100 ms at a time while a playing cue's stream is active (at most
  /// about 5 s), then, if it slept, 0.4 s more.
  void WaitForStreams();
  /// Moves a scheduled cue to the playing list with its stream; false (and
  /// the cue stays scheduled) when no stream could be had.
  bool StartScheduledCue(XQAudioCue* cue, std::int32_t index);
  /// Drops scheduled cue `index`, undoing its stream's preparation when
  /// `release` is set.
  void RemoveScheduledCue(std::int32_t index, bool release);
  /// Checks in the stream of playing cue `index` and drops the cue.
  void RemovePlayingCue(std::int32_t index);

  std::int32_t GetPlayingCount() const { return static_cast<std::int32_t>(m_playingCues.size()); }
  std::int32_t GetScheduledCount() const { return static_cast<std::int32_t>(m_scheduledCues.size()); }
  XQAudioCue* GetPlayingCue(std::int32_t index) const;
  XQAudioCue* GetScheduledCue(std::int32_t index) const;
  std::int32_t GetCueLimit() const { return m_cueLimit; }
  XQAudioStreamManager* GetStreamManager() const { return m_streamManager.get(); }

 protected:
  void SetStreamManager(std::unique_ptr<XQAudioStreamManager> manager);
  void SetCueLimit(std::int32_t limit) { m_cueLimit = limit; }
  /// Appends a new cue to the scheduled list.
  void Schedule(std::unique_ptr<XQAudioCue> cue);
  bool AtCueLimit() const { return GetPlayingCount() + GetScheduledCount() >= m_cueLimit; }

 private:
  XQAudioStream* StreamForCue(XQAudioCue* cue);
  void RemoveAllScheduled();
  void CountType(std::int32_t type, std::int32_t delta);

  std::unique_ptr<XQAudioStreamManager> m_streamManager;
  std::int32_t m_cueLimit = 0;
  std::vector<std::unique_ptr<XQAudioCue>> m_playingCues;
  std::array<std::int32_t, kCueTypes> m_playingOfType{};
  std::vector<std::unique_ptr<XQAudioCue>> m_scheduledCues;
};
