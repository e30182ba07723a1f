/*
 * Defines a disk-shaped particle collision: one radius is offered as an attribute and read from
 * the end of the stored block, while node setup and entry into a collision list go through the
 * base's InitCollInstance.
 */
#include "engine/particles/QyDefParticleCollDiskNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleCollDiskNode.h"
#include "engine/particles/QyShapeDisk.h"

QyDefParticleCollDiskNode::QyDefParticleCollDiskNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

// The 296 equals STORED_DISK_SIZE, so a change to the stored layout has to touch both.
QY_DEFINE_CLASS(QyDefParticleCollDiskNode, QyDefParticleCollBase, "QPCK", 296, QyParticleManager::Find())

void QyDefParticleCollDiskNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
  if (!attributes) return;
  attributes->AddValue("Radius", 0x6, &m_fRadius);
}

void QyDefParticleCollDiskNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                               QySgNode* parent) {
  QyNodePtr made(new QySgParticleCollDiskNode);
  InitCollInstance(static_cast<QySgParticleCollDiskNode*>(made.Get()), uid, name, parent,
                   std::make_unique<QyShapeDisk>(1.0f));
  out = made;
}

bool QyDefParticleCollDiskNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // A 292-byte block, enough for the collision part alone, is refused here, because the radius
  // needs bytes 292 to 295.
  if (bytes.Size() < STORED_DISK_SIZE) return false;
  if (!QyDefParticleCollBase::LoadStoredFields()) return false;
  m_fRadius = *bytes.ReadF32LE(STORED_RADIUS);
  return true;
}
