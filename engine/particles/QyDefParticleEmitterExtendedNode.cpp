/*
 * Defines an emitter whose rate and speed follow strategies over a timed cycle. It extends the
 * generic emitter by three values stored directly after that emitter's block, and reuses its
 * shared loading and instancing steps.
 */
#include "engine/particles/QyDefParticleEmitterExtendedNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleEmitterExtendedNode.h"

QyDefParticleEmitterExtendedNode::QyDefParticleEmitterExtendedNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleEmitterExtendedNode, QyDefParticleEmitterNode, "QPEX", 504,
                QyParticleManager::Find())

void QyDefParticleEmitterExtendedNode::RegisterAttributes(QyAttributeList* attributes,
                                                          QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_EMITTER_ICON, QY_PARTICLE_EMITTER_ICON);
  if (!attributes) return;
  attributes->AddValue("EmitterLifetime", 6, &m_fEmitterLifetime);
  attributes->AddValue("SpawnRateStrategy", 4, &m_uiSpawnRateStrategy);
  attributes->AddValue("SpawnVelocityStrategy", 4, &m_uiSpawnVelocityStrategy);
}

void QyDefParticleEmitterExtendedNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                      QySgNode* parent) {
  QyNodePtr made(new QySgParticleEmitterExtendedNode);
  // When no particle system encloses the node, out is not assigned and keeps what the caller
  // passed in; the generic emitter's CreateInstance, by contrast, assigns it either way.
  if (InitEmitterInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent)) out = made;
}

bool QyDefParticleEmitterExtendedNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  if (bytes.Size() < STORED_EXTENDED_SIZE) return false;
  // LoadEmitterFields leaves the size check to its caller, and the 504-byte test above covers the
  // 492 bytes of the emitter part as well.
  if (!LoadEmitterFields()) return false;
  m_fEmitterLifetime = *bytes.ReadF32LE(STORED_LIFETIME);
  m_uiSpawnRateStrategy = *bytes.ReadU32LE(STORED_RATE_STRATEGY);
  m_uiSpawnVelocityStrategy = *bytes.ReadU32LE(STORED_VELOCITY_STRATEGY);
  return true;
}
