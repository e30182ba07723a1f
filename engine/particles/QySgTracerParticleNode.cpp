/*
 * Starts tracer particles in three steps: a record is taken from the tracer pool, the emitter
 * places it and gives it its velocity, and the set-up then finishes it from that position.
 */
#include "engine/particles/QySgTracerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleContainerTracer.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgTracerParticle.h"

QySgTracerParticleNode::QySgTracerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgTracerParticleNode, QySgBasicParticleNode, "QPPt", 1888, QyParticleManager::Find())

void QySgTracerParticleNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
}

void QySgTracerParticleNode::InitParticle(QySgParticleEmitterNode* emitter) {
  auto* record =
      static_cast<QySgTracerParticle*>(TakeRecord(emitter, QyParticleContainerTracer::GetTracerIndex()));
  // Without a record nothing is started, and the emitter's InitVelocity is never called with null.
  if (!record) return;
  emitter->InitVelocity(record);
  InitTracerParticle(record);
}

void QySgTracerParticleNode::InitTracerParticle(QySgTracerParticle* record) {
  if (!record) return;
  InitBasicParticle(record);
  // Runs last because it copies the position, which InitVelocity has set by now; five equal points
  // make a ribbon of no length.
  for (QyVector3& point : record->m_avHistory) point = record->m_vPosition;
}
