/*
 * Defines the generic particle emitter and the steps its derived emitter classes share. Loading
 * runs in two stages: LoadStoredFields checks the block size, then LoadEmitterFields reads the
 * transform part and the emitter's values, so a derived class can check its own larger size and
 * call the second stage directly. Instancing is split the same way, with InitEmitterInstance
 * linking a node to its parent and nearest particle system, and each CreateInstance deciding what
 * to hand back if there is no system.
 */
#include "engine/particles/QyDefParticleEmitterNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"

namespace {

// Reads three consecutive floats as x, y and z. For offset 312 they come from 312, 316 and 320,
// which ends just where PosMax starts at 324. The caller must know that offset + 12 bytes exist,
// because the results are dereferenced unchecked.
QyVector3 ReadEmitterVector(const QyByteReader& bytes, std::uint32_t offset) {
  return QyVector3(*bytes.ReadF32LE(offset), *bytes.ReadF32LE(offset + 4), *bytes.ReadF32LE(offset + 8));
}

}  // namespace

QyDefParticleEmitterNode::QyDefParticleEmitterNode() {
  // The base constructor has already run by now, so this sets the identity last; a derived
  // emitter's constructor replaces it in turn with its own.
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleEmitterNode, QyDefTransformNode, "QPED", 492, QyParticleManager::Find())

void QyDefParticleEmitterNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  // Icons belong to the class descriptor rather than to this object, so they are set even when
  // both arguments are null.
  StaticClassDesc()->SetIcons(QY_PARTICLE_EMITTER_ICON, QY_PARTICLE_EMITTER_ICON);
  if (attributes) {
    attributes->AddValue("ConstantSpawn", 0x404, &m_uiConstantSpawn);
    attributes->AddValue("SpawnRatePps", 6, &m_fSpawnRatePps);
    QyAddParticleChoice(attributes, "SpawnStrategy", &m_uiSpawnStrategy, kQyParticleSpawnStrategyTexts);
    attributes->AddValue("NumSpawnings", 5, &m_uiNumSpawnings);
    attributes->AddValue("InitialSpawnDelay", 6, &m_fInitialSpawnDelay);
    attributes->AddValue("InitialSpawnDelayRandom", 6, &m_fInitialSpawnDelayRandom);
    attributes->AddValue("SpawnDelay", 6, &m_fSpawnDelay);
    attributes->AddValue("SpawnDelayRandom", 6, &m_fSpawnDelayRandom);
    attributes->AddValue("EmitterSpace", 0x404, &m_uiEmitterSpace);
    attributes->AddValue("InterFrameEmissionOffset", 6, &m_fInterFrameEmissionOffset);
    attributes->AddValue("DirectionalEmissionOffset", 6, &m_fDirectionalEmissionOffset);
    attributes->AddValue("PosMin", 14, &m_vPosMin);
    attributes->AddValue("PosMax", 14, &m_vPosMax);
    attributes->AddValue("VelMin", 6, &m_fVelMin);
    attributes->AddValue("VelMax", 6, &m_fVelMax);
    attributes->AddValue("DirMin", 14, &m_vDirMin);
    attributes->AddValue("DirMax", 14, &m_vDirMax);
  }
  // The list and the menu are tested separately, so a call may pass either one without the other.
  if (!menu) return;
  // Each row pairs a menu label with the four-character text that QyParticleTag turns into the
  // item's tag; a new particle type needs only a new row.
  static constexpr const char* kTypes[][2] = {
      {"Add Static Particle Def", "QPPS"},
      {"Add Basic Particle Def", "QPPB"},
      {"Add Lit Particle Def", "QPPL"},
      {"Add Tracer Particle Def", "QPPT"},
      {"Add Orientated Particle Def", "QPPO"},
      {"Add Refraction Particle Def", "QPPR"},
      {"Add 2D Basic Particle Def", "QPPW"},
      {"Add 2D Tracer Particle Def", "QPPA"},
      {"Add Basic Single Material Particle Def", "QPPM"},
      {"Add Death Trigger Particle Def", "QPPG"},
  };
  for (const auto& entry : kTypes) {
    menu->AddItem(QyEditorMenuItemDesc{entry[0], true, 1, 1, QyParticleTag(entry[1]), nullptr});
  }
}

bool QyDefParticleEmitterNode::InitEmitterInstance(QySgNode* instance, std::uint32_t uid, const char* name,
                                                   QySgNode* parent) {
  auto* emitter = static_cast<QySgParticleEmitterNode*>(instance);
  // This must precede the ancestor search below, which starts from the emitter and depends on its
  // link to the parent.
  InitInstance(emitter, uid, name, parent);
  InitInstanceTransform(emitter, GetChannelIndex());
  const QyNodePtr found = emitter->FindAncestorOfKind(QySgParticleSystemNode::StaticClassDesc());
  auto* system = static_cast<QySgParticleSystemNode*>(found.Get());
  // Without an enclosing system the emitter stays set up under its parent but belongs to no
  // emitter list, and false lets the caller decide whether to return it.
  if (!system) return false;
  emitter->SetSystem(system);
  system->GetEmitters().Add(emitter);
  return true;
}

void QyDefParticleEmitterNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                              QySgNode* parent) {
  QyNodePtr made(new QySgParticleEmitterNode);
  // The result is ignored on purpose of this class's contract: out receives the node even when it
  // found no particle system.
  InitEmitterInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}

bool QyDefParticleEmitterNode::LoadEmitterFields() {
  // A refused transform part ends the load before any emitter field is written.
  if (!QyDefTransformNode::LoadStoredFields()) return false;
  const QyByteReader bytes = GetStoredBytes();
  m_uiConstantSpawn = *bytes.ReadU32LE(STORED_CONSTANT_SPAWN);
  m_fSpawnRatePps = *bytes.ReadF32LE(STORED_SPAWN_RATE);
  m_uiSpawnStrategy = *bytes.ReadU32LE(STORED_SPAWN_STRATEGY);
  m_uiNumSpawnings = *bytes.ReadU32LE(STORED_NUM_SPAWNINGS);
  m_fInitialSpawnDelay = *bytes.ReadF32LE(STORED_INITIAL_DELAY);
  m_fInitialSpawnDelayRandom = *bytes.ReadF32LE(STORED_INITIAL_DELAY_RANDOM);
  m_fSpawnDelay = *bytes.ReadF32LE(STORED_SPAWN_DELAY);
  m_fSpawnDelayRandom = *bytes.ReadF32LE(STORED_SPAWN_DELAY_RANDOM);
  m_uiEmitterSpace = *bytes.ReadU32LE(STORED_EMITTER_SPACE);
  m_fInterFrameEmissionOffset = *bytes.ReadF32LE(STORED_INTER_FRAME_OFFSET);
  m_fDirectionalEmissionOffset = *bytes.ReadF32LE(STORED_DIRECTIONAL_OFFSET);
  m_vPosMin = ReadEmitterVector(bytes, STORED_POS_MIN);
  m_vPosMax = ReadEmitterVector(bytes, STORED_POS_MAX);
  m_fVelMin = *bytes.ReadF32LE(STORED_VEL_MIN);
  m_fVelMax = *bytes.ReadF32LE(STORED_VEL_MAX);
  m_vDirMin = ReadEmitterVector(bytes, STORED_DIR_MIN);
  // The last value read ends at byte 368 (356 plus three floats); the rest of the 492 bytes is
  // required by the size check but not used.
  m_vDirMax = ReadEmitterVector(bytes, STORED_DIR_MAX);
  return true;
}

bool QyDefParticleEmitterNode::LoadStoredFields() {
  if (GetStoredBytes().Size() < STORED_EMITTER_SIZE) return false;
  return LoadEmitterFields();
}
