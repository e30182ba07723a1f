#include "xq/maths/XQQuat.h"

#include "xq/util/XQSaveItemsT.h"

XQSaveItems& XQQuat::GetSaveItems() {
  using Items = XQSaveItemsT<XQQuat>;
  static Items items(nullptr, "XQQuat");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&XQQuat::v, "v", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQQuat::s, "s", -1);
  }
  return items;
}
