#include "engine/render/QySgRenderNode.h"

#include "engine/core/QyClassDesc.h"

QySgRenderNode::QySgRenderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgRenderNode* QySgRenderNode::CreateNew() {
  return new QySgRenderNode;
}

QyClassDesc* QySgRenderNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgRenderNode::RegisterClass() {
  StaticClassDesc()->RegisterUnmanaged("QySgRenderNode", QySgTransformNode::StaticClassDesc(),
                                       QyClassId{QyMakeTag('Q', 'S', 'R', 'N')}, 1868, 516,
                                       new QySgRenderNode);
}
