#include "engine/render/QySgCubeEnvNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QySgCubeEnvNode::QySgCubeEnvNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgCubeEnvNode* QySgCubeEnvNode::CreateNew() {
  return new QySgCubeEnvNode;
}

QyClassDesc* QySgCubeEnvNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgCubeEnvNode::RegisterClass() {
  StaticClassDesc()->Register("QySgCubeEnvNode", QySgEntityNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'C', 'V', 'I')}, QyEntityManager::Find(), 1916, 1868,
                              new QySgCubeEnvNode);
}

const QySgCubeEnvNode::Face* QySgCubeEnvNode::GetFaces() {
  static constexpr Face faces[FACE_COUNT] = {
      {QyVector3(-1, 0, 0), QyVector3(0, 1, 0), QyVector3(0, -1, 0)},
      {QyVector3(1, 0, 0), QyVector3(0, 1, 0), QyVector3(0, -1, 0)},
      {QyVector3(0, 1, 0), QyVector3(0, 0, -1), QyVector3(0, -1, 0)},
      {QyVector3(0, -1, 0), QyVector3(0, 0, 1), QyVector3(0, -1, 0)},
      {QyVector3(0, 0, 1), QyVector3(0, 1, 0), QyVector3(0, -1, 0)},
      {QyVector3(0, 0, -1), QyVector3(0, 1, 0), QyVector3(0, -1, 0)},
  };
  return faces;
}
