#pragma once
// The positioned runtime node: a local matrix and a world matrix per frame buffer.

#include <cstdint>

#include "engine/common/QyBounds.h"
#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QyWorldInverses.h"

class QyCameraView;

/// Transform flag set whenever a matrix was handed out for writing or recomputed.
inline constexpr std::uint32_t QY_TRANSFORMFLAG_CHANGED = 0x2000;

/// A runtime node with a position: a local matrix relative to its nearest
/// positioned ancestor, and a local-to-world matrix kept twice, once per
/// frame buffer, so that the renderer reads one while the update writes the
/// other. A node may follow a channel of an animator instead of its parent,
/// turn to face the camera, track the centre of its bounds from frame to
/// frame, and test its bounds against a camera's view volume. Every
/// positioned node of the engine derives from it.
///
/// The update writes only the world matrix of the update buffer; the
/// renderer reads the draw buffer's; `SyncWorldMatrix` copies between them.
/// Main thread only.
class QySgTransformNode : public QySgNode {
 public:
  /// Identity matrices, no animator, channel -1, face camera 0, transform
  /// flags 0.
  QySgTransformNode();
  /// Releases the animator link when it is still held (a loaded node only
  /// forgets it).
  ~QySgTransformNode() override;

  /// Declares `m_LocalToWorld`, its 16 floats ("xi" ... "ww"),
  /// `m_iAnimatorControlChannelIndex` and "FaceCameraOverride".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgTransformNode);

  // --- Overrides ------------------------------------------------------------------------

  /// Releases the animator link, then the scene-graph node's hook.
  void OnRelease() override;
  /// The scene-graph node's reset, then the local matrix = the saved local
  /// matrix and the world matrices recomputed and synchronised; returns 1.
  int Reset() override;
  /// Saved local matrix = local matrix; returns 1.
  int CommitTransform() override;
  /// The axes of the world matrix (length 0.2); then, with a definition, the
  /// definition's `DebugRender` once with this node as its current instance
  /// and once without.
  void DebugRender() override;
  /// Face camera: with a non-zero setting, while the renderer's scene-state
  /// object exists without flag 0x20000 and there is a current camera, the
  /// local axes turn towards the camera (the world matrix follows at the
  /// next update). Transform nodes draw nothing themselves.
  void Render() override;
  /// Recomputes the world matrix of the update buffer (see the source for the
  /// steps): from an animator channel, else from the nearest positioned
  /// ancestor; then tracks the bounds centre once per frame.
  void UpdateWorldMatrix() override;
  /// Copies the update buffer's world matrix to the draw buffer's.
  void SyncWorldMatrix() override;
  void SetParent(QySgNode* parent) override { QySgNode::SetParent(parent); }
  QySgTransformNode* GetTransformNode() override { return this; }
  /// Marks the node changed and returns the local matrix.
  QyMatrix44* GetLocalMatrixForWrite() override;
  /// Marks the node changed and returns the update buffer's world matrix.
  QyMatrix44* GetWorldMatrixForWrite() override;
  const QyMatrix44& GetLocalMatrix() const override { return m_LocalToWorld; }
  /// The world matrix of the update buffer.
  const QyMatrix44& GetWorldMatrix() const override;

  // --- Own virtual operations ----------------------------------------------------------------

  /// Grows `bounds` by a unit box around the node and carries it into world
  /// space by the world matrix; returns 1 (0 from an override means no bounds).
  virtual int GetBounds(QyBounds& bounds);
  /// 1 when the node's bounds may be visible to the current camera: from
  /// empty bounds, `GetBounds` and the view-volume test; 1 when `GetBounds`
  /// fails or there is no current camera.
  virtual int IsInCameraView();
  /// The same against the given camera's view volume (1 without a camera).
  virtual int IsInView(const QyCameraView* camera);

  // --- Matrices --------------------------------------------------------------------------------

  /// The world matrix the renderer draws from: the draw buffer's while it
  /// draws apart from the update, else the update buffer's.
  const QyMatrix44& GetDrawWorldMatrix() const;
  /// The same, for writing (marks the node changed).
  QyMatrix44* GetDrawWorldMatrixForWrite();
  /// The world matrix of buffer 0 or 1.
  const QyMatrix44& GetWorldMatrixOfBuffer(std::uint32_t buffer) const { return m_aWorld[buffer & 1]; }
  /// The inverse of `world` (this node's world matrix, as the renderer read
  /// it) and of its orthonormalised form; kept on the node and worked out
  /// again only when the matrix's bits change. Main thread only.
  void GetWorldInverses(const QyMatrix44& world, QyMatrix44& inverse, QyMatrix44& inverseOrtho) {
    m_WorldInverses.Get(world, inverse, inverseOrtho);
  }
  /// The matrix `Reset` restores.
  const QyMatrix44& GetSavedLocalMatrix() const { return m_SavedLocal; }

  // --- Animator and settings -------------------------------------------------------------------

  /// The animator node the node follows, or null.
  QyNodeBase* GetAnimator() const { return m_ptrAnimator.Get(); }
  /// Holds the animator (counted), or clears the link for null.
  void SetAnimator(QyNodeBase* animator) { m_ptrAnimator.Reset(animator); }
  /// The animator channel followed; -1 for none.
  std::int32_t GetChannelIndex() const { return m_iAnimatorControlChannelIndex; }
  void SetChannelIndex(std::int32_t channel) { m_iAnimatorControlChannelIndex = channel; }
  /// Non-zero turns the node to face the camera.
  std::uint32_t GetFaceCamera() const { return m_uiFaceCamera; }
  void SetFaceCamera(std::uint32_t setting) { m_uiFaceCamera = setting; }
  std::uint32_t GetTransformFlags() const { return m_uiTransformFlags; }
  void SetTransformFlags(std::uint32_t flags) { m_uiTransformFlags = flags; }

  /// Centre of the bounds at the last measurement, its movement between the
  /// last two measurements, and the clock frame of the last measurement.
  const QyVector3& GetBoundsCentre() const { return m_vCentre; }
  const QyVector3& GetCentreDelta() const { return m_vCentreDelta; }
  std::uint32_t GetCentreFrame() const { return m_uiCentreFrame; }

  /// The rigid body linked to this node (a `QySgRigidBodyNode`, counted), or
  /// null; a node moved by hand hands its new position on to it.
  QyNodeBase* GetRigidBody() const { return m_ptrRigidBody.Get(); }
  void SetRigidBody(QyNodeBase* body) { m_ptrRigidBody.Reset(body); }
  /// The rigid body a collision definition instanced below this node (not
  /// counted: the body is this node's child and holds the node), or null.
  QyNodeBase* GetCollisionBody() const { return m_pCollisionBody; }
  void SetCollisionBody(QyNodeBase* body) { m_pCollisionBody = body; }

 private:
  // The animated path of `UpdateWorldMatrix` for buffer i.
  void UpdateFromAnimator(std::uint32_t buffer);
  // Centre tracking, at most once per clock frame.
  void TrackCentre();

  QyMatrix44 m_LocalToWorld;
  QyMatrix44 m_aWorld[2];
  QyNodePtr m_ptrAnimator;
  QyNodePtr m_ptrRigidBody;
  QyMatrix44 m_SavedLocal;
  QyVector3 m_vCentre;
  QyVector3 m_vCentreDelta;
  // No frame has been measured yet: the first update measures.
  std::uint32_t m_uiCentreFrame = 0xFFFFFFFF;
  std::uint32_t m_uiTransformFlags = 0;
  std::uint32_t m_uiFaceCamera = 0;
  std::int32_t m_iAnimatorControlChannelIndex = -1;
  QyNodeBase* m_pCollisionBody = nullptr;
  QyWorldInverses m_WorldInverses;
};
