#pragma once
// The definition of a basic single-material particle.

#include <cstdint>

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of basic single-material particles: basic particles drawn
/// in bulk with one material. Stored as the basic definition. Main thread
/// only.
class QyDefBasicSingleMatParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefBasicSingleMatParticleNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefBasicSingleMatParticleNode);

  /// A single-material particle node, entered in its nearest emitter's types.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
