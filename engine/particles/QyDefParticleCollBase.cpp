/*
 * Holds what the particle collision kinds share: the response settings, their loading and the
 * set-up of a collision node. The base makes no node itself; `InitCollInstance` takes a node and a
 * shape made elsewhere, places the node and enters it in one collision list. That list belongs to
 * the nearest particle system above or, failing that, to the manager.
 */
#include "engine/particles/QyDefParticleCollBase.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleCollBase.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QyShapeBase.h"

namespace {

// The closing null marks the end, since `QyAddParticleChoice` is given no count; new texts must go
// before it.
const char* const kResponseTexts[] = {"Kill",         "Bounce",        "Start Dying", "Stop Motion",
                                      "Stop Drawing", "Start Drawing", nullptr};

}  // namespace

QyDefParticleCollBase::QyDefParticleCollBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

// The 292 bytes are the transform definition's 268 plus six fields of 4 bytes each, 24 in all.
QY_DEFINE_CLASS(QyDefParticleCollBase, QyDefTransformNode, "QPCD", 292, QyParticleManager::Find())

void QyDefParticleCollBase::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
  if (!attributes) return;
  QyAddParticleChoice(attributes, "Type", &m_uiType, kResponseTexts);
  attributes->AddValue("BounceMult", 0x6, &m_fBounceMult);
  attributes->AddValue("BounceMultRandom", 0x6, &m_fBounceMultRandom);
  attributes->AddValue("BounceReflectionRandomSpread", 0x6, &m_fBounceReflectionRandomSpread);
  attributes->AddValue("ReflectionVelocityThreshold", 0x6, &m_fReflectionVelocityThreshold);
  attributes->AddValue("ReflectionDistanceThreshold", 0x6, &m_fReflectionDistanceThreshold);
}

void QyDefParticleCollBase::CreateInstance(QyNodePtr& out, std::uint32_t /*uid*/, const char* /*name*/,
                                           QySgNode* /*parent*/) {
  out.Release();
}

bool QyDefParticleCollBase::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  if (bytes.Size() < STORED_COLL_SIZE) return false;
  // The transform part goes first, so if it is refused the collision settings keep their values.
  if (!QyDefTransformNode::LoadStoredFields()) return false;
  m_uiType = *bytes.ReadU32LE(STORED_TYPE);
  m_fBounceMult = *bytes.ReadF32LE(STORED_BOUNCE_MULT);
  m_fBounceMultRandom = *bytes.ReadF32LE(STORED_BOUNCE_MULT_RANDOM);
  m_fBounceReflectionRandomSpread = *bytes.ReadF32LE(STORED_REFLECTION_SPREAD);
  m_fReflectionVelocityThreshold = *bytes.ReadF32LE(STORED_VELOCITY_THRESHOLD);
  m_fReflectionDistanceThreshold = *bytes.ReadF32LE(STORED_DISTANCE_THRESHOLD);
  return true;
}

void QyDefParticleCollBase::InitCollInstance(QySgParticleCollBase* collision, std::uint32_t uid,
                                             const char* name, QySgNode* parent,
                                             std::unique_ptr<QyShapeBase> shape) {
  InitInstance(collision, uid, name, parent);
  InitInstanceTransform(collision, GetChannelIndex());
  // Relies on `InitInstance` above having received `parent`, because the search climbs from the
  // node itself.
  const QyNodePtr found = collision->FindAncestorOfKind(QySgParticleSystemNode::StaticClassDesc());
  if (auto* system = static_cast<QySgParticleSystemNode*>(found.Get())) {
    system->GetLocalCollisions().Add(collision);
    // Set just for nodes in a system's local list; a node listed globally is given no owner here.
    collision->SetOwnerSystem(system);
  } else if (QyParticleManager* manager = QyParticleManager::Find()) {
    manager->GetGlobalCollisions().Add(collision);
  }
  // Ownership of the shape passes to the node, whichever list it joined, and `shape` is empty
  // afterwards.
  collision->SetShape(std::move(shape));
}
