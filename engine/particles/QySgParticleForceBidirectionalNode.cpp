/*
 * Pushes one particle at a time along the force's Z axis, to whichever side of the plane through
 * the origin it is on. StrengthStep comes first and can end the call; the direction and a signed
 * weight are then worked out and handed to Push.
 */
#include "engine/particles/QySgParticleForceBidirectionalNode.h"

#include <cmath>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyDefParticleForceBidirectionalNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QyShapeBase.h"

QySgParticleForceBidirectionalNode::QySgParticleForceBidirectionalNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleForceBidirectionalNode, QySgParticleForceBase, "QPFb", 540,
                QyParticleManager::Find())

void QySgParticleForceBidirectionalNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                            QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
}

void QySgParticleForceBidirectionalNode::ApplyToParticle(QySgBasicParticle& particle) {
  const QyMatrix44& m = ForceMatrix();
  float s = 0.0f;
  if (!StrengthStep(particle, m, s)) return;
  const QyVector3 z = Unit(QyMatrixRow(m, 2));
  float c = QyParticleDot(z, Unit(particle.m_vPosition - QyMatrixRow(m, 3)));
  const auto* d = dynamic_cast<const QyDefParticleForceBidirectionalNode*>(GetForceDef());
  // Without the falloff flag, or without a definition, the weight is the bare sign: a particle 60
  // degrees off Z gets 1 instead of 0.5.
  if (!d || !d->m_uiDirectionalFalloff) c = QyShapeSign(c);
  Push(particle, s, c, z);
}
