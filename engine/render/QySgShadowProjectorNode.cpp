/*
 * Turns the placement of a shadow projector into the matrices and the camera that its shadow is
 * drawn with. Render reads the node's world matrix, so the projector has to be placed before the
 * call. Projection and view come first, their product next and the texture matrix last. The same
 * matrices then go to the owned camera, so the two cannot disagree.
 */
#include "engine/render/QySgShadowProjectorNode.h"

#include "engine/common/QyMatrixParts.h"
#include "engine/render/QyDefShadowProjectorNode.h"
#include "engine/scene/QyBuildLookAtMatrix.h"
#include "engine/scene/QyBuildPerspectiveMatrix.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

// Clip space to texture coordinates: x and y from -1..1 to 0..1, y downwards.
QyMatrix44 TextureBias() {
  QyMatrix44 t;
  t.m[0][0] = 0.5f;
  t.m[1][1] = -0.5f;
  // The half sits in the third row, so it is scaled by z, and a lookup must divide x and y by z
  // rather than w. With clip x 0 and z 5, x becomes 2.5, and 2.5 / 5 is 0.5, the middle.
  t.m[2][0] = 0.5f;
  t.m[2][1] = 0.5f;
  t.m[2][2] = 1.0f;
  return t;
}

}  // namespace

QySgShadowProjectorNode::QySgShadowProjectorNode() : m_pCamera(new QySgCameraNode) {}

QySgShadowProjectorNode::~QySgShadowProjectorNode() = default;

void QySgShadowProjectorNode::OnRelease() {
  m_pCamera.Release();
  QySgEntityNode::OnRelease();
}

QySgCameraNode* QySgShadowProjectorNode::GetCamera() const {
  return static_cast<QySgCameraNode*>(m_pCamera.Get());
}

void QySgShadowProjectorNode::Render() {
  QySgCameraNode* camera = GetCamera();
  if (!camera) return;
  const QyMatrix44& world = GetWorldMatrix();
  float horizontal = m_uiLightType == QY_LIGHTTYPE_DIRECTIONAL ? DIRECTIONAL_FOV : POINT_FOV;
  float vertical = horizontal;
  float nearPlane = NEAR_PLANE;
  if (const auto* definition = dynamic_cast<const QyDefShadowProjectorNode*>(GetDefinition())) {
    // The definition's angles are in degrees. The projection below needs radians, while the
    // camera's lens setters take degrees again.
    horizontal = definition->GetHorizontalFov() * kRadiansPerDegree;
    vertical = definition->GetVerticalFov() * kRadiansPerDegree;
    nearPlane = definition->GetNearPlane();
  }
  camera->SetHorizFov(horizontal * kDegreesPerRadian);
  camera->SetVertFov(vertical * kDegreesPerRadian);
  camera->SetNearZ(nearPlane);

  QyBuildPerspectiveMatrix(m_mProjection, horizontal, vertical, 1.0f, nearPlane, FAR_PLANE);
  const QyVector3 eye = QyMatrixRow(world, 3);
  // A world matrix without a forward axis leaves the view as it was.
  QyBuildLookAtMatrix(m_mView, eye, eye + QyMatrixRow(world, 2), -QyMatrixRow(world, 1));
  m_mViewProjection = QyMatrix44::Multiply(m_mView, m_mProjection);
  m_mTexture = QyMatrix44::Multiply(m_mViewProjection, TextureBias());

  camera->SetViewMatrix(m_mView);
  camera->SetProjectionMatrix(m_mProjection);
  camera->SetViewProjectionMatrix(m_mViewProjection);
  QyMatrix44 inverse = m_mView;
  inverse.InverseAffine();
  *camera->GetLocalMatrixForWrite() = inverse;
  *camera->GetWorldMatrixForWrite() = inverse;
  camera->UpdateFrustumFromMatrix(inverse);
  // Done after the lens setters, because the projection was handed over ready-made and the camera
  // must not count it as out of date.
  camera->SetProjectionDirty(false);
}
