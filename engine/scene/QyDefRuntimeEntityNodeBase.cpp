/*
 * Gives run-time-built entity definitions their class identity and display name. On release it
 * clears the attached resource's draw nodes, if there is one, before the inherited release runs.
 */
#include "engine/scene/QyDefRuntimeEntityNodeBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityOwner.h"
#include "engine/scene/QyResEntityBase.h"

QyDefRuntimeEntityNodeBase::QyDefRuntimeEntityNodeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  SetName("Runtime Entities");
}

QY_DEFINE_CLASS_BY_NAME(QyDefRuntimeEntityNodeBase, QyDefEntityNode, 368, QyEntityOwner::Find())

void QyDefRuntimeEntityNodeBase::OnRelease() {
  if (QyResEntityBase* resource = GetEntityResource()) resource->ClearDrawNodes();
  QyDefEntityNode::OnRelease();
}
