/*
 * Lists the record's two parts as object items, not loose numbers, in one list filled on the first
 * call.
 */
#include "xq/camera/XQCameraStaticData.h"

#include "xq/util/XQSaveItemsT.h"

XQSaveItems& XQCameraStaticData::GetSaveItems() {
  using Items = XQSaveItemsT<XQCameraStaticData>;
  static Items items(nullptr, "XQCameraStaticData");
  if (!items.HasItems()) {
    // The 20 bytes of sd and 12 of ntd make up the record's 32.
    items.AddSingleItem<Items::TypeObj<XQCameraStdData>>(&XQCameraStaticData::sd, "sd", -1);
    items.AddSingleItem<Items::TypeObj<XQCameraNonTrackerData>>(&XQCameraStaticData::ntd, "ntd", -1);
  }
  return items;
}
