/*
 * Defines a cylinder-shaped particle collision: it publishes radius and height as attributes,
 * fills them from the stored block after the collision part, and builds the scene node, leaving
 * placement among the local or global collisions to the base's InitCollInstance.
 */
#include "engine/particles/QyDefParticleCollCylinderNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleCollCylinderNode.h"
#include "engine/particles/QyShapeCylinder.h"

QyDefParticleCollCylinderNode::QyDefParticleCollCylinderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleCollCylinderNode, QyDefParticleCollBase, "QPCC", 300, QyParticleManager::Find())

void QyDefParticleCollCylinderNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
  if (!attributes) return;
  attributes->AddValue("Radius", 0x6, &m_fRadius);
  attributes->AddValue("Height", 0x6, &m_fHeight);
}

void QyDefParticleCollCylinderNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                   QySgNode* parent) {
  QyNodePtr made(new QySgParticleCollCylinderNode);
  // The shape is built with fixed sizes of 1, and m_fRadius and m_fHeight are not read here.
  InitCollInstance(static_cast<QySgParticleCollCylinderNode*>(made.Get()), uid, name, parent,
                   std::make_unique<QyShapeCylinder>(1.0f, 1.0f));
  out = made;
}

bool QyDefParticleCollCylinderNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // The reads below dereference their results unchecked, so this test has to come first: the last
  // one covers bytes 296 to 299, and a 299-byte block is refused before any field changes.
  if (bytes.Size() < STORED_CYLINDER_SIZE) return false;
  if (!QyDefParticleCollBase::LoadStoredFields()) return false;
  m_fRadius = *bytes.ReadF32LE(STORED_RADIUS);
  m_fHeight = *bytes.ReadF32LE(STORED_HEIGHT);
  return true;
}
