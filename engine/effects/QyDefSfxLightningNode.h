#pragma once
// The definition of a lightning effect.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/common/QyfRGBA.h"
#include "engine/core/QyDefTransformNode.h"
#include "engine/core/QyNodePtr.h"

/// The look and the timing of a lightning node's strikes.
///
/// Stored form after the transform part (little-endian, 420 bytes in all):
///
/// | offset | size | content                                         |
/// |--------|------|-------------------------------------------------|
/// | 268    | 4    | "Iterations"                                    |
/// | 272    | 4    | "StrikeRepeat"                                  |
/// | 276    | 16   | "StrikeLength", "StrikeDelay", "StrikedelayRandom", "StrikeFlashes" |
/// | 292    | 4    | "StrikeFade"                                    |
/// | 296    | 4    | "MirrorColours"                                 |
/// | 300    | 16   | "StartColour" (r, g, b, a)                      |
/// | 316    | 16   | "EndColour"                                     |
/// | 332    | 12   | "Thickness", "Jitter", "Drift"                  |
/// | 344    | 8    | padding                                         |
/// | 352    | 64   | the four random offsets, 16-byte slots (x, y, z, pad): start min, start max, end min,
/// end max | | 416    | 4    | material slot (not read: the first render fills it) |
///
/// Main thread only.
class QyDefSfxLightningNode : public QyDefTransformNode {
 public:
  enum StoredLightningOffset : std::uint32_t {
    STORED_ITERATIONS = 268,
    STORED_STRIKE_REPEAT = 272,
    STORED_STRIKE_LENGTH = 276,
    STORED_STRIKE_DELAY = 280,
    STORED_STRIKE_DELAY_RANDOM = 284,
    STORED_STRIKE_FLASHES = 288,
    STORED_STRIKE_FADE = 292,
    STORED_MIRROR_COLOURS = 296,
    STORED_START_COLOUR = 300,
    STORED_END_COLOUR = 316,
    STORED_THICKNESS = 332,
    STORED_JITTER = 336,
    STORED_DRIFT = 340,
    STORED_START_RAND_MIN = 352,
    STORED_START_RAND_MAX = 368,
    STORED_END_RAND_MIN = 384,
    STORED_END_RAND_MAX = 400,
    STORED_MATERIAL = 416,
    STORED_LIGHTNING_SIZE = 420,
  };

  /// An object with the identity of its class's descriptor and the defaults.
  QyDefSfxLightningNode();
  ~QyDefSfxLightningNode() override;

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefSfxLightningNode);

  /// The transform part, then the table above; false (nothing of this part
  /// changed) for a block short of 420 bytes.
  bool LoadStoredFields() override;
  /// A new `QySgSfxLightningNode` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  /// The material the bolts are drawn in (empty until the first render).
  const QyNodePtr& GetMaterial() const { return m_pMaterial; }
  void SetMaterial(QyNodeBase* material) { m_pMaterial.Reset(material); }

  std::uint32_t m_uiIterations = 3;
  std::uint32_t m_uiStrikeRepeat = 1;
  float m_fStrikeLength = 1.0f;
  float m_fStrikeDelay = 0.0f;
  float m_fStrikeDelayRandom = 0.0f;
  float m_fStrikeFlashes = 0.0f;
  std::uint32_t m_uiStrikeFade = 0;
  std::uint32_t m_uiMirrorColours = 1;
  QyfRGBA m_StartColour{1.0f, 1.0f, 1.0f, 1.0f};
  QyfRGBA m_EndColour{1.0f, 1.0f, 1.0f, 1.0f};
  float m_fThickness = 1.0f;
  float m_fJitter = 0.0f;
  float m_fDrift = 0.0f;
  QyVector3 m_StartPointRandMin;
  QyVector3 m_StartPointRandMax;
  QyVector3 m_EndPointRandMin;
  QyVector3 m_EndPointRandMax;

 protected:
  /// Sets up a new lightning instance made by a derived definition.
  void InitLightningInstance(QySgNode* node, std::uint32_t uid, const char* name, QySgNode* parent);

 private:
  QyNodePtr m_pMaterial;
};
