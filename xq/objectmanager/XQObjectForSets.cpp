/*
 * Gives a placed object its router, a position that can be overridden, and morph animation through
 * the controller it inherits. The skeletal operations here do nothing and report an immediate
 * finish, so a caller that waits on them goes straight on; a derived class supplies real ones. The
 * morph operations do their work here and depend on the controller, which may be null, and on the
 * model.
 */
#include "xq/objectmanager/XQObjectForSets.h"

#include "xq/animation/XQAnimation.h"
#include "xq/animation/XQAnimationControllerDMorph.h"
#include "xq/animation/XQAnimationInstance.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQRouter.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

XQObjectForSets::~XQObjectForSets() {
  delete m_router;
}

XQSaveItems& XQObjectForSets::GetSaveItems() {
  using Items = XQSaveItemsT<XQObjectForSets>;
  static Items items(&XQObject::GetSaveItems(), "XQObjectForSets");
  // The list is static and shared by the objects of this class, so the item is added on the first
  // call and skipped once the list has one.
  if (!items.HasItems()) items.AddPtrItem(&XQObjectForSets::m_router, "m_router", -1);
  return items;
}

void XQObjectForSets::Deactivate() {
  if (m_router) m_router->m_routingType = XQ_ROUTE_IDLE;
  XQObject::Deactivate();
}

void XQObjectForSets::SetPositionOverride(const XQVector3& position) {
  m_positionOverrideSet = 1;
  m_positionOverride = position;
}

void XQObjectForSets::GetPosition(XQVector3& out) {
  if (m_positionOverrideSet) {
    out = m_positionOverride;
  } else if (m_model) {
    m_model->GetPosition(out);
  } else {
    out = GetLocalTransform().pos;
  }
}

void XQObjectForSets::SetSkeletalStateToAnimationEnd(const char* /*name*/) {}

void XQObjectForSets::SetDMorphStateToAnimationEnd(const char* name) {
  if (!m_dmorphAnimationController) {
    if (m_model) {
      const char* modelName = m_model->GetName();
      XQFatalError(__FILE__, __LINE__,
                   "XQObjectForSets::SetDMorphStateToAnimationEnd('%s') - object has no dmorph animation "
                   "controller (dff has not been exported with blend shapes).",
                   modelName ? modelName : "");
    } else {
      XQFatalError(__FILE__, __LINE__,
                   "XQObjectForSets::SetDMorphStateToAnimationEnd() - object has no dmorph animation "
                   "controller (no model has been set on this object so it's not live).");
    }
    return;
  }
  XQAnimationControllerDMorph* controller = m_dmorphAnimationController;
  // Emptied first so that the pose comes from the named animation alone, and again after Apply so
  // that nothing keeps playing.
  controller->RemoveAllEntries();
  XQAnimationInstance* animInstance =
      controller->GetInstance(controller->PlayAnimation(name, 0.0f, 0.0f, false));
  XQ_ASSERT(animInstance);
  if (animInstance) {
    // The duration is the last moment: an animation of 2 seconds is put at 2.0 before its pose is
    // applied.
    animInstance->SetPosition(animInstance->GetAnimation()->GetDuration());
    controller->Apply(m_model);
  }
  controller->RemoveAllEntries();
}

void XQObjectForSets::SetNextBlendTime(float /*seconds*/) {}

void XQObjectForSets::PlaySkeletalAnimation(const char* /*file*/, bool /*looped*/, float /*startTime*/,
                                            const XQMatrix4* /*root*/, int /*playFlags*/) {}

bool XQObjectForSets::UpdateSkeletalAnimationFinished(float /*dt*/, float& overrun) {
  overrun = 0.0f;
  return true;
}

void XQObjectForSets::PlayDMorphAnimation(const char* file, bool looped, float startTime) {
  if (m_dmorphAnimationController) m_dmorphAnimationController->PlayAnimation(file, startTime, 0.0f, looped);
}

bool XQObjectForSets::UpdateDMorphAnimationFinished(float dt, float& overrun) {
  overrun = 0.0f;
  XQ_ASSERT(m_dmorphAnimationController);
  if (!m_dmorphAnimationController) return true;
  // A looping animation ends the test before the second call, so `overrun` stays 0 then; the
  // second call may write it.
  if (m_dmorphAnimationController->HasActiveLoopingAnimations() ||
      m_dmorphAnimationController->HasActiveNonLoopingAnimations(dt, &overrun))
    return false;
  m_dmorphAnimationController->RemoveAllEntries();
  return true;
}
