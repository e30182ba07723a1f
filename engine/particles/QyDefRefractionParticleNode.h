#pragma once
// The definition of a refraction particle.

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of refraction particles: basic particles drawn as lenses
/// over the picture rendered so far. Stored as the basic definition. Main
/// thread only.
class QyDefRefractionParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRefractionParticleNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefRefractionParticleNode);

  /// A refraction particle node, entered in its nearest emitter's types.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
