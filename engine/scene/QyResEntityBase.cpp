#include "engine/scene/QyResEntityBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyResEntityBase::QyResEntityBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS_BY_NAME(QyResEntityBase, QyNodeBase, 192, QyEntityManager::Find())
