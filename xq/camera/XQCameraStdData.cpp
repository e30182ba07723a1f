/*
 * Ties a camera's type, position and field of view to their saved names in one shared list, filled
 * by the first call.
 */
#include "xq/camera/XQCameraStdData.h"

#include "xq/util/XQSaveItemsT.h"

XQSaveItems& XQCameraStdData::GetSaveItems() {
  using Items = XQSaveItemsT<XQCameraStdData>;
  static Items items(nullptr, "XQCameraStdData");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<unsigned int>>(&XQCameraStdData::type, "type", -1);
    // The vector is one object item: 4 + 12 + 4 bytes give the record's 20.
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&XQCameraStdData::position, "position", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQCameraStdData::hfov, "hfov", -1);
  }
  return items;
}
