#include "engine/scene/QySgCameraNode.h"

#include <cmath>

#include "engine/audio/QyAudioCameraListener.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QyAnimChannelState.h"
#include "engine/scene/QyBuildLookAtMatrix.h"
#include "engine/scene/QyBuildPerspectiveMatrix.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgAnimatorNode.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

QyVector3 Row(const QyMatrix44& m, int row) {
  return QyVector3(m.m[row][0], m.m[row][1], m.m[row][2]);
}

bool IsCamera(const QySgCameraNode* camera, const QyNodePtr& slot) {
  return camera && slot.Get() == camera;
}

}  // namespace

QySgCameraNode::QySgCameraNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgCameraNode, QySgTransformNode, "QCIN", 1152, QyCameraManager::Find())

void QySgCameraNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QySgTransformNode::RegisterAttributes(attributes, menu);
  if (!attributes) return;
  auto value = [&](const char* name, float* address) {
    QyAttributeList::Desc desc;
    desc.m_pcName = name;
    desc.m_uiType = 0x6;
    desc.m_pValue = address;
    attributes->Add(desc);
  };
  value("NearZ", &m_fNearZ);
  value("FarZ", &m_fFarZ);
  value("HorizFov", &m_fHorizFov);
  value("VertFov", &m_fVertFov);
}

void QySgCameraNode::OnRelease() {
  const QyCameraManager* manager = QyCameraManager::Find();
  const bool debug = manager && IsCamera(this, manager->GetDebugCameraSlot());
  if (!debug) delete m_pListener;
  m_pListener = nullptr;
  m_ptrArea.Release();
  QySgTransformNode::OnRelease();
}

int QySgCameraNode::Reset() {
  const QyCameraManager* manager = QyCameraManager::Find();
  if (manager && IsCamera(this, manager->GetDebugCameraSlot())) return 1;
  return QySgTransformNode::Reset();
}

float QySgCameraNode::GetTanHalfFovY() const {
  return std::tan(m_fVertFov * kDegreesToRadians * 0.5f);
}

float QySgCameraNode::GetTanHalfFovX() const {
  const float fov = IsAnimated() ? m_fVertFov : m_fHorizFov;
  return std::tan(fov * kDegreesToRadians * 0.5f) / m_fAspect;
}

void QySgCameraNode::UpdateWorldMatrix() {
  QySgTransformNode::UpdateWorldMatrix();
  Update();
}

void QySgCameraNode::Update() {
  if ((GetBaseFlags() & QY_BASEFLAG_ACTIVEUPDATE) == 0) return;
  const bool matrixChanged = (GetTransformFlags() & QY_TRANSFORMFLAG_CHANGED) != 0;
  if (!m_uiProjectionDirty && !matrixChanged) return;
  QyCameraManager* manager = QyCameraManager::Find();

  // 1. The channel of an animated camera, in the update frame's copy.
  const QyAnimChannelState* channel = nullptr;
  if (IsAnimated()) {
    if (auto* animator = dynamic_cast<QySgAnimatorNode*>(GetAnimator())) {
      QyAnimChannelState* states = animator->GetChannelStates(QyWindowManagerBase::GetUpdateBufferIndex());
      const std::int32_t index = GetChannelIndex();
      if (states && index >= 0 && static_cast<std::uint32_t>(index) < animator->GetChannelCount()) {
        channel = &states[index];
      }
    }
  }
  constexpr std::uint32_t kOverrides =
      QY_CAMERA_CHANNEL_NEAR | QY_CAMERA_CHANNEL_FAR | QY_CAMERA_CHANNEL_FOV | QY_CAMERA_CHANNEL_CUT;
  if (channel && (channel->m_uiFlags & kOverrides)) {
    if (channel->m_uiFlags & QY_CAMERA_CHANNEL_NEAR) m_fNearZ = channel->GetComponent(12);
    if (channel->m_uiFlags & QY_CAMERA_CHANNEL_FAR) m_fFarZ = channel->GetComponent(13);
    if (channel->m_uiFlags & QY_CAMERA_CHANNEL_FOV)
      m_fVertFov = channel->GetComponent(14) * kRadiansToDegrees;
    m_uiProjectionDirty = 1;
  }

  // 2. Projection. On an animated camera VertFov gives both scales.
  const bool projectionDirty = m_uiProjectionDirty != 0;
  if (projectionDirty) {
    const float fovV = m_fVertFov * kDegreesToRadians;
    if (IsAnimated()) {
      m_fHorizFov = m_fVertFov;
      QyBuildPerspectiveMatrixFov(m_mProjection, fovV, m_fAspect, m_fNearZ, m_fFarZ);
    } else {
      QyBuildPerspectiveMatrix(m_mProjection, fovV, m_fHorizFov * kDegreesToRadians, m_fAspect, m_fNearZ,
                               m_fFarZ);
    }
  }

  // 3. The listener follows the camera drawn from, then the view.
  if (matrixChanged) {
    if (manager && m_pListener) {
      const bool debugMode = manager->IsDebugCameraOn();
      const bool isDebug = IsCamera(this, manager->GetDebugCameraSlot());
      const bool isDefault = IsCamera(this, manager->GetDefaultCameraSlot());
      if ((debugMode && isDebug) || (!debugMode && isDefault)) {
        m_pListener->SetCamera(this);
        m_pListener->Update();
        if (isDebug) m_pListener = nullptr;
      }
    }
    const QyMatrix44& world = GetWorldMatrix();
    const QyVector3 eye = Row(world, 3);
    QyBuildLookAtMatrix(m_mView, eye, eye + Row(world, 2), Row(world, 1));
  }

  // 4-5.
  QyMatrix44::MultiplyInto(m_mView, m_mProjection, m_mViewProjection);
  UpdateWorldFrustum();
  SetTransformFlags(GetTransformFlags() & ~QY_TRANSFORMFLAG_CHANGED);
  m_uiProjectionDirty = 0;

  // 6. A cut moves the default camera onto this one.
  if (channel && (channel->m_uiFlags & QY_CAMERA_CHANNEL_CUT) && channel->GetWord(15) != 0 && manager) {
    auto* target = static_cast<QySgCameraNode*>(manager->GetDefaultCameraSlot().Get());
    if (target && target != this) {
      target->SetVertFov(m_fVertFov);
      target->SetHorizFov(m_fVertFov);
      target->SetNearZ(m_fNearZ);
      target->SetFarZ(m_fFarZ);
      target->SetAspectRatio(m_fAspect);
      *target->GetLocalMatrixForWrite() = GetWorldMatrix();
      target->UpdateWorldMatrix();
    }
  }
}

void QySgCameraNode::BuildCorners(QyVector3 k[8], float farX, float farY, float nearX, float nearY,
                                  float mirror) const {
  const float f = m_fFarZ;
  const float n = m_fNearZ;
  const float fx = mirror * farX;
  const float nx = mirror * nearX;
  k[0] = QyVector3(-fx, -farY, f);
  k[1] = QyVector3(-fx, farY, f);
  k[2] = QyVector3(fx, farY, f);
  k[3] = QyVector3(fx, -farY, f);
  k[4] = QyVector3(-nx, -nearY, n);
  k[5] = QyVector3(-nx, nearY, n);
  k[6] = QyVector3(nx, nearY, n);
  k[7] = QyVector3(nx, -nearY, n);
}

void QySgCameraNode::UpdateWorldFrustum() {
  const float tx = GetTanHalfFovX();
  const float ty = GetTanHalfFovY();
  QyVector3 k[8];
  BuildCorners(k, tx * m_fFarZ, ty * m_fFarZ, tx * m_fNearZ, ty * m_fNearZ, 1.0f);
  const QyMatrix44& world = GetWorldMatrix();
  for (QyVector3& corner : k) corner = QyVector3::TransformPoint(corner, world);
  m_Frustum.SetFromCorners(k, Row(world, 3));
}

void QySgCameraNode::BuildFrustum(float w, float h, float n, float f) {
  const float tx = GetTanHalfFovX();
  const float ty = GetTanHalfFovY();
  QyVector3 k[8];
  k[0] = QyVector3(-tx * f, -ty * f, f);
  k[1] = QyVector3(-tx * f, ty * f, f);
  k[2] = QyVector3(tx * f, ty * f, f);
  k[3] = QyVector3(tx * f, -ty * f, f);
  k[4] = QyVector3(-w, -h, n);
  k[5] = QyVector3(-w, h, n);
  k[6] = QyVector3(w, h, n);
  k[7] = QyVector3(w, -h, n);
  const QyMatrix44& world = GetWorldMatrix();
  for (QyVector3& corner : k) corner = QyVector3::TransformPoint(corner, world);
  m_Frustum.SetFromCorners(k, Row(world, 3));
}

void QySgCameraNode::UpdateFrustumFromMatrix(const QyMatrix44& matrix) {
  const float tx = GetTanHalfFovX();
  const float ty = GetTanHalfFovY();
  QyVector3 k[8];
  BuildCorners(k, tx * m_fFarZ, ty * m_fFarZ, tx * m_fNearZ, ty * m_fNearZ, -1.0f);
  for (QyVector3& corner : k) corner = QyVector3::TransformPoint(corner, matrix);
  m_Frustum.SetFromCorners(k, Row(GetLocalMatrix(), 3));
}

void QySgCameraNode::GetAxesRelativeTo(const QySgNode& other, QyVector3 axes[3]) const {
  const QyMatrix44& l = GetLocalMatrix();
  const QyMatrix44& w = other.GetWorldMatrix();
  for (int i = 0; i < 3; ++i) {
    QyVector3 v;
    for (int j = 0; j < 3; ++j) {
      const float d =
          l.m[i][0] * w.m[j][0] + l.m[i][1] * w.m[j][1] + l.m[i][2] * w.m[j][2] + l.m[i][3] * w.m[j][3];
      v = v + QyVector3::Scale(d, Row(w, j));
    }
    const float length = QyVector3::Length(v);
    axes[i] = length > 1e-7f ? QyVector3::Scale(1.0f / length, v) : v;
  }
}
