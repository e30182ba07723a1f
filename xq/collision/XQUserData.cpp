/*
 * Builds the saved-field table on the first call; the check for existing items keeps later calls
 * from adding the flags twice.
 */
#include "xq/collision/XQUserData.h"

#include "xq/util/XQSaveItemsT.h"

XQSaveItems& XQUserData::GetSaveItems() {
  using Items = XQSaveItemsT<XQUserData>;
  static Items items(nullptr, "XQUserData");
  if (!items.HasItems()) items.AddSingleItem<Items::TypeT<int>>(&XQUserData::m_flags, "flags", -1);
  return items;
}
