#pragma once
// The runtime particle attribute volume box.

#include "engine/particles/QySgParticleAttributeVolumeBase.h"

/// The node's local cube from -1 to +1 on each axis: the box whose half
/// extents are the lengths of the node's world axes. Its surface is outside.
class QySgParticleAttributeVolumeBox : public QySgParticleAttributeVolumeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAttributeVolumeBox();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleAttributeVolumeBox);

  /// 1 when enabled and |a_i . (position - O)| < s_i on every axis i (a_i the
  /// unit axis, s_i its length).
  int ApplyToParticle(QySgBasicParticle& particle) override;
};
