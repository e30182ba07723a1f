#pragma once
// The definition of a particle attribute volume box.

#include "engine/particles/QyDefParticleAttributeVolumeBase.h"

/// The definition of a particle attribute volume box: no fields of its own.
class QyDefParticleAttributeVolumeBox : public QyDefParticleAttributeVolumeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleAttributeVolumeBox();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleAttributeVolumeBox);

  /// A `QySgParticleAttributeVolumeBox`, appended to the global attribute volumes.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
