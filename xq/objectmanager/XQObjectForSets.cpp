#include "xq/objectmanager/XQObjectForSets.h"

#include "xq/objectmanager/XQRouter.h"
#include "xq/util/XQSaveItemsT.h"

XQObjectForSets::~XQObjectForSets() {
  delete m_router;
}

XQSaveItems& XQObjectForSets::GetSaveItems() {
  using Items = XQSaveItemsT<XQObjectForSets>;
  static Items items(&XQObject::GetSaveItems(), "XQObjectForSets");
  if (!items.HasItems()) items.AddPtrItem(&XQObjectForSets::m_router, "m_router", -1);
  return items;
}
