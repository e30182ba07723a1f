/*
 * Fills the base camera manager's saved-field list on the first call and returns the same static
 * list on later ones.
 */
#include "xq/camera/XQCameraManager.h"

#include "xq/util/XQSaveItemsT.h"

XQSaveItems& XQCameraManager::GetSaveItems() {
  using Items = XQSaveItemsT<XQCameraManager>;
  static Items items(nullptr, "XQCameraManager");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<unsigned int>>(&XQCameraManager::m_cameraChangedLastUpdate,
                                                    "m_cameraChangedLastUpdate", -1);
  }
  return items;
}
