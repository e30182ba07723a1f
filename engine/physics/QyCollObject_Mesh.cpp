#include "engine/physics/QyCollObject_Mesh.h"

#include "engine/core/QyClassDesc.h"
#include "engine/physics/QyPhysicsManager.h"

QyCollObject_Mesh::QyCollObject_Mesh() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyCollObject_Mesh, QyNodeBase, "QCMN", 208, QyPhysicsManager::Find())
