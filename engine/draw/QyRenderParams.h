#pragma once
// The render parameters a render node keeps between frames and copies into
// each draw it records.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyNodePtr.h"

/// One light record of 31 words, shared by the light manager's selection,
/// an entity's render parameters and its draw sections:
///
/// | word | content |
/// |---|---|
/// | 0-3 | the light's colour as last taken (entity records) |
/// | 4-6 | world direction (unit, directional lights) or world position |
/// | 8-10 | the same in the entity's object space, without scale |
/// | 12-15 | the light's colour (selection) or the faded colour (entity) |
/// | 16 | 1 / Radius (point and radial lights), else 0 |
/// | 17-19 | shadow radius, shadow intensity, shadow ambient colour blend |
/// | 22 | strength, the sort key |
/// | 23 | squared distance / squared reach (point and radial lights) |
/// | 24 | visible: 1 unless the ray test found the light hidden |
/// | 25 | AllowShadowCast |
/// | 26, 27 | fade weight and fade direction (entity records) |
/// | 29, 30 | light type, instant flag |
///
/// Word 28 (the light) cannot hold a pointer: the light's identity is kept
/// beside the words, compared only and never followed, since a fading
/// record may outlive its light. The draw executor reads words 8-10 as the
/// position, 12-15 as the colour and 16 as the range.
struct QyShadowLightRecord {
  QyVector4 m_vLightColour;
  /// Words 4-6 (word 7 is the vector's fourth word).
  QyVector3 m_vWorldPosition;
  /// Words 8-10 (word 11 is the vector's fourth word).
  QyVector3 m_vPosition;
  QyVector4 m_vColour;
  float m_fRange = 0.0f;
  float m_fShadowRadius = 0.0f;
  float m_fShadowIntensity = 0.0f;
  float m_fShadowBlend = 0.0f;
  float m_afWords20[2] = {};
  float m_fStrength = 0.0f;
  float m_fDistanceRatio = 0.0f;
  std::uint32_t m_uiVisible = 1;
  std::uint32_t m_uiShadowCast = 0;
  float m_fWeight = 0.0f;
  float m_fFadeDirection = 0.0f;
  std::uint32_t m_uiLightWord = 0;
  std::uint32_t m_uiType = 0;
  std::uint32_t m_uiInstant = 0;
  /// The light this record stands for (identity only, never followed).
  const void* m_pLight = nullptr;
};
static_assert(offsetof(QyShadowLightRecord, m_uiInstant) == 30 * 4, "31 words before the light's identity");

/// Render parameters: id, render flags, fog range and colour, the three
/// counted references (stream override object, material, after-draw object),
/// `Records` light records, light counts, ambient colour and colour
/// modifiers. A render node keeps ten records (`QyRenderParams`), between
/// which its lights fade. A recorded draw (`QySectionRenderParams`,
/// `Records` 0) keeps none itself: it points at the records a draw reads
/// (at most three), kept where the draw is recorded (a bucket keeps only
/// those in use), since every frame records thousands of draws. Such a
/// block with no records to point at reads as having no valid lights.
/// `Init` gives the initial values; the renderer keeps one static record set
/// to them (`GetDefault`), which the entity manager's render streams and the
/// primitive manager use.
///
/// A copy takes its own references (the counted handles add them). A
/// default-constructed block is all zero with no references (what a deferred
/// section starts with). Main thread only.
template <std::uint32_t Records>
struct QyRenderParamsOf {
  /// Most light records a draw reads.
  static constexpr std::uint32_t MAX_VALID_LIGHTS = 3;
  /// The light records are kept elsewhere and pointed at.
  static constexpr bool LIGHTS_ELSEWHERE = Records == 0;
  /// Number of light records (those pointed at when kept elsewhere).
  static constexpr std::uint32_t LIGHT_RECORDS = LIGHTS_ELSEWHERE ? MAX_VALID_LIGHTS : Records;
  static_assert(LIGHT_RECORDS >= MAX_VALID_LIGHTS, "a block holds the records a draw reads");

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
  /// The light records, or (kept elsewhere) the first of them, or null.
  std::conditional_t<LIGHTS_ELSEWHERE, QyShadowLightRecord*,
                     QyShadowLightRecord[LIGHTS_ELSEWHERE ? 1 : Records]>
      m_aLights{};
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

  QyRenderParamsOf() = default;
  /// Copies every field; records kept elsewhere are pointed at by both.
  QyRenderParamsOf(const QyRenderParamsOf&) = default;
  /// Copies every field; the three references are taken anew (the new one
  /// added before the old one is let go, so assigning a block to itself or
  /// to one sharing its references keeps them alive); of the light records
  /// only those in use (bits 16-19 of the light-count word, at most the
  /// records this block holds) are copied, into the records this block
  /// holds or points at (where it points at none, none are). The count word
  /// is copied as it is: a draw reads at most `MAX_VALID_LIGHTS` records
  /// whatever it says.
  QyRenderParamsOf& operator=(const QyRenderParamsOf& from) {
    if (this != &from) CopyFrom(from);
    return *this;
  }
  template <std::uint32_t Other>
  QyRenderParamsOf& operator=(const QyRenderParamsOf<Other>& from) {
    CopyFrom(from);
    return *this;
  }
  ~QyRenderParamsOf() = default;

  /// The initial values: id -1, fog near and far -1.0, the second reserved
  /// value 1.0, ambient colour (0, 0, 0, 1), colour multiplier (1, 1, 1, 1),
  /// no references, everything else 0.
  void Init() {
    ReleaseReferences();
    *this = QyRenderParamsOf{};
    if (QyShadowLightRecord* lights = LightRecords())
      std::fill_n(lights, LIGHT_RECORDS, QyShadowLightRecord{});
    m_iId = -1;
    m_fFogNear = -1.0f;
    m_fFogFar = -1.0f;
    m_fReserved = 1.0f;
    m_vAmbientColour = QyVector4(0.0f, 0.0f, 0.0f, 1.0f);
    m_ColourMul = QyVector4(1.0f, 1.0f, 1.0f, 1.0f);
  }
  /// Releases the three references and sets them to none.
  void ReleaseReferences() {
    m_pStreamOverride.Release();
    m_pMaterial.Release();
    m_pAfterDraw.Release();
  }
  /// Takes the three references of `from`.
  template <std::uint32_t Other>
  void CopyReferences(const QyRenderParamsOf<Other>& from) {
    m_pStreamOverride = from.m_pStreamOverride;
    m_pMaterial = from.m_pMaterial;
    m_pAfterDraw = from.m_pAfterDraw;
  }
  /// The number of valid light records (bits 16-19 of the light-count word),
  /// at most 3 whatever the word holds; 0 with no records to point at.
  std::uint32_t GetValidLightCount() const {
    if (!LightRecords()) return 0;
    const std::uint32_t count = (m_uiLightCounts >> 16) & 0xFu;
    return count > MAX_VALID_LIGHTS ? MAX_VALID_LIGHTS : count;
  }
  /// The first light record, or null (kept elsewhere, with none pointed at).
  QyShadowLightRecord* LightRecords() { return m_aLights; }
  const QyShadowLightRecord* LightRecords() const { return m_aLights; }

  /// Combines `global` into this block: render flags OR-ed, colour addends
  /// added, colour multipliers multiplied.
  template <std::uint32_t Other>
  void Combine(const QyRenderParamsOf<Other>& global) {
    m_uiRenderFlags |= global.m_uiRenderFlags;
    m_ColourAdd = QyVector4(m_ColourAdd.x + global.m_ColourAdd.x, m_ColourAdd.y + global.m_ColourAdd.y,
                            m_ColourAdd.z + global.m_ColourAdd.z, m_ColourAdd.w + global.m_ColourAdd.w);
    m_ColourMul = QyVector4(m_ColourMul.x * global.m_ColourMul.x, m_ColourMul.y * global.m_ColourMul.y,
                            m_ColourMul.z * global.m_ColourMul.z, m_ColourMul.w * global.m_ColourMul.w);
  }

  /// The renderer's static record of initial values.
  static QyRenderParamsOf& GetDefault() {
    static QyRenderParamsOf params;
    return params;
  }
  /// Sets the static record to the initial values; the engine's bootstrap
  /// does so when it builds the renderer's static objects.
  static void ResetDefault() { GetDefault().Init(); }
  /// The renderer's global render parameters, combined into every entity
  /// section (`QyGlobalRenderParams`): no flags, nothing added, multiplier 1
  /// until something sets them.
  static QyRenderParamsOf& GetGlobal() {
    static QyRenderParamsOf params = [] {
      QyRenderParamsOf initial;
      initial.m_ColourMul = QyVector4(1.0f, 1.0f, 1.0f, 1.0f);
      return initial;
    }();
    return params;
  }

 private:
  template <std::uint32_t Other>
  void CopyFrom(const QyRenderParamsOf<Other>& from) {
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
    const QyShadowLightRecord* source = from.LightRecords();
    QyShadowLightRecord* target = LightRecords();
    if (source && target && source != target) {
      const std::uint32_t used = std::min(
          {(from.m_uiLightCounts >> 16) & 0xFu, LIGHT_RECORDS, QyRenderParamsOf<Other>::LIGHT_RECORDS});
      std::copy_n(source, used, target);
    }
    m_uiReserved = from.m_uiReserved;
    m_fReserved = from.m_fReserved;
    m_uiLightCounts = from.m_uiLightCounts;
    m_vAmbientColour = from.m_vAmbientColour;
    m_ColourAdd = from.m_ColourAdd;
    m_ColourMul = from.m_ColourMul;
  }
};

/// The block a render node keeps.
using QyRenderParams = QyRenderParamsOf<10>;
/// The block a recorded draw keeps: it points at the records a draw reads.
using QySectionRenderParams = QyRenderParamsOf<0>;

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
