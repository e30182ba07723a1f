/*
 * Starts basic particles in the single-material pool instead of the basic one. A spawn looks up
 * the pool's index, takes a record there, lets the emitter place it and set its velocity, and then
 * runs the inherited basic set-up.
 */
#include "engine/particles/QySgBasicSingleMatParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleContainerBasicSingleMat.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleEmitterNode.h"

QySgBasicSingleMatParticleNode::QySgBasicSingleMatParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgBasicSingleMatParticleNode, QySgBasicParticleNode, "QPPm", 1888,
                QyParticleManager::Find())

void QySgBasicSingleMatParticleNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                        QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
}

void QySgBasicSingleMatParticleNode::InitParticle(QySgParticleEmitterNode* emitter) {
  const std::uint32_t index = QyParticleContainerBasicSingleMat::GetSingleMatIndex();
  // This index means the pool is not registered, so no record is requested.
  if (index == 0xFFFFFFFFu) return;
  auto* record = static_cast<QySgBasicParticle*>(TakeRecord(emitter, index));
  if (!record) return;
  emitter->InitVelocity(record);
  InitSingleMatParticle(record);
}

// A virtual step of its own, so a derived type can extend the set-up without repeating how the
// record is taken.
void QySgBasicSingleMatParticleNode::InitSingleMatParticle(QySgBasicParticle* record) {
  InitBasicParticle(record);
}
