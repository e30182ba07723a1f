/*
 * Links the scene to the ambient-device runtime. PostCreate sets the mixing values and opens the
 * connection, and m_uiConnected then gates Render, DebugRender and the shutdown in OnRelease.
 * Update moves the level towards its target and keeps the node under the current camera. Render
 * counts down a period held at file level and, when it has run out, refills the light records from
 * the active lights, passes on the camera and sends one update. Trigger and StopTrigger act on the
 * device intensities directly, without waiting for that cycle.
 */
#include "engine/ambient/QySgAmBxLiteNode.h"

#include <algorithm>
#include <cstdio>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/amBXLite.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/overlay/QyRosTextRenderer.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgLightNode.h"

namespace {

// Seconds between two device cycles.
constexpr float kCyclePeriod = 0.5f;
// One countdown for every connection node; below 0 before its first use.
float g_fCycleCountdown = -1.0f;
// Tells a countdown that has not begun from one that has run below 0: the first must load a full
// period, the second must run a cycle.
bool g_bCycleStarted = false;

// Render and DebugRender both leave when this is true, so a pass into a texture neither advances
// the cycle nor draws the view. Without a window manager or a current window the answer is false.
bool RenderingToTexture() {
  const QyWindowManager* windows = QyWindowManager::Find();
  const QySgWindowBaseNode* window = windows ? windows->GetCurrentUpdateWindow() : nullptr;
  return window && (window->GetBaseFlags() & QY_BASEFLAG_RENDER_TO_TEXTURE) != 0;
}

// Where a device's box lies in the debug view: around (cx, cy) at `radius`
// in the direction of its location; a device index above 8 at (index, -5).
QyVector3 ScreenPlace(std::uint32_t device, float cx, float cy, float radius) {
  // Entries 0 to 7 run clockwise from straight up, as y grows downwards, and entry 8 is the
  // centre. Device 2 around (250, 730) at radius 150 lands at (400, 730).
  static const float kDirections[9][2] = {{0.0f, -1.0f},    {0.707f, -0.707f},  {1.0f, 0.0f},
                                          {0.707f, 0.707f}, {0.0f, 1.0f},       {-0.707f, 0.707f},
                                          {-1.0f, 0.0f},    {-0.707f, -0.707f}, {0.0f, 0.0f}};
  const float dx = device > 8 ? static_cast<float>(device) : kDirections[device][0];
  const float dy = device > 8 ? -5.0f : kDirections[device][1];
  return QyVector3(cx + radius * dx, cy + radius * dy, 0.0f);
}

// Full intensity is 128 here, not 255: 0.5 gives 64, and both 1.0 and 1.7 give 128. The lower
// clamp comes before the cast because converting a negative float such as -1 to an unsigned type
// is undefined. The result fits in one byte, so DebugRender can shift it into a colour without
// touching its neighbours.
std::uint32_t ColourByte(float value) {
  return static_cast<std::uint32_t>(std::min(std::max(value, 0.0f) * 128.0f, 128.0f));
}

// Fills a light record from a scene light; false for a node that is no light.
void FillFromLight(QySgNode* node) {
  auto* light = dynamic_cast<QySgLightNode*>(node);
  if (!light) return;
  const QyDefLightNode* definition = light->GetLightDefinition();
  const QyMatrix44& world = light->GetWorldMatrix();
  // Acquired after the cast has succeeded, so that a node that is no light does not use up a
  // record.
  amBXL_Object* record = amBXL_AcquireLightRecord();
  record->category = AMBXL_CAT_LIGHT;
  const std::uint32_t power = definition ? definition->GetFalloffPower() : 0;
  // A light without a definition counts as ambient with power 0.
  const std::uint32_t type = definition ? definition->GetType() : QY_LIGHTTYPE_AMBIENT;
  // Row 3 of the world matrix holds the position and row 2 the z axis.
  record->position = QyVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
  record->direction = QyVector3(world.m[2][0], world.m[2][1], world.m[2][2]);
  const float* colour = light->GetColour();
  record->values[0] = colour[0];
  record->values[1] = colour[1];
  record->values[2] = colour[2];
  // Point is the fallback for each type other than ambient and directional.
  std::uint32_t falloff = AMBXL_FALLOFF_PNT;
  if (type == QY_LIGHTTYPE_AMBIENT) {
    falloff = AMBXL_FALLOFF_AMB;
  } else if (type == QY_LIGHTTYPE_DIRECTIONAL) {
    falloff = AMBXL_FALLOFF_DIR;
    // A directional light shines against its z axis: an unrotated one, with row 2 at (0, 0, 1), is
    // recorded as (0, 0, -1).
    record->direction = -record->direction;
  }
  // The falloff kind sits in the low byte and the power above it, so power 2 adds 0x200.
  record->type = (power << 8) | falloff;
}

}  // namespace

QySgAmBxLiteNode::QySgAmBxLiteNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgAmBxLiteNode, QySgNode, "QABx", 224, QyAmBXLiteManager::Find())

void QySgAmBxLiteNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_AMBX_ICON, QY_AMBX_ICON);
}

void QySgAmBxLiteNode::ResetCycleCountdown() {
  g_fCycleCountdown = -1.0f;
  g_bCycleStarted = false;
}

int QySgAmBxLiteNode::PostCreate() {
  // These values are set before the connection opens because the start document already carries
  // the fade time.
  amBXL_SetFadeTime(0.5f);
  amBXL_SetLightWeightAmbient(0.25f);
  amBXL_SetLightWeightDirectional(0.5f);
  amBXL_SetLightWeightPoint(0.5f);
  amBXL_SetLightThreshold(0.01f);
  amBXL_SetFanThreshold(0.01f);
  if (amBXL_Init()) {
    m_uiConnected = 1;
    amBXL_SetActive(1);
    return 1;
  }
  m_uiConnected = 0;
  // Script nodes ask the same manager in their Trigger, so this keeps them from sending into a
  // connection that did not open.
  if (QyAmBXLiteManager* manager = QyAmBXLiteManager::Find()) manager->SetEnabled(0);
  return 0;
}

void QySgAmBxLiteNode::OnRelease() {
  // A node that did not open the connection must not close it. amBXL_Stop goes first because
  // retracting the devices needs the connection that amBXL_Shutdown ends.
  if (m_uiConnected) {
    amBXL_Stop();
    amBXL_Shutdown();
    m_uiConnected = 0;
  }
  QySgNode::OnRelease();
}

int QySgAmBxLiteNode::Reset() {
  amBXL_SetLightColourOffset(0.0f, 0.0f, 0.0f);
  amBXL_SetLightColourScale(1.0f, 1.0f, 1.0f);
  return 1;
}

void QySgAmBxLiteNode::FadeTo(float level, float time) {
  m_fLevelTarget = level;
  // The rate is signed, in level units per second: from 0.9 to 0.1 in 1 second it is -0.8.
  m_fLevelRate = time > 0.0f ? (m_fLevelTarget - m_fLevel) / time : 1.0f;
}

void QySgAmBxLiteNode::MoveUnder(QySgNode* parent, bool first) {
  // Leaving the old parent drops its reference: hold one across the move.
  QyNodePtr hold(this);
  Destroy(0);
  if (first) {
    parent->AddChildFirst(this);
  } else {
    parent->AddChild(this);
  }
}

void QySgAmBxLiteNode::Update() {
  if (m_fLevel != m_fLevelTarget) {
    m_fLevel += GetLocalDelta() * m_fLevelRate;
    // A step that reaches past the target is cut back to it, so the comparison above later finds
    // the two exactly equal. This also ends a fade of time 0 to a lower target: from 1.0 towards
    // 0.2 the rate of 1.0 raises the level, which is then above 0.2 and is set to it. A rate of 0
    // would not arrive by itself and jumps.
    if ((m_fLevelRate > 0.0f && m_fLevel > m_fLevelTarget) ||
        (m_fLevelRate < 0.0f && m_fLevel < m_fLevelTarget) || m_fLevelRate == 0.0f) {
      m_fLevel = m_fLevelTarget;
    }
  }
  const QyCameraManager* cameras = QyCameraManager::Find();
  const QyNodePtr camera = cameras ? cameras->GetCurrentCamera() : QyNodePtr();
  auto* cameraNode = dynamic_cast<QySgNode*>(camera.Get());
  // Comparing parents first means the tree is changed just when the current camera is a different
  // one. Without a camera the node stays where it is.
  if (cameraNode && cameraNode != GetParent()) MoveUnder(cameraNode, true);
}

void QySgAmBxLiteNode::Render() {
  // Leaving before the countdown is touched makes it stand still during these frames.
  if (!m_uiConnected || RenderingToTexture() || QyApp::GetMinimised()) return;
  const QyLightManager* lights = QyLightManager::Find();
  // Read on each Render that gets this far, also between cycles; DebugRender prints it.
  m_uiLightCount = lights ? lights->GetActiveLightCount() : 0;
  if (!g_bCycleStarted) {
    g_bCycleStarted = true;
    g_fCycleCountdown = kCyclePeriod;
  }
  // With a delta of 0.3 the first Render leaves 0.2 and returns, and the second reaches -0.1 and
  // runs the cycle.
  g_fCycleCountdown -= GetLocalDelta();
  if (g_fCycleCountdown >= 0.0f) return;
  const QyAmBXLiteManager* manager = QyAmBXLiteManager::Find();
  if (amBXL_IsActive() && manager && manager->IsEnabled()) {
    amBXL_SetLightIntensity(m_fLevel);
    // Emptied before the refill, so lights that have left the active list stop counting.
    amBXL_ResetLightRecords();
    // Without a light manager the count is 0, so the null pointer is not used in the loop.
    for (std::uint32_t i = 0; i < m_uiLightCount; ++i) {
      if (QySgNode* light = lights->GetActiveLight(i)) FillFromLight(light);
    }
    const QyCameraManager* cameras = QyCameraManager::Find();
    if (const QySgCameraNode* camera = cameras ? cameras->GetActiveCamera() : nullptr) {
      const QyMatrix44& m = camera->GetWorldMatrix();
      // Position, z axis and y axis, from rows 3, 2 and 1. They come from the active camera,
      // whereas Update follows the current one.
      amBXL_SetCamera(m.m[3][0], m.m[3][1], m.m[3][2], m.m[2][0], m.m[2][1], m.m[2][2], m.m[1][0], m.m[1][1],
                      m.m[1][2]);
    }
    amBXL_SendUpdate();
  }
  // Restarts in full even when the output is off, and drops the overshoot: -0.1 becomes 0.5, not
  // 0.4.
  g_fCycleCountdown = kCyclePeriod;
}

int QySgAmBxLiteNode::Trigger() {
  if (QySceneGraphManager* scenes = QySceneGraphManager::Find()) {
    const QyNodePtr scene = scenes->FindSgByName("QyDefaultScene");
    auto* sceneNode = dynamic_cast<QySgNode*>(scene.Get());
    if (sceneNode && sceneNode != GetParent()) MoveUnder(sceneNode, false);
  }
  amBXL_SetLightIntensity(m_fLevel);
  amBXL_SetFanIntensity(m_fLevel);
  SetBaseFlags(GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
  return 1;
}

int QySgAmBxLiteNode::StopTrigger() {
  SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_TRIGGERMASK));
  // Both intensities and the records are zeroed before the send, so this one update carries the
  // zeros. m_fLevel is kept, and a later Trigger applies it again.
  amBXL_SetLightIntensity(0.0f);
  amBXL_SetFanIntensity(0.0f);
  amBXL_ResetLightRecords();
  amBXL_SendUpdate();
  // Destroy drops the parent's reference, which may be the last one; this pointer keeps the node
  // alive until the return.
  QyNodePtr hold(this);
  Destroy(0);
  return 1;
}

void QySgAmBxLiteNode::DebugRender() {
  if (!m_uiConnected || RenderingToTexture()) return;
  QyDebugManager* debug = QyDebugManager::Find();
  QyROSManager* overlay = QyROSManager::Find();
  char text[96];
  const std::uint32_t lightCount = amBXL_GetLightCount();
  for (std::uint32_t i = 0; i < lightCount; ++i) {
    const QyVector3 at = ScreenPlace(i, 250.0f, 730.0f, 150.0f);
    const float x = at.x;
    const float y = at.y;
    const float r = std::max(amBXL_GetLightValue(i, 0), 0.0f);
    const float g = std::max(amBXL_GetLightValue(i, 1), 0.0f);
    const float b = std::max(amBXL_GetLightValue(i, 2), 0.0f);
    // Alpha is fixed at 0x80; red 0.5, green 0.25 and blue 0 make 0x80402000.
    const std::uint32_t colour = 0x80000000u | (ColourByte(r) << 16) | (ColourByte(g) << 8) | ColourByte(b);
    if (debug) debug->DrawRect2D(x, y, 32.0f, 20.0f, colour, colour, QyRosTextRenderer::LAYER);
    if (overlay) {
      std::snprintf(text, sizeof text, "%2.2f,%2.2f,%2.2f", static_cast<double>(r), static_cast<double>(g),
                    static_cast<double>(b));
      overlay->DrawText2D(0x80808080u, QyVector3(x, y + 20.0f, 0.0f), QY_ROS_ALIGN_CENTRE, text, -1);
    }
  }
  if (overlay) {
    std::snprintf(text, sizeof text, "NumLightsLastRender : %i", static_cast<int>(m_uiLightCount));
    overlay->DrawText2D(0x40004080u, QyVector3(16.0f, 968.0f, 0.0f), QY_ROS_ALIGN_TOP_LEFT, text, -1);
  }
  // The texts above need just the overlay, while the fans are made of rectangles alone.
  if (!debug) return;
  const std::uint32_t fanCount = amBXL_GetFanCount();
  for (std::uint32_t i = 0; i < fanCount; ++i) {
    const QyVector3 at = ScreenPlace(i, 750.0f, 750.0f, 50.0f);
    const float x = at.x;
    const float y = at.y;
    debug->DrawRect2D(x, y, 32.0f, 16.0f, 0x80000000u, 0x80000000u, QyRosTextRenderer::LAYER);
    // The bar starts 16 units right of the box's corner and grows with the fan value: 0.5 gives a
    // width of 16.
    debug->DrawRect2D(x + 16.0f, y, amBXL_GetFanValue(i, 0) * 32.0f, 16.0f, 0x80008080u, 0x80808080u,
                      QyRosTextRenderer::LAYER);
  }
}
