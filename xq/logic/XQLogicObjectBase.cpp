#include "xq/logic/XQLogicObjectBase.h"

#include "xq/util/XQSaveItemsT.h"

XQSaveItems& XQLogicObjectBase::GetBaseSaveItems() {
  static XQSaveItemsT<XQLogicObjectBase> items(nullptr, "XQLogicObjectBase");
  return items;
}

XQSaveItems& XQLogicObjectBase::GetSaveItems() { return GetBaseSaveItems(); }
