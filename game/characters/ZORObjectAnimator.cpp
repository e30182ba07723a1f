#include "game/characters/ZORObjectAnimator.h"

#include "xq/util/XQSaveItemsT.h"

XQSaveItems& ZORObjectAnimator::GetSaveItems() {
  using Items = XQSaveItemsT<ZORObjectAnimator>;
  static Items items(&XQObjectAnimator::GetSaveItems(), "ZORObjectAnimator");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<float>>(&ZORObjectAnimator::m_nonLoopingInitialPlaybackPan,
                                             "m_nonLoopingInitialPlaybackPan", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORObjectAnimator::m_nonLoopingInitialReferencePan,
                                             "m_nonLoopingInitialReferencePan", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORObjectAnimator::m_nonLoopingDefaultPoseRootPan,
                                             "m_nonLoopingDefaultPoseRootPan", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORObjectAnimator::m_engineAnimsEnabled,
                                                    "m_engineAnimsEnabled", -1);
  }
  return items;
}
