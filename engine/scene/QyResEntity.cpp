#include "engine/scene/QyResEntity.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyResEntity::QyResEntity() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyResEntity* QyResEntity::CreateNew() {
  return new QyResEntity;
}

QyClassDesc* QyResEntity::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyResEntity::RegisterClass() {
  StaticClassDesc()->Register("QyResEntity", QyResEntityBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'M', 'E', 'R')}, QyEntityManager::Find(), 344, 192,
                              new QyResEntity);
}
