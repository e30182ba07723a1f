#pragma once
// A camera in the scene graph.

#include <cstdint>

#include "engine/common/QyFrustum.h"
#include "engine/common/QyMatrix44.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"

class QyAudioCameraListener;
class QyAttributeList;

/// Channel-state flags of an animated camera: the state's components 12-15
/// override the near plane, the far plane, the field of view (radians) and
/// mark a cut into the default camera (with a non-zero component 15).
enum : std::uint32_t {
  QY_CAMERA_CHANNEL_NEAR = 0x1000,
  QY_CAMERA_CHANNEL_FAR = 0x2000,
  QY_CAMERA_CHANNEL_FOV = 0x4000,
  QY_CAMERA_CHANNEL_CUT = 0x8000,
};

/// A camera: a transform node whose world matrix places the eye (row 3 the
/// position, row 2 forward, row 1 up), with a lens (`VertFov`, `HorizFov` in
/// degrees, `NearZ`, `FarZ`, aspect ratio = height / width), view,
/// projection and view-projection matrices and a world-space view volume.
///
/// Rebuilt lazily: setting a lens value marks the projection dirty; the next
/// `Update` (or world-matrix update, which always runs it) rebuilds what
/// changed. An animated camera (animator and channel >= 0) takes near, far
/// and field of view from its channel state of the update frame, and may cut
/// the default camera to itself. The default camera owns the audio listener
/// record; the debug camera only borrows it. Nodes read its view and volume
/// as a `QyCameraView` through the frame state. Main thread only.
class QySgCameraNode : public QySgTransformNode, public QyCameraView {
 public:
  QySgCameraNode();

  /// Registered with tag "QCIN", instance size 1152, parent
  /// `QySgTransformNode`, manager the camera manager, and a new prototype.
  /// Its attributes: "NearZ", "FarZ", "HorizFov", "VertFov" (floats).
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgCameraNode);

  /// Deletes an owned listener (never the debug camera's borrowed one) and
  /// drops the area, then the transform node's release.
  void OnRelease() override;
  /// The debug camera ignores resets (1); others reset their transform.
  int Reset() override;
  /// Nothing to draw.
  void Render() override {}
  /// Nothing for the camera drawn from (the active camera, else the debug
  /// camera) or one without perspective. Otherwise "[cut][channel](name),
  /// x, y, z" at the camera, its axes, its model and its view volume out to
  /// `FarZ` (12 edges, 12 translucent triangles).
  void DebugRender() override;
  /// The axes, model and view volume of `DebugRender` with the label given;
  /// the definition camera draws through a temporary camera with this.
  void DrawDebugFigure(const char* label) const;
  /// The cut word of the channel in the frame-buffer copy: non-zero only for
  /// an animated camera whose channel marks a cut.
  std::uint32_t GetDebugCutWord() const;
  /// The transform's world-matrix update, then `Update`.
  void UpdateWorldMatrix() override;
  /// While active for update and the projection is dirty or the matrix
  /// changed: channel overrides (animated cameras), projection, listener and
  /// view, view-projection and view volume, then a camera cut.
  void Update() override;

  // --- Lens --------------------------------------------------------------------------------

  float GetVertFov() const { return m_fVertFov; }
  float GetHorizFov() const { return m_fHorizFov; }
  float GetNearZ() const { return m_fNearZ; }
  float GetFarZ() const { return m_fFarZ; }
  void SetVertFov(float degrees) { m_fVertFov = degrees, m_uiProjectionDirty = 1; }
  void SetHorizFov(float degrees) { m_fHorizFov = degrees, m_uiProjectionDirty = 1; }
  void SetNearZ(float distance) { m_fNearZ = distance, m_uiProjectionDirty = 1; }
  void SetFarZ(float distance) { m_fFarZ = distance, m_uiProjectionDirty = 1; }
  /// Thin forms: `FovY` is `VertFov`, `FovX` `HorizFov`, the planes `NearZ`
  /// and `FarZ`.
  float GetFovX() const { return m_fHorizFov; }
  float GetFovY() const { return m_fVertFov; }
  void SetFovX(float degrees) { SetHorizFov(degrees); }
  void SetFovY(float degrees) { SetVertFov(degrees); }
  float GetNearPlane() const { return m_fNearZ; }
  float GetFarPlane() const { return m_fFarZ; }
  void SetNearPlane(float distance) { SetNearZ(distance); }
  void SetFarPlane(float distance) { SetFarZ(distance); }
  /// Height over width of the output.
  float GetAspectRatio() const { return m_fAspect; }
  void SetAspectRatio(float aspect) { m_fAspect = aspect, m_uiProjectionDirty = 1; }
  std::uint32_t GetPerspective() const { return m_uiPerspective; }
  bool IsProjectionDirty() const { return m_uiProjectionDirty != 0; }
  void SetProjectionDirty(bool dirty) { m_uiProjectionDirty = dirty ? 1 : 0; }
  /// Added to the world translation where the view is built (the view's eye);
  /// zero at construction. A new offset rebuilds the view at the next update.
  const QyVector3& GetEyeOffset() const { return m_vEyeOffset; }
  void SetEyeOffset(const QyVector3& offset) { m_vEyeOffset = offset, m_bEyeOffsetChanged = true; }
  /// True for a camera driven by an animator channel.
  bool IsAnimated() const { return GetAnimator() && GetChannelIndex() != -1; }

  /// tan(`VertFov` / 2).
  float GetTanHalfFovY() const;
  /// tan(H / 2) / aspect with H = `HorizFov` (`VertFov` on an animated
  /// camera): the half width of the view at unit depth.
  float GetTanHalfFovX() const;

  /// The world pick ray through the point (`ndcX`, -`ndcY`) of the view
  /// (-1..1 across it, `ndcY` growing downwards), taken back through the
  /// projection and the view: the origin is the camera's world position,
  /// the direction unit length (left as it is when 1e-7 long or less). A
  /// projection not built yet is taken from the lens.
  void GetRayFromNdc(float ndcX, float ndcY, QyVector3& origin, QyVector3& direction) const;

  // --- Matrices and volume ---------------------------------------------------------------

  const QyMatrix44& GetViewMatrix() const final { return m_mView; }
  void SetViewMatrix(const QyMatrix44& view) { m_mView = view; }
  const QyMatrix44& GetProjectionMatrix() const { return m_mProjection; }
  void SetProjectionMatrix(const QyMatrix44& projection) { m_mProjection = projection; }
  /// View times projection: transforms a world point to clip space.
  const QyMatrix44& GetViewProjectionMatrix() const final { return m_mViewProjection; }
  void SetViewProjectionMatrix(const QyMatrix44& viewProjection) { m_mViewProjection = viewProjection; }
  QyFrustum& GetFrustum() { return m_Frustum; }
  const QyFrustum& GetFrustum() const final { return m_Frustum; }

  /// Rebuilds the view volume from the lens and the world matrix.
  void UpdateWorldFrustum();
  /// As `UpdateWorldFrustum` with the near rectangle given: half width `w`,
  /// half height `h` at depth `n`; far depth `f`.
  void BuildFrustum(float w, float h, float n, float f);
  /// As `UpdateWorldFrustum` with x mirrored, the corners transformed by
  /// `matrix`, the apex the local matrix's position.
  void UpdateFrustumFromMatrix(const QyMatrix44& matrix);
  /// The local axes expressed against `other`'s world axes, each normalised
  /// when longer than 1e-7.
  void GetAxesRelativeTo(const QySgNode& other, QyVector3 axes[3]) const;

  // --- Listener and area -------------------------------------------------------------------

  QyAudioCameraListener* GetListener() const { return m_pListener; }
  /// Sets the listener record; the camera owns it unless it is the debug
  /// camera.
  void SetListener(QyAudioCameraListener* listener) { m_pListener = listener; }
  /// The area the camera stands in (counted), or null.
  QyNodeBase* GetArea() const { return m_ptrArea.Get(); }
  void SetArea(QyNodeBase* area) { m_ptrArea.Reset(area); }

 private:
  // The corners of the view volume in camera space, far then near.
  void BuildCorners(QyVector3 corners[8], float farX, float farY, float nearX, float nearY,
                    float mirror) const;

  float m_fVertFov = 60.0f;
  float m_fHorizFov = 60.0f;
  float m_fNearZ = 0.01f;
  float m_fFarZ = 1000.0f;
  std::uint32_t m_uiPerspective = 1;
  std::uint32_t m_uiProjectionDirty = 1;
  QyVector3 m_vEyeOffset;
  bool m_bEyeOffsetChanged = false;
  float m_fAspect = 1.0f;
  QyMatrix44 m_mView;
  QyMatrix44 m_mProjection;
  QyMatrix44 m_mViewProjection;
  QyAudioCameraListener* m_pListener = nullptr;
  QyFrustum m_Frustum;
  QyNodePtr m_ptrArea;
};
