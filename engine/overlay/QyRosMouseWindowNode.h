#pragma once
// The overlay's mouse window: pick nodes of the running scene with the
// middle mouse button and drag them along one of their axes.

#include <cstdint>

#include "engine/common/QyArray.h"
#include "engine/common/QyVector3.h"
#include "engine/render/QySgWindowNode.h"

class QyBounds;
class QySgCameraNode;
class QySgTransformNode;

/// States of the mouse window's gizmo.
enum : std::uint32_t {
  QY_GIZMO_PICKING = 0,
  QY_GIZMO_CHOSEN = 1,
  QY_GIZMO_DRAGGING = 2,
};

/// A frameless window over the whole virtual screen, drawn last and never
/// hit by the overlay's mouse routing. Each frame it draws (its contents
/// operation), with X, Y the cursor and the buttons of the input manager's
/// first mouse (none while the mouse count is 0):
///
/// - the selection's debug-render flags follow the overlay's
///   `m_bDebugSelected`; left and middle together drop everything;
/// - with the middle button held alone, in state 0 (picking) every transform
///   node of every manager with bounds that the cursor ray crosses, and whose
///   centre lies near the ray ((L / cos t)^2 - L^2 < L / 10), joins the
///   gizmo list once; in state 1 the first gizmo entry shows its axis
///   handles, and the ray hitting one (z, y, x in turn) starts a drag along
///   that axis (state 2), which moves the node's local translation by the
///   ray's change projected on the axis;
/// - otherwise the chosen node's panel is written and a drag ends.
///
/// The gizmo entry used is always the current index, 0 here: nothing steps
/// it. Main thread only.
class QyRosMouseWindowNode : public QySgWindowNode {
 public:
  /// Growth step of the two lists.
  static constexpr std::int32_t LIST_GROWTH = 16;

  QyRosMouseWindowNode();
  ~QyRosMouseWindowNode() override;

  /// The overlay windows report the window node's class.
  QyClassDesc* GetClassDesc() const override { return QySgWindowNode::StaticClassDesc(); }
  /// Draws nothing.
  void DebugRender() override {}
  /// One frame of picking and dragging (see the class comment).
  void RenderContents() override;

  /// With a node: the selection is emptied unless Left Ctrl is held (each
  /// node taken out gets its debug-render flag cleared), the node is
  /// appended, and a transform node becomes the gizmo list alone (current
  /// index 0, state 1). Without: selection and gizmo list are emptied, state
  /// 0.
  void Select(QyNodeBase* node);

  /// The selected nodes, any kind of node (each holds a reference, so that
  /// a node destroyed elsewhere never leaves a dangling entry).
  QyArray<QyNodeBase*>& GetSelection() { return m_aSelection; }
  /// The nodes picked under the cursor (each holds a reference).
  QyArray<QySgNode*>& GetGizmoList() { return m_aGizmo; }
  std::uint32_t GetGizmoState() const { return m_uiGizmoState; }
  std::uint32_t GetDragAxis() const { return m_uiDragAxis; }
  std::int32_t GetCurrentIndex() const { return m_iCurrentIndex; }
  bool GetHitFlag() const { return m_bHit; }

  /// The picking rule for a node whose bounds the ray crosses: with c the
  /// bounds' centre, v = c - origin (length L) and t the angle between the
  /// ray direction and v, (L / cos t)^2 - L^2 < L / 10.
  static bool IsNearRay(const QyVector3& origin, const QyVector3& direction, const QyVector3& centre);
  /// The axis handle of unit direction `axis` for a node centred at
  /// `centre`, seen from `cameraPosition` with the tangent of half the
  /// vertical field of view `tanHalfFov`: the cube of half-size 0.15 s at
  /// centre + 1.15 s axis, s = 0.2 tanHalfFov |centre - cameraPosition|.
  static void GetAxisHandle(const QyVector3& centre, const QyVector3& axis, const QyVector3& cameraPosition,
                            float tanHalfFov, QyBounds& handle);

 private:
  void DropEverything();
  void ShowChosen(QySgTransformNode* node, QySgCameraNode* camera);
  void Drag(QySgTransformNode* node, QySgCameraNode* camera);
  void Pick(QySgCameraNode* camera);
  void DrawPanel();
  // The camera the window's figures are measured from.
  QySgCameraNode* ViewCamera() const;
  QySgTransformNode* CurrentNode() const;

  QyArray<QyNodeBase*> m_aSelection{LIST_GROWTH};
  QyArray<QySgNode*> m_aGizmo{LIST_GROWTH};
  QyVector3 m_vRayOrigin;
  QyVector3 m_vRayDirection;
  QyVector3 m_vLastRayDirection;
  std::int32_t m_iHighlighted = -1;
  std::int32_t m_iCurrentIndex = 0;
  std::uint32_t m_auiStepEdges[2] = {0, 0};
  bool m_bHit = false;
  float m_afLastCursor[2] = {0.0f, 0.0f};
  QyVector3 m_vDragAxis;
  std::uint32_t m_uiDragAxis = 0;
  std::uint32_t m_uiGizmoState = QY_GIZMO_PICKING;
};
