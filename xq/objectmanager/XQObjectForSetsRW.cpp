#include "xq/objectmanager/XQObjectForSetsRW.h"

#include "xq/objectmanager/XQObjectAnimator.h"
#include "xq/util/XQSaveItemsT.h"

XQObjectForSetsRW::~XQObjectForSetsRW() {
  delete m_objectAnimator;
}

XQSaveItems& XQObjectForSetsRW::GetSaveItems() {
  using Items = XQSaveItemsT<XQObjectForSetsRW>;
  static Items items(&XQObjectForSets::GetSaveItems(), "XQObjectForSetsRW");
  if (!items.HasItems()) items.AddPtrItem(&XQObjectForSetsRW::m_objectAnimator, "m_objectAnimator", -1);
  return items;
}
