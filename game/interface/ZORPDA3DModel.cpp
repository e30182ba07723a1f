/*
 * Loads the PDA's model package, makes one entity from it and keeps that entity floating in front
 * of the current camera. The constructor hangs the entity, hidden, in the scene, measures it and
 * looks for the light that goes with it. Each update then fades what hangs below the entity, turns
 * mouse drags into a tilt, places the model and works out a tint from the lights of the area
 * around it. Placing must come before tinting, because the tint is taken at the position that
 * placing has just written to the shared model matrix. An entity that could not be made leaves a
 * null pointer, on which showing, hiding and updating do nothing.
 */
#include "game/interface/ZORPDA3DModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/common/QyBounds.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/effects/QySgClearZ.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgLightNode.h"
#include "gui/Gui.h"
#include "gui/MouseState.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr float kDegreesToRadians = 2.0f * 3.14159265f / 360.0f;
constexpr float kShortest = 1e-7f;
constexpr float kSmallestComponent = 1.1920929e-7f;
constexpr float kFarthest = 1000000.0f;

// The path as the platform's file object resolves it against the data root.
std::string ResolvedPath(const char* path) {
  std::string resolved = path ? path : "";
  if (XQPlatform* platform = XQPlatform::GetPlatform()) {
    const std::unique_ptr<XQFile> file(platform->CreateFile());
    if (file) {
      file->SetPathAndName(resolved.c_str());
      // The result is dropped: the path is used whether or not the file exists.
      static_cast<void>(file->Exists());
      // Copied while the file object still lives, since it is destroyed at the end of this block.
      if (const char* text = file->GetPathAndName()) resolved = text;
    }
  }
  return resolved;
}

// The first definition of the package of the class (or derived from it).
QyDefNode* FirstDefinitionOf(const QyNodeBase* package, const QyClassDesc* wanted) {
  // A null package fails this cast too, so the constructor may pass what it has without testing
  // it.
  const auto* file = dynamic_cast<const QyDefFileNode*>(package);
  if (!file) return nullptr;
  for (const QyNodePtr& node : file->GetDefinitions()) {
    auto* definition = dynamic_cast<QyDefNode*>(node.Get());
    if (definition && QyClassDesc::IsKindOf(definition->GetClassDesc(), wanted)) return definition;
  }
  return nullptr;
}

bool IsKind(const QyNodeBase* node, const QyClassDesc* wanted) {
  return node && QyClassDesc::IsKindOf(node->GetClassDesc(), wanted);
}

// Every entity below `node` (its children and their subtrees, depth first)
// takes `alpha` as its opacity.
void FadeEntitiesBelow(QySgNode* node, float alpha) {
  // The node passed in keeps its own opacity. Children of other classes are not changed, but the
  // walk still goes on through them to reach entities further down.
  const QyClassDesc* entityClass = QySgEntityNode::StaticClassDesc();
  for (QySgNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (IsKind(child, entityClass)) static_cast<QySgEntityNode*>(child)->SetColourMulA(alpha);
    FadeEntitiesBelow(child, alpha);
  }
}

// Rows 0 to 2 of a matrix hold its axes and row 3 its position; the fourth component is left out.
QyVector3 Row(const QyMatrix44& m, int row) {
  return QyVector3(m.m[row][0], m.m[row][1], m.m[row][2]);
}

void SetBaseFlag(QyNodeBase* node, std::uint32_t flag, bool on) {
  node->SetBaseFlags(on ? (node->GetBaseFlags() | flag) : (node->GetBaseFlags() & ~flag));
}

}  // namespace

ZORPDA3DModel::ZORPDA3DModel(const char* path) {
  const std::string resolved = ResolvedPath(path);
  QyFileManager* files = QyFileManager::Find();
  m_ptrPackage.Reset(files ? files->LoadFile(resolved.c_str(), 0, QyNodePtr(), QyNodePtr(), nullptr)
                           : nullptr);
  QyDefNode* definition = FirstDefinitionOf(m_ptrPackage.Get(), QyDefEntityNode::StaticClassDesc());
  if (!definition) {
    XQFatalError(__FILE__, __LINE__, "Error no valid entitys in pda model %s", resolved.c_str());
    return;
  }
  definition->CreateInstance(m_ptrEntity, 0, nullptr, nullptr);
  auto* entity = dynamic_cast<QySgNode*>(m_ptrEntity.Get());
  if (!entity) {
    XQFatalError(__FILE__, __LINE__, "Error no valid entitys in pda model %s", resolved.c_str());
    // GetEntity casts without a check, so a node of the wrong type must not stay in the pointer.
    m_ptrEntity.Reset(nullptr);
    return;
  }
  if (auto* drawn = dynamic_cast<QySgRenderNode*>(entity)) drawn->GetRenderParams().m_iId = kRenderLayer;
  m_ptrClearZ.Reset(new QySgClearZ);
  entity->AddChild(static_cast<QySgNode*>(m_ptrClearZ.Get()));
  // Hidden before it joins the scene, so the model does not appear until Show is called.
  Hide();
  // The matrix the entity starts with serves to measure it below; Place overwrites it later.
  m_modelMatrix = entity->GetLocalMatrix();

  auto* placed = dynamic_cast<QySgEntityNode*>(entity);
  const QyResEntityBase* resource = placed ? placed->GetResource() : nullptr;
  if (!resource) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "pRes.IsValid()");
  } else {
    // The bounds are moved through the starting matrix first, so the height includes any scale or
    // rotation the entity was made with. Place derives the viewing distance from this size.
    QyBounds bounds = resource->GetBounds();
    bounds.Transform(m_modelMatrix);
    m_size = kSizeFactor * std::fabs(bounds.GetWorldMax().y - bounds.GetWorldMin().y);
  }

  QySceneGraphManager* scenes = QySceneGraphManager::Find();
  const QyNodePtr scene = scenes ? scenes->FindSgByName(kSceneName) : QyNodePtr();
  if (auto* root = dynamic_cast<QySgNode*>(scene.Get())) root->AddChildFirst(entity);

  FindLight(m_ptrPackage.Get());
  Reset();
  m_yaw = 0.0f;
  m_pitch = 0.0f;
}

ZORPDA3DModel::~ZORPDA3DModel() {
  m_ptrCurrentArea.Reset(nullptr);
  m_ptrLight.Reset(nullptr);
  // The depth clear leaves its parent, the entity, before the entity itself is taken out of the
  // scene. The light is only let go, not detached, because it may be one that belongs to the
  // world.
  if (m_ptrClearZ) m_ptrClearZ->Detach();
  m_ptrClearZ.Reset(nullptr);
  m_ptrPackage.Reset(nullptr);
  if (m_ptrEntity) m_ptrEntity->Detach();
  m_ptrEntity.Reset(nullptr);
}

void ZORPDA3DModel::FindLight(QyNodeBase* package) {
  // A light of that name already placed in the world comes first.
  if (QyLightManager* lights = QyLightManager::Find()) {
    const QyClassDesc* lightClass = QySgLightNode::StaticClassDesc();
    for (QySgNode* node = lights->GetFirstSgNode(); node; node = node->GetNextNode()) {
      const QyDefNode* definition = IsKind(node, lightClass) ? node->GetDefinition() : nullptr;
      // A definition may have no name, which strcmp could not take, so that is tested first.
      if (definition && definition->GetName() && std::strcmp(definition->GetName(), kLightName) == 0) {
        m_ptrLight.Reset(node);
        return;
      }
    }
  }
  // Else the package's first light, with its first instance (none: no light).
  auto* definition =
      static_cast<QyDefLightNode*>(FirstDefinitionOf(package, QyDefLightNode::StaticClassDesc()));
  if (!definition) return;
  // A light found in the world returns before this line; its definition gets the flag from Update
  // instead.
  definition->SetFlags(definition->GetFlags() | kLightDrivenFlag);
  if (definition->GetInstances().GetCount() > 0) m_ptrLight.Reset(definition->GetInstances()[0]);
}

void ZORPDA3DModel::Show() {
  SetShown(true);
}

void ZORPDA3DModel::Hide() {
  SetShown(false);
}

void ZORPDA3DModel::SetShown(bool shown) {
  if (!m_ptrEntity) return;
  SetBaseFlag(m_ptrEntity.Get(), QY_BASEFLAG_ENABLED, shown);
  // The bodies that stand for the entity in the physics queries go with it:
  // the hidden model's screen stays where it stood before the camera, and
  // must not take the cursor's picks (nor any other query) there.
  const QySgTransformNode* placed = GetEntity()->GetTransformNode();
  // Without a transform node there are no bodies to switch, and the base flag alone has changed.
  if (!placed) return;
  for (QyNodeBase* linked : {placed->GetRigidBody(), placed->GetCollisionBody()}) {
    // Either body may be absent; the cast of a null pointer gives null and the loop moves on.
    auto* body = dynamic_cast<QySgRigidBodyNode*>(linked);
    if (!body) continue;
    const std::uint32_t flags = body->GetBodyFlags();
    body->SetBodyFlags(shown ? flags | QY_BODY_ENABLED : flags & ~QY_BODY_ENABLED);
  }
}

void ZORPDA3DModel::Reset() {
  m_lightColour = {1.0f, 1.0f, 1.0f, 1.0f};
  // With no area remembered, the next Tint that finds one works out the colour even if the model
  // has not left it.
  m_ptrCurrentArea.Reset(nullptr);
}

QySgNode* ZORPDA3DModel::GetEntity() const {
  return static_cast<QySgNode*>(m_ptrEntity.Get());
}

QySgNode* ZORPDA3DModel::GetDepthClear() const {
  return static_cast<QySgNode*>(m_ptrClearZ.Get());
}

QySgNode* ZORPDA3DModel::GetLight() const {
  return static_cast<QySgNode*>(m_ptrLight.Get());
}

QySgNode* ZORPDA3DModel::GetCurrentArea() const {
  return static_cast<QySgNode*>(m_ptrCurrentArea.Get());
}

void ZORPDA3DModel::Update(Gui::Gui* gui, float alpha, float /*frameTime*/) {
  QySgNode* entity = GetEntity();
  if (!entity) return;
  FadeEntitiesBelow(entity, alpha);

  if (gui) {
    const Gui::MouseState& mouse = gui->GetMouseState();
    if (mouse.GetButtonState(Gui::MouseState::kRight, Gui::MouseState::DOWN)) {
      // The state holds the old point minus the new one.
      m_yaw += kTiltPerUnit * static_cast<float>(-mouse.GetMovementX());
      m_pitch += kTiltPerUnit * static_cast<float>(-mouse.GetMovementY());
      // The stored angle itself is limited, so after a drag past the limit the model turns back as
      // soon as the mouse does.
      m_yaw = std::clamp(m_yaw, -kMaxYaw, kMaxYaw);
      m_pitch = std::clamp(m_pitch, -kMaxPitch, kMaxPitch);
    }
  }

  // Without a current camera the matrix stays as it was, and the tint is taken at the last
  // position.
  Place();
  Tint(Row(m_modelMatrix, 3));

  if (auto* light = GetLight()) {
    if (auto* definition = dynamic_cast<QyDefLightNode*>(light->GetDefinition())) {
      definition->SetFlags(definition->GetFlags() | kLightDrivenFlag);
      // The colour is set on the light's definition, not on the node, and is sent at each update
      // even when Tint kept the old one.
      definition->SetColour(m_lightColour[0], m_lightColour[1], m_lightColour[2], m_lightColour[3]);
    }
  }
}

void ZORPDA3DModel::Place() {
  QyCameraManager* cameras = QyCameraManager::Find();
  const QyNodePtr held = cameras ? cameras->GetCurrentCamera() : QyNodePtr();
  auto* camera = dynamic_cast<QySgCameraNode*>(held.Get());
  if (!camera) return;
  const float t = std::tan(camera->GetVertFov() * 0.5f * kDegreesToRadians);
  // The distance at which m_size just fills the view's height: with a field of view of 90 degrees
  // t is 1, so a size of 2 gives a distance of 1. A narrower view moves the model further away.
  const float distance = t != 0.0f ? m_size * 0.5f / t : 0.0f;
  const QyMatrix44& view = camera->GetWorldMatrix();

  QyVector3 forward = Row(view, 2);
  const float length = std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
  // Unit length makes the distance count in world units; a direction too short to divide by is
  // left as it is.
  if (length > kShortest) forward = QyVector3(forward.x / length, forward.y / length, forward.z / length);

  // Facing the camera: right and forward turned round, up kept.
  QyMatrix44 facing;
  for (int c = 0; c < 4; ++c) {
    // Turning both axes round is a half turn about the up axis. Turning only one would mirror the
    // model.
    facing.m[0][c] = -view.m[0][c];
    facing.m[1][c] = view.m[1][c];
    facing.m[2][c] = -view.m[2][c];
  }
  // Untilted, the tilt is the identity.
  QyMatrix44 turned = facing;
  if (m_pitch != 0.0f || m_yaw != 0.0f) {
    QyMatrix44 pitch;
    pitch.SetRotationAxisAngle(QyVector3(1.0f, 0.0f, 0.0f), m_pitch * kDegreesToRadians);
    QyMatrix44 yaw;
    yaw.SetRotationAxisAngle(QyVector3(0.0f, 1.0f, 0.0f), m_yaw * kDegreesToRadians);
    QyMatrix44 tilt;
    QyMatrix44::MultiplyInto(pitch, yaw, tilt);
    // The tilt stands before the facing, so it turns the model about its own axes and not the
    // world's.
    QyMatrix44::MultiplyInto(tilt, facing, turned);
  }

  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) m_modelMatrix.m[r][c] = turned.m[r][c];
  }
  // The position comes from the camera alone, so tilting turns the model about its origin without
  // shifting it.
  m_modelMatrix.m[3][0] = view.m[3][0] + forward.x * distance;
  m_modelMatrix.m[3][1] = view.m[3][1] + forward.y * distance;
  m_modelMatrix.m[3][2] = view.m[3][2] + forward.z * distance;
  m_modelMatrix.m[3][3] = view.m[3][3];

  // The entity hangs under the scene root: its local matrix is its world
  // matrix, and keeping both lets the scene's update leave it in place.
  QySgNode* entity = GetEntity();
  if (QyMatrix44* local = entity->GetLocalMatrixForWrite()) *local = m_modelMatrix;
  if (QyMatrix44* world = entity->GetWorldMatrixForWrite()) *world = m_modelMatrix;
}

void ZORPDA3DModel::Tint(const QyVector3& position) {
  QyAreaManager* areas = QyAreaManager::Find();
  const QyNodePtr area = areas ? areas->FindEnabledAreaAtPoint(position) : QyNodePtr();
  if (!area) {
    // This also forgets the area, so coming back into the same one works out the colour again.
    Reset();
    return;
  }
  // Within one area the colour is kept, even when the model moves nearer to another of its lights.
  if (area.Get() == m_ptrCurrentArea.Get()) return;
  m_ptrCurrentArea = area;

  const QyClassDesc* lightClass = QySgLightNode::StaticClassDesc();
  const QyClassDesc* definitionClass = QyDefLightNode::StaticClassDesc();
  const QyDefLightNode* nearest = nullptr;
  float nearestDistance = 0.0f;
  QyArray<QySgNode*>& lights = static_cast<QySgNode*>(area.Get())->GetLights();
  for (std::uint32_t i = 0; i < lights.GetCount(); ++i) {
    QySgNode* light = lights[i];
    const QyDefNode* held = IsKind(light, lightClass) ? light->GetDefinition() : nullptr;
    if (!IsKind(held, definitionClass)) continue;
    const auto* definition = static_cast<const QyDefLightNode*>(held);
    const QyMatrix44& world = light->GetWorldMatrix();
    const float dx = position.x - world.m[3][0];
    const float dy = position.y - world.m[3][1];
    const float dz = position.z - world.m[3][2];
    // Measured to the edge of the light's radius: with a radius of 5, a light 8 away counts as 3
    // and one 3 away as 0.
    const float distance =
        std::clamp(std::sqrt(dx * dx + dy * dy + dz * dz) - definition->GetRadius(), 0.0f, kFarthest);
    // On a tie the earlier light stays, for instance when the model is inside the radius of two.
    if (!nearest || distance < nearestDistance) {
      nearest = definition;
      nearestDistance = distance;
    }
  }
  if (!nearest) {
    m_lightColour = {1.0f, 1.0f, 1.0f, 1.0f};
    return;
  }
  const float* colour = nearest->GetColour();
  // Dividing by the largest component keeps the hue and drops the brightness: (2, 1, 0) and (4, 2,
  // 0) both give the shares 1, 0.5 and 0.
  const float largest = std::max({std::fabs(colour[0]), std::fabs(colour[1]), std::fabs(colour[2])});
  for (int i = 0; i < 3; ++i) {
    // A black light would divide by zero; its shares are 0 and the tint is kTintBase in each
    // channel.
    const float share = largest > kSmallestComponent ? colour[i] / largest : 0.0f;
    m_lightColour[static_cast<std::size_t>(i)] = kTintBase + kTintShare * share;
  }
  m_lightColour[3] = 1.0f;
}
