#include "engine/audio/QyAudioCameraListener.h"

#include "engine/scene/QySgCameraNode.h"

void QyAudioCameraListener::Update() {
  if (!m_pCamera) return;
  const QyMatrix44& world = m_pCamera->GetWorldMatrix();
  for (int i = 0; i < 3; ++i) {
    const float sign = i == 0 ? -1.0f : 1.0f;
    m_afFront[i] = sign * world.m[2][i];
    m_afTop[i] = sign * world.m[1][i];
    m_afPosition[i] = sign * world.m[3][i];
  }
}
