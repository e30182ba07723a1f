/*
 * Renders what a flat mirror or refracting surface shows into the texture of its quad. Render
 * counts draws, and when an update is due it borrows a window, gives it fog, flags and the
 * texture, and queues it on the current window. UpdateReflectionCamera then computes the borrowed
 * camera's place, lens and sheared view from the active camera and the reflector's world matrix,
 * and sets the clip camera at the quad. The clip camera belongs to the reflector and is kept from
 * construction until Destroy or release.
 */
#include "engine/render/QySgReflectorNode.h"

#include <cmath>

#include "engine/common/QyMaths.h"
#include "engine/common/QyMatrixParts.h"
#include "engine/core/QyClassDesc.h"
#include "engine/render/QyDefReflectorNode.h"
#include "engine/render/QyEntityManager.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/scene/QyBuildLookAtMatrix.h"
#include "engine/scene/QyBuildPerspectiveMatrix.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

// Compared with squared lengths as well as a plain one; as a square it stands for a length of
// about 0.003.
constexpr float kSmall = 0.00001f;

}  // namespace

QySgReflectorNode::QySgReflectorNode() : m_pClipCamera(new QySgCameraNode) {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgReflectorNode, QySgEntityNode, "QRIN", 1924, QyEntityManager::Find())

QySgCameraNode* QySgReflectorNode::GetClipCamera() const {
  return static_cast<QySgCameraNode*>(m_pClipCamera.Get());
}

// A quad that cannot be used still gives 1; Render is what turns such a reflector away.
int QySgReflectorNode::PostCreate() {
  if (!GetDefinition()) return 0;
  QyReadRenderQuad(GetDefinition(), true, m_Quad);
  return 1;
}

void QySgReflectorNode::Render() {
  const QyEntityManager* entities = QyEntityManager::Find();
  if (!entities || entities->GetEnableReflectors() == 0) return;
  // With a frequency of 3, draws 1 and 2 stop here and draw 3 goes on; with 0 or 1 every draw goes
  // on. The counter restarts before the checks below, so a draw they reject still uses up its
  // turn.
  if (++m_uiDrawCounter < entities->GetReflectorUpdateFreq()) return;
  m_uiDrawCounter = 0;
  QySgWindowBaseNode* current = QyCurrentSceneWindow();
  QySgCameraNode* clip = GetClipCamera();
  if (!current || !clip || !m_Quad.m_pTexture || !m_Quad.HasArea() || !GetResource()) return;
  if (!QyIsTargetTextureInUse(m_Quad.m_pTexture.Get())) return;

  QySgWindowNode* window = QyBorrowTargetWindow(*current, QY_BASEFLAG_RENDER_TO_TEXTURE, 0);
  QySgCameraNode* camera = window->GetCamera();
  const QyRenderParams& params = GetRenderParams();
  QyFogBlock fog;
  fog.m_fNear = params.m_fFogNear;
  fog.m_fFar = params.m_fFogFar;
  fog.m_fMin = params.m_fFogMin;
  fog.m_fMax = params.m_fFogMax;
  fog.m_afColour[0] = params.m_vFogColour.x;
  fog.m_afColour[1] = params.m_vFogColour.y;
  fog.m_afColour[2] = params.m_vFogColour.z;
  fog.m_afColour[3] = params.m_vFogColour.w;
  window->SetFog(fog);
  camera->SetBaseFlags((camera->GetBaseFlags() & ~QY_BASEFLAG_ACTIVEUPDATE) | QY_BASEFLAG_RENDER_TO_TEXTURE);
  current->AddRenderTargetWindow(window);
  // UpdateReflectionCamera takes its camera from this member, so it has to be set before that
  // call.
  m_pWindow = window;
  window->SetWindowFlags(window->GetWindowFlags() | QY_WINDOWWORD_REFLECTION);
  UpdateReflectionCamera();
  static_cast<QySgWindowBaseNode*>(window)->SetRenderTarget(m_Quad.m_pTexture.Get(), 0);
  window->SetClipCamera(clip);
}

void QySgReflectorNode::UpdateReflectionCamera() {
  QySgCameraNode* camera = m_pWindow ? m_pWindow->GetCamera() : nullptr;
  QySgCameraNode* clip = GetClipCamera();
  if (!camera || !clip) return;
  const QyCameraManager* cameras = QyCameraManager::Find();
  const QySgCameraNode* active = cameras ? cameras->GetActiveCamera() : nullptr;
  const QyVector3 c = active ? QyMatrixRow(active->GetWorldMatrix(), 3) : QyVector3(0.0f, 0.0f, 0.0f);
  const float farZ = active ? active->GetFarZ() : camera->GetFarZ();
  const QyMatrix44& r = GetWorldMatrix();
  const QyVector3 p = QyMatrixRow(r, 3);
  const float hw = m_Quad.m_fWidth * 0.5f;
  const float hh = m_Quad.m_fHeight * 0.5f;

  // 2. The plane's normal in the world; the unit view direction onto p.
  const QyVector3 normal(m_Quad.m_vNormal.x, m_Quad.m_vNormal.y, m_Quad.m_vNormal.z);
  // The normal is transformed as a point and p taken off again, which cancels the translation and
  // leaves the direction.
  const QyVector3 n = QyVector3::TransformPoint(normal, r) - p;
  const QyVector3 d = p - c;
  const float squared = QyVector3::Dot(d, d);
  const float dist = std::sqrt(squared);
  const QyVector3 v = squared > kSmall ? QyVector3::Scale(1.0f / dist, d) : QyVector3(0.0f, 0.0f, 0.0f);

  // 3-5. Direction, mirror eye and camera position.
  const auto* definition = dynamic_cast<const QyDefReflectorNode*>(GetDefinition());
  const bool refraction = definition && (definition->GetReflectorFlags() & QY_REFLECTOR_REFRACTION) != 0;
  QyVector3 direction;
  if (!refraction) {
    // For p at the origin, n = (0, 0, 1) and the camera at (0, 1, 5), v points along (0, -1, -5)
    // and this gives (0, 1, -5), scaled to unit length.
    direction = QyVector3::Scale(2.0f * QyVector3::Dot(v, n), n) - v;
  } else {
    const float ratio = REFRACTIVE_RATIO;
    const float k = QyVector3::Dot(n, -v);
    // With a ratio of 1, s is k * k, so for k > 0 the n term vanishes and t equals v. At k = 0 s
    // is 0 and t becomes zero, which puts the mirror eye on p. The fabs keeps the root real when s
    // is negative.
    const float s = 1.0f - (1.0f - k * k) * ratio * ratio;
    QyVector3 t = QyVector3::Scale(ratio, v) + QyVector3::Scale(k * ratio - std::sqrt(std::fabs(s)), n);
    if (!(s > 0.0f)) t = QyVector3(0.0f, 0.0f, 0.0f);
    direction = QyVector3::Scale(2.0f * QyVector3::Dot(n, t), n) - t;
  }
  const QyVector3 e = p + QyVector3::Scale(dist, direction);
  // Signed distance of the mirror eye from the plane. The camera goes on the normal through p at
  // that distance, on the eye's side for a mirror and on the opposite side for refraction.
  const float along = QyVector3::Dot(n, e - p);
  QyVector3 q =
      refraction ? p - QyVector3::Scale(REFRACTION_DEPTH_SCALE * along, n) : p + QyVector3::Scale(along, n);
  const QyVector3 offset = q - p;
  // A camera lying in the plane would put q on p, leaving no view direction and a near distance of
  // 0; this substitute keeps both defined.
  if (QyVector3::Dot(offset, offset) < kSmall) q = p + QyVector3(1.0f, 1.0f, 1.0f);
  m_vMirrorEye = e;
  m_vCameraPosition = q;

  // 6-7. The lens reaches the quad's edges from q.
  const float a = QyVector3::Length(q - p);
  // Half the quad over the distance gives half the angle: hw = 2 and a = 5 make about 43.6
  // degrees. The near plane is put at a too, so nothing between q and the quad is drawn.
  const float h = 2.0f * std::atan(hw / a);
  const float vertical = 2.0f * std::atan(hh / a);
  camera->SetHorizFov(h * QY_RADIANS_TO_DEGREES);
  camera->SetVertFov(vertical * QY_RADIANS_TO_DEGREES);
  camera->SetNearZ(a);
  camera->SetFarZ(farZ);
  QyMatrix44 projection;
  QyBuildPerspectiveMatrix(projection, h, vertical, 1.0f, a, farZ);

  // 8-10. The view from q towards p, sheared so that the quad stays where
  // the mirror eye sees it.
  const QyVector3 up = QyVector3::TransformPoint(QyVector3(0.0f, 1.0f, 0.0f), r) - p;
  QyMatrix44 view0;
  if (!QyBuildLookAtMatrix(view0, q, p, up)) return;
  const QyVector3 eyeView = QyVector3::TransformPoint(e, view0);
  const QyVector3 cameraView = QyVector3::TransformPoint(q, view0);
  // How far the mirror eye stands beside the camera, in view axes. Only the mirror turns the
  // vertical part round.
  const float sx = eyeView.x - cameraView.x;
  const float sy = refraction ? eyeView.y - cameraView.y : -(eyeView.y - cameraView.y);
  QyMatrix44 shear;
  if (a > kSmall) {
    shear.m[2][0] = sx / a;
    shear.m[2][1] = sy / a;
  }
  QyMatrix44 inverseR = r;
  inverseR.InverseAffine();
  // Works in the reflector's own axes: into them, shear along z, and back to the world. Points
  // with a local z of 0 do not move, so the shear leaves the reflector's plane in place.
  QyMatrix44 lens = QyMatrix44::Multiply(QyMatrix44::Multiply(inverseR, shear), r);
  lens.InverseAffine();
  QyPlaceTargetCamera(*camera, QyMatrix44::Multiply(lens, view0), projection);

  // 12. The clip camera's view volume starts at the quad.
  QyMatrix44* clipWorld = clip->GetWorldMatrixForWrite();
  *clipWorld = r;
  // The volume is built while the clip camera stands one quad width back along row 2, 4 units for
  // a quad 4 wide. The position is put back only afterwards, so these steps cannot change places.
  for (int i = 0; i < 4; ++i) clipWorld->m[3][i] = r.m[3][i] - 2.0f * hw * r.m[2][i];
  clip->BuildFrustum(hw, hh, 0.0f, 1000.0f);
  *clip->GetWorldMatrixForWrite() = r;
}

int QySgReflectorNode::Destroy(int withChildren) {
  // A clip camera without a parent is in no tree and only loses the reference below.
  if (QySgCameraNode* clip = GetClipCamera(); clip && clip->GetParent()) clip->Destroy(1);
  m_pClipCamera.Release();
  return QySgEntityNode::Destroy(withChildren);
}

void QySgReflectorNode::OnRelease() {
  m_pClipCamera.Release();
  QySgEntityNode::OnRelease();
}
