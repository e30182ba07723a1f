#include "engine/physics/QyCollObject_Mesh.h"

#include "engine/core/QyClassDesc.h"
#include "engine/physics/QyPhysicsManager.h"

QyCollObject_Mesh::QyCollObject_Mesh() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyCollObject_Mesh* QyCollObject_Mesh::CreateNew() {
  return new QyCollObject_Mesh;
}

QyClassDesc* QyCollObject_Mesh::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyCollObject_Mesh::RegisterClass() {
  StaticClassDesc()->Register("QyCollObject_Mesh", QyNodeBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'C', 'M', 'N')}, QyPhysicsManager::Find(), 208, 80,
                              new QyCollObject_Mesh);
}
