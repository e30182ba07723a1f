#pragma once
// The definition of a particle attribute volume (the base of the kinds).

#include "engine/core/QyDefTransformNode.h"

class QySgParticleAttributeVolumeBase;

/// The definition of a particle attribute volume: no fields of its own.
class QyDefParticleAttributeVolumeBase : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleAttributeVolumeBase();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleAttributeVolumeBase);

  /// No node: the base class has no instances.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

 protected:
  /// The instancing of the kinds: `volume` set up under `parent`, then
  /// appended to the particle manager's global attribute volumes wherever it
  /// stands (no owning system).
  void InitVolumeInstance(QySgParticleAttributeVolumeBase* volume, std::uint32_t uid, const char* name,
                          QySgNode* parent);
};
