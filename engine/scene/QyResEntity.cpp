#include "engine/scene/QyResEntity.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyResEntity::QyResEntity() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyResEntity, QyResEntityBase, "QMER", 344, QyEntityManager::Find())
