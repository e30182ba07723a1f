/*
 * Projects a texture along an entity's z axis and makes the projector known to the part of the
 * tree that receives it. PostCreate fetches the camera and the quad once; after that Update
 * registers the projector with an ancestor, and Render turns its world matrix into the
 * view-projection and texture matrices. Both first ask CanProject, so a projector without a
 * texture or with an unusable view does neither.
 */
#include "engine/render/QySgProjectorNode.h"

#include "engine/common/QyMaths.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/render/QyDefProjectorNode.h"
#include "engine/render/QyEntityManager.h"
#include "engine/scene/QyBuildLookAtMatrix.h"
#include "engine/scene/QyBuildPerspectiveMatrix.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgSceneNode.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

int QySgProjectorNode::PostCreate() {
  if (QyCameraManager* cameras = QyCameraManager::Find()) m_pCamera.Reset(cameras->CreateCamera());
  QyReadRenderQuad(GetDefinition(), false, m_Quad);
  return 1;
}

QySgCameraNode* QySgProjectorNode::GetCamera() const {
  return static_cast<QySgCameraNode*>(m_pCamera.Get());
}

QyDefMaterialNode* QySgProjectorNode::GetMaterial() const {
  return static_cast<QyDefMaterialNode*>(m_Quad.m_pMaterial.Get());
}

bool QySgProjectorNode::CanProject() const {
  if (!m_Quad.m_pTexture) return false;
  // A definition of another class passes here, because Render then falls back on its own 90 degree
  // lens and near plane of 0.01.
  const auto* definition = dynamic_cast<const QyDefProjectorNode*>(GetDefinition());
  return !definition || definition->IsViewUsable();
}

void QySgProjectorNode::Update() {
  if (!CanProject()) return;
  for (QySgNode* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    const QyClassDesc* kind = ancestor->GetClassDesc();
    // The walk stops at the first match, so one call adds the projector to at most one list.
    if (QyClassDesc::IsKindOf(kind, QySgRenderNode::StaticClassDesc()) ||
        QyClassDesc::IsKindOf(kind, QySgSceneNode::StaticClassDesc())) {
      ancestor->GetProjectors().Add(this);
      return;
    }
  }
}

void QySgProjectorNode::Render() {
  const QyEntityManager* entities = QyEntityManager::Find();
  if (!entities || entities->GetEnableProjector() == 0 || !CanProject()) return;
  QySgCameraNode* camera = GetCamera();
  const QyMatrix44& world = GetWorldMatrix();
  float horizontal = 1.5707964f;
  float vertical = 1.5707964f;
  float nearZ = 0.01f;
  if (const auto* definition = dynamic_cast<const QyDefProjectorNode*>(GetDefinition())) {
    horizontal = definition->GetView().m_fHorizontalFov * kDegreesToRadians;
    vertical = definition->GetView().m_fVerticalFov * kDegreesToRadians;
    nearZ = definition->GetView().m_fNear;
  }
  QyMatrix44 projection;
  QyBuildPerspectiveMatrix(projection, horizontal, vertical, 1.0f, nearZ, FAR_PLANE);
  const QyVector3 eye(world.m[3][0], world.m[3][1], world.m[3][2]);
  const QyVector3 at(world.m[2][0], world.m[2][1], world.m[2][2]);
  // Row 1 is negated, so up in the projected image is the node's -y axis.
  const QyVector3 up(-world.m[1][0], -world.m[1][1], -world.m[1][2]);
  QyMatrix44 view;
  // Leaving here keeps both matrices and the camera as the last successful call left them.
  if (!QyBuildLookAtMatrix(view, eye, eye + at, up)) return;
  m_mViewProjection = QyMatrix44::Multiply(view, projection);
  // The bias maps clip space to texture space, mirrored left to right
  // against a shadow texture's.
  QyMatrix44 bias;
  // The third component is the divisor, so u = 0.5 - 0.5 * x / z: x / z = 1 lands at 0 and x / z =
  // -1 at 1. The same holds for v.
  bias.m[0][0] = -0.5f;
  bias.m[1][1] = -0.5f;
  bias.m[2][0] = 0.5f;
  bias.m[2][1] = 0.5f;
  m_mTexture = QyMatrix44::Multiply(m_mViewProjection, bias);
  if (camera) {
    camera->SetHorizFov(horizontal * QY_RADIANS_TO_DEGREES);
    camera->SetVertFov(vertical * QY_RADIANS_TO_DEGREES);
    camera->SetNearZ(nearZ);
    QyPlaceTargetCamera(*camera, view, projection);
  }
}

void QySgProjectorNode::OnRelease() {
  // Detach needs the pointer that Release clears, so it comes first.
  if (QySgCameraNode* camera = GetCamera()) camera->Detach();
  m_pCamera.Release();
  QySgEntityNode::OnRelease();
}
