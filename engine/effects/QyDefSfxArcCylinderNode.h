#pragma once
// The definition of an arc cylinder effect.

#include <cstdint>

#include "engine/common/QyfRGBA.h"
#include "engine/draw/QyDefRenderNode.h"

/// The colour, radius and pinch of an arc cylinder; its first child
/// definition is the material.
///
/// Stored form after the render-node part (little-endian, 396 bytes in all):
/// "Colour" (r, g, b, a) at 368, "Radius" at 384, "Pinch" at 388, and a word
/// nothing reads at 392. Main thread only.
class QyDefSfxArcCylinderNode : public QyDefRenderNode {
 public:
  enum StoredArcOffset : std::uint32_t {
    STORED_COLOUR = 368,
    STORED_RADIUS = 384,
    STORED_PINCH = 388,
    STORED_ARC_SIZE = 396,
  };

  /// An object with the identity of its class's descriptor.
  QyDefSfxArcCylinderNode();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefSfxArcCylinderNode);

  /// The render-node part, then the fields above; false (nothing of this
  /// part changed) for a block short of 396 bytes.
  bool LoadStoredFields() override;
  /// A new `QySgSfxArcCylinderNode` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  QyfRGBA m_Colour{1.0f, 1.0f, 1.0f, 1.0f};
  float m_fRadius = 1.0f;
  float m_fPinch = 1.0f;
};
