/*
 * Moves cues through two lists: a play request schedules a cue, and an update gives it a stream
 * and shifts it to the playing list, where it stays until an update finds it inactive or the
 * shutdown takes it. Stopping a playing cue does not remove it from the list. The per-type counts
 * follow the playing list and decide when layered music may start. The stream manager must be set
 * before the first update.
 */
#include "xq/audio/XQAudioCueSystem.h"

#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioEnvelopeEqualPowerCurve.h"
#include "xq/audio/XQAudioStream.h"
#include "xq/audio/XQAudioStreamManager.h"
#include "xq/graphics/XQRendererQy.h"
#include "xq/graphics2d/XQColour.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQFormat.h"
#include "xq/util/XQStringFunctions.h"

namespace {

XQAudioCue* FindIn(const std::vector<std::unique_ptr<XQAudioCue>>& cues, const char* name) {
  if (!name) return nullptr;
  for (const auto& cue : cues) {
    if (XQStringsEqualNoCase(cue->GetName(), name)) return cue.get();
  }
  return nullptr;
}

}  // namespace

XQAudioCueSystem::XQAudioCueSystem() = default;

XQAudioCueSystem::~XQAudioCueSystem() {
  // The base's Shutdown would not do: the cues need this system's.
  XQAudioCueSystem::Shutdown();
  m_streamManager.reset();
}

void XQAudioCueSystem::SetStreamManager(std::unique_ptr<XQAudioStreamManager> manager) {
  m_streamManager = std::move(manager);
}

// Other types are skipped both on the way in and on the way out, so the counts stay balanced. This
// relies on a cue keeping its type while it plays, because the removal reads the type again.
void XQAudioCueSystem::CountType(std::int32_t type, std::int32_t delta) {
  if (type >= 0 && type < kCueTypes) m_playingOfType[static_cast<std::size_t>(type)] += delta;
}

std::int32_t XQAudioCueSystem::GetPlayingCountOfType(std::int32_t type) const {
  if (type < 0 || type >= kCueTypes) return 0;
  return m_playingOfType[static_cast<std::size_t>(type)];
}

XQAudioCue* XQAudioCueSystem::GetPlayingCue(std::int32_t index) const {
  if (index < 0 || index >= GetPlayingCount()) return nullptr;
  return m_playingCues[static_cast<std::size_t>(index)].get();
}

XQAudioCue* XQAudioCueSystem::GetScheduledCue(std::int32_t index) const {
  if (index < 0 || index >= GetScheduledCount()) return nullptr;
  return m_scheduledCues[static_cast<std::size_t>(index)].get();
}

XQAudioCue* XQAudioCueSystem::FindPlayingCue(const char* name) const {
  return FindIn(m_playingCues, name);
}
XQAudioCue* XQAudioCueSystem::FindScheduledCue(const char* name) const {
  return FindIn(m_scheduledCues, name);
}

XQAudioCue* XQAudioCueSystem::FindCue(const char* name) const {
  if (XQAudioCue* cue = FindPlayingCue(name)) return cue;
  return FindScheduledCue(name);
}

XQAudioCue* XQAudioCueSystem::GetFirstPlayingCue() const {
  return GetPlayingCue(0);
}

void XQAudioCueSystem::Update(float dt) {
  XQAudioSubsystem::Update(dt);
  XQ_ASSERT(m_streamManager);
  if (m_streamManager) m_streamManager->Update(dt);
  const float volume = GetAppliedGain();
  for (std::int32_t i = 0; i < GetPlayingCount();) {
    XQAudioCue* cue = m_playingCues[static_cast<std::size_t>(i)].get();
    cue->SetVolume(volume);
    cue->Update(dt);
    if (!cue->IsActive()) {
      // The removal shifts the next cue into place i, so the index must not advance or that cue
      // would miss this step.
      RemovePlayingCue(i);
      continue;
    }
    ++i;
  }
  for (std::int32_t i = 0; i < GetScheduledCount();) {
    XQAudioCue* cue = m_scheduledCues[static_cast<std::size_t>(i)].get();
    // Worked out afresh for each cue: with two type-0 cues waiting and nothing playing, the first
    // start raises the count to 1 and the second keeps waiting. A cue that is fading out still
    // counts until it is removed.
    const bool mayStart =
        cue->GetType() != 0 || (GetPlayingCountOfType(0) == 0 && GetPlayingCountOfType(3) == 0);
    if (mayStart && StartScheduledCue(cue, i)) continue;
    ++i;
  }
}

XQAudioStream* XQAudioCueSystem::StreamForCue(XQAudioCue* cue) {
  // Finds a stream prepared earlier under the cue's name; otherwise one is prepared on the spot
  // and the check-out is tried once more. The caller must have checked that the manager exists.
  XQAudioStream* stream = m_streamManager->CheckOut(cue->GetName());
  if (stream) return stream;
  m_streamManager->Prepare(cue->GetName(), cue->GetFilename(), 1, 8, 8, cue->GetNumSubstreams(),
                           GetStreamCategory());
  stream = m_streamManager->CheckOut(cue->GetName());
  if (!stream)
    XQFatalError(__FILE__, __LINE__, "Stream %s still unavaible after re-preparing\n", cue->GetName());
  return stream;
}

bool XQAudioCueSystem::StartScheduledCue(XQAudioCue* cue, std::int32_t index) {
  XQ_ASSERT(cue);
  XQ_ASSERT(m_streamManager);
  if (!cue || !m_streamManager || index < 0 || index >= GetScheduledCount()) return false;
  XQAudioStream* stream = StreamForCue(cue);
  XQ_ASSERT(stream);
  if (!stream) return false;
  cue->SetStream(stream);
  // The move leaves a null entry in the scheduled list until the erase below; `cue` stays valid
  // because only its ownership moves.
  m_playingCues.push_back(std::move(m_scheduledCues[static_cast<std::size_t>(index)]));
  CountType(cue->GetType(), 1);
  cue->Play();
  // Only unlinks it: it plays now.
  m_scheduledCues.erase(m_scheduledCues.begin() + index);
  return true;
}

void XQAudioCueSystem::RemoveScheduledCue(std::int32_t index, bool release) {
  if (index < 0 || index >= GetScheduledCount()) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "index < m_scheduledCues.GetNumItems()");
    return;
  }
  XQAudioCue* cue = m_scheduledCues[static_cast<std::size_t>(index)].get();
  if (release) {
    XQ_ASSERT(m_streamManager);
    // The name belongs to the cue, so this must come before the erase destroys it.
    if (m_streamManager) m_streamManager->Release(cue->GetName());
  }
  m_scheduledCues.erase(m_scheduledCues.begin() + index);
}

void XQAudioCueSystem::RemovePlayingCue(std::int32_t index) {
  if (index < 0 || index >= GetPlayingCount()) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "index < m_playingCues.GetNumItems()");
    return;
  }
  XQ_ASSERT(m_streamManager);
  XQAudioCue* cue = m_playingCues[static_cast<std::size_t>(index)].get();
  if (m_streamManager && cue->GetStream()) m_streamManager->CheckIn(cue->GetStream());
  // The type is read before the erase, which destroys the cue.
  CountType(cue->GetType(), -1);
  m_playingCues.erase(m_playingCues.begin() + index);
}

void XQAudioCueSystem::RemoveAllScheduled() {
  while (GetScheduledCount() > 0) RemoveScheduledCue(0, true);
}

void XQAudioCueSystem::PlayCue(const char* name, const char* fileName, std::int32_t type,
                               std::int32_t playMode, std::int32_t layers, float fadeInTime, float gain) {
  if (XQAudioCue* playing = FindPlayingCue(name)) {
    // Goes by the type of the request, not that of the playing cue.
    if (type == 3) playing->Restart();
    return;
  }
  for (std::int32_t i = 0; i < GetScheduledCount();) {
    if (XQStringsEqualNoCase(m_scheduledCues[static_cast<std::size_t>(i)]->GetName(), name)) {
      RemoveScheduledCue(i, true);
      continue;
    }
    ++i;
  }
  // Must come before the new cue is scheduled: stopping a type also drops its waiting cues and
  // would take the new one along. A type-1 cue fades out type-0 music but does not wait for it to
  // end.
  if (type == 0 || type == 1) {
    StopCuesOfType(0);
  } else if (type == 2) {
    StopCuesOfType(2);
  } else if (type == 3) {
    StopAllCues(0.0f);
  }
  auto cue = std::make_unique<XQAudioCue>(name, fileName, type, playMode, layers, nullptr, fadeInTime);
  cue->SetStreamParameter(0.0f);
  cue->SetCueGain(gain);
  Schedule(std::move(cue));
  // A step of zero time lets the new cue start within this call when nothing holds it back.
  Update(0.0f);
}

void XQAudioCueSystem::Schedule(std::unique_ptr<XQAudioCue> cue) {
  m_scheduledCues.push_back(std::move(cue));
}

void XQAudioCueSystem::PrepareCue(const char* name, const char* fileName, std::int32_t a, std::int32_t b,
                                  std::int32_t c, std::int32_t layers, std::int32_t category) {
  // The limit starts at 0, so nothing is prepared until a derived system sets one. Play requests
  // do not consult it.
  if (AtCueLimit()) return;
  XQ_ASSERT(m_streamManager);
  if (!m_streamManager) return;
  m_streamManager->SetInitialGain(GetMasterGain());
  m_streamManager->Prepare(name, fileName, a, b, c, layers, category);
}

void XQAudioCueSystem::StopCue(const char* name, float fadeTime) {
  if (!name) return;
  for (const auto& cue : m_playingCues) {
    if (!XQStringsEqualNoCase(cue->GetName(), name)) continue;
    // The new duration has to be in the curve before the fade begins. Waiting cues of the name are
    // left alone and can still start.
    if (cue->GetFadeOutCurve()) cue->GetFadeOutCurve()->SetDuration(fadeTime);
    cue->Stop(0.0f);
  }
}

void XQAudioCueSystem::StopAllCues(float step) {
  for (const auto& cue : m_playingCues) cue->Stop(step);
  RemoveAllScheduled();
}

void XQAudioCueSystem::StopCuesOfType(std::int32_t type) {
  for (const auto& cue : m_playingCues) {
    if (cue->GetType() == type) cue->Stop(0.0f);
  }
  for (std::int32_t i = 0; i < GetScheduledCount();) {
    if (m_scheduledCues[static_cast<std::size_t>(i)]->GetType() == type) {
      RemoveScheduledCue(i, true);
      continue;
    }
    ++i;
  }
}

void XQAudioCueSystem::EnterDown() {
  for (const auto& cue : m_playingCues) cue->Pause();
}

void XQAudioCueSystem::EnterFadingUp() {
  for (const auto& cue : m_playingCues) cue->Play();
}

void XQAudioCueSystem::EnterStopped() {
  for (const auto& cue : m_playingCues) cue->Stop(0.0f);
  RemoveAllScheduled();
}

void XQAudioCueSystem::StopAll() {
  for (const auto& cue : m_playingCues) cue->StopNow();
  RemoveAllScheduled();
  WaitForStreams();
}

// The cues go before the streams are freed, because each removal checks its stream in with the
// manager. A repeated call, such as the destructor's after an explicit one, finds both lists
// empty.
void XQAudioCueSystem::Shutdown() {
  StopAll();
  WaitForStreams();
  while (GetPlayingCount() > 0) RemovePlayingCue(0);
  RemoveAllScheduled();
  if (m_streamManager) m_streamManager->FreeAll();
}

void XQAudioCueSystem::WaitForStreams() {
  XQPlatform* platform = XQPlatform::FindPlatform();
  auto sleep = [platform] {
    if (platform) platform->Sleep(kWaitStepMilliseconds);
  };
  // The sums are taken in single precision, as the limits were made for.
  float waited = 0.0f;
  bool slept = false;
  // Each active stream costs its own sleep, so two of them add 0.2 s per pass. The limit is tested
  // only between passes, and a pass already begun can run beyond it. Time is counted even without
  // a platform to sleep on, so the loop still ends.
  for (bool active = true; active && waited <= 5.0f;) {
    active = false;
    for (const auto& cue : m_playingCues) {
      XQAudioStream* stream = cue->GetStream();
      if (stream && stream->IsActive()) {
        sleep();
        waited += 0.1f;
        slept = true;
        active = true;
      }
    }
  }
  if (!slept) return;
  // Runs at 0, 0.1, 0.2 and 0.3, which makes four sleeps.
  for (float settle = 0.0f; settle <= 0.3f; settle += 0.1f) sleep();
}

std::int32_t XQAudioCueSystem::DrawDebug(XQRendererQy* renderer, std::int32_t x, std::int32_t y) {
  if (!GetDebugDisplay()) return y;
  const XQColour white(255, 255, 255, 255);
  char text[64];
  XQFormat(text, sizeof text, "Streams Playing: %d:", GetPlayingCount());
  if (renderer) renderer->DrawText(x, y, white, text, 1.0f);
  // The position advances even without a renderer; with no playing cues the result is y + 40.
  std::int32_t at = y + 20;
  for (const auto& cue : m_playingCues) at = cue->DrawDebug(renderer, x, at);
  XQFormat(text, sizeof text, "Streams Waiting: %d:", GetScheduledCount());
  if (renderer) renderer->DrawText(x, at, white, text, 1.0f);
  return at + 20;
}
