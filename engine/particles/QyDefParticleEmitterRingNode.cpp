/*
 * Defines an emitter that starts its particles on an arc of a ring. It adds a radius and two
 * angles after the generic emitter's stored values and relies on that class for loading the common
 * part and joining a particle system.
 */
#include "engine/particles/QyDefParticleEmitterRingNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleEmitterRingNode.h"

QyDefParticleEmitterRingNode::QyDefParticleEmitterRingNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleEmitterRingNode, QyDefParticleEmitterNode, "QPER", 504,
                QyParticleManager::Find())

void QyDefParticleEmitterRingNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_EMITTER_ICON, QY_PARTICLE_EMITTER_ICON);
  if (!attributes) return;
  attributes->AddValue("Radius", 6, &m_fRadius);
  attributes->AddValue("RingStartAngle", 6, &m_fRingStartAngle);
  attributes->AddValue("RingEndAngle", 6, &m_fRingEndAngle);
}

void QyDefParticleEmitterRingNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                  QySgNode* parent) {
  QyNodePtr made(new QySgParticleEmitterRingNode);
  // Only a node that joined a particle system is handed back; otherwise out is left untouched.
  if (InitEmitterInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent)) out = made;
}

bool QyDefParticleEmitterRingNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // This one test covers both the emitter part and the ring's three floats, the last of which ends
  // at byte 504, so the unchecked reads below stay inside the block.
  if (bytes.Size() < STORED_RING_SIZE) return false;
  if (!LoadEmitterFields()) return false;
  m_fRadius = *bytes.ReadF32LE(STORED_RADIUS);
  m_fRingStartAngle = *bytes.ReadF32LE(STORED_START_ANGLE);
  m_fRingEndAngle = *bytes.ReadF32LE(STORED_END_ANGLE);
  return true;
}
