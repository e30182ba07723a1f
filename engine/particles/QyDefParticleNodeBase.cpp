/*
 * Loads and describes the settings that particle types share, and ties new particle type nodes to
 * their emitter. LoadStoredFields and RegisterAttributes work on the same fields, except the
 * texture rectangle, which is loaded but has no attribute. CreateInstance is not defined here;
 * definitions of particle types call InitParticleTypeInstance for the common set-up.
 */
#include "engine/particles/QyDefParticleNodeBase.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleNodeBase.h"

QyDefParticleNodeBase::QyDefParticleNodeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleNodeBase, QyDefRenderNode, "QPPD", 428, QyParticleManager::Find())

void QyDefParticleNodeBase::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
  if (!attributes) return;
  attributes->AddValue("MinLife", 6, &m_fMinLife);
  attributes->AddValue("MaxLife", 6, &m_fMaxLife);
  attributes->AddValue("MinDeath", 6, &m_fMinDeath);
  attributes->AddValue("MaxDeath", 6, &m_fMaxDeath);
  attributes->AddValue("MaxInstancesDefault", 5, &m_iMaxInstancesDefault);
  // The four strategies share one table of texts, so a given number means the same choice in each;
  // the lock axis has its own table.
  QyAddParticleChoice(attributes, "AlphaStrategy", &m_uiAlphaStrategy, kQyParticleStrategyTexts);
  QyAddParticleChoice(attributes, "ScaleStrategy", &m_uiScaleStrategy, kQyParticleStrategyTexts);
  QyAddParticleChoice(attributes, "DeathAlphaStrategy", &m_uiDeathAlphaStrategy, kQyParticleStrategyTexts);
  QyAddParticleChoice(attributes, "DeathScaleStrategy", &m_uiDeathScaleStrategy, kQyParticleStrategyTexts);
  QyAddParticleChoice(attributes, "RenderLockAxis", &m_uiRenderLockAxis, kQyParticleLockAxisTexts);
  attributes->AddValue("SpawnDrawState", 0x404, &m_uiSpawnDrawState);
}

bool QyDefParticleNodeBase::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // The last field starts at 424 and ends at 428, so this test covers each read below, and a short
  // block is refused before the render part is loaded.
  if (bytes.Size() < STORED_PARTICLE_DEF_SIZE) return false;
  if (!QyDefRenderNode::LoadStoredFields()) return false;
  m_fMinLife = *bytes.ReadF32LE(STORED_MIN_LIFE);
  m_fMaxLife = *bytes.ReadF32LE(STORED_MAX_LIFE);
  m_fMinDeath = *bytes.ReadF32LE(STORED_MIN_DEATH);
  m_fMaxDeath = *bytes.ReadF32LE(STORED_MAX_DEATH);
  // Reads the floats at 384, 388, 392 and 396, ending at 400, where the instance limit starts.
  for (std::uint32_t i = 0; i < 4; ++i) m_afTexRect[i] = *bytes.ReadF32LE(STORED_TEX_RECT + 4 * i);
  m_iMaxInstancesDefault = *bytes.ReadI32LE(STORED_MAX_INSTANCES);
  m_uiAlphaStrategy = *bytes.ReadU32LE(STORED_ALPHA_STRATEGY);
  m_uiScaleStrategy = *bytes.ReadU32LE(STORED_SCALE_STRATEGY);
  m_uiDeathAlphaStrategy = *bytes.ReadU32LE(STORED_DEATH_ALPHA_STRATEGY);
  m_uiDeathScaleStrategy = *bytes.ReadU32LE(STORED_DEATH_SCALE_STRATEGY);
  m_uiRenderLockAxis = *bytes.ReadU32LE(STORED_LOCK_AXIS);
  m_uiSpawnDrawState = *bytes.ReadU32LE(STORED_SPAWN_DRAW_STATE);
  return true;
}

void QyDefParticleNodeBase::InitParticleTypeInstance(QySgNode* instance, std::uint32_t uid, const char* name,
                                                     QySgNode* parent) {
  // The cast is unchecked: callers must pass a node that is a QySgParticleNodeBase.
  auto* type = static_cast<QySgParticleNodeBase*>(instance);
  InitInstance(type, uid, name, parent);
  InitInstanceTransform(type, GetChannelIndex());
  const QyNodePtr found = type->FindAncestorOfKind(QySgParticleEmitterNode::StaticClassDesc());
  auto* emitter = static_cast<QySgParticleEmitterNode*>(found.Get());
  // A type with no emitter above it is still fully set up; it just joins no list.
  if (!emitter) return;
  QyRefArray& types = emitter->GetParticleTypes();
  // An index equal to the count means the type is absent, so a type already listed is not added
  // twice.
  if (types.IndexOf(type) == types.GetCount()) types.Add(type);
}
