#include "engine/scene/QyDefRuntimeEntityNodeBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefRuntimeEntityNodeBase::QyDefRuntimeEntityNodeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS_BY_NAME(QyDefRuntimeEntityNodeBase, QyDefEntityNode, 368, QyEntityManager::Find())
