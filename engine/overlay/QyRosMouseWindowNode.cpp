/*
 * Lets the user pick scene nodes with the middle mouse button and drag them along one of their
 * axes, while showing what is selected. A small state machine drives it: picking gathers nodes
 * under the cursor ray, releasing the button makes them chosen, and pressing again on an axis
 * handle starts a drag. RenderContents advances the states once per frame and computes the ray
 * before the picking, handle and drag code reads it. Two reference-holding lists are shared by the
 * methods: the selection, whose debug drawing is switched, and the gizmo list, from which the
 * current node is taken.
 */
#include "engine/overlay/QyRosMouseWindowNode.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/common/QyBounds.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/draw/QyBoundsDebugDraw.h"
#include "engine/input/QyBaseKeyboard.h"
#include "engine/input/QyBaseMouse.h"
#include "engine/input/QyInputManager.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/overlay/QyRosSgWindowNode.h"
#include "engine/overlay/QyRosTextRenderer.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "platform/HidUsages.h"

namespace {

// Multiplies the ray direction to form the segment for both node picking and handle hits, so it
// bounds how far away either can be hit.
constexpr float kRayLength = 1000.0f;
// Used for the drawn axes and for the handle boxes, so the clickable areas scale with what is
// seen.
constexpr float kAxesScreenSize = 0.2f;
constexpr std::uint32_t kTextColour = 0x4F7F7F0F;
constexpr std::uint32_t kLabelColour = 0x4F7F7F0F;
constexpr std::uint32_t kCursorColour = 0x80808080;
constexpr std::uint32_t kCrossColour = 0x80800000;
constexpr std::uint32_t kBoundsColour = 0xFF00FF00;
constexpr std::uint32_t kArrowColour = 0x7F7F7F00;
constexpr std::uint32_t kAxesColour = 0xFFFFFFFF;
// Class tag of an area instance.
constexpr std::uint32_t kAreaTag = QyMakeTag('Q', 'S', 'A', 'N');

// The lists hold a reference to each node, so that a node destroyed
// elsewhere while it is picked does not leave a dangling entry.
template <typename Node>
void AddHeld(QyArray<Node*>& list, Node* node) {
  // The reference is taken before the node enters the list; ReleaseAll gives it back, so entries
  // should be added and removed through this pair.
  node->AddRef();
  list.Add(node);
}

template <typename Node>
void ReleaseAll(QyArray<Node*>& list) {
  // Copy first: a release may run code that reads the list.
  QyArray<Node*> taken;
  // The references move over without a new AddRef, so the single Release below balances AddHeld.
  // Nodes that a release adds to the emptied list stay there.
  for (Node* node : list) taken.Add(node);
  list.Clear();
  for (Node* node : taken) node->Release();
}

void ClearDebugRender(QyNodeBase* node) {
  node->SetBaseFlags(node->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVEDEBUGRENDER));
}

bool Contains(const QyArray<QySgNode*>& list, const QySgNode* node) {
  for (const QySgNode* entry : list) {
    if (entry == node) return true;
  }
  return false;
}

// The node's name behind its last '/', '\' or '|'; "NoName" without one.
const char* ShortName(const QyNodeBase* node) {
  const char* name = node->GetName();
  if (!name) return "NoName";
  // "Level/Door|Hinge" gives "Hinge". The result points into the node's own name, so it must not
  // outlive it.
  const char* start = name;
  for (const char* p = name; *p; ++p) {
    if (*p == '/' || *p == '\\' || *p == '|') start = p + 1;
  }
  return start;
}

QyVector3 Translation(const QyMatrix44& m) {
  return QyVector3(m.m[3][0], m.m[3][1], m.m[3][2]);
}

QyVector3 Centre(const QyBounds& bounds) {
  // The midpoint of the box's corners, which can lie away from the node's origin; the gizmo is
  // drawn and tested around this point.
  return QyVector3::Scale(0.5f, bounds.GetWorldMin() + bounds.GetWorldMax());
}

// The node's world matrix with its origin moved to `centre`.
QyMatrix44 AtCentre(const QyMatrix44& world, const QyVector3& centre) {
  // Rotation and scale stay as they are, so axes drawn with the result keep the node's
  // orientation.
  QyMatrix44 m = world;
  m.m[3][0] = centre.x;
  m.m[3][1] = centre.y;
  m.m[3][2] = centre.z;
  return m;
}

void Text2D(std::uint32_t colour, float x, float y, const char* text) {
  if (QyROSManager* overlay = QyROSManager::Find())
    overlay->DrawText2D(colour, QyVector3(x, y, 0.0f), 0, text, -1);
}

QyBaseMouse* FirstMouse() {
  QyInputManager* input = QyInputManager::Find();
  // Null without a mouse; RenderContents then sees no buttons held and skips the cursor.
  if (!input || input->GetMouseCount() == 0) return nullptr;
  return static_cast<QyBaseMouse*>(input->GetMouseSlot(0));
}

bool LeftCtrlHeld() {
  QyInputManager* input = QyInputManager::Find();
  // Without a keyboard this is false, so Select replaces the selection instead of extending it.
  if (!input || input->GetKeyboardCount() == 0) return false;
  return static_cast<QyBaseKeyboard*>(input->GetKeyboardSlot(0))->IsDown(platform::hid::kLeftCtrl) != 0;
}

}  // namespace

QyRosMouseWindowNode::QyRosMouseWindowNode() = default;

QyRosMouseWindowNode::~QyRosMouseWindowNode() {
  // A node may sit in both lists and then carries a reference for each, so both must be released.
  ReleaseAll(m_aSelection);
  ReleaseAll(m_aGizmo);
}

// --- Rules ------------------------------------------------------------------------------------------

bool QyRosMouseWindowNode::IsNearRay(const QyVector3& origin, const QyVector3& direction,
                                     const QyVector3& centre) {
  // Measures how far the ray misses the centre where it is level with it, and accepts a miss whose
  // square is below a tenth of the distance. At distance 40 the limit is 4, so the ray may pass up
  // to 2 units off; at distance 10, up to 1. The tolerance thus grows with distance, but more
  // slowly than the distance does.
  const QyVector3 v = centre - origin;
  const float length = QyVector3::Length(v);
  // A centre at the ray's origin has no direction to compare and would divide by zero below.
  if (!(length > 0.0f)) return false;
  const float cosine =
      QyVector3::Dot(direction, QyVector3::Scale(1.0f / length, v)) / QyVector3::Length(direction);
  const float slant = length / cosine;
  // A ray pointing away from the centre (cosine <= 0) has no point level
  // with it; the comparison is then false or the slant infinite.
  if (!(cosine > 0.0f)) return false;
  // By Pythagoras the difference of the squares is the square of the miss.
  return slant * slant - length * length < length / 10.0f;
}

void QyRosMouseWindowNode::GetAxisHandle(const QyVector3& centre, const QyVector3& axis,
                                         const QyVector3& cameraPosition, float tanHalfFov,
                                         QyBounds& handle) {
  const float distance = QyVector3::Length(centre - cameraPosition);
  // Scaling by distance and field of view keeps the handle about the same size on screen. With
  // tanHalfFov 0.5 and distance 10, s is 1: the box is centred 1.15 along the axis and is 0.3
  // wide. `axis` must have unit length for this to hold.
  const float s = kAxesScreenSize * tanHalfFov * distance;
  const QyVector3 middle = centre + QyVector3::Scale(1.15f * s, axis);
  const QyVector3 half(0.15f * s, 0.15f * s, 0.15f * s);
  handle.Reset();
  handle.SetFromPoints(middle - half, middle + half);
}

// --- Selection ----------------------------------------------------------------------------------------

void QyRosMouseWindowNode::Select(QyNodeBase* node) {
  if (!node) {
    ReleaseAll(m_aSelection);
    ReleaseAll(m_aGizmo);
    m_uiGizmoState = QY_GIZMO_PICKING;
    return;
  }
  // The node may already be in the list released below, where that reference could be its last.
  QyNodePtr hold(node);
  if (!LeftCtrlHeld()) {
    // The flag is cleared while the list still holds the nodes; after the release they may be
    // gone.
    for (QyNodeBase* selected : m_aSelection) ClearDebugRender(selected);
    ReleaseAll(m_aSelection);
  }
  AddHeld(m_aSelection, node);
  auto* sgNode = dynamic_cast<QySgNode*>(node);
  // A node without a transform joins the selection but leaves the gizmo list alone, since there is
  // nothing to move. Otherwise the list is cut to this one node, which index 0 then names.
  if (sgNode && sgNode->GetTransformNode()) {
    ReleaseAll(m_aGizmo);
    AddHeld(m_aGizmo, sgNode);
    m_iCurrentIndex = 0;
    m_uiGizmoState = QY_GIZMO_CHOSEN;
  }
}

void QyRosMouseWindowNode::DropEverything() {
  // The current index is left as it is; with the gizmo list empty, CurrentNode's range check
  // returns null.
  m_uiGizmoState = QY_GIZMO_PICKING;
  ReleaseAll(m_aGizmo);
  for (QyNodeBase* selected : m_aSelection) ClearDebugRender(selected);
  ReleaseAll(m_aSelection);
}

QySgCameraNode* QyRosMouseWindowNode::ViewCamera() const {
  // The camera being rendered with wins over the window's own, so handle sizes and drag distances
  // match the view. Callers check the result for null.
  if (QySgCameraNode* current = QyWindowManagerBase::GetCurrentCamera()) return current;
  return GetCamera();
}

QySgTransformNode* QyRosMouseWindowNode::CurrentNode() const {
  // The index outlives the list's entries, so it is checked on each use and not kept in step.
  if (m_iCurrentIndex < 0 || static_cast<std::uint32_t>(m_iCurrentIndex) >= m_aGizmo.GetCount())
    return nullptr;
  return m_aGizmo[static_cast<std::uint32_t>(m_iCurrentIndex)]->GetTransformNode();
}

// --- Frame ----------------------------------------------------------------------------------------------

void QyRosMouseWindowNode::RenderContents() {
  QyBaseMouse* mouse = FirstMouse();
  const std::uint32_t held = mouse ? mouse->GetButtons() : 0;
  const float x = mouse ? mouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X) : 0.0f;
  const float y = mouse ? mouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y) : 0.0f;
  const QyROSManager* overlay = QyROSManager::Find();
  const bool debugSelected = overlay && overlay->GetDebugSelected() == 1;

  // 1. The selection's debug drawing follows the overlay's switch.
  for (QyNodeBase* node : m_aSelection) {
    // Managers can be selected too, but their debug flag is left untouched here.
    if (!node || dynamic_cast<QyManagerBase*>(node)) continue;
    const std::uint32_t flags = node->GetBaseFlags();
    node->SetBaseFlags(debugSelected ? flags | QY_BASEFLAG_ACTIVEDEBUGRENDER
                                     : flags & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVEDEBUGRENDER));
    // The scene traversal does not visit definitions: their debug view is
    // drawn here.
    if (debugSelected && dynamic_cast<QyDefNode*>(node)) node->DebugRender();
  }

  // 2. Left and middle together drop everything.
  if ((held & QY_MOUSE_LEFT) && (held & QY_MOUSE_MIDDLE)) DropEverything();

  // Left and middle together also come here, after the lists were emptied, so the state stays at
  // picking and the panel draws nothing.
  if (!(held & QY_MOUSE_MIDDLE) || (held & QY_MOUSE_LEFT)) {
    // 3. Not picking: a finished pick chooses, a finished drag ends.
    if (m_uiGizmoState == QY_GIZMO_PICKING && !m_aGizmo.IsEmpty()) {
      m_uiGizmoState = QY_GIZMO_CHOSEN;
    } else if (m_uiGizmoState == QY_GIZMO_DRAGGING) {
      // The gizmo list still holds the dragged node, so the next frame without the button moves
      // from picking to chosen, and the node can be dragged again.
      m_uiGizmoState = QY_GIZMO_PICKING;
    }
    DrawPanel();
    // A zero direction tells Drag that there is no previous ray; without it a new drag would jump
    // by the cursor's movement since the last one.
    m_vLastRayDirection = QyVector3::Zero;
  } else {
    // 4. The middle button alone.
    ScreenToWorldRay(x, y, m_vRayOrigin, m_vRayDirection);
    QySgCameraNode* camera = ViewCamera();
    switch (m_uiGizmoState) {
      case QY_GIZMO_CHOSEN:
        // This frame either grabs a handle and turns to dragging or falls back to picking, so the
        // chosen state lasts for a single frame with the button held.
        if (m_iCurrentIndex != -1) ShowChosen(CurrentNode(), camera);
        break;
      case QY_GIZMO_DRAGGING:
        Drag(CurrentNode(), camera);
        break;
      default: {
        if (QyDebugManager* debug = QyDebugManager::Find()) {
          // Four points make two separate lines, each 20 units long, crossing at the cursor.
          const QyVector3 cross[4] = {QyVector3(x - 10.0f, y, 0.0f), QyVector3(x + 10.0f, y, 0.0f),
                                      QyVector3(x, y - 10.0f, 0.0f), QyVector3(x, y + 10.0f, 0.0f)};
          const QyRGBA colours[4] = {QyRGBA(kCrossColour), QyRGBA(kCrossColour), QyRGBA(kCrossColour),
                                     QyRGBA(kCrossColour)};
          debug->DrawPrimitives(QyNodePtr(), cross, colours, 4, 4, QY_PRIMITIVE_LINELIST,
                                QY_DEBUG_RENDER_LAYER);
        }
        Pick(camera);
        DrawPanel();
        break;
      }
    }
  }

  // 5. The cursor.
  if (mouse) {
    m_afLastCursor[0] = x;
    m_afLastCursor[1] = y;
    Text2D(kCursorColour, x, y, "\x90");
  }
}

void QyRosMouseWindowNode::ShowChosen(QySgTransformNode* node, QySgCameraNode* camera) {
  if (node) {
    QyBounds bounds;
    const bool hasBounds = node->GetBounds(bounds) != 0;
    // A node without bounds is still shown and can be dragged; its origin stands in for the box's
    // centre.
    const QyVector3 centre = hasBounds ? Centre(bounds) : Translation(node->GetWorldMatrix());
    if (hasBounds) QyDebugDrawBoundsEdges(bounds, QyRGBA(kBoundsColour));
    char line[512];
    // The buffer's size limits the output, so a long name is cut short and not written past the
    // end.
    std::snprintf(line, sizeof line, "(%s), %2.2f, %2.2f, %2.2f", ShortName(node),
                  static_cast<double>(centre.x), static_cast<double>(centre.y),
                  static_cast<double>(centre.z));
    if (QyROSManager* overlay = QyROSManager::Find()) {
      overlay->DrawText3D(kLabelColour, centre, QY_ROS_ALIGN_CENTRE, line);
    }
    const QyRosTextMetrics metrics = QyRosTextRenderer::ComputeMetrics();
    const float cw = metrics.cellWidth, ch = metrics.cellHeight;
    float width = 1000.0f, height = 1000.0f;
    QyRosSgWindowNode::ScreenSize(width, height);
    Text2D(kTextColour, cw, height - 10.0f * ch, "Selected Node:-");
    Text2D(kTextColour, cw, height - 9.0f * ch, line);
    QyDebugManager* debug = QyDebugManager::Find();
    const QyMatrix44 axes = AtCentre(node->GetWorldMatrix(), centre);
    if (debug) debug->DrawAxes(axes, kAxesScreenSize, 1, QyRGBA(kAxesColour));
    m_iHighlighted = m_iCurrentIndex;

    // The handles, z first.
    if (camera) {
      const QyVector3 eye = Translation(camera->GetWorldMatrix());
      const QyMatrix44& world = node->GetWorldMatrix();
      // The first handle hit wins, so where boxes overlap on screen z is taken before y and y
      // before x.
      for (int axis = 2; axis >= 0; --axis) {
        QyVector3 direction(world.m[axis][0], world.m[axis][1], world.m[axis][2]);
        // The matrix rows carry the node's scale. Unit length is needed for the handle's place and
        // later by Drag, which projects onto this same vector.
        direction.Normalise();
        QyBounds handle;
        GetAxisHandle(centre, direction, eye, camera->GetTanHalfFovY(), handle);
        if (handle.IntersectsSegment(m_vRayOrigin, QyVector3::Scale(kRayLength, m_vRayDirection))) {
          // The axis is stored once and kept for the whole drag. The early return skips the reset
          // to picking at the end, and movement starts with the next frame.
          m_uiGizmoState = QY_GIZMO_DRAGGING;
          m_uiDragAxis = static_cast<std::uint32_t>(axis);
          m_vDragAxis = direction;
          return;
        }
      }
    }
  }
  // Reached without a node, without a camera or when no handle was hit: the press then counts as a
  // new pick from the next frame on.
  DrawPanel();
  m_uiGizmoState = QY_GIZMO_PICKING;
}

void QyRosMouseWindowNode::Drag(QySgTransformNode* node, QySgCameraNode* camera) {
  // The state stays at dragging and ends as usual when the button is let go.
  if (!node) return;
  QyBounds bounds;
  const bool hasBounds = node->GetBounds(bounds) != 0;
  const QyVector3 centre = hasBounds ? Centre(bounds) : Translation(node->GetWorldMatrix());
  if (hasBounds) QyDebugDrawBoundsEdges(bounds, QyRGBA(kBoundsColour));
  if (QyDebugManager* debug = QyDebugManager::Find()) {
    debug->DrawAxisArrow(AtCentre(node->GetWorldMatrix(), centre), QyRGBA(kArrowColour), kAxesScreenSize,
                         m_uiDragAxis, 1);
  }
  // The first frame of a drag has no previous ray and moves nothing.
  const bool first =
      m_vLastRayDirection.x == 0.0f && m_vLastRayDirection.y == 0.0f && m_vLastRayDirection.z == 0.0f;
  if (!first && camera) {
    const float k = camera->GetTanHalfFovY();
    const float distance = QyVector3::Length(centre - Translation(camera->GetWorldMatrix()));
    const float aspect = camera->GetAspectRatio();
    // Turns a change of ray direction into a world distance at the node's depth. With k 0.5,
    // distance 20 and aspect 2 the scale is 5, so a change of 0.02 along the axis moves the node
    // by 0.1. An aspect of 0 gives no movement instead of a division by zero.
    const float scale = aspect != 0.0f ? k * distance / aspect : 0.0f;
    const QyVector3 displacement = QyVector3::Scale(scale, m_vRayDirection - m_vLastRayDirection);
    // Only the part of the movement along the grabbed axis is kept; cursor motion across it has no
    // effect.
    const QyVector3 along = QyVector3::Scale(QyVector3::Dot(m_vDragAxis, displacement), m_vDragAxis);
    if (QyMatrix44* local = node->GetLocalMatrixForWrite()) {
      local->m[3][0] += along.x;
      local->m[3][1] += along.y;
      local->m[3][2] += along.z;
    }
    // A linked rigid body takes the new position without a jump.
    if (auto* body = dynamic_cast<QySgRigidBodyNode*>(node->GetRigidBody())) {
      // Read back after the addition, so the body receives the position the node now has.
      const QyMatrix44& moved = node->GetLocalMatrix();
      body->PlaceAt(QyVector3(moved.m[3][0], moved.m[3][1], moved.m[3][2]));
    }
    // The world matrices of the node and everything under it follow.
    node->PropagateChange(0);
  }
  // Stored on the first frame as well, which gives the second one its starting point. Each step is
  // relative to the last frame, so the movement adds up.
  m_vLastRayDirection = m_vRayDirection;
}

void QyRosMouseWindowNode::Pick(QySgCameraNode* /*camera*/) {
  QyDebugManager* debug = QyDebugManager::Find();
  const QyVector3 segment = QyVector3::Scale(kRayLength, m_vRayDirection);
  // Runs on every frame of picking and only adds, so sweeping the cursor with the button held
  // gathers all nodes it passes over, not just the nearest.
  for (QyManagerBase* manager = QyApp::GetFirstManager(); manager; manager = manager->GetNextManager()) {
    for (QySgNode* node = manager->GetFirstSgNode(); node; node = node->GetNextNode()) {
      QySgTransformNode* transform = node->GetTransformNode();
      if (!transform) continue;
      // Brings the matrix up to date before the bounds are asked for and the axes are placed with
      // it.
      transform->UpdateWorldMatrix();
      QyBounds bounds;
      if (!transform->GetBounds(bounds)) continue;
      const QyVector3 centre = Centre(bounds);
      if (!bounds.IntersectsSegment(m_vRayOrigin, segment)) continue;
      // Crossing the box is not enough: a ray through the edge of a large box is refused. With the
      // centre 40 away and a miss of 5, 25 is not below 4.
      if (!IsNearRay(m_vRayOrigin, m_vRayDirection, centre)) continue;
      if (debug)
        debug->DrawAxes(AtCentre(transform->GetWorldMatrix(), centre), kAxesScreenSize, 1,
                        QyRGBA(kAxesColour));
      // The same node is usually hit again on the next frame; the check keeps it to one entry and
      // one reference.
      if (!Contains(m_aGizmo, node)) AddHeld(m_aGizmo, node);
      m_bHit = true;
    }
  }
}

void QyRosMouseWindowNode::DrawPanel() {
  QySgTransformNode* node = CurrentNode();
  if (!node) return;
  QyBounds bounds;
  // Unlike ShowChosen, the panel needs bounds and draws nothing without them.
  if (!node->GetBounds(bounds)) return;
  QyDebugDrawBoundsEdges(bounds, QyRGBA(kBoundsColour));
  const QyVector3 centre = Centre(bounds);
  const QyRosTextMetrics metrics = QyRosTextRenderer::ComputeMetrics();
  const float cw = metrics.cellWidth, ch = metrics.cellHeight;
  float width = 1000.0f, height = 1000.0f;
  QyRosSgWindowNode::ScreenSize(width, height);
  // Five lines are written downwards from here, 13 to 9 rows above the bottom edge. With height
  // 1000 and cells of 16 the first is at 792; another line needs a higher start to keep the last
  // in place.
  float y = height - 13.0f * ch;
  char line[512];
  Text2D(kTextColour, cw, y, "Selected Node:-");
  y += ch;
  const QyClassDesc* desc = node->GetClassDesc();
  std::snprintf(line, sizeof line, "(%s:Uid: %s), %2.2f, %2.2f, %2.2f", desc ? desc->GetName().GetText() : "",
                ShortName(node), static_cast<double>(centre.x), static_cast<double>(centre.y),
                static_cast<double>(centre.z));
  Text2D(kTextColour, cw, y, line);
  y += ch;
  std::snprintf(line, sizeof line, "Tag: %s", node->GetSecondName() ? node->GetSecondName() : "NoTag");
  Text2D(kTextColour, cw, y, line);
  y += ch;
  if (const QySgNode* parent = node->GetParent()) {
    std::snprintf(line, sizeof line, "Parent: %s", parent->GetName() ? parent->GetName() : "NoName");
  } else {
    std::snprintf(line, sizeof line, "Parent: NULL");
  }
  Text2D(kTextColour, cw, y, line);
  y += ch;
  // The search starts at the parent, so a node that is itself an area reports the one enclosing
  // it. It stops at the nearest match, or at null past the root.
  const QySgNode* area = node->GetParent();
  while (area && area->GetClassId().m_uiTag != kAreaTag) area = area->GetParent();
  if (area) {
    std::snprintf(line, sizeof line, "Parent Area: %s", area->GetName() ? area->GetName() : "NoName");
  } else {
    std::snprintf(line, sizeof line, "Parent Area: NULL");
  }
  Text2D(kTextColour, cw, y, line);
}
