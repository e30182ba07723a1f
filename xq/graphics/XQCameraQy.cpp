/*
 * Binds a framework camera to the engine camera that is current when it is constructed. Plane
 * values are written both to local fields and to that camera, and reads prefer the engine's. The
 * view matrix instead comes from whichever engine camera is current at the time of the call, so
 * projection can combine one camera's view with another's planes.
 */
#include "xq/graphics/XQCameraQy.h"

#include <cmath>
#include <numbers>

#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "xq/maths/XQVector3.h"

namespace {

// The planes a framework camera gives its engine camera.
constexpr float kNearPlane = 0.1f;
constexpr float kFarPlane = 10000.0f;

// Null without a manager, without a current camera, or when that camera is not a QySgCameraNode.
// The constructor stores only this result, which is what makes the static_cast in GetEngineCamera
// valid.
QySgCameraNode* CurrentEngineCamera() {
  QyCameraManager* manager = QyCameraManager::Find();
  return manager ? dynamic_cast<QySgCameraNode*>(manager->GetCurrentCamera().Get()) : nullptr;
}

}  // namespace

XQCameraQy::XQCameraQy() : m_engineCamera(CurrentEngineCamera()), m_frame(std::make_unique<XQFrameQy>()) {
  XQMatrix4 identity;
  identity.SetIdentity();
  m_frame->SetLocalTransform(identity);
  m_viewMatrix.SetIdentity();
  XQCameraQy::SetNearPlane(kNearPlane);
  XQCameraQy::SetFarPlane(kFarPlane);
}

XQCameraQy::~XQCameraQy() {
  m_frame.reset();
  m_engineCamera.Release();
}

QySgCameraNode* XQCameraQy::GetEngineCamera() const {
  return static_cast<QySgCameraNode*>(m_engineCamera.Get());
}

float XQCameraQy::GetNearPlane() const {
  const QySgCameraNode* camera = GetEngineCamera();
  return camera ? camera->GetNearZ() : m_nearPlane;
}

void XQCameraQy::SetNearPlane(float distance) {
  m_nearPlane = distance;
  if (QySgCameraNode* camera = GetEngineCamera()) camera->SetNearZ(distance);
}

float XQCameraQy::GetFarPlane() const {
  const QySgCameraNode* camera = GetEngineCamera();
  return camera ? camera->GetFarZ() : m_farPlane;
}

void XQCameraQy::SetFarPlane(float distance) {
  m_farPlane = distance;
  if (QySgCameraNode* camera = GetEngineCamera()) camera->SetFarZ(distance);
}

const XQMatrix4& XQCameraQy::GetViewMatrix() {
  if (QySgCameraNode* camera = CurrentEngineCamera()) {
    camera->SetProjectionDirty(true);
    // Without a current camera this copy is skipped, and the matrix keeps what the last successful
    // call stored.
    m_viewMatrix.SetFromEngine(camera->GetViewMatrix());
  }
  return m_viewMatrix;
}

void XQCameraQy::SetFieldOfView(float degrees) {
  if (!m_valid) return;
  m_fieldOfView = degrees;
  // Half the angle, turned into radians. For 90 degrees t is tan 45 = 1, and aspect mode 0 reports
  // (1, 0.75).
  const float t = std::tan(degrees / 2.0f * std::numbers::pi_v<float> / 180.0f);
  float k = 0.0f;
  if (m_aspectMode == 0) k = 3.0f / 4.0f;
  if (m_aspectMode == 1) k = 9.0f / 16.0f;
  OnFieldOfViewChanged(XQVector2(t, k * t));
}

void XQCameraQy::ProjectToView(const XQVector3& point, XQVector2& xy, std::int32_t& ok) {
  XQVector3 v;
  point.Transform(GetViewMatrix(), v);
  ok = 0;
  // Written as a negated range test so that a NaN depth is refused as well.
  if (!(GetNearPlane() < v.z && v.z < GetFarPlane())) return;
  xy = XQVector2(v.x / v.z, v.y / v.z);
  ok = 1;
}

void XQCameraQy::ProjectToScreen(const XQVector3& point, XQVector2& xy, std::int32_t& ok) {
  ProjectToView(point, xy, ok);
  // On failure xy still holds the caller's values, which must not be scaled.
  if (!ok) return;
  xy.x *= m_screenScale.x;
  xy.y *= m_screenScale.y;
}
