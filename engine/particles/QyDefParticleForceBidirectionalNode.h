#pragma once
// The definition of a particle bidirectional force.

#include <cstdint>

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle bidirectional force.
///
/// Stored form after the force definition (little-endian, 324 bytes in
/// all): 320 `DirectionalFalloff`.
class QyDefParticleForceBidirectionalNode : public QyDefParticleForceBase {
 public:
  enum StoredBidirectionalOffset : std::uint32_t {
    STORED_DIRECTIONAL_FALLOFF = 320,
    STORED_BIDIRECTIONAL_SIZE = 324,
  };

  /// An object with the identity of its class's descriptor.
  QyDefParticleForceBidirectionalNode();

  /// The attributes and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleForceBidirectionalNode);

  /// A `QySgParticleForceBidirectionalNode` entered in the forces of its scope.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The force part, then the fields above. Refused (false) for a block
  /// shorter than 324 bytes or a refused force part.
  bool LoadStoredFields() override;

  /// Non-zero: the push is scaled by the cosine of the angle between the particle's direction and the axis.
  std::uint32_t m_uiDirectionalFalloff = 0;
};
