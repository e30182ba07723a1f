/*
 * Loads, describes and instances what the force kinds have in common. LoadStoredFields fills the
 * fields from the stored block and RegisterAttributes offers the same fields by name. Derived
 * definitions call InitForceInstance from their own CreateInstance to set a new force up and enter
 * it in at most one list of forces. This class itself creates no node.
 */
#include "engine/particles/QyDefParticleForceBase.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleForceBase.h"
#include "engine/particles/QySgParticleSystemNode.h"

namespace {

// A text's position is the value it stands for, so the default type 1 shows as "Point". The null
// ends the list, since no count is passed with it.
const char* const kFalloffTexts[] = {"Infinite", "Point", nullptr};

// Appends `node` unless `list` holds it already.
void AddOnce(QyRefArray& list, QyNodeBase* node) {
  // IndexOf gives the count for an absent node: in a list of three, 3 means not found. Testing
  // that first keeps `list[at]` from being read past the end.
  const std::int32_t at = list.IndexOf(node);
  if (at == list.GetCount() || !list[at]) list.Add(node);
}

}  // namespace

QyDefParticleForceBase::QyDefParticleForceBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForceBase, QyDefTransformNode, "QPFD", 320, QyParticleManager::Find())

void QyDefParticleForceBase::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
  if (!attributes) return;
  attributes->AddValue("GlobalAffectorGroupId", 0x4, &m_uiGlobalAffectorGroupId);
  attributes->AddValue("Force", 0x6, &m_fForce);
  QyAddParticleChoice(attributes, "FalloffType", &m_uiFalloffType, kFalloffTexts);
  attributes->AddValue("FalloffPower", 0x4, &m_iFalloffPower);
  attributes->AddValue("FalloffDistance", 0x6, &m_fFalloffDistance);
  attributes->AddValue("InverseFalloff", 0x404, &m_uiInverseFalloff);
  attributes->AddValue("Randomise", 0x404, &m_uiRandomise);
  attributes->AddValue("RandomiseForceMin", 0x6, &m_fRandomiseForceMin);
  attributes->AddValue("RandomiseForceMax", 0x6, &m_fRandomiseForceMax);
  attributes->AddValue("RandomiseForceMultipler", 0x6, &m_fRandomiseForceMultipler);
  attributes->AddValue("RandomiseFalloffMin", 0x6, &m_fRandomiseFalloffMin);
  attributes->AddValue("RandomiseFalloffMax", 0x6, &m_fRandomiseFalloffMax);
  attributes->AddValue("RandomiseFalloffMultipler", 0x6, &m_fRandomiseFalloffMultipler);
}

void QyDefParticleForceBase::CreateInstance(QyNodePtr& out, std::uint32_t /*uid*/, const char* /*name*/,
                                            QySgNode* /*parent*/) {
  out.Release();
}

bool QyDefParticleForceBase::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // The last read, the group id at 316, ends at 316 + 4 = 320, so this one test covers each
  // dereferenced read below. A refused block leaves this class's own fields as they were.
  if (bytes.Size() < STORED_FORCE_SIZE) return false;
  if (!QyDefTransformNode::LoadStoredFields()) return false;
  m_fForce = *bytes.ReadF32LE(STORED_FORCE);
  m_uiFalloffType = *bytes.ReadU32LE(STORED_FALLOFF_TYPE);
  m_iFalloffPower = *bytes.ReadI32LE(STORED_FALLOFF_POWER);
  m_fFalloffDistance = *bytes.ReadF32LE(STORED_FALLOFF_DISTANCE);
  m_uiInverseFalloff = *bytes.ReadU32LE(STORED_INVERSE_FALLOFF);
  m_uiRandomise = *bytes.ReadU32LE(STORED_RANDOMISE);
  m_fRandomiseForceMin = *bytes.ReadF32LE(STORED_RANDOM_FORCE_MIN);
  m_fRandomiseForceMax = *bytes.ReadF32LE(STORED_RANDOM_FORCE_MAX);
  m_fRandomiseForceMultipler = *bytes.ReadF32LE(STORED_RANDOM_FORCE_MUL);
  m_fRandomiseFalloffMin = *bytes.ReadF32LE(STORED_RANDOM_FALLOFF_MIN);
  m_fRandomiseFalloffMax = *bytes.ReadF32LE(STORED_RANDOM_FALLOFF_MAX);
  m_fRandomiseFalloffMultipler = *bytes.ReadF32LE(STORED_RANDOM_FALLOFF_MUL);
  m_uiGlobalAffectorGroupId = *bytes.ReadU32LE(STORED_GROUP_ID);
  return true;
}

void QyDefParticleForceBase::InitForceInstance(QySgParticleForceBase* force, std::uint32_t uid,
                                               const char* name, QySgNode* parent, bool global) {
  InitInstance(force, uid, name, parent);
  InitInstanceTransform(force, GetChannelIndex());
  // The search starts from the force, so it has to follow InitInstance, which is given the parent.
  const QyNodePtr found = force->FindAncestorOfKind(QySgParticleSystemNode::StaticClassDesc());
  if (auto* system = static_cast<QySgParticleSystemNode*>(found.Get())) {
    AddOnce(system->GetLocalForces(), force);
    force->SetOwnerSystem(system);
    return;
  }
  QyParticleManager* manager = QyParticleManager::Find();
  // Reached only without an enclosing system, so a false `global` does not keep a force out of a
  // system's local list. With no manager either, the force is set up but listed nowhere.
  if (global && manager) AddOnce(manager->GetGlobalForces(), force);
}
