/*
 * Starts lit particles on top of the basic node's record handling: InitParticle takes a record
 * from the lit pool, lets the emitter fill it first, then passes it to the overridable
 * InitLitParticle.
 */
#include "engine/particles/QySgLitParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleContainerLit.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleEmitterNode.h"

QySgLitParticleNode::QySgLitParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgLitParticleNode, QySgBasicParticleNode, "QPPl", 1888, QyParticleManager::Find())

void QySgLitParticleNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
}

void QySgLitParticleNode::InitParticle(QySgParticleEmitterNode* emitter) {
  auto* record = static_cast<QySgBasicParticle*>(TakeRecord(emitter, QyParticleContainerLit::GetLitIndex()));
  // Without a record the emitter is not called at all.
  if (!record) return;
  emitter->InitVelocity(record);
  InitLitParticle(record);
}
