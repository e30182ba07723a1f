/*
 * Starts refraction particles as basic ones whose records come from the pool at the refraction
 * container's index. The emitter initialises the record first, then a virtual set-up hook finishes
 * it, so a subclass can replace that last step alone.
 */
#include "engine/particles/QySgRefractionParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleContainerRefraction.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleEmitterNode.h"

QySgRefractionParticleNode::QySgRefractionParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgRefractionParticleNode, QySgBasicParticleNode, "QPPr", 1888, QyParticleManager::Find())

void QySgRefractionParticleNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
}

void QySgRefractionParticleNode::InitParticle(QySgParticleEmitterNode* emitter) {
  auto* record = static_cast<QySgBasicParticle*>(
      TakeRecord(emitter, QyParticleContainerRefraction::GetRefractionIndex()));
  // Without a record nothing is spawned, and neither initialiser is handed a null pointer.
  if (!record) return;
  emitter->InitVelocity(record);
  InitRefractionParticle(record);
}
