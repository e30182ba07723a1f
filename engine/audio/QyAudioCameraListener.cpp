/*
 * Carries a camera's world matrix into the sound listener each time it is updated, and passes the
 * unmirrored position on to the audio manager.
 */
#include "engine/audio/QyAudioCameraListener.h"

#include "engine/audio/QyAudioManagerBase.h"
#include "engine/scene/QySgCameraNode.h"

QyAudioCameraListener::QyAudioCameraListener(platform::SoundListener* listener) : m_pListener(listener) {
  if (m_pListener) m_Parameters = m_pListener->GetAllParameters();
}

void QyAudioCameraListener::Update() {
  if (!m_pCamera) return;
  const QyMatrix44& world = m_pCamera->GetWorldMatrix();
  const QyMatrix44& frame = m_pCamera->GetDrawWorldMatrix();
  // Rows 2, 1 and 3 supply front, top and position. Velocity is the difference between two
  // matrices, not divided by time.
  for (int i = 0; i < 3; ++i) {
    const float sign = i == 0 ? -1.0f : 1.0f;
    m_Parameters.front[i] = sign * world.m[2][i];
    m_Parameters.top[i] = sign * world.m[1][i];
    m_Parameters.position[i] = sign * world.m[3][i];
    m_Parameters.velocity[i] = sign * (world.m[3][i] - frame.m[3][i]);
  }
  m_Parameters.distanceFactor = 1.0f;
  m_Parameters.rolloffFactor = 1.0f;
  m_Parameters.dopplerFactor = 1.0f;
  if (!m_pListener) return;
  // Set as deferred, then committed, so the values take effect together.
  m_pListener->SetAllParameters(m_Parameters, true);
  m_pListener->CommitDeferredSettings();
  if (QyAudioManagerBase* manager = QyAudioManagerBase::Find()) {
    manager->SetListenerPosition(world.m[3][0], world.m[3][1], world.m[3][2]);
  }
}
