/*
 * Creates particle systems and builds the editor menu of what can be added to one. The definition
 * has no attributes or loaded fields of its own beyond the transform part. Creating a system runs
 * in a fixed order: the node and its subtree, then its transform, then its pools.
 */
#include "engine/particles/QyDefParticleSystemNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleSystemNode.h"

QyDefParticleSystemNode::QyDefParticleSystemNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleSystemNode, QyDefTransformNode, "QPSD", 272, QyParticleManager::Find())

void QyDefParticleSystemNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* menu) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_SYSTEM_ICON, QY_PARTICLE_SYSTEM_ICON);
  if (!menu) return;
  menu->SetTitle("Particle System Menu");
  const auto leaf = [](QyEditorMenuItem* parent, const char* label, const char* tag) {
    // Each leaf carries the class tag of the definition it stands for, so the force tags here must
    // match those in the QY_DEFINE_CLASS lines of the force kinds. "QPFD" is not offered, as that
    // base creates no node.
    parent->AddItem(QyEditorMenuItemDesc{label, true, 1, 1, QyParticleTag(tag), nullptr});
  };
  QyEditorMenuItem* emitters = menu->AddItem(QyEditorMenuItemDesc{"Add Emitter"});
  leaf(emitters, "Add Generic Emitter", "QPED");
  leaf(emitters, "Add Ring Emitter", "QPER");
  leaf(emitters, "Add Extended Emitter", "QPEX");
  QyEditorMenuItem* forces = menu->AddItem(QyEditorMenuItemDesc{"Add Force"});
  leaf(forces, "Add Point Force", "QPFP");
  leaf(forces, "Add Directional Force", "QPFL");
  leaf(forces, "Add Bi-directional Force", "QPFB");
  leaf(forces, "Add Twist Force", "QPFT");
  leaf(forces, "Add Cone Force", "QPFC");
  leaf(forces, "Add Funnel Force", "QPFF");
  QyEditorMenuItem* collisions = menu->AddItem(QyEditorMenuItemDesc{"Add Collision"});
  leaf(collisions, "Add Collision Sphere", "QPCS");
  leaf(collisions, "Add Collision Plane", "QPCP");
  leaf(collisions, "Add Collision Disk", "QPCK");
  leaf(collisions, "Add Collision Quad", "QPCQ");
  leaf(collisions, "Add Collision Cylinder", "QPCC");
}

void QyDefParticleSystemNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                             QySgNode* parent) {
  QyNodePtr made(new QySgParticleSystemNode);
  auto* system = static_cast<QySgParticleSystemNode*>(made.Get());
  InitInstance(system, uid, name, parent);
  InitInstanceTransform(system, GetChannelIndex());
  // Pools go by particle type class, and the types join while InitInstance builds the subtree, so
  // this call has to come after it.
  system->CreatePools();
  out = made;
}

bool QyDefParticleSystemNode::LoadStoredFields() {
  // The whole 272 bytes are required although the last word is not read: a block of 268 bytes is
  // refused even if its transform part is complete.
  if (GetStoredBytes().Size() < STORED_SYSTEM_SIZE) return false;
  return QyDefTransformNode::LoadStoredFields();
}
