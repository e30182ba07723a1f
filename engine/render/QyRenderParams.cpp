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

void QyRenderParams::ReleaseReferences() {
  m_pStreamOverride.Release();
  m_pMaterial.Release();
  m_pAfterDraw.Release();
}

void QyRenderParams::CopyReferences(const QyRenderParams& from) {
  m_pStreamOverride = from.m_pStreamOverride;
  m_pMaterial = from.m_pMaterial;
  m_pAfterDraw = from.m_pAfterDraw;
}

std::uint32_t QyRenderParams::GetValidLightCount() const {
  const std::uint32_t count = (m_uiLightCounts >> 16) & 0xFu;
  return count > MAX_VALID_LIGHTS ? MAX_VALID_LIGHTS : count;
}

QyRenderParams& QyRenderParams::GetDefault() {
  static QyRenderParams params;
  return params;
}

void QyDefRenderParams::Init() {
  m_pReference.Release();
  m_iId = -1;
  for (float& value : m_afValues) value = -1.0f;
  m_uiFlags = 0;
}
