/*
 * Picks the point that the set camera follows in each update and trades the camera state with the
 * engine's scene camera around a cut-scene. `Update` works out the focus from the target object,
 * its bone or the player, hands it to the base class and then lets the base class move the camera.
 * `SetCameraOverride` captures the scene camera before it changes anything, and on the way out
 * also unhooks that camera from its area.
 */
#include "game/camera/ZORCameraManager.h"

#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "game/app/ZORApplication.h"
#include "game/characters/ZORSimpleActor.h"
#include "game/logic/ZORAnimCutsceneLoader.h"
#include "xq/graphics/XQCameraQy.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

// The object types of the game's actors, which are followed by the head.
constexpr int kFirstActorType = 102;
constexpr int kLastActorType = 107;
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

}  // namespace

XQSaveItems& ZORCameraManager::GetSaveItems() {
  using M = ZORCameraManager;
  using Items = XQSaveItemsT<M>;
  // Built once and chained to the parent's list. The check below keeps later calls from adding the
  // fields again, and the order of adding sets their order in the saved data.
  static Items items(&XQCameraManagerForSets::GetSaveItems(), "ZORCameraManager");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<unsigned int>>(&M::m_boneID, "m_boneID", -1);
    items.AddSingleItem<Items::TypeLobPtr<XQLogicForChaptersForSetsObject>>(&M::m_targetObject,
                                                                            "m_targetObject", -1);
  }
  return items;
}

std::int32_t ZORCameraManager::ClearTarget() {
  m_targetObject = nullptr;
  m_boneID = 0;
  return 0;
}

std::int32_t ZORCameraManager::Update(float dt) {
  XQObject* target =
      m_targetObject ? m_targetObject->GetGraphicsObject() : ZORApplication::Get().GetPlayerObject();
  XQ_ASSERT(target);
  XQVector3 focus = m_focusPoint;
  if (!target) {
    // Nothing to follow: the camera keeps looking where it did.
  } else if (m_boneID != 0) {
    XQModel* model = target->GetModel();
    // A target without a model takes the same path as an unknown bone, so an index of 0 or more
    // also means that `model` is not null.
    const std::int32_t index = model ? model->FindBone(static_cast<std::int32_t>(m_boneID)) : -1;
    if (index < 0) {
      XQFatalError(__FILE__, __LINE__, "Update(): currently set bone ID is not within model hierarchy.");
    } else {
      focus = model->GetBonePosition(index);
    }
  } else if (target->m_type < kFirstActorType || target->m_type > kLastActorType) {
    focus = target->GetLocalTransform().pos;
  } else {
    const auto* actor = dynamic_cast<const ZORSimpleActor*>(target);
    XQVector3 head;
    const bool good = actor && actor->GetHeadPosition(head);
    XQ_ASSERT(good);
    if (good) focus = head;
  }
  // Only a target object forces the focus; a bone followed on the player does not. The focus has
  // to be set before the base update, which aims the camera with it.
  SetFollowPosition(focus, m_targetObject != nullptr);
  return XQCameraManagerForSets::Update(dt);
}

void ZORCameraManager::CaptureSceneCamera() {
  QyCameraManager* cameras = QyCameraManager::Find();
  const QyNodePtr current = cameras ? cameras->GetCurrentCamera() : QyNodePtr();
  auto* camera = static_cast<QySgCameraNode*>(current.Get());
  if (!camera) return;
  camera->Update();
  // The rotation and position rows; their fourth components stay.
  const QyMatrix44& world = camera->GetWorldMatrix();
  XQVector3* rows[4] = {&m_curCamState.mtx.right, &m_curCamState.mtx.up, &m_curCamState.mtx.at,
                        &m_curCamState.mtx.pos};
  for (int r = 0; r < 4; ++r) *rows[r] = XQVector3(world.m[r][0], world.m[r][1], world.m[r][2]);
  // The engine camera holds degrees and the state radians: 45 becomes about 0.785.
  m_curCamState.hfov = camera->GetHorizFov() * kDegreesToRadians;
  if (m_camera) {
    // The values stay the same; the setters are called for their effect.
    m_camera->SetFarPlane(m_camera->GetFarPlane());
    m_camera->SetNearPlane(m_camera->GetNearPlane());
  }
}

void ZORCameraManager::SetCameraOverride(std::int32_t flag) {
  // Done for either flag, and first, while the scene camera still hangs where the cut-scene had
  // it.
  CaptureSceneCamera();
  if (flag == 0) {
    QyCameraManager* cameras = QyCameraManager::Find();
    const QyNodePtr current = cameras ? cameras->GetCurrentCamera() : QyNodePtr();
    if (auto* camera = static_cast<QySgCameraNode*>(current.Get())) {
      // Out of its area with the reference: left under it, the camera would
      // go with that area's subtree. The next frame hangs it in the area that
      // holds it.
      if (dynamic_cast<QySgAreaNode*>(camera->GetParent())) camera->Destroy(0);
      // The camera outlives `Destroy(0)`, which takes it from its parent. The area is cleared even
      // when the parent is no area node.
      camera->SetArea(nullptr);
    }
    ZORAnimCutsceneLoader::Instance().Clear();
  }
  XQCameraManagerForSets::SetCameraOverride(flag);
}
