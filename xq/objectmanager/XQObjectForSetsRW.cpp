/*
 * Drives a placed object's skeletal animation and keeps its collision meshes in the same pose as
 * its model. SetModel builds the controller, animator and router for one model, RemoveModel and
 * the next SetModel tear them down, and between those calls Update advances them. Play requests go
 * through the animator, while jumping to an animation's end works on the controller directly. Both
 * paths finish by applying the controller's pose to the model. The parts may be null before a
 * model is set, so the methods test them.
 */
#include "xq/objectmanager/XQObjectForSetsRW.h"

#include "engine/common/QyKindCast.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "xq/animation/XQAnimation.h"
#include "xq/animation/XQAnimationControllerDMorph.h"
#include "xq/animation/XQAnimationControllerSkeletonRW.h"
#include "xq/animation/XQAnimationInstanceQy.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionUnitPolygonalQyDynamic.h"
#include "xq/graphics/XQFrameRW.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModelQy.h"
#include "xq/objectmanager/XQObjectAnimator.h"
#include "xq/objectmanager/XQSimpleRouter.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

XQObjectForSetsRW::XQObjectForSetsRW() {
  m_frame = new XQFrameRW;
  XQ_ASSERT(m_frame);
}

XQObjectForSetsRW::~XQObjectForSetsRW() {
  // Runs before the base destructor, which then deletes the router.
  delete m_objectAnimator;
  delete m_frame;
  m_frame = nullptr;
}

XQSaveItems& XQObjectForSetsRW::GetSaveItems() {
  using Items = XQSaveItemsT<XQObjectForSetsRW>;
  static Items items(&XQObjectForSets::GetSaveItems(), "XQObjectForSetsRW");
  if (!items.HasItems()) items.AddPtrItem(&XQObjectForSetsRW::m_objectAnimator, "m_objectAnimator", -1);
  return items;
}

namespace {
// The bone the runtime objects refer their moves to.
constexpr std::int32_t kReferenceBone = 6000;
// The entries of the object's own skeletal controller.
constexpr std::uint32_t kSkeletalEntries = 1;
}  // namespace

// The pointers are cleared as well as deleted, because Update, Deactivate and the play methods
// take null to mean that the part is absent, and SetModel and RemoveModel may come here
// repeatedly.
void XQObjectForSetsRW::DeleteAnimationParts() {
  delete m_objectAnimator;
  m_objectAnimator = nullptr;
  delete m_skeletalAnimationController;
  m_skeletalAnimationController = nullptr;
  delete m_dmorphAnimationController;
  m_dmorphAnimationController = nullptr;
}

void XQObjectForSetsRW::SetModel(XQModel* model) {
  // The old parts go before the new ones are built, and AttachModel follows once the new ones
  // exist.
  delete m_router;
  m_router = nullptr;
  DeleteAnimationParts();
  m_skeletalAnimationController = new XQAnimationControllerSkeletonRW(model, kSkeletalEntries);
  XQ_ASSERT(m_skeletalAnimationController);
  m_objectAnimator = new XQObjectAnimator(this);
  XQ_ASSERT(m_objectAnimator);
  m_router = new XQSimpleRouter(this);
  XQ_ASSERT(m_router);
  AttachModel(model);
  m_objectAnimator->SetReferenceBone(nullptr);
  // FindBone answers -1 for a missing bone: a model with bone 6000 gives 6000, a null model or one
  // without it gives -1.
  m_referenceBoneId = model && model->FindBone(kReferenceBone) != -1 ? kReferenceBone : -1;
}

int XQObjectForSetsRW::RemoveModel() {
  delete m_router;
  m_router = nullptr;
  DeleteAnimationParts();
  return XQObject::RemoveModel();
}

void XQObjectForSetsRW::Update(float dt) {
  // The animator's step comes before the posing, so the collision meshes get the pose that follows
  // it.
  if (m_objectAnimator) {
    m_objectAnimator->Update(dt);
    PoseCollisionMeshes();
  }
  if (m_dmorphAnimationController) m_dmorphAnimationController->Update(dt);
  if (m_router) m_router->Update(dt);
  XQObject::Update(dt);
}

template <class Visit>
void XQObjectForSetsRW::ForEachDynamicUnitModel(Visit visit) {
  if (!m_collisionModel) return;
  // Looked up only when the polygonal array reaches level 0: a lookup past
  // the end would grow it.
  if (m_collisionModel->GetNumSecondaryLevels() == 0) return;
  const XQCollisionLevel* level = m_collisionModel->GetLevel(POLYGONAL_COLLISION_LEVEL(0));
  if (!level) return;
  for (std::uint32_t i = 0; i < level->GetNumUnits(); ++i) {
    XQCollisionUnit* unit = level->GetUnit(i);
    // Skips units of other kinds before the cast; a unit of kind 4 may still not be the dynamic
    // class, in which case the cast gives null.
    if (!unit || unit->GetKind() != 4) continue;
    if (auto* dynamic = QyKindCast<XQCollisionUnitPolygonalQyDynamic>(unit)) {
      if (XQModelQy* model = dynamic->GetModel()) visit(*model);
    }
  }
}

void XQObjectForSetsRW::PoseCollisionMeshes() {
  ForEachDynamicUnitModel([this](XQModelQy& model) {
    // Each collision mesh is a model of its own, so the controller's pose is applied to it
    // separately and that model is then updated.
    if (m_skeletalAnimationController) m_skeletalAnimationController->Apply(&model);
    model.Update();
  });
}

void XQObjectForSetsRW::UpdateModels() {
  XQObject::UpdateModels();
  ForEachDynamicUnitModel([](XQModelQy& model) { model.Refresh(); });
}

void XQObjectForSetsRW::Deactivate() {
  if (m_objectAnimator) m_objectAnimator->Reset();
  XQObjectForSets::Deactivate();
}

void XQObjectForSetsRW::SetNextBlendTime(float seconds) {
  if (m_objectAnimator) m_objectAnimator->SetNextBlendTime(seconds);
}

void XQObjectForSetsRW::ReportNoSkeletalController(const char* operation) {
  if (GetModel()) {
    const char* modelName = GetModel()->GetName();
    XQFatalError(
        __FILE__, __LINE__,
        "XQObjectForSetsRW::%s('%s') - object has no skeletal animation controller (dff has not been "
        "exported with a hierarchy).",
        operation, modelName ? modelName : "");
  } else {
    XQFatalError(
        __FILE__, __LINE__,
        "XQObjectForSetsRW::%s() - object has no skeletal animation controller (no model has been set "
        "on this object so it's not live).",
        operation);
  }
}

void XQObjectForSetsRW::SetSkeletalStateToAnimationEnd(const char* name) {
  XQAnimationControllerSkeleton* controller = m_skeletalAnimationController;
  if (!controller) {
    ReportNoSkeletalController("SetSkeletalStateToAnimationEnd");
    return;
  }
  // Earlier entries are dropped so that the pose is the named animation's alone; unlike in the
  // morph version, the new entry is kept afterwards.
  controller->RemoveAllEntries();
  XQAnimationInstance* animInstance =
      controller->GetInstance(controller->PlayAnimation(name, 0.0f, 0.0f, false));
  XQ_ASSERT(animInstance);
  if (!animInstance) return;
  // An engine instance must drive a stream node under the model's animator.
  if (const auto* engineInstance = dynamic_cast<const XQAnimationInstanceQy*>(animInstance)) {
    const QySgAnimStreamNode* stream = engineInstance->GetStreamNode();
    if (!stream) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                   "static_cast<XQAnimationInstanceQy *>(animInstance)->m_pSgAnim.IsValid()");
      return;
    }
    if (!stream->GetParent()) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                   "static_cast<XQAnimationInstanceQy *>(animInstance)->m_pSgAnim->GetParent().IsValid()");
      return;
    }
  }
  animInstance->SetPosition(animInstance->GetAnimation()->GetDuration());
  controller->Apply(m_model);
  if (m_model) m_model->Update();
  PoseCollisionMeshes();
  if (m_secondModel) {
    controller->Apply(m_secondModel);
    m_secondModel->Update();
  }
}

void XQObjectForSetsRW::PlaySkeletalAnimation(const char* file, bool looped, float startTime,
                                              const XQMatrix4* root, int nonLoopingPlayFlags) {
  if (!m_skeletalAnimationController) {
    ReportNoSkeletalController("PlaySkeletalAnimation");
    return;
  }
  if (m_objectAnimator) {
    if (looped) {
      XQ_ASSERT(nonLoopingPlayFlags == 0);
      m_objectAnimator->PlayLooping(file, startTime, root);
    } else {
      m_objectAnimator->PlayNonLooping(file, startTime, root, nullptr, nonLoopingPlayFlags);
    }
  }
  // Steps the controller by zero time and then applies it, so the model shows the new pose at once
  // instead of waiting for the next Update.
  m_skeletalAnimationController->Update(0.0f);
  m_skeletalAnimationController->Apply(m_model);
  if (m_model) m_model->Update();
}

bool XQObjectForSetsRW::UpdateSkeletalAnimationFinished(float dt, float& overrun) {
  overrun = 0.0f;
  XQ_ASSERT(m_skeletalAnimationController);
  if (!m_skeletalAnimationController) return true;
  if (m_skeletalAnimationController->HasActiveLoopingAnimations() ||
      m_skeletalAnimationController->HasActiveNonLoopingAnimations(dt, &overrun))
    return false;
  // Without an animator the entries are dropped directly. With one, its non-looping play is
  // finished if it was active; if it was not, the controller's entries are left as they are.
  if (!m_objectAnimator) {
    m_skeletalAnimationController->RemoveAllEntries();
  } else if (m_objectAnimator->m_nonLoopingActive) {
    m_objectAnimator->FinishNonLooping();
  }
  return true;
}
