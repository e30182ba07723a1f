/*
 * Tests particles against a shape the node owns and clears the open flag of those found inside.
 * Update ties the shape to the node's world matrix, and the distance tests then work from that
 * placement.
 */
#include "engine/particles/QySgParticleAntiCollisionBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleCollBase.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QyShapeBase.h"

QySgParticleAntiCollisionBase::QySgParticleAntiCollisionBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleAntiCollisionBase::~QySgParticleAntiCollisionBase() {
  // Repeats the clean-up of OnRelease for a node destroyed without one; after a release the
  // pointer is already empty and the reset does nothing.
  m_pShape.reset();
  m_pOwnerSystem = nullptr;
}

QY_DEFINE_CLASS(QySgParticleAntiCollisionBase, QySgTransformNode, "QPNI", 524, QyParticleManager::Find())

void QySgParticleAntiCollisionBase::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                       QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
}

void QySgParticleAntiCollisionBase::OnRelease() {
  QySgTransformNode::OnRelease();
  m_pShape.reset();
  m_pOwnerSystem = nullptr;
}

void QySgParticleAntiCollisionBase::SetShape(std::unique_ptr<QyShapeBase> shape) {
  m_pShape = std::move(shape);
}

void QySgParticleAntiCollisionBase::Update() {
  if (m_pShape) m_pShape->SetMatrix(GetWorldMatrixForWrite());
}

int QySgParticleAntiCollisionBase::ApplyToParticle(QySgBasicParticle& particle) {
  return m_pShape && m_pShape->Distance(QyVector4::FromPoint(particle.m_vPosition)) < 0.0f ? 1 : 0;
}

void QySgParticleAntiCollisionBase::ApplyToParticles(QySgBasicParticle* const* particles, std::uint32_t count,
                                                     std::uint8_t* open) {
  for (std::uint32_t i = 0; i < count; ++i) {
    // Flags are cleared but not set here, so several volumes can work through one array in turn
    // and their shielding adds up.
    if (open[i] && ApplyToParticle(*particles[i])) open[i] = 0;
  }
}
