#pragma once
// The render parameters a render node keeps between frames and copies into
// each draw it records.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyNodePtr.h"

/// One light as the draw executor reads it: position (or direction), colour
/// and range. The light manager owns the rest of a light's record; of it so
/// far the visible flag: 1 unless the light's ray test found it hidden.
struct QyShadowLightRecord {
  QyVector3 m_vPosition;
  QyVector4 m_vColour;
  float m_fRange = 0.0f;
  std::uint32_t m_uiVisible = 1;
};

/// Render parameters: id, render flags, fog range and colour, the three
/// counted references (stream override object, material, after-draw object),
/// ten light records, light counts, ambient colour and colour modifiers.
/// `Init` gives the initial values; the renderer keeps one static record set
/// to them (`GetDefault`), which the entity manager's render streams and the
/// primitive manager use.
///
/// A copy takes its own references (the counted handles add them). A
/// default-constructed block is all zero with no references (what a deferred
/// section starts with). Main thread only.
struct QyRenderParams {
  /// Number of light records.
  static constexpr std::uint32_t LIGHT_RECORDS = 10;
  /// Most light records a draw reads.
  static constexpr std::uint32_t MAX_VALID_LIGHTS = 3;

  std::int32_t m_iId = 0;
  std::uint32_t m_uiRenderFlags = 0;
  float m_fFogNear = 0.0f;
  float m_fFogFar = 0.0f;
  float m_fFogMin = 0.0f;
  float m_fFogMax = 0.0f;
  QyVector4 m_vFogColour;
  /// An object holding render streams by index, replacing vertex stream 0.
  QyNodePtr m_pStreamOverride;
  /// The material (`QyDefMaterialNode`).
  QyNodePtr m_pMaterial;
  /// Its after-draw operation runs right after the section is drawn
  /// (`QyAfterDrawObject`).
  QyNodePtr m_pAfterDraw;
  QyShadowLightRecord m_aLights[LIGHT_RECORDS];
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

  QyRenderParams() = default;
  QyRenderParams(const QyRenderParams&) = default;
  /// Copies every field; the three references are taken anew (the new one
  /// added before the old one is let go, so assigning a block to itself or
  /// to one sharing its references keeps them alive); of the light records
  /// only those in use (bits 16-19 of the light-count word, at most the ten
  /// records) are copied.
  QyRenderParams& operator=(const QyRenderParams& from);
  ~QyRenderParams() = default;

  /// The initial values: id -1, fog near and far -1.0, the second reserved
  /// value 1.0, ambient colour (0, 0, 0, 1), colour multiplier (1, 1, 1, 1),
  /// no references, everything else 0.
  void Init();
  /// Releases the three references and sets them to none.
  void ReleaseReferences();
  /// Takes the three references of `from`.
  void CopyReferences(const QyRenderParams& from);
  /// The number of valid light records (bits 16-19 of the light-count word),
  /// at most 3 whatever the word holds.
  std::uint32_t GetValidLightCount() const;

  /// Combines `global` into this block: render flags OR-ed, colour addends
  /// added, colour multipliers multiplied.
  void Combine(const QyRenderParams& global);

  /// The renderer's static record of initial values.
  static QyRenderParams& GetDefault();
  /// Sets the static record to the initial values; the engine's bootstrap
  /// does so when it builds the renderer's static objects.
  static void ResetDefault() { GetDefault().Init(); }
  /// The renderer's global render parameters, combined into every entity
  /// section (`QyGlobalRenderParams`): no flags, nothing added, multiplier 1
  /// until something sets them.
  static QyRenderParams& GetGlobal();
};

/// The definition-side counterpart held by a render definition: id, four
/// carried values and one counted reference.
struct QyDefRenderParams {
  std::int32_t m_iId = -1;
  float m_afValues[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
  std::uint32_t m_uiFlags = 0;
  QyNodePtr m_pReference;

  /// The initial values, releasing a held reference first.
  void Init();
};
