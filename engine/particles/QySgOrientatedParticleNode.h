#pragma once
// The runtime orientated particle node.

#include "engine/core/QyNodePtr.h"
#include "engine/particles/QySgBasicParticleNode.h"

class QyDefNode;
class QyDefOrientatedParticleNode;
struct QySgOrientatedParticle;

/// The runtime node of orientated particles: it starts particles in its
/// system's pool of orientated particles, each placed by the emitter (which
/// may also turn it), set up as a basic particle, then given its start
/// rotation and angular velocity. When its definition's `SpawnDefUid` names a
/// definition, every particle gets an instance of it that follows the
/// particle. The named definition is looked up by exact name when first
/// needed and held (counted, so a definition taken out of its manager
/// meanwhile stays valid) until `Reset` or `Setup` look it up afresh.
/// Main thread only.
class QySgOrientatedParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgOrientatedParticleNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgOrientatedParticleNode);

  /// Looks the spawn definition up afresh, then the particle type's reset
  /// (transform reset, live count 0); 1.
  int Reset() override;
  /// The set-up that follows a reset: 1, the spawn definition looked up
  /// afresh.
  int Setup();

  /// Starts one particle in the orientated pool: a record taken (starting
  /// from the identity orientation and without an instance), its instance
  /// of the spawn definition made (drawn on layer 3), the emitter's
  /// placement, the basic set-up, then `InitOrientatedParticle`.
  void InitParticle(QySgParticleEmitterNode* emitter) override;
  /// Three random fractions r1, r2, r3 drawn in that order; the start
  /// rotation (axis components by r1, r2, r3, angle by r1) applied before the
  /// record's orientation; the angular velocity (axis components by r2, r3,
  /// r1, angle by r3); the instance's matrix from the orientation and
  /// position.
  virtual void InitOrientatedParticle(QySgOrientatedParticle* record);

  /// The definition as an orientated particle definition, or null.
  QyDefOrientatedParticleNode* GetOrientatedDef();
  /// The spawn definition looked up so far, or null.
  QyDefNode* GetSpawnDef() const;

 private:
  // Looks the spawn definition up when none is kept and the name is given.
  void ResolveSpawnDef();

  QyNodePtr m_ptrSpawnDef;
};
