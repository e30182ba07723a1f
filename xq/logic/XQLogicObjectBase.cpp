/*
 * Ties a typed part to its owning logic object and supplies the root of the saved-field lists.
 */
#include "xq/logic/XQLogicObjectBase.h"

#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

XQLogicObjectBase::XQLogicObjectBase(XQLogicObject* ptrOwnerLogicObject)
    : m_ptrOwnerLogicObject(ptrOwnerLogicObject) {
  XQ_ASSERT(ptrOwnerLogicObject);
}

XQLogicObject* XQLogicObjectBase::GetOwnerLogicObject() const {
  XQ_ASSERT(m_ptrOwnerLogicObject);
  return m_ptrOwnerLogicObject;
}

XQSaveItems& XQLogicObjectBase::GetBaseSaveItems() {
  // Built on the first call, so a derived list can take it as parent regardless of static
  // initialization order.
  static XQSaveItemsT<XQLogicObjectBase> items(nullptr, "XQLogicObjectBase");
  return items;
}

XQSaveItems& XQLogicObjectBase::GetSaveItems() {
  return GetBaseSaveItems();
}
