#include "engine/scene/QyDefRuntimeEntityNodeBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"
#include "engine/scene/QyResEntityBase.h"

QyDefRuntimeEntityNodeBase::QyDefRuntimeEntityNodeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  SetName("Runtime Entities");
}

QY_DEFINE_CLASS_BY_NAME(QyDefRuntimeEntityNodeBase, QyDefEntityNode, 368, QyEntityManager::Find())

void QyDefRuntimeEntityNodeBase::OnRelease() {
  if (QyResEntityBase* resource = GetEntityResource()) resource->ClearDrawNodes();
  QyDefEntityNode::OnRelease();
}
