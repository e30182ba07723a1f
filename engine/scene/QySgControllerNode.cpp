#include "engine/scene/QySgControllerNode.h"

#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyGadgetManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

constexpr float kShortestHeadingSquared = 1e-7f;

// Hangs `node` as the first child of `home` when it hangs elsewhere, tinted
// `colour`.
void Rehang(QySgRenderNode& node, QySgNode* home, const QyVector4& colour) {
  if (!home || node.GetParent() == home) return;
  const QyNodePtr hold(&node);
  node.Destroy(0);
  if (home->AddChildFirst(&node)) node.GetRenderParams().m_ColourMul = colour;
}

// The camera the view is seen through: the active one, else the debug one.
QyNodePtr ViewCamera() {
  QyCameraManager* cameras = QyCameraManager::Find();
  if (!cameras) return QyNodePtr();
  if (QySgCameraNode* active = cameras->GetActiveCamera()) return QyNodePtr(active);
  return cameras->GetDebugCamera();
}

}  // namespace

QySgControllerNode::QySgControllerNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgControllerNode, QySgNode, "QGCI", 204, QyGadgetManager::Find())

void QySgControllerNode::Update() {
  // 1. Only a render node is moved.
  auto* parent = dynamic_cast<QySgRenderNode*>(GetParent());
  if (!parent) return;
  const QyNodePtr hold(parent);

  // 2-3. Hang it under the area it stands in, else under the scene root.
  const QyMatrix44& world = parent->GetWorldMatrix();
  const QyVector3 at(world.m[3][0], world.m[3][1], world.m[3][2]);
  QyNodePtr area;
  if (QyAreaManager* areas = QyAreaManager::Find()) area = areas->FindEnabledAreaAtPoint(at);
  if (area) {
    Rehang(*parent, static_cast<QySgNode*>(area.Get()), QyVector4(1.0f, 1.0f, 1.0f, 1.0f));
  } else if (QySceneGraphManager* scenes = QySceneGraphManager::Find()) {
    const QyNodePtr scene = scenes->FindSgByName("QyDefaultScene");
    Rehang(*parent, static_cast<QySgNode*>(scene.Get()), QyVector4(1.0f, 0.0f, 0.0f, 1.0f));
  }

  // 4. Right and forward (flattened) as the camera sees them.
  const QyNodePtr cameraHold = ViewCamera();
  const auto* camera = static_cast<const QySgCameraNode*>(cameraHold.Get());
  if (!camera) return;
  QyVector3 axes[3];
  camera->GetAxesRelativeTo(*parent, axes);
  const QyVector3 right = axes[0];
  QyVector3 forward(axes[2].x, 0.0f, axes[2].z);
  forward.Normalise();  // only when longer than 1e-7

  // 5-6. The step from the buttons.
  const QyROSManager* overlay = QyROSManager::Find();
  const std::uint32_t buttons = overlay ? overlay->GetGamepadButtons() : 0;
  const std::uint32_t moving = QY_CONTROLLER_FORWARD | QY_CONTROLLER_BACK | QY_CONTROLLER_RIGHT |
                               QY_CONTROLLER_LEFT | QY_CONTROLLER_UP | QY_CONTROLLER_DOWN;
  if (!(buttons & moving)) return;
  const float s = parent->GetLocalDelta() * (overlay ? overlay->GetCameraMoveSpeed() : 1.0f);
  QyVector3 d(0.0f, 0.0f, 0.0f);
  if (buttons & QY_CONTROLLER_FORWARD) d = d + QyVector3::Scale(s, forward);
  if (buttons & QY_CONTROLLER_BACK) d = d - QyVector3::Scale(s, forward);
  if (buttons & QY_CONTROLLER_RIGHT) d = d + QyVector3::Scale(s, right);
  if (buttons & QY_CONTROLLER_LEFT) d = d - QyVector3::Scale(s, right);
  if (buttons & QY_CONTROLLER_UP) d.y += s;
  if (buttons & QY_CONTROLLER_DOWN) d.y -= s;

  // 7. Move, never below the ground plane.
  QyMatrix44* local = parent->GetLocalMatrixForWrite();
  local->m[3][0] += d.x;
  local->m[3][1] += d.y;
  local->m[3][2] += d.z;
  if (local->m[3][1] < 0.0f) local->m[3][1] = 0.0f;

  // 8. Face the way it moves over the floor.
  QyVector3 h(d.x, 0.0f, d.z);
  if (QyVector3::Dot(h, h) <= kShortestHeadingSquared) return;
  h.Normalise();
  const QyVector3 up(0.0f, 1.0f, 0.0f);
  const QyVector3 side = QyVector3::Cross(up, h);
  const QyVector3 rows[3] = {side, up, h};
  for (int r = 0; r < 3; ++r) {
    local->m[r][0] = rows[r].x;
    local->m[r][1] = rows[r].y;
    local->m[r][2] = rows[r].z;
  }
}
