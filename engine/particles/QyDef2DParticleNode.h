#pragma once
// The definition of a 2D particle.

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of 2D particles: basic particles drawn as flat quads in
/// the x-y plane of their type's space on the GUI and 2D layer. Stored as
/// the basic definition. Main thread only.
class QyDef2DParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDef2DParticleNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDef2DParticleNode);

  /// A 2D particle node, entered in its nearest emitter's types.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
