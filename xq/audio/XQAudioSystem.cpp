/*
 * Forwards the shared volume operations to whichever of the speech, music and effect subsystems
 * are set, and steps them once per frame between the audio manager's update and its `EndUpdate`.
 * Speech runs first because its state decides whether music and effects are asked to duck in the
 * same frame.
 */
#include "xq/audio/XQAudioSystem.h"

#include "xq/audio/XQAudioEffectManager.h"
#include "xq/audio/XQAudioManager.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioSpeechSystem.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQFatalError.h"

// Each pointer is tested on each call, so a subsystem can be set or cleared between calls.
template <typename Action>
void XQAudioSystem::ForEachSubsystem(Action action) {
  if (m_speechSystem) action(*m_speechSystem);
  if (m_musicSystem) action(*m_musicSystem);
  if (m_effectManager) action(*m_effectManager);
}

XQAudioSystem::~XQAudioSystem() {
  ForEachSubsystem([](XQAudioSubsystem& system) { system.Shutdown(); });
}

void XQAudioSystem::Shutdown() {
  ForEachSubsystem([](XQAudioSubsystem& system) { system.Shutdown(); });
}

void XQAudioSystem::FadeUp() {
  ForEachSubsystem([](XQAudioSubsystem& system) { system.FadeUp(); });
}

void XQAudioSystem::FadeDown() {
  ForEachSubsystem([](XQAudioSubsystem& system) { system.FadeDown(); });
}

void XQAudioSystem::FadeDownAndStop() {
  ForEachSubsystem([](XQAudioSubsystem& system) { system.FadeDownAndStop(); });
}

void XQAudioSystem::StopAll() {
  ForEachSubsystem([](XQAudioSubsystem& system) { system.StopAll(); });
}

void XQAudioSystem::FadeTo(float gain) {
  ForEachSubsystem([gain](XQAudioSubsystem& system) { system.FadeTo(gain); });
}

void XQAudioSystem::SetFadeTime(float seconds) {
  ForEachSubsystem([seconds](XQAudioSubsystem& system) { system.SetFadeToTime(seconds); });
}

// `y` is captured by reference, so each display starts where the one before it ended; with no
// subsystem set it comes back unchanged.
std::int32_t XQAudioSystem::DrawDebug(XQRendererQy* renderer, std::int32_t x, std::int32_t y) {
  ForEachSubsystem([&](XQAudioSubsystem& system) { y = system.DrawDebug(renderer, x, y); });
  return y;
}

void XQAudioSystem::Update(float seconds, const XQMatrix4& listener) {
  if (IsPaused()) return;
  XQ_ASSERT(m_audioManager);
  if (!m_audioManager) return;
  const bool anySubsystem = m_speechSystem || m_musicSystem || m_effectManager;
  if (anySubsystem) {
    m_audioManager->Update(seconds);
    m_audioManager->SetListenerTransform(listener);
    m_audioManager->SetListenerPosition(listener.pos);
  }
  if (m_speechSystem && !m_speechSystem->IsPaused()) m_speechSystem->Update(seconds);
  // Asked after the speech update, so the answer is this frame's. A paused speech system is still
  // asked.
  const bool speaking = m_speechSystem && m_speechSystem->IsSpeaking();
  if (m_musicSystem && !m_musicSystem->IsPaused()) {
    // Must precede the music's update to count in this frame. Nothing here withdraws the request;
    // it is simply not repeated once speech ends.
    if (speaking) m_musicSystem->SetDuckRequest(true);
    m_musicSystem->Update(seconds);
  }
  if (m_effectManager && !m_effectManager->IsPaused()) {
    if (speaking) m_effectManager->SetDuckRequest(true);
    m_effectManager->UpdateWithListener(listener, seconds);
  }
  if (anySubsystem) m_audioManager->EndUpdate();
}
