/*
 * Turns a camera's lens and world matrix into its projection, view, combined matrix and
 * world-space view volume, and draws a debug figure of the result. Setters only leave marks;
 * `Update` looks at them, rebuilds the parts in order of dependence and then clears them. An
 * animated camera first takes lens values from its animator channel, and a cut in that channel
 * copies its lens and placement to the default camera. The pick ray and the volume functions
 * derive their shape from the same lens, through the two half-angle tangents.
 */
#include "engine/scene/QySgCameraNode.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/QyAudioCameraListener.h"
#include "engine/common/QyMatrixParts.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDebugDraw.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/core/QyFrameState.h"
#include "engine/scene/QyAnimChannelState.h"
#include "engine/scene/QyBuildLookAtMatrix.h"
#include "engine/scene/QyBuildPerspectiveMatrix.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgAnimatorNode.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

bool IsCamera(const QySgCameraNode* camera, const QyNodePtr& slot) {
  return camera && slot.Get() == camera;
}

// Debug drawing: the label, the axes' length, the model's body and lens, the
// view volume's edges and faces.
constexpr std::uint32_t kDebugLabelColour = 0x4F5F5F7F;
constexpr float kDebugAxisLength = 0.2f;
constexpr std::uint32_t kDebugBodyColour = 0xFF808080;
constexpr std::uint32_t kDebugLensColour = 0xFF4040FF;
constexpr std::uint32_t kDebugEdgeColour = 0xFFFFFF00;
constexpr std::uint32_t kDebugFaceColour = 0x20FFFF00;

}  // namespace

QySgCameraNode::QySgCameraNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgCameraNode, QySgTransformNode, "QCIN", 1152, QyCameraManager::Find())

void QySgCameraNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QySgTransformNode::RegisterAttributes(attributes, menu);
  if (!attributes) return;
  attributes->AddValue("NearZ", 0x6, &m_fNearZ);
  attributes->AddValue("FarZ", 0x6, &m_fFarZ);
  attributes->AddValue("HorizFov", 0x6, &m_fHorizFov);
  attributes->AddValue("VertFov", 0x6, &m_fVertFov);
}

void QySgCameraNode::OnRelease() {
  const QyCameraManager* manager = QyCameraManager::Find();
  const bool debug = manager && IsCamera(this, manager->GetDebugCameraSlot());
  if (!debug) delete m_pListener;
  // Cleared in both cases, so a release that runs again finds nothing to delete.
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
  // 90 degrees gives tan 45 = 1, a half height of 1 at unit depth.
  return std::tan(m_fVertFov * kDegreesToRadians * 0.5f);
}

void QySgCameraNode::GetRayFromNdc(float ndcX, float ndcY, QyVector3& origin, QyVector3& direction) const {
  const float px = ndcX;
  const float py = -ndcY;
  // A perspective projection maps a camera-space point (x, y, z) to clip x =
  // x P00 + z P20, y = y P11 + z P21, w = z: every depth of the point lies on
  // the camera-space direction below.
  const QyMatrix44& p = m_mProjection;
  float dx = 0.0f;
  float dy = 0.0f;
  // The projection can be inverted only when its w term and both scales are non-zero. Otherwise
  // the direction comes straight from the lens angles.
  if (p.m[2][3] != 0.0f && p.m[0][0] != 0.0f && p.m[1][1] != 0.0f) {
    // Solves the clip equations at depth 1: with P00 = 2, P20 = 0 and px = 0.5, dx is 0.25.
    dx = (px - p.m[2][0]) / p.m[0][0];
    dy = (py - p.m[2][1]) / p.m[1][1];
  } else {
    const float tanY = GetTanHalfFovY();
    dx = m_fAspect != 0.0f ? px * tanY / m_fAspect : 0.0f;
    dy = py * tanY;
  }
  // Back through the view, built from the world matrix as `Update` builds
  // it: the view turns the world's x axis round, so the view's own axes
  // (its columns), not the world matrix's rows, carry the point back.
  const QyMatrix44& world = GetWorldMatrix();
  origin = QyMatrixRow(world, 3);
  QyMatrix44 view;
  // The eye offset can stay out of this view, because only its axes are used and an offset moves
  // eye and target alike. If no look-at matrix can be formed, the stored view supplies the axes.
  if (!QyBuildLookAtMatrix(view, origin, origin + QyMatrixRow(world, 2), QyMatrixRow(world, 1)))
    view = m_mView;
  const auto axis = [&view](int c) { return QyVector3(view.m[0][c], view.m[1][c], view.m[2][c]); };
  direction = QyVector3::Scale(dx, axis(0)) + QyVector3::Scale(dy, axis(1)) + axis(2);
  direction.Normalise();
}

float QySgCameraNode::GetTanHalfFovX() const {
  // `Update` copies `VertFov` into `HorizFov` on an animated camera, but only when it rebuilds the
  // projection. Choosing here gives the right angle before that too.
  const float fov = IsAnimated() ? m_fVertFov : m_fHorizFov;
  // Aspect is height over width, so dividing by it widens the view: 90 degrees at aspect 0.5 gives
  // 1 / 0.5 = 2.
  return std::tan(fov * kDegreesToRadians * 0.5f) / m_fAspect;
}

void QySgCameraNode::UpdateWorldMatrix() {
  QySgTransformNode::UpdateWorldMatrix();
  // Has to follow the base call, because the view and the volume are built from the world matrix
  // it has just refreshed.
  Update();
}

void QySgCameraNode::Update() {
  // An inactive camera returns with its marks still set, so the rebuild happens at the first
  // `Update` after it becomes active.
  if ((GetBaseFlags() & QY_BASEFLAG_ACTIVEUPDATE) == 0) return;
  const bool matrixChanged = (GetTransformFlags() & QY_TRANSFORMFLAG_CHANGED) != 0;
  if (!m_uiProjectionDirty && !matrixChanged && !m_bEyeOffsetChanged) return;
  QyCameraManager* manager = QyCameraManager::Find();

  // 1. The channel of an animated camera, in the update frame's copy.
  const QyAnimChannelState* channel = nullptr;
  if (IsAnimated()) {
    if (auto* animator = dynamic_cast<QySgAnimatorNode*>(GetAnimator())) {
      QyAnimChannelState* states = animator->GetChannelStates(QyFrameState::GetUpdateBufferIndex());
      const std::int32_t index = GetChannelIndex();
      // An index outside the animator's channels leaves `channel` null, and the camera goes on
      // with the lens values it has.
      if (states && index >= 0 && static_cast<std::uint32_t>(index) < animator->GetChannelCount()) {
        channel = &states[index];
      }
    }
  }
  constexpr std::uint32_t kOverrides =
      QY_CAMERA_CHANNEL_NEAR | QY_CAMERA_CHANNEL_FAR | QY_CAMERA_CHANNEL_FOV | QY_CAMERA_CHANNEL_CUT;
  // Overrides are written into the lens fields themselves, so they remain after the channel stops
  // supplying them. Any one of the four flags, a cut alone included, forces a new projection.
  if (channel && (channel->m_uiFlags & kOverrides)) {
    if (channel->m_uiFlags & QY_CAMERA_CHANNEL_NEAR) m_fNearZ = channel->GetComponent(12);
    if (channel->m_uiFlags & QY_CAMERA_CHANNEL_FAR) m_fFarZ = channel->GetComponent(13);
    // The channel holds radians and the lens degrees: 1.0 becomes about 57.3.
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
      // Only the camera in charge may move the listener: the debug camera while debug mode is on,
      // the default camera while it is off.
      if ((debugMode && isDebug) || (!debugMode && isDefault)) {
        m_pListener->SetCamera(this);
        m_pListener->Update();
        // The borrowed pointer is dropped after one use, so the debug camera needs another
        // `SetListener` before it can move the listener again.
        if (isDebug) m_pListener = nullptr;
      }
    }
  }
  if (matrixChanged || m_bEyeOffsetChanged) {
    const QyMatrix44& world = GetWorldMatrix();
    const QyVector3 eye = QyMatrixRow(world, 3) + m_vEyeOffset;
    // The target is shifted together with the eye, so an eye offset moves the viewpoint without
    // turning it.
    QyBuildLookAtMatrix(m_mView, eye, eye + QyMatrixRow(world, 2), QyMatrixRow(world, 1));
    m_bEyeOffsetChanged = false;
  }

  // 4-5.
  QyMatrix44::MultiplyInto(m_mView, m_mProjection, m_mViewProjection);
  UpdateWorldFrustum();
  // The marks go only after everything that depends on them is rebuilt. From here on, another
  // `Update` returns early until something new is marked.
  SetTransformFlags(GetTransformFlags() & ~QY_TRANSFORMFLAG_CHANGED);
  m_uiProjectionDirty = 0;

  // 6. A cut moves the default camera onto this one.
  if (channel && (channel->m_uiFlags & QY_CAMERA_CHANNEL_CUT) && channel->GetWord(15) != 0 && manager) {
    auto* target = static_cast<QySgCameraNode*>(manager->GetDefaultCameraSlot().Get());
    // The default camera must not cut to itself: the setters would mark it dirty,
    // `UpdateWorldMatrix` would call `Update`, and that would arrive here again without end.
    if (target && target != this) {
      target->SetVertFov(m_fVertFov);
      // `VertFov` goes to both angles, because it is the one lens angle of an animated camera.
      target->SetHorizFov(m_fVertFov);
      target->SetNearZ(m_fNearZ);
      target->SetFarZ(m_fFarZ);
      target->SetAspectRatio(m_fAspect);
      *target->GetLocalMatrixForWrite() = GetWorldMatrix();
      // This ends in the target's own `Update`, so if the target is active for update, its new
      // lens and placement take effect at once.
      target->UpdateWorldMatrix();
    }
  }
}

// Corner i + 4 is the near end of far corner i, and each rectangle runs (-x, -y), (-x, y), (x, y),
// (x, -y). The edge and face tables in `DrawDebugFigure` rely on this order, so a change here has
// to be made there too.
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
  // The tangents are half sizes at unit depth, so multiplying by a depth gives the rectangle
  // there: tx = 0.5 with a far plane of 100 makes a half width of 50.
  BuildCorners(k, tx * m_fFarZ, ty * m_fFarZ, tx * m_fNearZ, ty * m_fNearZ, 1.0f);
  const QyMatrix44& world = GetWorldMatrix();
  for (QyVector3& corner : k) corner = QyVector3::TransformPoint(corner, world);
  m_Frustum.SetFromCorners(k, QyMatrixRow(world, 3));
}

void QySgCameraNode::BuildFrustum(float w, float h, float n, float f) {
  const float tx = GetTanHalfFovX();
  const float ty = GetTanHalfFovY();
  QyVector3 k[8];
  k[0] = QyVector3(-tx * f, -ty * f, f);
  k[1] = QyVector3(-tx * f, ty * f, f);
  k[2] = QyVector3(tx * f, ty * f, f);
  k[3] = QyVector3(tx * f, -ty * f, f);
  // The near rectangle takes the caller's size while the far one still follows the lens, so the
  // sides need not meet at the eye. The result lasts until the next rebuild in `Update` overwrites
  // the volume.
  k[4] = QyVector3(-w, -h, n);
  k[5] = QyVector3(-w, h, n);
  k[6] = QyVector3(w, h, n);
  k[7] = QyVector3(w, -h, n);
  const QyMatrix44& world = GetWorldMatrix();
  for (QyVector3& corner : k) corner = QyVector3::TransformPoint(corner, world);
  m_Frustum.SetFromCorners(k, QyMatrixRow(world, 3));
}

void QySgCameraNode::UpdateFrustumFromMatrix(const QyMatrix44& matrix) {
  const float tx = GetTanHalfFovX();
  const float ty = GetTanHalfFovY();
  QyVector3 k[8];
  // Mirror -1 swaps the left and right corners: corner 0, at -x in the ordinary volume, lies at +x
  // here.
  BuildCorners(k, tx * m_fFarZ, ty * m_fFarZ, tx * m_fNearZ, ty * m_fNearZ, -1.0f);
  for (QyVector3& corner : k) corner = QyVector3::TransformPoint(corner, matrix);
  m_Frustum.SetFromCorners(k, QyMatrixRow(GetLocalMatrix(), 3));
}

void QySgCameraNode::GetAxesRelativeTo(const QySgNode& other, QyVector3 axes[3]) const {
  const QyMatrix44& l = GetLocalMatrix();
  const QyMatrix44& w = other.GetWorldMatrix();
  for (int i = 0; i < 3; ++i) {
    QyVector3 v;
    for (int j = 0; j < 3; ++j) {
      // Measures local axis i along one of the other node's axes; the loop adds up the parts. With
      // orthonormal axes the sum is the local axis again, while an axis of length 2 counts four
      // times, since its length enters both the product and the scaling.
      const float d =
          l.m[i][0] * w.m[j][0] + l.m[i][1] * w.m[j][1] + l.m[i][2] * w.m[j][2] + l.m[i][3] * w.m[j][3];
      v = v + QyVector3::Scale(d, QyMatrixRow(w, j));
    }
    const float length = QyVector3::Length(v);
    axes[i] = length > 1e-7f ? QyVector3::Scale(1.0f / length, v) : v;
  }
}

// --- Debug drawing ---------------------------------------------------------------------------------

std::uint32_t QySgCameraNode::GetDebugCutWord() const {
  if (!IsAnimated()) return 0;
  auto* animator = dynamic_cast<QySgAnimatorNode*>(GetAnimator());
  if (!animator) return 0;
  // Reads the draw buffer's copy of the states, where `Update` reads the update buffer's, so the
  // label belongs to the frame being drawn.
  const QyAnimChannelState* states = animator->GetChannelStates(QyFrameState::GetDrawBufferIndex());
  const std::int32_t index = GetChannelIndex();
  if (!states || index < 0 || static_cast<std::uint32_t>(index) >= animator->GetChannelCount()) return 0;
  const QyAnimChannelState& channel = states[index];
  return (channel.m_uiFlags & QY_CAMERA_CHANNEL_CUT) ? channel.GetWord(15) : 0;
}

void QySgCameraNode::DebugRender() {
  const QyCameraManager* manager = QyCameraManager::Find();
  if (manager && manager->GetActiveCamera() == this) return;
  if (!m_uiPerspective) return;
  const char* name = GetName();
  if (name) {
    // Keeps what follows the last separator, so "rig|arm/cam" is shown as "cam". Moving `name`
    // does not disturb the walk, which has its own pointer. A name ending in a separator leaves an
    // empty text, not "NoName".
    for (const char* p = name; *p; ++p) {
      if (*p == '|' || *p == '\\' || *p == '/') name = p + 1;
    }
  }
  const QyMatrix44& world = GetWorldMatrix();
  char label[512];
  // A name too long for the buffer is cut off at 511 characters, and the text is still terminated.
  std::snprintf(label, sizeof label, "[%d][%d](%s), %2.2f, %2.2f, %2.2f", static_cast<int>(GetDebugCutWord()),
                static_cast<int>(GetChannelIndex()), name ? name : "NoName",
                static_cast<double>(world.m[3][0]), static_cast<double>(world.m[3][1]),
                static_cast<double>(world.m[3][2]));
  DrawDebugFigure(label);
}

void QySgCameraNode::DrawDebugFigure(const char* label) const {
  const QyMatrix44& world = GetWorldMatrix();
  const QyVector3 position = QyMatrixRow(world, 3);
  // The label needs only the text overlay and the rest only the debug drawer, so one can be absent
  // without suppressing the other.
  if (QyDebugTextTarget* overlay = QyDebugTextTarget::Find()) {
    overlay->DrawText3D(kDebugLabelColour, position, 0, label);
  }
  QyDebugDraw* debug = QyDebugDraw::Find();
  if (!debug) return;
  debug->DrawAxes(world, kDebugAxisLength, 0, QyRGBA(kDebugLabelColour));
  debug->DrawCameraModel(world, this, QyRGBA(kDebugBodyColour), QyRGBA(kDebugLensColour));

  // The view volume: far corners 0-3, near corners 4-7, in world space.
  const float tx = GetTanHalfFovX();
  const float ty = GetTanHalfFovY();
  QyVector3 k[8];
  BuildCorners(k, tx * m_fFarZ, ty * m_fFarZ, tx * m_fNearZ, ty * m_fNearZ, 1.0f);
  for (QyVector3& corner : k) corner = QyVector3::TransformPoint(corner, world);
  // Four edges of the near rectangle, four of the far one, then the four that join each near
  // corner to its far corner.
  static constexpr int kEdges[12][2] = {{4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 1}, {1, 2},
                                        {2, 3}, {3, 0}, {4, 0}, {5, 1}, {6, 2}, {7, 3}};
  for (const auto& edge : kEdges) debug->DrawLine(k[edge[0]], k[edge[1]], QyRGBA(kDebugEdgeColour));
  // Two triangles for each side of the volume, in the order near, far, -x, +x, +y, -y.
  static constexpr int kFaces[12][3] = {{4, 5, 6}, {4, 6, 7}, {0, 2, 1}, {0, 3, 2}, {4, 0, 1}, {4, 1, 5},
                                        {7, 6, 2}, {7, 2, 3}, {5, 1, 2}, {5, 2, 6}, {4, 7, 3}, {4, 3, 0}};
  QyVector3 triangles[36];
  QyRGBA colours[36];
  for (int f = 0; f < 12; ++f) {
    for (int v = 0; v < 3; ++v) {
      // Triangles share no vertices, so 12 faces fill 36 slots: face 5, vertex 1 goes to slot 16.
      triangles[f * 3 + v] = k[kFaces[f][v]];
      colours[f * 3 + v] = QyRGBA(kDebugFaceColour);
    }
  }
  debug->DrawPrimitives(QyNodePtr(), triangles, colours, 36, 36, QY_PRIMITIVE_TRIANGLELIST,
                        QY_DEBUG_RENDER_LAYER);
}
