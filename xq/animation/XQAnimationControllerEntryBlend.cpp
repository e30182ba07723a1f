/*
 * Extends the base entry's save list with the two blend timings by naming that list as parent, so
 * the base fields need no items here.
 */
#include "xq/animation/XQAnimationControllerEntryBlend.h"

#include "xq/util/XQSaveItemsT.h"

XQSaveItems& XQAnimationControllerEntryBlend::GetSaveItems() {
  using Entry = XQAnimationControllerEntryBlend;
  using Items = XQSaveItemsT<Entry>;
  static Items items(&XQAnimationControllerEntry::GetSaveItems(), "XQAnimationControllerEntryBlend");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<float>>(&Entry::m_blendStartTimeDelay, "m_blendStartTimeDelay", -1);
    items.AddSingleItem<Items::TypeT<float>>(&Entry::m_blendDuration, "m_blendDuration", -1);
  }
  return items;
}
