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

void QyRenderParams::Combine(const QyRenderParams& global) {
  m_uiRenderFlags |= global.m_uiRenderFlags;
  m_ColourAdd = QyVector4(m_ColourAdd.x + global.m_ColourAdd.x, m_ColourAdd.y + global.m_ColourAdd.y,
                          m_ColourAdd.z + global.m_ColourAdd.z, m_ColourAdd.w + global.m_ColourAdd.w);
  m_ColourMul = QyVector4(m_ColourMul.x * global.m_ColourMul.x, m_ColourMul.y * global.m_ColourMul.y,
                          m_ColourMul.z * global.m_ColourMul.z, m_ColourMul.w * global.m_ColourMul.w);
}

QyRenderParams& QyRenderParams::GetGlobal() {
  static QyRenderParams params = [] {
    QyRenderParams initial;
    initial.m_ColourMul = QyVector4(1.0f, 1.0f, 1.0f, 1.0f);
    return initial;
  }();
  return params;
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
