#include "engine/render/QySgCubeEnvNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QySgCubeEnvNode::QySgCubeEnvNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgCubeEnvNode, QySgEntityNode, "QCVI", 1916, QyEntityManager::Find())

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
