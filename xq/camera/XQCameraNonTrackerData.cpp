/*
 * Builds, on the first request, the list that ties the three angles to their saved names, then
 * returns that same list on later calls.
 */
#include "xq/camera/XQCameraNonTrackerData.h"

#include "xq/util/XQSaveItemsT.h"

XQSaveItems& XQCameraNonTrackerData::GetSaveItems() {
  using Items = XQSaveItemsT<XQCameraNonTrackerData>;
  static Items items(nullptr, "XQCameraNonTrackerData");
  // The static list outlives the call, so this check stops a repeat call from adding the fields
  // twice.
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<float>>(&XQCameraNonTrackerData::pan, "pan", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQCameraNonTrackerData::tilt, "tilt", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQCameraNonTrackerData::roll, "roll", -1);
  }
  return items;
}
