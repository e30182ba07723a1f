/*
 * Runs a small state machine, one step per frame, that fills the quiet between other music with a
 * random track from a fixed list. The constructor reads the settings and the tracks; after that
 * `Run` counts the cues being played, notes when music was last present, and moves from choosing a
 * pause through waiting and playing to stopping. The clock, the generator, the music switch and
 * the music system are reached through virtual methods, so a subclass can replace them.
 */
#include "game/audio/ZORLogicObjectBgm.h"

#include "game/app/ZORApplication.h"
#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioStream.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMaths.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQRandomMersenneTwister.h"

namespace {

// Music above this gain counts as audible.
constexpr float kAudibleGain = 0.01f;
constexpr float kFadeOutTime = 0.5f;
constexpr float kFadeInTime = 1.0f;

}  // namespace

ZORLogicObjectBgm::ZORLogicObjectBgm(XQLogicObject* ptrOwnerLogicObject)
    : ZORLogicObjectNoPosition(ptrOwnerLogicObject) {
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  const char* owner = ptrOwnerLogicObject ? ptrOwnerLogicObject->GetName() : nullptr;
  if (vars && owner) {
    const char* list = vars->GetString(owner, "aml_name");
    m_listName = list ? list : "";
    m_minTime = vars->GetInteger(owner, "min_time");
    m_maxTime = vars->GetInteger(owner, "max_time");
    m_printDebugInfo = vars->GetBoolean(owner, "print_debug_info");
    m_ignoreDelayInitially = vars->GetBoolean(owner, "ignore_delay_initially");
  }
  if (!JOVMusicReadList(m_listName.c_str(), m_tracks)) {
    XQFatalError(__FILE__, __LINE__, "music list \"%s\" (used by object \"%s\") does not exist.",
                 m_listName.c_str(), owner ? owner : "");
  }
  m_skipPause = m_ignoreDelayInitially;
  // Read from the platform and not through `Now()`, since a virtual call in a constructor does not
  // reach a subclass's override.
  if (XQPlatform* platform = XQPlatform::FindPlatform()) m_lastMusicTime = platform->GetTime();
}

ZORLogicObjectBgm::~ZORLogicObjectBgm() = default;

bool ZORLogicObjectBgm::IsMusicOn() {
  ZORApplication* app = ZORApplication::Find();
  return !app || app->IsMusicOn();
}

std::int32_t ZORLogicObjectBgm::Random(std::int32_t min, std::int32_t max) {
  ZORApplication* app = ZORApplication::Find();
  if (app && app->GetRandom()) return app->GetRandom()->IRandom(min, max);
  // Shared by the objects of this class and made at the first call that needs it, with a fixed
  // seed.
  static XQRandomMersenneTwister fallback(1);
  return fallback.IRandom(min, max);
}

float ZORLogicObjectBgm::Now() {
  XQPlatform* platform = XQPlatform::FindPlatform();
  return platform ? platform->GetTime() : 0.0f;
}

XQAudioMusicSystem* ZORLogicObjectBgm::MusicSystem() {
  XQPlatform* platform = XQPlatform::FindPlatform();
  return platform ? platform->GetAudioSystem()->GetMusicSystem() : nullptr;
}

std::int32_t ZORLogicObjectBgm::Run() {
  constexpr std::int32_t kNotFinished = 2;
  if (!IsMusicOn() || m_tracks.empty()) return kNotFinished;
  XQAudioMusicSystem* music = MusicSystem();
  XQLogicObject* owner = GetOwnerLogicObject();
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  if (!music || !owner || !vars) return kNotFinished;
  const bool active = vars->GetBoolean(owner->GetName(), "active");

  std::int32_t audible = 0;
  for (std::int32_t i = 0; i < music->GetPlayingCount(); ++i) {
    const XQAudioCue* cue = music->GetPlayingCue(i);
    if (cue->GetType() != kCueType && cue->GetGain() > kAudibleGain) ++audible;
  }
  const std::int32_t background = music->GetPlayingCountOfType(kCueType);
  // Moved forward while music is present, so the pause is measured from the last such frame and
  // not from the moment it was drawn.
  if (audible > 0 || background > 0) m_lastMusicTime = Now();

  switch (m_state) {
    case kChoosePause:
      m_pause = static_cast<float>(Random(m_minTime, m_maxTime));
      // The switch is left without a return, so a skipped or already elapsed pause lets a track
      // start in this same call.
      m_state = kWaiting;
      break;
    case kWaiting:
      break;
    case kPlaying:
      if (background > 0) {
        if (audible == 0 && active) return kNotFinished;
        music->StopCue(m_tracks[static_cast<std::size_t>(m_lastIndex)].name.c_str(), kFadeOutTime);
        m_state = kStopping;
      } else {
        m_state = kChoosePause;
      }
      return kNotFinished;
    case kStopping:
      if (background == 0) {
        m_state = kChoosePause;
        m_skipPause = false;
      }
      return kNotFinished;
    default:
      return kNotFinished;
  }

  if (!active) {
    // Armed again while inactive, so switching the object back on can start a track without a
    // pause.
    m_skipPause = m_ignoreDelayInitially;
    return kNotFinished;
  }
  if (m_skipPause) {
    m_skipPause = false;
  } else if (!(Now() - m_lastMusicTime > m_pause)) {
    return kNotFinished;
  }
  const auto count = static_cast<std::int32_t>(m_tracks.size());
  std::int32_t index = Random(0, count - 1);
  if (index < 0 || index >= count) index = 0;
  // Steps to the next track on a repeat, wrapping at the end; a single track gives (0 + 1) % 1 = 0
  // and does repeat. With three tracks and track 0 last, draws 0 and 1 both give track 1.
  if (index == m_lastIndex) index = (index + 1) % count;
  const JOVMusicTrack& track = m_tracks[static_cast<std::size_t>(index)];
  music->PlayCue(track.name.c_str(), track.fileName.c_str(), kCueType, PLAY_MODE_ONE_SHOT, track.layers,
                 kFadeInTime, XQDecibelsToGain(track.attenuation));
  // Serves twice: it bars an immediate repeat and names the cue that `kPlaying` has to stop.
  m_lastIndex = index;
  m_state = kPlaying;
  return kNotFinished;
}
