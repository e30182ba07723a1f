#pragma once
// The definition of a death trigger particle.

#include <cstdint>

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of death-trigger particles: basic particles that set off
/// up to five named nodes when they are removed. Stored as the basic
/// definition. Main thread only.
class QyDefDeathTriggerParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefDeathTriggerParticleNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefDeathTriggerParticleNode);

  /// A death-trigger particle node, entered in its nearest emitter's types.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
