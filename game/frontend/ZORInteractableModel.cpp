/*
 * Shows one model far below the sets and moves a camera between a default view and a close view of
 * a clicked part. Load builds the model and hangs a helper node in the owner's scene; the engine's
 * walks over that node drive Render, which picks, and Update, which moves the view. The two meet
 * in shared glide state: Pick and ReturnToDefaultView store a start, a target and a zero progress,
 * and Advance blends between them. Selecting a part switches hover and mouse off until ResetView
 * or ReturnToDefaultView switches them back on.
 */
#include "game/frontend/ZORInteractableModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/common/QyBounds.h"
#include "engine/common/QyMatrix44.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyFrameState.h"
#include "engine/input/QyBaseMouse.h"
#include "engine/input/QyInputManager.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/frontend/ZORInteractableEntities.h"
#include "game/frontend/ZORInteractableModelBase.h"
#include "game/input/ZORInputPolicy.h"
#include "game/input/ZORMouseController.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
// A vector no longer than this has no usable direction and is left unscaled, which avoids dividing
// by nearly zero.
constexpr float kShortest = 1e-7f;
// Half the screen's extent in the windows' virtual units.
constexpr float kHalfScreen = 500.0f;

XQVector3 Scaled(const XQVector3& v, float s) {
  return XQVector3(v.x * s, v.y * s, v.z * s);
}

XQVector3 Sum(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.x + b.x, a.y + b.y, a.z + b.z);
}

XQVector3 Difference(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The order of the operands sets the sign: (0, 1, 0) with (0, 0, 1) gives (1, 0, 0), and swapping
// them gives (-1, 0, 0). WriteCamera relies on this for its right and up axes.
XQVector3 Cross(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

XQVector3 Normalised(const XQVector3& v) {
  const float length = v.Length();
  return length > kShortest ? Scaled(v, 1.0f / length) : v;
}

// Identity with the placement offset as translation.
QyMatrix44 Placement() {
  QyMatrix44 m;
  m.m[3][1] = ZORInteractableModel::kPlacementY;
  return m;
}

// The box of a mesh resource's bounds taken through the placement.
ZORInteractableModel::Box PlacedBounds(const QyResEntityBase& resource) {
  QyBounds bounds = resource.GetBounds();
  // The bounds must be transformed before the world corners are read, so that the box lies in the
  // same placed space as the pick ray and the camera.
  bounds.Transform(Placement());
  const QyVector3& low = bounds.GetWorldMin();
  const QyVector3& high = bounds.GetWorldMax();
  return ZORInteractableModel::Box{XQVector3(low.x, low.y, low.z), XQVector3(high.x, high.y, high.z)};
}

// The tag of a node's definition, or null.
const char* TagOf(const QySgNode* node) {
  const QyDefNode* definition = node ? node->GetDefinition() : nullptr;
  return definition ? definition->GetSecondName() : nullptr;
}

// The node through which the engine's walks reach the model: its render
// step picks, its update step moves the view. The model detaches it before
// it goes.
class ModelNode : public QySgNode {
 public:
  explicit ModelNode(ZORInteractableModel* model) : m_model(model) {}
  void Render() override {
    if (m_model) m_model->Render();
  }
  void Update() override {
    if (m_model) m_model->Update(QyFrameState::GetFrameDelta());
  }
  // Cuts the back pointer, since another reference may keep this node alive after the model has
  // gone; Render and Update then do nothing.
  void Orphan() { m_model = nullptr; }

 private:
  ZORInteractableModel* m_model;
};

}  // namespace

XQVector3 ZORInteractableModel::Box::Centre() const {
  return XQVector3((minimum.x + maximum.x) * 0.5f, (minimum.y + maximum.y) * 0.5f,
                   (minimum.z + maximum.z) * 0.5f);
}

ZORInteractableModel::ZORInteractableModel(ZORInteractableModelBase* owner, std::string name,
                                           const Box& bounds, float framingMargin)
    : m_owner(owner), m_name(std::move(name)) {
  m_centre = bounds.Centre();
  m_halfWidth = (bounds.maximum.x - bounds.minimum.x) * 0.5f;
  m_halfHeight = (bounds.maximum.y - bounds.minimum.y) * 0.5f;
  const float distance = FramingDistance(bounds, true) + framingMargin;
  m_defaultDirection = ViewDirection(kDefaultYaw, kDefaultPitch);
  m_direction = m_defaultDirection;
  m_targetDirection = m_defaultDirection;
  // The default view looks at the placement point, not at the centre of the bounds: the eye is
  // moved back from (0, -1000, 0) against the view direction by the framing distance plus the
  // margin.
  m_defaultEye = Difference(XQVector3(0.0f, kPlacementY, 0.0f), Scaled(m_defaultDirection, distance));
  m_eye = m_defaultEye;
}

ZORInteractableModel::~ZORInteractableModel() {
  // The node is orphaned before it is detached, so no engine walk can reach a half-destroyed model
  // through it. The file is released last, after the instance that was made from its definitions.
  if (auto* node = dynamic_cast<ModelNode*>(m_ptrNode.Get())) {
    node->Orphan();
    node->Detach();
  }
  m_ptrNode.Release();
  m_ptrEntityRoot.DetachAndRelease();
  m_ptrLight.Release();
  m_ptrFile.Release();
}

std::unique_ptr<ZORInteractableModel> ZORInteractableModel::Load(ZORInteractableModelBase* owner,
                                                                 const char* name, const char* folder,
                                                                 float framingMargin) {
  const std::string modelName = name ? name : "";
  // Folder and name are joined without a separator, so the folder has to end with its own. This
  // plain path is also what gets loaded when the platform cannot resolve it.
  const std::string path = std::string(folder ? folder : "") + modelName;
  // The platform's files resolve the name; the engine loads the package.
  std::string resolved = path;
  if (XQPlatform* platform = XQPlatform::FindPlatform()) {
    const std::unique_ptr<XQFile> file(platform->CreateFile());
    if (file) {
      file->SetPathAndName(path.c_str());
      if (const char* full = file->GetResolvedPath()) resolved = full;
    }
  }
  QyFileManager* files = QyFileManager::Find();
  // A missing file manager, a failed load or a node of another type all end as a null package,
  // which leads to the fatal report for a missing entity below.
  auto* package = dynamic_cast<QyDefFileNode*>(
      files ? files->LoadFile(resolved.c_str(), 0, QyNodePtr(), QyNodePtr(), nullptr) : nullptr);
  QyDefEntityNode* definition = nullptr;
  if (package) {
    for (const QyNodePtr& node : package->GetDefinitions()) {
      auto* entity = dynamic_cast<QyDefEntityNode*>(node.Get());
      // An entity with a parent is part of another one; the first without a parent stands for the
      // whole model.
      if (entity && !entity->GetParent()) {
        definition = entity;
        break;
      }
    }
  }
  if (!definition) {
    XQFatalError(__FILE__, __LINE__, "Error no valid entitys in interactable model %s", modelName.c_str());
    // The reporter may return, so callers still get a model: its box is empty, its width is zero
    // and it has no engine nodes.
    return std::make_unique<ZORInteractableModel>(owner, modelName, Box{}, framingMargin);
  }
  const QyResEntityBase* resource = definition->GetEntityResource();
  if (!resource) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "pRes.IsValid()");
    return std::make_unique<ZORInteractableModel>(owner, modelName, Box{}, framingMargin);
  }
  auto model =
      std::make_unique<ZORInteractableModel>(owner, modelName, PlacedBounds(*resource), framingMargin);
  // The file is held before the instance is made, so that the definitions stay alive as long as
  // the model does.
  model->m_ptrFile.Reset(package);
  definition->CreateInstance(model->m_ptrEntityRoot, 0, nullptr, nullptr);
  auto* root = dynamic_cast<QySgNode*>(model->m_ptrEntityRoot.Get());
  // The node keeps the model's raw address. That address stays valid when the returned unique_ptr
  // is moved, because the model itself lives on the heap.
  model->m_ptrNode.Reset(new ModelNode(model.get()));
  if (QySgNode* scene = owner ? owner->GetModelSceneRoot() : nullptr) {
    scene->AddChild(model->GetNode());
    if (root) scene->AddChild(root);
  }
  if (QyMatrix44* local = root ? root->GetLocalMatrixForWrite() : nullptr)
    *local = QyMatrix44::Multiply(*local, Placement());

  // The light that lights the model stands at its depth, straight ahead.
  if (QyLightManager* lights = QyLightManager::Find()) {
    // The search stops at the first light with the tag. Its depth is saved before its matrix is
    // reset, as MoveLight needs it later: a light at (3, 5, 20) ends up at (0, 0, 20).
    for (QySgNode* light = lights->GetFirstSgNode(); light; light = light->GetNextNode()) {
      const char* tag = TagOf(light);
      if (!tag || std::strcmp(tag, kLightTag) != 0) continue;
      model->m_ptrLight.Reset(light);
      if (QyMatrix44* matrix = light->GetLocalMatrixForWrite()) {
        model->m_lightDepth = matrix->m[3][2];
        *matrix = QyMatrix44();
        matrix->m[3][2] = model->m_lightDepth;
      }
      break;
    }
  }
  // The model starts transparent and stays so until the first Advance gives it the owner's fade.
  model->ClearOpacity();
  return model;
}

// --- The rules ---

XQVector3 ZORInteractableModel::ViewDirection(float yawDegrees, float pitchDegrees) {
  const float yaw = yawDegrees * kDegreesToRadians;
  const float pitch = pitchDegrees * kDegreesToRadians;
  // The vector is built with z as the height: the default yaw of 90 and pitch of 7.5 give about
  // (0, 0.991, 0.131) before the turn below brings it into the model's frame.
  XQVector3 v(std::cos(pitch) * std::cos(yaw), std::cos(pitch) * std::sin(yaw), std::sin(pitch));
  const float length = v.Length();
  if (length > kShortest) v = Scaled(v, 1.0f / length);
  // By the transpose of the quarter turn about x: each row's dot product.
  XQMatrix4 turn;
  turn.SetRotationX(kHalfPi);
  return XQVector3(v.Dot(turn.right), v.Dot(turn.up), v.Dot(turn.at));
}

float ZORInteractableModel::FramingDistance(const Box& box, bool whole) {
  // A half extent divided by the tangent of half the field of view is the distance at which it
  // just fills the view. With tangent t, a box 4 wide and 2 high gives 2/t by width and 1/t by
  // height: the whole model takes 1/t, a part takes 2/t and so fits in both. The box's depth plays
  // no role.
  const float halfTangent = std::tan(ZORInteractableModelBase::kFieldOfView * 0.5f * kDegreesToRadians);
  const float byHeight = (box.maximum.y - box.minimum.y) * 0.5f / halfTangent;
  const float byWidth = (box.maximum.x - box.minimum.x) * 0.5f / halfTangent;
  return whole ? std::min(byHeight, byWidth) : std::max(byHeight, byWidth);
}

std::string ZORInteractableModel::PartName(const char* entityName) {
  const char* name = entityName ? entityName : kNoName;
  const std::size_t prefix = std::strlen(kEntityPrefix);
  // The length alone is tested, not the prefix's text. The prefix has 13 characters, so
  // "QyEntity_Uid_Lid" gives "Lid", while a null name becomes the six characters of "NoName" and
  // gives an empty string.
  return std::strlen(name) > prefix ? std::string(name + prefix) : std::string();
}

float ZORInteractableModel::YawOffset(float x) const {
  // A model without width has no edge to turn towards.
  if (m_halfWidth == 0.0f) return 0.0f;
  const float b = x - m_centre.x;
  // This grows in proportion to the distance from the centre. With a half width of 2, a part one
  // unit to the left gives 12.5 - (2 - 1) / 2 * 12.5 = 6.25, returned as -6.25. Nothing clamps it,
  // so an x outside the bounds gives more than 12.5.
  const float a = kMaxYawOffset - (m_halfWidth - std::fabs(b)) / m_halfWidth * kMaxYawOffset;
  return b < 0.0f ? -a : a;
}

// --- The view ---

namespace {

void EnableMouse(ZORInteractableModelBase* owner, bool enabled) {
  ZORMouseController* mouse = owner ? owner->GetMouseController() : nullptr;
  if (!mouse) return;
  if (enabled) {
    mouse->Enable();
  } else {
    mouse->Disable();
  }
}

void SetCursor(ZORInteractableModelBase* owner, std::int32_t type) {
  if (ZORMouseController* mouse = owner ? owner->GetMouseController() : nullptr) mouse->SetCursorType(type);
}

}  // namespace

void ZORInteractableModel::ResetView() {
  m_eye = m_defaultEye;
  m_direction = m_defaultDirection;
  // Stopping the glide matters here, or the next Advance would overwrite the default view. The
  // selected flag is left alone; ClearSelected resets it.
  m_animating = 0;
  m_hoverEnabled = 1;
  m_mouse = 1;
  EnableMouse(m_owner, true);
}

void ZORInteractableModel::ReturnToDefaultView() {
  // The glide starts from wherever the view is now, so calling this during another glide causes no
  // jump. Hover returns at once, not at the end of the glide.
  m_startEye = m_eye;
  m_startDirection = m_direction;
  m_targetEye = m_defaultEye;
  m_targetDirection = m_defaultDirection;
  m_progress = 0.0f;
  m_animating = 1;
  m_hoverEnabled = 1;
  m_mouse = 1;
  EnableMouse(m_owner, true);
}

void ZORInteractableModel::SetPickable(bool pickable) {
  // Old pick bits are cleared first, because the owner marks just the parts it wants and would
  // leave earlier marks standing.
  ClearPickBits();
  m_pickable = pickable;
  if (pickable && m_owner) m_owner->ApplyPickFlags(GetEntityRoot());
  m_hovered = nullptr;
}

void ZORInteractableModel::ClearOpacity() {
  SetOpacity(0.0f);
}

void ZORInteractableModel::Pick(const Part* part, bool clicked) {
  // Parts are told apart by the address of their definition, so a part without a definition counts
  // as none.
  const void* underCursor = part ? part->definition : nullptr;
  if (m_hovered && !underCursor) {
    if (m_owner) m_owner->HideText();
    SetCursor(m_owner, ZORMouseController::CURSOR_MENU);
  } else {
    // Text is sent when the part changes, not on each frame over the same part. Losing a part is
    // handled by the branch above, so a change here means that part is not null.
    if (m_hoverEnabled != 0 && underCursor != m_hovered && m_owner)
      m_owner->ShowText(PartName(part ? part->entityName : nullptr).c_str());
    SetCursor(m_owner, underCursor ? ZORMouseController::CURSOR_MODEL_PART : ZORMouseController::CURSOR_MENU);
  }
  if (m_hoverEnabled != 0 && clicked && underCursor) {
    m_selectedName = PartName(part->entityName);
    m_selected = 1;
    // With hover off, further clicks are ignored until the view is reset or sent back.
    m_hoverEnabled = 0;
    if (m_owner) m_owner->HideText();
    m_mouse = 0;
    EnableMouse(m_owner, false);
    const float distance = FramingDistance(part->bounds, false);
    const XQVector3 centre = part->bounds.Centre();
    m_startDirection = m_direction;
    // The view of a part is level and turned sideways by its place on the model: a part centred on
    // the right edge gets a yaw of 90 + 12.5 = 102.5 degrees. The eye then backs away from the
    // part's centre along that direction.
    m_targetDirection = ViewDirection(kDefaultYaw + YawOffset(centre.x), 0.0f);
    m_targetEye = Difference(centre, Scaled(m_targetDirection, distance));
    m_startEye = m_eye;
    m_progress = 0.0f;
    m_animating = 1;
    // The click is used up here, so that later readers of the input policy do not act on it again.
    ClearClick();
  }
  // Stored last, since the tests above compare with the part of the previous step.
  m_hovered = underCursor;
}

void ZORInteractableModel::Advance(float frameTime) {
  SetOpacity(m_owner ? m_owner->GetFade() : 1.0f);
  // The camera is written before the glide moves, so it shows the view reached in the previous
  // step; the final target reaches it one step after the glide ends.
  WriteCamera();
  if (m_animating != 0) {
    m_progress += frameTime;
    // A glide lasts one second. Landing on the exact target here keeps a long frame from
    // overshooting and leaves no rounding error behind.
    if (m_progress >= 1.0f) {
      m_eye = m_targetEye;
      m_direction = m_targetDirection;
      m_animating = 0;
    } else {
      // The sine makes the glide start fast and slow down: at half a second s is about 0.71, so 71
      // % of the way is already done.
      const float s = std::sin(m_progress * kHalfPi);
      m_eye = Sum(Scaled(m_targetEye, s), Scaled(m_startEye, 1.0f - s));
      m_direction = Sum(Scaled(m_targetDirection, s), Scaled(m_startDirection, 1.0f - s));
    }
  }
}

void ZORInteractableModel::Render() {
  Part part;
  // Without pickable parts the ray is skipped, but Pick still runs with null so that text and
  // cursor follow.
  const bool found = m_pickable && FindPartUnderCursor(part);
  Pick(found ? &part : nullptr, IsClicked());
}

void ZORInteractableModel::Update(float frameTime) {
  // The glide moves first, so that the light takes the eye of this step.
  Advance(frameTime);
  MoveLight();
  RefreshCursor();
}

// --- The engine's side ---

QyDefFileNode* ZORInteractableModel::GetFile() const {
  return dynamic_cast<QyDefFileNode*>(m_ptrFile.Get());
}

QySgEntityNode* ZORInteractableModel::GetEntityRootNode() const {
  return dynamic_cast<QySgEntityNode*>(m_ptrEntityRoot.Get());
}

QySgNode* ZORInteractableModel::GetNode() const {
  return dynamic_cast<QySgNode*>(m_ptrNode.Get());
}

QySgNode* ZORInteractableModel::GetLight() const {
  return dynamic_cast<QySgNode*>(m_ptrLight.Get());
}

QySgNode* ZORInteractableModel::GetEntityRoot() const {
  return dynamic_cast<QySgNode*>(m_ptrEntityRoot.Get());
}

bool ZORInteractableModel::FindPartUnderCursor(Part& part) {
  QyInputManager* input = QyInputManager::Find();
  const auto* mouse = input ? dynamic_cast<QyBaseMouse*>(input->GetMouseSlot(0)) : nullptr;
  return mouse &&
         PartAt(mouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X), mouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y), part);
}

bool ZORInteractableModel::PartAt(float x, float y, Part& part) const {
  // The ray through the model's own camera over the whole screen: the
  // game's camera does not see the model.
  const QySgCameraNode* camera = m_owner ? m_owner->GetCamera() : nullptr;
  QyPhysicsManager* physics = QyPhysicsManager::Find();
  if (!camera || !physics || !GetEntityRoot()) return false;
  QyVector3 origin;
  QyVector3 direction;
  // Window units become the range -1 to 1: x = 750 gives 750 / 500 - 1 = 0.5, and 500 is the
  // middle of the screen.
  camera->GetRayFromNdc(x / kHalfScreen - 1.0f, y / kHalfScreen - 1.0f, origin, direction);
  QyCollQuery query;
  query.m_uiFlags = QY_COLLQUERY_NEAREST;
  query.m_uiMaxHits = 1;
  if (physics->RayQuery(origin, direction, kRayLength, &query, kPickMask, 0) == 0 || query.m_uiHitCount == 0)
    return false;
  QyNodeBase* hit = query.m_Hit.m_ptrNode.Get();
  // A hit may name a body without a node; the node attached to that body then takes its place.
  if (!hit && query.m_Hit.m_pBody) hit = query.m_Hit.m_pBody->GetAttachedNode();
  const auto* entity = dynamic_cast<QySgEntityNode*>(hit);
  const QyDefEntityNode* definition = entity ? entity->GetEntityDefinition() : nullptr;
  if (!definition) return false;
  part.definition = definition;
  part.entityName = definition->GetName();
  const QyResEntityBase* resource = definition->GetEntityResource();
  // An entity without a resource can still be picked, but with an empty box.
  part.bounds = resource ? PlacedBounds(*resource) : Box{};
  return true;
}

bool ZORInteractableModel::IsClicked() {
  const ZORInputPolicy* policy = m_owner ? m_owner->GetInputPolicy() : nullptr;
  // A press counts only while the policy has clicks armed.
  return policy && policy->IsClickArmed() && policy->Has(ZORInputPolicy::LEFT_PRESSED);
}

void ZORInteractableModel::ClearPickBits() {
  ZORInteractableEntities::ForEach(GetEntityRoot(), false, [](QySgEntityNode& entity) {
    ZORInteractableEntities::SetPickable(entity, false);
  });
}

void ZORInteractableModel::SetOpacity(float opacity) {
  m_opacity = opacity;
  QySgNode* root = GetEntityRoot();
  if (!root) return;
  // ForEach leaves out the node it starts from, so the root's own opacity is set here.
  if (auto* entity = dynamic_cast<QySgEntityNode*>(root)) entity->GetRenderParams().m_ColourMul.w = opacity;
  ZORInteractableEntities::ForEach(
      root, false, [opacity](QySgEntityNode& entity) { entity.GetRenderParams().m_ColourMul.w = opacity; });
}

void ZORInteractableModel::WriteCamera() {
  QySgCameraNode* camera = m_owner ? m_owner->GetCamera() : nullptr;
  QyMatrix44* matrix = camera ? camera->GetLocalMatrixForWrite() : nullptr;
  if (!matrix) return;
  const XQVector3& at = m_direction;
  // The axes are built from the view direction: (0, 0, 1) gives right (1, 0, 0) and up (0, 1, 0).
  // The direction must not be vertical, as its cross product with the y axis would then be zero.
  const XQVector3 right = Normalised(Cross(XQVector3(0.0f, 1.0f, 0.0f), at));
  const XQVector3 up = Normalised(Cross(at, right));
  const XQVector3 rows[4] = {right, up, at, m_eye};
  for (int r = 0; r < 4; ++r) {
    matrix->m[r][0] = rows[r].x;
    matrix->m[r][1] = rows[r].y;
    matrix->m[r][2] = rows[r].z;
    matrix->m[r][3] = r == 3 ? 1.0f : 0.0f;
  }
  // The local matrix was written directly, so the world matrix has to be brought up to date.
  camera->UpdateWorldMatrix();
}

void ZORInteractableModel::MoveLight() {
  QySgNode* light = GetLight();
  QyMatrix44* matrix = light ? light->GetLocalMatrixForWrite() : nullptr;
  if (!matrix) return;
  *matrix = QyMatrix44();
  matrix->m[3][0] = m_eye.x;
  // Taking off the placement brings the eye's height back to the space around the origin: an eye
  // at -990 puts the light at 10.
  matrix->m[3][1] = m_eye.y - kPlacementY;
  matrix->m[3][2] = m_lightDepth;
}

void ZORInteractableModel::RefreshCursor() {
  if (!m_owner || !m_owner->IsActive()) return;
  if (ZORMouseController* mouse = m_owner->GetMouseController()) mouse->UpdateCursor(nullptr);
}

void ZORInteractableModel::ClearClick() {
  ZORInputPolicy* policy = m_owner ? m_owner->GetInputPolicy() : nullptr;
  if (!policy) return;
  // All three states of the button go, so that neither the hold nor the release of the same click
  // is seen afterwards.
  policy->Clear(ZORInputPolicy::LEFT_PRESSED);
  policy->Clear(ZORInputPolicy::LEFT_HELD);
  policy->Clear(ZORInputPolicy::LEFT_RELEASED);
}
