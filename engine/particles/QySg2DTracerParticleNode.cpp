/*
 * Starts 2D tracer particles by taking a record at the 2D tracer pool's index, then letting the
 * emitter set its velocity and the tracer set-up finish it.
 */
#include "engine/particles/QySg2DTracerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleContainer2DTracer.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySg2DTracerParticle.h"
#include "engine/particles/QySgParticleEmitterNode.h"

QySg2DTracerParticleNode::QySg2DTracerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySg2DTracerParticleNode, QySgTracerParticleNode, "QPPa", 1888, QyParticleManager::Find())

void QySg2DTracerParticleNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
}

void QySg2DTracerParticleNode::InitParticle(QySgParticleEmitterNode* emitter) {
  // The cast is unchecked, so the index must name the pool whose records are
  // `QySg2DTracerParticle`; another pool's records would be misread.
  auto* record = static_cast<QySg2DTracerParticle*>(
      TakeRecord(emitter, QyParticleContainer2DTracer::Get2DTracerIndex()));
  if (!record) return;
  emitter->InitVelocity(record);
  Init2DTracerParticle(record);
}
