#pragma once
// The definition of a particle cone force.

#include <cstdint>

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle cone force.
///
/// Stored form after the force definition (little-endian, 328 bytes in
/// all): 320 `ConeAngle`, 324 `FalloffAngle`.
class QyDefParticleForceConeNode : public QyDefParticleForceBase {
 public:
  enum StoredConeOffset : std::uint32_t {
    STORED_CONE_ANGLE = 320,
    STORED_FALLOFF_ANGLE = 324,
    STORED_CONE_SIZE = 328,
  };

  /// An object with the identity of its class's descriptor.
  QyDefParticleForceConeNode();

  /// The attributes and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleForceConeNode);

  /// A `QySgParticleForceConeNode` entered in the forces of its scope.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The force part, then the fields above. Refused (false) for a block
  /// shorter than 328 bytes or a refused force part.
  bool LoadStoredFields() override;

  /// Half-angle of the cone of full strength, degrees.
  float m_fConeAngle = 45.0f;
  /// Extra angle over which the strength falls to 0, degrees.
  float m_fFalloffAngle = 10.0f;
};
