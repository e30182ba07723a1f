#include "engine/scene/QyDefRuntimeEntityNodeBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefRuntimeEntityNodeBase::QyDefRuntimeEntityNodeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefRuntimeEntityNodeBase* QyDefRuntimeEntityNodeBase::CreateNew() {
  return new QyDefRuntimeEntityNodeBase;
}

QyClassDesc* QyDefRuntimeEntityNodeBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefRuntimeEntityNodeBase::RegisterClass() {
  StaticClassDesc()->RegisterByNameForManager(
      "QyDefRuntimeEntityNodeBase", QyDefEntityNode::StaticClassDesc(), QyEntityManager::Find(), 368, 368);
}
