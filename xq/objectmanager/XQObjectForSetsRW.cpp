#include "xq/objectmanager/XQObjectForSetsRW.h"

#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/objectmanager/XQObjectAnimator.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

XQObjectForSetsRW::~XQObjectForSetsRW() {
  delete m_objectAnimator;
}

XQSaveItems& XQObjectForSetsRW::GetSaveItems() {
  using Items = XQSaveItemsT<XQObjectForSetsRW>;
  static Items items(&XQObjectForSets::GetSaveItems(), "XQObjectForSetsRW");
  if (!items.HasItems()) items.AddPtrItem(&XQObjectForSetsRW::m_objectAnimator, "m_objectAnimator", -1);
  return items;
}

void XQObjectForSetsRW::PlaySkeletalAnimation(const char* file, bool /*looped*/, float /*startTime*/,
                                              const XQMatrix4* /*root*/, int playFlags) {
  if (!m_skeletalAnimationController) {
    if (GetModel()) {
      XQFatalError(__FILE__, __LINE__,
                   "XQObjectForSetsRW::PlaySkeletalAnimation('%s') - object has no skeletal animation "
                   "controller (dff has not been exported with a hierarchy).",
                   file ? file : "");
    } else {
      XQFatalError(__FILE__, __LINE__,
                   "XQObjectForSetsRW::PlaySkeletalAnimation() - object has no skeletal animation controller "
                   "(no model has been set on this object so it's not live).");
    }
    return;
  }
  static_cast<void>(playFlags);
}

bool XQObjectForSetsRW::UpdateSkeletalAnimationFinished(float /*dt*/, float& overrun) {
  overrun = 0.0f;
  XQ_ASSERT(m_skeletalAnimationController);
  if (!m_skeletalAnimationController) return true;
  if (m_skeletalAnimationController->m_numberOfEntries > 0) return false;
  m_skeletalAnimationController->RemoveAllEntries();
  return true;
}
