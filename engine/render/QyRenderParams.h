#pragma once
// The render parameters a render node keeps between frames and copies into
// each draw it records.

#include <cstdint>

#include "engine/common/QyVector4.h"

/// Render parameters: id, render flags, fog range and colour, light counts,
/// ambient colour and colour modifiers. `Init` gives the initial values; the
/// renderer keeps one static record set to them (`GetDefault`), which the
/// entity manager's render streams and the primitive manager use.
///
/// So far it holds the values; the counted references (stream override,
/// material, after-draw object) and the light records come with the
/// renderer and the light manager. Main thread only.
struct QyRenderParams {
  std::int32_t m_iId = 0;
  std::uint32_t m_uiRenderFlags = 0;
  float m_fFogNear = 0.0f;
  float m_fFogFar = 0.0f;
  float m_fFogMin = 0.0f;
  float m_fFogMax = 0.0f;
  QyVector4 m_vFogColour;
  /// Carried and copied only.
  std::uint32_t m_uiReserved = 0;
  /// Carried and copied only.
  float m_fReserved = 0.0f;
  /// Four 4-bit light counts (bits 0-15) and the number of valid light
  /// records (bits 16-19).
  std::uint32_t m_uiLightCounts = 0;
  QyVector4 m_vAmbientColour;
  QyVector4 m_ColourAdd;
  QyVector4 m_ColourMul;

  /// The initial values: id -1, fog near and far -1.0, the second reserved
  /// value 1.0, ambient colour (0, 0, 0, 1), colour multiplier (1, 1, 1, 1),
  /// everything else 0.
  void Init();

  /// The renderer's static record of initial values.
  static QyRenderParams& GetDefault();
  /// Sets the static record to the initial values; the engine's bootstrap
  /// does so when it builds the renderer's static objects.
  static void ResetDefault() { GetDefault().Init(); }
};
