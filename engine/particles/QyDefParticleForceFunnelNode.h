#pragma once
// The definition of a particle funnel force.

#include <cstdint>

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle funnel force.
///
/// Stored form after the force definition (little-endian, 336 bytes in
/// all): 320 `InnerRadius`, 324 `OuterRadius`, 328 `DragMultiplier`, 332 `PushMultiplier`.
class QyDefParticleForceFunnelNode : public QyDefParticleForceBase {
 public:
  enum StoredFunnelOffset : std::uint32_t {
    STORED_INNER_RADIUS = 320,
    STORED_OUTER_RADIUS = 324,
    STORED_DRAG_MULTIPLIER = 328,
    STORED_PUSH_MULTIPLIER = 332,
    STORED_FUNNEL_SIZE = 336,
  };

  /// An object with the identity of its class's descriptor.
  QyDefParticleForceFunnelNode();

  /// The attributes and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleForceFunnelNode);

  /// A `QySgParticleForceFunnelNode` entered in the forces of its scope.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The force part, then the fields above. Refused (false) for a block
  /// shorter than 336 bytes or a refused force part.
  bool LoadStoredFields() override;

  /// Radius (local units, around the local Z axis) inside which particles are only pushed along the axis.
  float m_fInnerRadius = 1.0f;
  /// Radius from which particles are only pulled towards the axis.
  float m_fOuterRadius = 3.0f;
  /// Weight of the pull towards the axis.
  float m_fDragMultiplier = 1.0f;
  /// Weight of the push along the axis.
  float m_fPushMultiplier = 1.0f;
};
