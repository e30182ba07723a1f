/*
 * Copies, resets and merges render parameter blocks. Assignment bounds the light records it copies
 * by the count word, Init assigns a default-built block over this one and then sets the values
 * that differ from zero, and the two static blocks are built on first use.
 */
#include "engine/render/QyRenderParams.h"

#include <algorithm>
#include <iterator>

QyRenderParams& QyRenderParams::operator=(const QyRenderParams& from) {
  m_iId = from.m_iId;
  m_uiRenderFlags = from.m_uiRenderFlags;
  m_fFogNear = from.m_fFogNear;
  m_fFogFar = from.m_fFogFar;
  m_fFogMin = from.m_fFogMin;
  m_fFogMax = from.m_fFogMax;
  m_vFogColour = from.m_vFogColour;
  m_pStreamOverride.Reset(from.m_pStreamOverride.Get());
  m_pMaterial.Reset(from.m_pMaterial.Get());
  m_pAfterDraw.Reset(from.m_pAfterDraw.Get());
  // The four-bit count can reach 15 while the array has ten records: 0xF0000 gives 15, cut to 10.
  // Records past the count keep the target's old contents.
  const std::uint32_t used = std::min<std::uint32_t>((from.m_uiLightCounts >> 16) & 0xFu, LIGHT_RECORDS);
  // std::copy_n must not write into its own source range, so self-assignment skips it.
  if (this != &from) std::copy_n(from.m_aLights, used, m_aLights);
  m_uiReserved = from.m_uiReserved;
  m_fReserved = from.m_fReserved;
  m_uiLightCounts = from.m_uiLightCounts;
  m_vAmbientColour = from.m_vAmbientColour;
  m_ColourAdd = from.m_ColourAdd;
  m_ColourMul = from.m_ColourMul;
  return *this;
}

void QyRenderParams::Init() {
  ReleaseReferences();
  const QyRenderParams initial;
  *this = initial;
  // The default block counts no lights, so the assignment above copied no records; the old ones
  // are cleared here.
  std::fill(std::begin(m_aLights), std::end(m_aLights), QyShadowLightRecord{});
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
    // Combine multiplies by this value, and the zeros of a default-built block would wipe out the
    // section's own multiplier.
    initial.m_ColourMul = QyVector4(1.0f, 1.0f, 1.0f, 1.0f);
    return initial;
  }();
  return params;
}

QyRenderParams& QyRenderParams::GetDefault() {
  // Stays all zero until ResetDefault runs Init on it.
  static QyRenderParams params;
  return params;
}

void QyDefRenderParams::Init() {
  m_pReference.Release();
  m_iId = -1;
  for (float& value : m_afValues) value = -1.0f;
  m_uiFlags = 0;
}
