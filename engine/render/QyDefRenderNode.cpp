/*
 * Supplies the identity, descriptor and registration of the drawn-node base class.
 */
#include "engine/render/QyDefRenderNode.h"

#include "engine/core/QyClassDesc.h"

QyDefRenderNode::QyDefRenderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefRenderNode* QyDefRenderNode::CreateNew() {
  return new QyDefRenderNode;
}

QyClassDesc* QyDefRenderNode::StaticClassDesc() {
  // Built on the first call, so a constructor or a derived class's registration can ask for it
  // whatever the order of static initialisation.
  static QyClassDesc desc;
  return &desc;
}

void QyDefRenderNode::RegisterClass() {
  StaticClassDesc()->RegisterUnmanaged("QyDefRenderNode", QyDefTransformNode::StaticClassDesc(),
                                       QyClassId{QyMakeTag('Q', 'D', 'R', 'N')}, 368, 268,
                                       new QyDefRenderNode);
}
