#include "engine/scene/QySgCameraNode.h"

#include <cmath>

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyCameraManager.h"

QySgCameraNode::QySgCameraNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgCameraNode, QySgTransformNode, "QCIN", 1152, QyCameraManager::Find())

float QySgCameraNode::GetTanHalfFovY() const {
  constexpr float kHalfDegreeInRadians = 3.14159265f / 360.0f;
  return std::tan(m_fFovY * kHalfDegreeInRadians);
}
