#pragma once
// The definition of a spline lightning effect.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/common/QyfRGBA.h"
#include "engine/core/QyDefTransformNode.h"
#include "engine/core/QyNodePtr.h"

/// The look and the timing of a spline lightning arc: a writhing ribbon along
/// a cubic Bezier curve through up to four named nodes.
///
/// Stored form after the transform part (little-endian, 368 bytes in all):
///
/// | offset | size | content                                                      |
/// |--------|------|--------------------------------------------------------------|
/// | 268    | 4    | "NumSegments"                                                |
/// | 272    | 16   | "StartColour" (r, g, b, a)                                   |
/// | 288    | 16   | "EndColour"                                                  |
/// | 304    | 16   | "Thickness", "Pinch", "Drift", "Jitter"                      |
/// | 320    | 20   | "StrikeLength", "StrikeFlashes", "StrikeFade", "StrikeDelay", "StrikeDelayRandom" |
/// | 340    | 16   | the slots of "Target0" .. "Target3" (texts reached through the fix-up table) |
/// | 356    | 4    | material slot (not read: the first render fills it)          |
/// | 360    | 4    | repeat flag (not read: strikes always repeat)                |
/// | 364    | 4    | unused                                                       |
///
/// Main thread only.
class QyDefSfxSplineLightningNode : public QyDefTransformNode {
 public:
  enum StoredSplineOffset : std::uint32_t {
    STORED_NUM_SEGMENTS = 268,
    STORED_START_COLOUR = 272,
    STORED_END_COLOUR = 288,
    STORED_THICKNESS = 304,
    STORED_PINCH = 308,
    STORED_DRIFT = 312,
    STORED_JITTER = 316,
    STORED_STRIKE_LENGTH = 320,
    STORED_STRIKE_FLASHES = 324,
    STORED_STRIKE_FADE = 328,
    STORED_STRIKE_DELAY = 332,
    STORED_STRIKE_DELAY_RANDOM = 336,
    STORED_TARGET0 = 340,
    STORED_SPLINE_SIZE = 368,
  };
  /// The most segments an arc takes: 2 x 5,000 vertices stay within one
  /// primitive chunk.
  static constexpr std::uint32_t MAX_SEGMENTS = 4999;

  /// An object with the identity of its class's descriptor and the defaults.
  QyDefSfxSplineLightningNode();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefSfxSplineLightningNode);

  /// The transform part, then the table above; false (nothing of this part
  /// changed) for a block short of 368 bytes or a target name that does not
  /// end inside the block.
  bool LoadStoredFields() override;
  /// A new `QySgSfxSplineLightningNode` under `parent`, with the four target
  /// names copied.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  /// "NumSegments" clamped to 1 .. `MAX_SEGMENTS` (0 would divide by zero,
  /// a huge value exhaust memory or overflow a chunk).
  std::uint32_t GetSegments() const;

  /// The material the arc is drawn in (empty unless set).
  const QyNodePtr& GetMaterial() const { return m_pMaterial; }
  void SetMaterial(QyNodeBase* material) { m_pMaterial.Reset(material); }

  std::uint32_t m_uiNumSegments = 64;
  QyfRGBA m_StartColour{1.0f, 1.0f, 1.0f, 1.0f};
  QyfRGBA m_EndColour{1.0f, 1.0f, 1.0f, 1.0f};
  float m_fThickness = 1.0f;
  float m_fPinch = 0.0f;
  float m_fDrift = 1.0f;
  float m_fJitter = 1.0f;
  float m_fStrikeLength = 1.0f;
  float m_fStrikeFlashes = 0.0f;
  std::uint32_t m_uiStrikeFade = 0;
  float m_fStrikeDelay = 0.0f;
  float m_fStrikeDelayRandom = 0.0f;
  QyString m_strTargets[4];

 private:
  QyNodePtr m_pMaterial;
};
