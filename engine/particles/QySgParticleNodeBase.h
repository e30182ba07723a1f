#pragma once
// The runtime particle type base node.

#include "engine/common/QyfRGBA.h"
#include "engine/render/QySgRenderNode.h"

/// The runtime particle type base node.
class QySgParticleNodeBase : public QySgRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleNodeBase();

  QY_DECLARE_CLASS(QySgParticleNodeBase);

  /// "m_ColourMul" and "m_ColourAdd": the particles' colour is multiplied by
  /// the one and the other added.
  QyfRGBA m_ColourMul{1.0f, 1.0f, 1.0f, 1.0f};
  QyfRGBA m_ColourAdd{0.0f, 0.0f, 0.0f, 0.0f};
};
