/*
 * Plays the sound of one audio node through a stream and its platform buffer. Open creates both,
 * Start applies the settings and primes the stream, StartPlayback sets it going, and Update
 * refills it while the node is playing. Volume, pan, pitch and distances are read from the node's
 * play state each time, so changes there reach the buffer at the next Update. The 3D voice shares
 * the stream handling but replaces pan with a placement.
 */
#include "engine/audio/QyAudioHandleBase.h"

#include "engine/audio/QyAudioManager.h"
#include "engine/audio/QyDefAudioNode.h"
#include "engine/audio/QySgAudioNode.h"

QyNodePtr QyAudioHandleBase::GetNode() const {
  return QyNodePtr(m_pNode);
}

void QyAudioSetFrequency(platform::SoundBuffer* buffer, float pitch) {
  // Written as a negated comparison so that NaN is turned away as well as negative values.
  if (!buffer || !(pitch >= 0.0f)) return;
  // The cap lies below the 32-bit maximum of 4294967295; converting a larger float would be
  // undefined.
  const float limited = pitch > 4.0e9f ? 4.0e9f : pitch;
  buffer->SetFrequency(static_cast<std::uint32_t>(limited));
}

// --- Stereo ------------------------------------------------------------------

bool QyAudioHandleStereo::OpenStream() {
  QySgAudioNode* node = GetNodePointer();
  QyDefAudioNode* definition = node ? node->GetAudioDefinition() : nullptr;
  if (!definition) return false;
  // An existing stream is reused when the voice is opened again.
  if (!m_pStream) {
    QyAudioManager* manager = QyAudioManager::Find();
    m_pStream = std::make_unique<QyAudioStream>(this, manager ? manager->GetDevice() : nullptr);
  }
  if (!m_pStream->Open(definition->GetAudioFilename())) {
    // Dropping the stream makes the later calls see that there is nothing to play.
    m_pStream.reset();
    return false;
  }
  return true;
}

void QyAudioHandleStereo::ApplyVolumePitch(bool withPan) {
  platform::SoundBuffer* buffer = m_pStream ? m_pStream->GetBuffer() : nullptr;
  QySgAudioNode* node = GetNodePointer();
  if (!buffer || !node) return;
  const QyAudioPlayState& state = node->GetPlayState();
  buffer->SetVolume(QyAudioGainToMillibels(state.m_fCurrentVolume));
  if (withPan) buffer->SetPan(QyAudioPanToMillibels(state.m_fCurrentPan));
  QyAudioSetFrequency(buffer, state.m_fCurrentPitch);
}

int QyAudioHandleStereo::Open() {
  if (!OpenStream()) return 0;
  const platform::SoundFormat format = m_pStream->GetDecoder()->GetFormat();
  // On failure the stream stays without a buffer, which is why Start checks for both.
  if (!m_pStream->CreateBuffer(
          format, platform::kSoundCtrlFrequency | platform::kSoundCtrlPan | platform::kSoundCtrlVolume)) {
    return 0;
  }
  ApplyVolumePitch(true);
  return 1;
}

int QyAudioHandleStereo::Update() {
  QySgAudioNode* node = GetNodePointer();
  if (!m_pStream || !node || !node->GetPlayState().Has(QY_AUDIOSTATEFLAG_PLAYING)) return 0;
  m_pStream->Refill();
  ApplyVolumePitch(true);
  return 1;
}

int QyAudioHandleStereo::Pause(int paused) {
  if (!m_pStream) return 0;
  m_pStream->SetPaused(paused);
  return 1;
}

int QyAudioHandleStereo::Stop() {
  if (m_pStream) m_pStream->Stop();
  // The flag is cleared even without a stream, so Update no longer treats the node as playing.
  if (QySgAudioNode* node = GetNodePointer()) node->GetPlayState().Clear(QY_AUDIOSTATEFLAG_PLAYING);
  SetBytesPlayed(0);
  return 1;
}

int QyAudioHandleStereo::Start() {
  if (!m_pStream || !m_pStream->GetBuffer()) return 0;
  ApplyVolumePitch(true);
  m_pStream->Prime();
  return 1;
}

int QyAudioHandleStereo::StartPlayback() {
  return m_pStream ? m_pStream->StartPlayback() : 0;
}

// --- 3D ----------------------------------------------------------------------

void QyAudioHandle3d::ApplyPlacement(bool deferred) {
  platform::SoundBuffer* buffer = m_pStream ? m_pStream->GetBuffer() : nullptr;
  QySgAudioNode* node = GetNodePointer();
  if (!buffer || !node) return;
  const QyAudioPlayState& state = node->GetPlayState();
  const QyMatrix44& current = node->GetWorldMatrix();
  const QyMatrix44& frame = node->GetDrawWorldMatrix();
  // X is negated for both velocity and position. Moving from x = 3 to x = 5 gives velocity -2 and
  // position -5. The velocity is the plain difference of the two matrices' translations, not
  // divided by a time.
  m_Parameters.velocity[0] = -(current.m[3][0] - frame.m[3][0]);
  m_Parameters.velocity[1] = current.m[3][1] - frame.m[3][1];
  m_Parameters.velocity[2] = current.m[3][2] - frame.m[3][2];
  m_Parameters.position[0] = -current.m[3][0];
  m_Parameters.position[1] = current.m[3][1];
  m_Parameters.position[2] = current.m[3][2];
  m_Parameters.minDistance = state.m_fCurrentMinDist;
  m_Parameters.maxDistance = state.m_fCurrentMaxDist;
  buffer->Set3dParameters(m_Parameters, deferred);
}

int QyAudioHandle3d::Open() {
  if (!OpenStream()) return 0;
  const platform::SoundFormat format = m_pStream->GetDecoder()->GetFormat();
  // A file with more than one channel fails here, and its stream is dropped.
  if (format.channels != 1 ||
      !m_pStream->CreateBuffer(format, platform::kSoundCtrl3d | platform::kSoundCtrlFrequency |
                                           platform::kSoundCtrlVolume | platform::kSoundCtrlFx)) {
    m_pStream.reset();
    return 0;
  }
  platform::SoundBuffer* buffer = m_pStream->GetBuffer();
  // Starting from the buffer's own values keeps the fields that ApplyPlacement doesn't write.
  m_Parameters = buffer->Get3dParameters();
  m_Parameters.mode = 0;
  ApplyPlacement(true);
  ApplyVolumePitch(false);
  return 1;
}

int QyAudioHandle3d::Update() {
  QySgAudioNode* node = GetNodePointer();
  if (!m_pStream || !node || !node->GetPlayState().Has(QY_AUDIOSTATEFLAG_PLAYING)) return 0;
  m_pStream->Refill();
  ApplyVolumePitch(false);
  ApplyPlacement(true);
  return 1;
}

int QyAudioHandle3d::Start() {
  if (!m_pStream || !m_pStream->GetBuffer()) return 0;
  ApplyVolumePitch(false);
  // Start passes the placement undeferred, before the stream is primed; Open and Update defer it.
  ApplyPlacement(false);
  m_pStream->Prime();
  return 1;
}
