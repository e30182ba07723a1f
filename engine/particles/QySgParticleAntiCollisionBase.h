#pragma once
// The runtime particle anti-collision volume (the base of the kinds).

#include <cstdint>
#include <memory>

#include "engine/core/QySgTransformNode.h"

class QyShapeBase;
class QySgParticleSystemNode;
struct QySgBasicParticle;

/// An anti-collision volume shields the particles strictly inside its shape
/// from the collisions of its scope (its system's local ones, or the global
/// ones for a volume outside every system) in that update. It shields even
/// while disabled. Main thread only.
class QySgParticleAntiCollisionBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAntiCollisionBase();
  ~QySgParticleAntiCollisionBase() override;

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleAntiCollisionBase);

  /// The transform node's release, then the shape deleted and the owner
  /// forgotten (the node stays in its list, whose reference keeps it).
  void OnRelease() override;
  /// Points the shape at the node's world matrix.
  void Update() override;

  /// 1 when the node has a shape and the particle lies strictly inside it,
  /// else 0.
  virtual int ApplyToParticle(QySgBasicParticle& particle);
  /// `ApplyToParticle` on each particle `i` whose `open[i]` is set,
  /// clearing `open[i]` for each it shields.
  virtual void ApplyToParticles(QySgBasicParticle* const* particles, std::uint32_t count, std::uint8_t* open);

  /// The particle system whose particles the affector acts on, or null for
  /// a global affector (set by its instancing; not counted).
  QySgParticleSystemNode* GetOwnerSystem() const { return m_pOwnerSystem; }
  void SetOwnerSystem(QySgParticleSystemNode* system) { m_pOwnerSystem = system; }

  QyShapeBase* GetShape() const { return m_pShape.get(); }
  void SetShape(std::unique_ptr<QyShapeBase> shape);

 private:
  std::unique_ptr<QyShapeBase> m_pShape;
  QySgParticleSystemNode* m_pOwnerSystem = nullptr;
};
