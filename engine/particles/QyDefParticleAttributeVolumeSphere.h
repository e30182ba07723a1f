#pragma once
// The definition of a particle attribute volume sphere.

#include "engine/particles/QyDefParticleAttributeVolumeBase.h"

/// The definition of a particle attribute volume sphere: no fields of its own.
class QyDefParticleAttributeVolumeSphere : public QyDefParticleAttributeVolumeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleAttributeVolumeSphere();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleAttributeVolumeSphere);

  /// A `QySgParticleAttributeVolumeSphere`, appended to the global attribute volumes.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
