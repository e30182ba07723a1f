/*
 * Starts 2D particles by taking a record at the 2D pool's index, then letting the emitter set its
 * velocity and the basic set-up fill in the rest.
 */
#include "engine/particles/QySg2DParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleContainer2D.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleEmitterNode.h"

QySg2DParticleNode::QySg2DParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySg2DParticleNode, QySgBasicParticleNode, "QPPw", 1888, QyParticleManager::Find())

void QySg2DParticleNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
}

void QySg2DParticleNode::InitParticle(QySgParticleEmitterNode* emitter) {
  auto* record = static_cast<QySgBasicParticle*>(TakeRecord(emitter, QyParticleContainer2D::Get2DIndex()));
  // Without a record nothing starts: neither the emitter nor the set-up is called, so both may
  // rely on a non-null record.
  if (!record) return;
  emitter->InitVelocity(record);
  Init2DParticle(record);
}
