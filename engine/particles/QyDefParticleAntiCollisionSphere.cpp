/*
 * Loads the radius of an anti-collision sphere and builds its scene node. A new node goes into the
 * list of the particle system above it, or into the manager's global list when there is none.
 */
#include "engine/particles/QyDefParticleAntiCollisionSphere.h"

#include <memory>

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleCollBase.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleAntiCollisionSphere.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QyShapeSphere.h"

QyDefParticleAntiCollisionSphere::QyDefParticleAntiCollisionSphere() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleAntiCollisionSphere, QyDefParticleAntiCollisionBase, "QPNS", 272,
                QyParticleManager::Find())

void QyDefParticleAntiCollisionSphere::RegisterAttributes(QyAttributeList* attributes,
                                                          QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
  if (attributes) attributes->AddValue("Radius", 0x6, &m_fRadius);
}

void QyDefParticleAntiCollisionSphere::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                      QySgNode* parent) {
  QyNodePtr made(new QySgParticleAntiCollisionSphere);
  auto* volume = static_cast<QySgParticleAntiCollisionSphere*>(made.Get());
  // Must come before the ancestor search below, which starts from this node and needs its place
  // under `parent`.
  InitInstance(volume, uid, name, parent);
  InitInstanceTransform(volume, GetChannelIndex());
  // `found` stays in scope to the end of the method, while `system` is a raw pointer taken from
  // it.
  const QyNodePtr found = volume->FindAncestorOfKind(QySgParticleSystemNode::StaticClassDesc());
  // With no system above, the cast of a null pointer stays null and the global branch is tried. If
  // there is no manager either, the node joins no list but is still returned.
  if (auto* system = static_cast<QySgParticleSystemNode*>(found.Get())) {
    system->GetLocalAntiCollisions().Add(volume);
    volume->SetOwnerSystem(system);
  } else if (QyParticleManager* manager = QyParticleManager::Find()) {
    manager->GetGlobalAntiCollisions().Add(volume);
  }
  volume->SetShape(std::make_unique<QyShapeSphere>(0.0f));
  out = made;
}

bool QyDefParticleAntiCollisionSphere::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // `Radius` starts at 268 and takes 4 bytes, so 272 is the least size for which the read below
  // succeeds.
  if (bytes.Size() < STORED_ANTI_COLLISION_SIZE) return false;
  if (!QyDefParticleAntiCollisionBase::LoadStoredFields()) return false;
  m_fRadius = *bytes.ReadF32LE(STORED_RADIUS);
  return true;
}
