#include "engine/scene/QySgCameraNode.h"

#include <cmath>

#include "engine/core/QyClassDesc.h"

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

float QySgCameraNode::GetTanHalfFovY() const {
  constexpr float kHalfDegreeInRadians = 3.14159265f / 360.0f;
  return std::tan(m_fFovY * kHalfDegreeInRadians);
}
