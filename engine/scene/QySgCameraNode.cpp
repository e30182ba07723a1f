#include "engine/scene/QySgCameraNode.h"

#include <cmath>

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyCameraManager.h"

QySgCameraNode::QySgCameraNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgCameraNode* QySgCameraNode::CreateNew() {
  return new QySgCameraNode;
}

QyClassDesc* QySgCameraNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgCameraNode::RegisterClass() {
  StaticClassDesc()->Register("QySgCameraNode", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'C', 'I', 'N')}, QyCameraManager::Find(), 1152, 516,
                              new QySgCameraNode);
}

float QySgCameraNode::GetTanHalfFovY() const {
  constexpr float kHalfDegreeInRadians = 3.14159265f / 360.0f;
  return std::tan(m_fFovY * kHalfDegreeInRadians);
}
