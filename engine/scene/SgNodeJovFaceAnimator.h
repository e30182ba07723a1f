#pragma once
// Morphs a character's face on the processor.

#include <cstdint>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"

class QyResEntity;
class QySgEntityNode;

/// Blends the morph targets (deformer channels) of an entity's mesh by
/// per-channel weights and writes the morphed positions into render streams
/// that replace the entity's own position streams while any weight is
/// noticeable (above 0.001). Lip-sync shapes ("CID_VISEME_" channels) and
/// the others are added within their group; at vertices lip-sync shapes
/// move (marked in the mesh's deltas at construction) the two groups are
/// blended in proportion to their largest weights instead of added.
///
/// Made for an entity whose animator gives the channel names and the
/// animated weights; every part with deformer channels must have the
/// animator's deformer count, name channels inside the animator's, and hold
/// a base and one delta position stream per channel. Otherwise the face
/// animator says so on the debug output and stays inert: FindChannel gives
/// -1 and Render only removes the override. Each render sums every vertex's
/// channels of both groups in one pass straight into the locked stream
/// (nothing is allocated per frame). Registered by name under
/// `QySgTransformNode`; never made by class. Main thread only.
class SgNodeJovFaceAnimator : public QySgTransformNode {
 public:
  /// Channel kinds of `GetMorphTypes`.
  enum MorphType : int { VISEME = 0, MOUTH = 1, OTHER = 2 };

  explicit SgNodeJovFaceAnimator(QySgEntityNode* entity);
  ~SgNodeJovFaceAnimator() override;

  /// Made for its entity only, never by class.
  QY_DECLARE_UNCREATABLE_CLASS(SgNodeJovFaceAnimator);

  /// The morph update: takes the animated weights (consuming them), and
  /// with some weight above 0.001 writes the morphed positions and installs
  /// the override on the entity, else removes it.
  void Render() override;
  void Update() override {}
  /// The entity's world bounds; the node's own without an entity.
  int GetBounds(QyBounds& bounds) override;
  int GetWorldBounds(QyBounds& bounds) { return GetBounds(bounds); }

  /// The face channel whose name is `name` (exact), or -1.
  std::int32_t FindChannel(const char* name) const;
  /// Setters of one channel's weights; indices outside the channels are
  /// ignored.
  void SetFrameWeight(std::uint32_t index, float value);
  void SetChannelWeight(std::uint32_t index, float value);

  bool IsInert() const { return m_bInert; }
  const std::vector<int>& GetMorphTypes() const { return m_aMorphTypes; }
  const std::vector<float>& GetFinalWeights() const { return m_aFinalWeights; }
  std::uint32_t GetChannelCount() const { return static_cast<std::uint32_t>(m_aFinalWeights.size()); }
  /// The blend factor of the last active render.
  float GetBlend() const { return m_fBlend; }

 private:
  struct PartRecord {
    QyResEntity* m_pPart = nullptr;
    /// Per channel: the part's position deltas (x, y, z, mark per vertex).
    std::vector<float*> m_apDeltas;
    /// Per channel: the largest delta length.
    std::vector<float> m_afLargest;
    const float* m_pBase = nullptr;
    std::uint32_t m_uiVertices = 0;
    /// Four floats per vertex, (0, 0, 0, 1) at first.
    std::vector<float> m_afVertices;
  };

  // An active channel of the part being morphed: its deltas and weight.
  struct Weighted {
    const float* m_pDeltas;
    float m_fWeight;
  };

  // Checks and records one part; false when it does not fit the animator.
  bool AddPart(QyResEntity& part, std::uint32_t& visemes);
  void RemoveOverride();
  void Trace(const char* text) const;

  QyNodePtr m_pEntity;
  QyNodePtr m_pOverride;
  std::vector<int> m_aMorphTypes;
  std::vector<float> m_aFrameWeights;
  std::vector<float> m_aChannelWeights;
  std::vector<float> m_aFinalWeights;
  std::uint32_t m_uiMaxVertices = 0;
  std::vector<PartRecord> m_aParts;
  /// The animator channel index of face channel 0 (-1 when no part has one).
  std::int32_t m_iFirstChannel = -1;
  /// The active viseme and other channels of the part being morphed.
  std::vector<Weighted> m_aActiveA;
  std::vector<Weighted> m_aActiveB;
  float m_fBlend = 0.0f;
  bool m_bInert = false;
};
