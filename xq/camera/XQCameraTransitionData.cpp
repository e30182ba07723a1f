/*
 * Fills a one-field list on the first call and returns that same object from then on.
 */
#include "xq/camera/XQCameraTransitionData.h"

#include "xq/util/XQSaveItemsT.h"

XQSaveItems& XQCameraTransitionData::GetSaveItems() {
  using Items = XQSaveItemsT<XQCameraTransitionData>;
  static Items items(nullptr, "XQCameraTransitionData");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<float>>(&XQCameraTransitionData::time, "time", -1);
  }
  return items;
}
