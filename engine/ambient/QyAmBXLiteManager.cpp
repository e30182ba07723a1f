/*
 * Filters which ambient object nodes feed the amBXL library each frame and passes the global light
 * settings and on/off switch through to it. Update writes a contribution of 0 or 1 into each
 * object node, judged from its flags, the areas above it and the current camera. Colour scale,
 * colour offset and light weights are stored in the library rather than here, so this class keeps
 * just the on/off value. The walks over the instance nodes share one list and pick their class by
 * dynamic_cast, passing over other kinds.
 */
#include "engine/ambient/QyAmBXLiteManager.h"

#include "engine/ambient/QyDefAmBXLiteActionNode.h"
#include "engine/ambient/QyDefAmBXLiteObjectNode.h"
#include "engine/ambient/QyDefAmBXLiteScriptNode.h"
#include "engine/ambient/QyDefAmBxLiteNode.h"
#include "engine/ambient/QySgAmBXLiteActionNode.h"
#include "engine/ambient/QySgAmBXLiteObjectNode.h"
#include "engine/ambient/QySgAmBXLiteScriptNode.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/ambient/amBXLite.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"

QyAmBXLiteManager* QyAmBXLiteManager::ms_pInstance = nullptr;

QyAmBXLiteManager::QyAmBXLiteManager() {
  // The first manager built stays the one Find returns; another one built while it lives leaves
  // the pointer alone.
  if (!ms_pInstance) ms_pInstance = this;
}

QyAmBXLiteManager::~QyAmBXLiteManager() {
  // The check keeps Find working when a manager that never became the instance is destroyed.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QyAmBXLiteManager, QyManagerBase, "QABM", 164)

void QyAmBXLiteManager::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* menu) {
  // Set before the menu test, so a call with a null menu still gives the class its icon.
  StaticClassDesc()->SetIcons(QY_AMBX_ICON, QY_AMBX_ICON);
  if (!menu) return;
  menu->SetTitle("QyAmBXLite Menu");
  menu->AddItem(QyEditorMenuItemDesc{"Add AmBxLiteNode", true, 1, 1, QyMakeTag("QABX"), nullptr});
  menu->AddItem(QyEditorMenuItemDesc{"Add AmBxScript", true, 1, 1, QyMakeTag("QABS"), nullptr});
  menu->AddItem(QyEditorMenuItemDesc{"Add AmBxObject", true, 1, 1, QyMakeTag("QABO"), nullptr});
  menu->AddItem(QyEditorMenuItemDesc{"Add AmBxAction", true, 1, 1, QyMakeTag("QABA"), nullptr});
}

int QyAmBXLiteManager::Init() {
  SetClassIdentity(QyAmBXLiteManager::StaticClassDesc()->GetClassId());
  SetName("QyAmBXLiteManager");
  QyArray<QyClassDesc*>& classes = GetClasses();
  // Each definition class comes directly before its instance class; the unit test checks this
  // order by index.
  classes.Add(QyDefAmBxLiteNode::StaticClassDesc());
  classes.Add(QySgAmBxLiteNode::StaticClassDesc());
  classes.Add(QyDefAmBXLiteScriptNode::StaticClassDesc());
  classes.Add(QySgAmBXLiteScriptNode::StaticClassDesc());
  classes.Add(QyDefAmBXLiteObjectNode::StaticClassDesc());
  classes.Add(QySgAmBXLiteObjectNode::StaticClassDesc());
  classes.Add(QyDefAmBXLiteActionNode::StaticClassDesc());
  classes.Add(QySgAmBXLiteActionNode::StaticClassDesc());
  return 1;
}

int QyAmBXLiteManager::Reset() {
  // The three light weights are not written here, so they keep their values across a reset.
  amBXL_SetLightColourOffset(0.0f, 0.0f, 0.0f);
  amBXL_SetLightColourScale(1.0f, 1.0f, 1.0f);
  return 1;
}

namespace {

// The mark the portal visibility walk puts on every area it reaches.
constexpr std::uint32_t kAreaReached = 0x400;

// False when an area among the node's ancestors was not reached by this
// frame's visibility walk.
bool AreaVisible(const QySgNode* node) {
  // Starts at the parent and goes up to the root without stopping at the nearest area: a reached
  // inner area inside an unreached outer one still gives false. A node with no area above it gives
  // true.
  for (const QySgNode* up = node->GetParent(); up; up = up->GetParent()) {
    if (dynamic_cast<const QySgAreaNode*>(up)) {
      if (!(up->GetBaseFlags() & kAreaReached)) return false;
    }
  }
  return true;
}

// Answers true when the camera has no area or the area has no area definition, so a missing area
// never switches an object off.
bool InsideCameraArea(const QySgNode* node, const QySgCameraNode* camera) {
  const auto* area = dynamic_cast<const QySgAreaNode*>(camera->GetArea());
  if (!area) return true;
  const auto* definition = dynamic_cast<const QyDefAreaNode*>(area->GetDefinition());
  if (!definition) return true;
  // Row 3 of the world matrix is the translation, so the object counts as a point at its origin,
  // whatever its reach.
  const float* row = node->GetWorldMatrix().m[3];
  return definition->GetBounds().Contains(QyVector3(row[0], row[1], row[2]));
}

}  // namespace

void QyAmBXLiteManager::Update() {
  const QyCameraManager* cameras = QyCameraManager::Find();
  const QyNodePtr current = cameras ? cameras->GetCurrentCamera() : QyNodePtr();
  const auto* camera = dynamic_cast<const QySgCameraNode*>(current.Get());
  // Leaving here keeps each object's contribution from the last update that had a camera.
  if (!camera) return;
  for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
    auto* object = dynamic_cast<QySgAmBXLiteObjectNode*>(node);
    if (!object) continue;
    if (!(object->GetBaseFlags() & QY_BASEFLAG_ENABLED)) {
      // A cleared Enabled flag settles the matter, so the area switches are not consulted.
      object->SetContribution(0);
      continue;
    }
    std::uint32_t on = 1;
    // Each area test runs just for nodes that ask for it, and the second is skipped once the first
    // has set the value to 0.
    if (object->GetDisableWithArea() && !AreaVisible(object)) on = 0;
    if (on && object->GetDisableOutsideCameraArea() && !InsideCameraArea(object, camera)) on = 0;
    object->SetContribution(on);
  }
}

void QyAmBXLiteManager::DebugRender() {
  // Without an overlay the names are left out, but the base class still draws its node views
  // below.
  if (QyROSManager* overlay = QyROSManager::Find()) {
    float y = 0.0f;
    for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
      const auto* script = dynamic_cast<const QySgAmBXLiteScriptNode*>(node);
      if (!script) continue;
      const char* name = script->GetName() && *script->GetName() ? script->GetName() : "NoName";
      const std::uint32_t colour = script->IsPlaying() ? 0x80808080u : 0x80404020u;
      // Right-aligned at x 984. Since y grows by 20 for script nodes alone, the third script
      // stands at y 40 however many other nodes lie between.
      overlay->DrawText2D(colour, QyVector3(984.0f, y, 0.0f), QY_ROS_ALIGN_TOP_RIGHT, name, -1);
      y += 20.0f;
    }
  }
  QyManagerBase::DebugRenderNodes();
}

void QyAmBXLiteManager::SetEnabled(std::uint32_t on) {
  if (on) {
    amBXL_Enable();
  } else {
    // The scripts must stop before amBXL_Disable, which blocks output; in the other order their
    // stop documents would be lost.
    for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
      if (dynamic_cast<QySgAmBXLiteScriptNode*>(node)) node->StopTrigger();
    }
    amBXL_Disable();
  }
  // Any nonzero value switches on and is stored as given, so 2 reads back as 2.
  m_uiEnabled = on;
}

// Factors 1, 2 and 3 are the ambient, point and directional weights in that order, passed on
// without clamping.
void QyAmBXLiteManager::SetLightFactor1(float weight) {
  amBXL_SetLightWeightAmbient(weight);
}
void QyAmBXLiteManager::SetLightFactor2(float weight) {
  amBXL_SetLightWeightPoint(weight);
}
void QyAmBXLiteManager::SetLightFactor3(float weight) {
  amBXL_SetLightWeightDirectional(weight);
}
// Writes the same library values that Reset sets to 1, 1, 1, so a later Reset discards this scale.
void QyAmBXLiteManager::SetLightColourScale(float r, float g, float b) {
  amBXL_SetLightColourScale(r, g, b);
}
void QyAmBXLiteManager::SetLightColourOffset(float r, float g, float b) {
  amBXL_SetLightColourOffset(r, g, b);
}
