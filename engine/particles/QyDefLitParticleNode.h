#pragma once
// The definition of a lit particle.

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of lit particles: basic particles whose colour is shaded
/// on the processor by the active lights. Stored as the basic definition.
/// Main thread only.
class QyDefLitParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefLitParticleNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefLitParticleNode);

  /// A lit particle node, entered in its nearest emitter's types.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
