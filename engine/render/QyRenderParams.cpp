#include "engine/render/QyRenderParams.h"

void QyRenderParams::Init() {
  *this = QyRenderParams{};
  m_iId = -1;
  m_fFogNear = -1.0f;
  m_fFogFar = -1.0f;
  m_fReserved = 1.0f;
  m_vAmbientColour = QyVector4(0.0f, 0.0f, 0.0f, 1.0f);
  m_ColourMul = QyVector4(1.0f, 1.0f, 1.0f, 1.0f);
}

QyRenderParams& QyRenderParams::GetDefault() {
  static QyRenderParams params;
  return params;
}
