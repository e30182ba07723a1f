#pragma once
// The runtime particle collision (the base of the collision kinds).

#include <cstdint>
#include <memory>

#include "engine/common/QyVector3.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QySgTransformNode.h"

class QyDefParticleCollBase;
class QySgParticleCollBase;
class QyShapeBase;
class QySgParticleSystemNode;
struct QySgBasicParticle;

/// What a collision's test found on a particle: the collision that handles
/// it (null for none) and what its response needs.
struct QyParticleCollHit {
  QySgParticleCollBase* m_pBy = nullptr;
  /// Where the particle meets the surface, and its unit direction there.
  QyVector3 m_vPoint;
  QyVector3 m_vDirection;
  /// Compared with the rest rule's distance threshold.
  float m_fDistance = 0.0f;
  /// False: handled without a response.
  bool m_bRespond = false;
  /// The surface normal, when the test found one (else the shape's normal
  /// at the point is taken).
  bool m_bHasNormal = false;
  QyVector3 m_vNormal;
};

/// A collision watches particles move: when a particle's motion in this step
/// would carry it onto the surface of the node's shape, the node applies
/// its response (kill, bounce, start dying, stop motion, stop or start
/// drawing) and reports the particle handled. One inside a particle system
/// acts on that system's particles with the system's step; one outside every
/// system is global, with the scene's frame delta. The shape follows the
/// node's world matrix from its first Update on.
///
/// Main thread only.
class QySgParticleCollBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollBase();
  ~QySgParticleCollBase() override;

  /// "TypeOverride", "m_fRefVelThresholdOverride",
  /// "m_fRefDistThresholdOverride" and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleCollBase);

  /// The transform node's release, then the shape deleted and the owner
  /// forgotten (the node stays in its list, whose reference keeps it).
  void OnRelease() override;

  /// Tests the particle (`TestParticle`) and, when the collision handles
  /// it, responds (`RespondToHit`); the test's result.
  int ApplyToParticle(QySgBasicParticle& particle);
  /// The test alone, changing nothing: non-zero when the collision handles
  /// the particle, with what the response needs in `hit`. The base tests
  /// against the shape: 0 while disabled, without a shape or definition,
  /// for a particle inside the volume (or behind the plane) and for one
  /// that does not reach the surface in this step.
  virtual int TestParticle(const QySgBasicParticle& particle, QyParticleCollHit& hit);
  /// `TestParticle` on each particle `i` whose `open[i]` is set; a handled
  /// one gets its hit in `hits[i]`, this collision in its `m_pBy`, and
  /// `open[i]` cleared.
  virtual void TestParticles(QySgBasicParticle* const* particles, std::uint32_t count, std::uint8_t* open,
                             QyParticleCollHit* hits);
  /// The response to a hit this collision's test found.
  void RespondToHit(QySgBasicParticle& particle, const QyParticleCollHit& hit);

  /// The particle system whose particles the affector acts on, or null for
  /// a global affector (set by its instancing; not counted).
  QySgParticleSystemNode* GetOwnerSystem() const { return m_pOwnerSystem; }
  void SetOwnerSystem(QySgParticleSystemNode* system) { m_pOwnerSystem = system; }

  QyShapeBase* GetShape() const { return m_pShape.get(); }
  void SetShape(std::unique_ptr<QyShapeBase> shape);

  /// The definition as a collision definition, or null (looked up again
  /// only after a runtime node was given another definition).
  QyDefParticleCollBase* GetCollDef() {
    const std::uint32_t version = QyManagerBase::GetSgDefinitionVersion();
    if (!m_bCollDefKnown || version != m_uiCollDefVersion) LookUpCollDef(version);
    return m_pCollDef;
  }
  /// The response: `TypeOverride` when not negative, else the definition's
  /// `Type` (0 without a definition).
  std::uint32_t GetResponse();

  /// When not negative (as a signed value), replaces `Type`.
  std::uint32_t m_uiTypeOverride = 0xFFFFFFFFu;
  /// When 0 or more, replace `ReflectionVelocityThreshold` and
  /// `ReflectionDistanceThreshold`.
  float m_fRefVelThresholdOverride = -1.0f;
  float m_fRefDistThresholdOverride = -1.0f;

 protected:
  /// `TestParticles` for the shape kinds: the base test with what the node
  /// gives read once, through the shape's own class for spheres and planes.
  void TestShapeParticles(QySgBasicParticle* const* particles, std::uint32_t count, std::uint8_t* open,
                          QyParticleCollHit* hits);
  /// Points the shape at the node's world matrix unless the scene is paused.
  void FollowMatrix();
  /// Applies the response to a particle that reached the surface at `hit`
  /// moving along the unit `direction`; `distance` is compared with the
  /// rest rule's distance threshold; `normal` is the surface normal there,
  /// or null for the shape's normal at the hit.
  void Respond(QySgBasicParticle& particle, const QyVector3& hit, const QyVector3& direction, float distance,
               const QyVector3* normal);
  /// The marker glyph 0xBE at the node's origin.
  void DrawMarker() const;
  /// The four debug lines around the quad of the world matrix's x and y
  /// axes, scaled by the half extents, about the node's origin.
  void DrawQuadOutline(float halfX, float halfY) const;

 private:
  std::unique_ptr<QyShapeBase> m_pShape;
  QySgParticleSystemNode* m_pOwnerSystem = nullptr;
  void LookUpCollDef(std::uint32_t version);

  QyDefParticleCollBase* m_pCollDef = nullptr;
  std::uint32_t m_uiCollDefVersion = 0;
  bool m_bCollDefKnown = false;
};

/// Line and circle colour of the collisions' debug drawing.
inline constexpr std::uint32_t QY_PARTICLE_COLLISION_COLOUR = 0x80208000u;
