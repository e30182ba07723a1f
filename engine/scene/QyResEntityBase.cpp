#include "engine/scene/QyResEntityBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyResEntityBase::QyResEntityBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyResEntityBase* QyResEntityBase::CreateNew() {
  return new QyResEntityBase;
}

QyClassDesc* QyResEntityBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyResEntityBase::RegisterClass() {
  StaticClassDesc()->RegisterByNameForManager("QyResEntityBase", QyNodeBase::StaticClassDesc(),
                                              QyEntityManager::Find(), 192, 80);
}
