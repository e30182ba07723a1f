/*
 * Defines a sphere collision: its radius is registered as an attribute and loaded after the
 * collision part, and its instances get a sphere shape and join a collision list through
 * InitCollInstance.
 */
#include "engine/particles/QyDefParticleCollSphereNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleCollSphereNode.h"
#include "engine/particles/QyShapeSphere.h"

QyDefParticleCollSphereNode::QyDefParticleCollSphereNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleCollSphereNode, QyDefParticleCollBase, "QPCS", 296, QyParticleManager::Find())

void QyDefParticleCollSphereNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
  if (!attributes) return;
  attributes->AddValue("Radius", 0x6, &m_fRadius);
}

void QyDefParticleCollSphereNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                 QySgNode* parent) {
  QyNodePtr made(new QySgParticleCollSphereNode);
  // The shape starts with radius 0, and m_fRadius is not read here.
  InitCollInstance(static_cast<QySgParticleCollSphereNode*>(made.Get()), uid, name, parent,
                   std::make_unique<QyShapeSphere>(0.0f));
  out = made;
}

bool QyDefParticleCollSphereNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  if (bytes.Size() < STORED_SPHERE_SIZE) return false;
  // The base part loads before the radius, so if it is refused, m_fRadius keeps its earlier value
  // and the caller sees false.
  if (!QyDefParticleCollBase::LoadStoredFields()) return false;
  m_fRadius = *bytes.ReadF32LE(STORED_RADIUS);
  return true;
}
