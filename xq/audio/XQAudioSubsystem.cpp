/*
 * Turns fade requests into a gain that changes over time, and tracks the phase of the fade in a
 * state machine. A request writes a two-point fade that starts at the current fade gain, restarts
 * the envelope and then changes state; Update later advances the envelope and moves on when it
 * finishes. The fade must be written before the state changes, because leaving the down state
 * overwrites the fade gain. The duck gain runs beside this, independent of the state.
 */
#include "xq/audio/XQAudioSubsystem.h"

#include <algorithm>
#include <cmath>

#include "xq/audio/XQAudioEnvelopeMultiStageLinear.h"
#include "xq/audio/XQAudioEnvelopeMultiStageLinearDefinition.h"
#include "xq/maths/XQMaths.h"

namespace {

// Fade times this close to 0 count as none.
constexpr float kNoTime = 0.0001f;

}  // namespace

XQAudioSubsystem::XQAudioSubsystem()
    : m_envelope(std::make_unique<XQAudioEnvelopeMultiStageLinear>()),
      m_definition(new XQAudioEnvelopeMultiStageLinearDefinition(2)) {
  m_envelope->SetDefinition(m_definition);
  // At rest the envelope reads full gain until the first fade rewrites it.
  WriteFade(1.0f, 0.0f, 1.0f);
  m_envelope->Start(0.0f);
}

// Defined here, where the envelope's type is complete, because the header only forward-declares it
// and unique_ptr needs the full type to delete it.
XQAudioSubsystem::~XQAudioSubsystem() = default;

void XQAudioSubsystem::WriteFade(float g0, float seconds, float g1) {
  XQAudioEnvelopeControlPoint& p0 = m_definition->GetControlPoint(0);
  XQAudioEnvelopeControlPoint& p1 = m_definition->GetControlPoint(1);
  p0.time = 0.0f;
  p0.gain = g0;
  p1.time = seconds;
  p1.gain = g1;
}

void XQAudioSubsystem::StartFade() {
  m_envelope->Start(0.0f);
}

bool XQAudioSubsystem::AdvanceFade(float dt) {
  return m_envelope->Advance(dt);
}

void XQAudioSubsystem::Update(float dt) {
  switch (m_state) {
    case XQ_AUDIO_SUBSYSTEM_UP:
      UpdateUp(dt);
      break;
    case XQ_AUDIO_SUBSYSTEM_FADING_DOWN:
      UpdateFadingDown(dt);
      break;
    case XQ_AUDIO_SUBSYSTEM_DOWN:
      UpdateDown(dt);
      break;
    case XQ_AUDIO_SUBSYSTEM_FADING_UP:
      UpdateFadingUp(dt);
      break;
    case XQ_AUDIO_SUBSYSTEM_FADING_TO_STOP:
      UpdateFadingToStop(dt);
      break;
    case XQ_AUDIO_SUBSYSTEM_STOPPED:
      UpdateStopped(dt);
      break;
    case XQ_AUDIO_SUBSYSTEM_FADING_TO_LEVEL:
      UpdateFadingToLevel(dt);
      break;
    default:
      break;
  }
  // These run after the state step, so the gains already reflect a state entered in this frame.
  // They also run for the paused state, which has no case above.
  UpdateDuck(dt);
  UpdateFadeGain();
}

void XQAudioSubsystem::UpdateUp(float /*dt*/) {}
void XQAudioSubsystem::UpdateDown(float /*dt*/) {}
void XQAudioSubsystem::UpdateStopped(float /*dt*/) {}

void XQAudioSubsystem::UpdateFadingDown(float dt) {
  if (AdvanceFade(dt)) ChangeState(XQ_AUDIO_SUBSYSTEM_FADING_DOWN, XQ_AUDIO_SUBSYSTEM_DOWN);
}

void XQAudioSubsystem::UpdateFadingToStop(float dt) {
  if (AdvanceFade(dt)) ChangeState(XQ_AUDIO_SUBSYSTEM_FADING_TO_STOP, XQ_AUDIO_SUBSYSTEM_STOPPED);
}

// Up does not imply full gain: the envelope stays on its last point, so the fade gain keeps the
// level that FadeTo reached.
void XQAudioSubsystem::UpdateFadingToLevel(float dt) {
  if (AdvanceFade(dt)) ChangeState(XQ_AUDIO_SUBSYSTEM_FADING_TO_LEVEL, XQ_AUDIO_SUBSYSTEM_UP);
}

void XQAudioSubsystem::UpdateFadingUp(float dt) {
  if (!AdvanceFade(dt)) return;
  ChangeState(XQ_AUDIO_SUBSYSTEM_FADING_UP, XQ_AUDIO_SUBSYSTEM_UP);
  // The state is already up here, with its entry hook run. A held fade leaves it again at once, so
  // derived classes see LeaveFadingUp, EnterUp, LeaveUp and EnterFadingToLevel in one frame.
  if (!m_pendingFade) return;
  // Back up again: the FadeTo that the fade down held goes on for the time
  // it had left.
  WriteFade(m_fadeGain, m_pendingTime, m_pendingTarget);
  StartFade();
  LeaveUp();
  m_pendingFade = false;
  EnterFadingToLevel();
  m_state = XQ_AUDIO_SUBSYSTEM_FADING_TO_LEVEL;
}

void XQAudioSubsystem::LeaveDown() {
  m_fadeGain = 1.0f;
}

// Both hooks run while m_state still holds the old state. A state set inside a hook would be
// overwritten by the assignment at the end.
void XQAudioSubsystem::ChangeState(std::int32_t from, std::int32_t to) {
  switch (from) {
    case XQ_AUDIO_SUBSYSTEM_UP:
      LeaveUp();
      break;
    case XQ_AUDIO_SUBSYSTEM_FADING_DOWN:
      LeaveFadingDown();
      break;
    case XQ_AUDIO_SUBSYSTEM_DOWN:
      LeaveDown();
      break;
    case XQ_AUDIO_SUBSYSTEM_FADING_UP:
      LeaveFadingUp();
      break;
    case XQ_AUDIO_SUBSYSTEM_FADING_TO_STOP:
      LeaveFadingToStop();
      break;
    case XQ_AUDIO_SUBSYSTEM_STOPPED:
      LeaveStopped();
      break;
    case XQ_AUDIO_SUBSYSTEM_FADING_TO_LEVEL:
      LeaveFadingToLevel();
      break;
    default:
      break;
  }
  switch (to) {
    case XQ_AUDIO_SUBSYSTEM_UP:
      EnterUp();
      break;
    case XQ_AUDIO_SUBSYSTEM_FADING_DOWN:
      EnterFadingDown();
      break;
    case XQ_AUDIO_SUBSYSTEM_DOWN:
      EnterDown();
      break;
    case XQ_AUDIO_SUBSYSTEM_FADING_UP:
      EnterFadingUp();
      break;
    case XQ_AUDIO_SUBSYSTEM_FADING_TO_STOP:
      EnterFadingToStop();
      break;
    case XQ_AUDIO_SUBSYSTEM_STOPPED:
      EnterStopped();
      break;
    case XQ_AUDIO_SUBSYSTEM_FADING_TO_LEVEL:
      EnterFadingToLevel();
      break;
    default:
      break;
  }
  m_state = to;
}

void XQAudioSubsystem::FadeUp() {
  if (m_state != XQ_AUDIO_SUBSYSTEM_FADING_DOWN && m_state != XQ_AUDIO_SUBSYSTEM_DOWN) return;
  // Starts from the current gain, so a fade down caught halfway turns round without a jump. With a
  // held FadeTo the target is the level it had reached, from which UpdateFadingUp resumes it.
  WriteFade(m_fadeGain, m_fadeUpTime, m_pendingFade ? m_heldGain : 1.0f);
  StartFade();
  ChangeState(m_state, XQ_AUDIO_SUBSYSTEM_FADING_UP);
}

void XQAudioSubsystem::FadeDown() {
  // Must run before WriteFade replaces the target and StartFade resets the time. For example, a 1
  // s fade from 1 to 0 caught after 0.4 s keeps gain 0.6, target 0 and 0.6 s left. A fade held
  // earlier stays held when this is called while fading up.
  if (m_state == XQ_AUDIO_SUBSYSTEM_FADING_TO_LEVEL) {
    m_heldGain = m_fadeGain;
    m_pendingTarget = m_definition->GetControlPoint(1).gain;
    m_pendingTime = m_envelope->GetDuration() - m_envelope->GetTime();
    m_pendingFade = true;
  }
  switch (m_state) {
    case XQ_AUDIO_SUBSYSTEM_UP:
    case XQ_AUDIO_SUBSYSTEM_FADING_UP:
    case XQ_AUDIO_SUBSYSTEM_FADING_TO_STOP:
    case XQ_AUDIO_SUBSYSTEM_STOPPED:
    case XQ_AUDIO_SUBSYSTEM_FADING_TO_LEVEL:
      break;
    default:
      return;
  }
  WriteFade(m_fadeGain, m_fadeDownTime, 0.0f);
  // The envelope need not be started here, since the down state does not read it.
  if (std::fabs(m_fadeDownTime) < kNoTime) {
    ChangeState(m_state, XQ_AUDIO_SUBSYSTEM_DOWN);
    return;
  }
  StartFade();
  ChangeState(m_state, XQ_AUDIO_SUBSYSTEM_FADING_DOWN);
}

void XQAudioSubsystem::FadeDownAndStop() {
  // Compares by enum order, accepting states 0 to 3; renumbering the states would change which
  // ones pass.
  if (m_state < XQ_AUDIO_SUBSYSTEM_UP || m_state > XQ_AUDIO_SUBSYSTEM_FADING_UP) return;
  WriteFade(m_fadeGain, m_fadeDownTime, 0.0f);
  StartFade();
  ChangeState(m_state, XQ_AUDIO_SUBSYSTEM_FADING_TO_STOP);
}

void XQAudioSubsystem::FadeTo(float gain) {
  if (std::fabs(m_fadeToTime) < kNoTime) {
    // A flat fade makes the envelope give the new gain from now on, so the next UpdateFadeGain
    // does not bring the old one back. The state stays as it is and no hook runs.
    WriteFade(gain, kNoTime, gain);
    StartFade();
    m_fadeGain = gain;
    return;
  }
  if (m_state != XQ_AUDIO_SUBSYSTEM_UP && m_state != XQ_AUDIO_SUBSYSTEM_DOWN) return;
  WriteFade(m_fadeGain, m_fadeToTime, gain);
  StartFade();
  ChangeState(m_state, XQ_AUDIO_SUBSYSTEM_FADING_TO_LEVEL);
}

void XQAudioSubsystem::Pause() {
  StopAll();
  m_savedState = m_state;
  ChangeState(m_state, XQ_AUDIO_SUBSYSTEM_PAUSED);
}

void XQAudioSubsystem::Resume() {
  if (m_state != XQ_AUDIO_SUBSYSTEM_PAUSED) return;
  // Runs the entry hook of the saved state. The envelope is not advanced while paused, so an
  // interrupted fade continues from the time it had reached.
  ChangeState(m_state, m_savedState);
}

std::int32_t XQAudioSubsystem::DrawDebug(XQRendererQy* /*renderer*/, std::int32_t /*x*/, std::int32_t y) {
  return y;
}

void XQAudioSubsystem::ResetDefaultGain() {
  m_defaultGain = XQDecibelsToGain(0.0f);
}

void XQAudioSubsystem::UpdateFadeGain() {
  m_fadeGain = m_state == XQ_AUDIO_SUBSYSTEM_DOWN ? 1.0f : m_envelope->GetGain();
}

void XQAudioSubsystem::UpdateDuck(float dt) {
  const float level = XQDecibelsToGain(kDuckAttenuation);
  // The level is about 0.596, a drop of 0.404. A 0.1 s frame with a request takes off 0.4 of that
  // drop, about 0.162; without one, 0.75 s gives back half, about 0.202. The clamps keep a long
  // frame from overshooting either end.
  if (m_duckRequest) {
    m_duckGain = std::max(level, m_duckGain - dt * 4.0f * (1.0f - level));
  } else {
    m_duckGain = std::min(1.0f, m_duckGain + dt * (1.0f - level) / 1.5f);
  }
  m_duckRequest = false;
}
