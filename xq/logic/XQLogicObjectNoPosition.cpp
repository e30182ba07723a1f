/*
 * Forwards the owner to the base, which asserts it; both overrides stay empty.
 */
#include "xq/logic/XQLogicObjectNoPosition.h"

XQLogicObjectNoPosition::XQLogicObjectNoPosition(XQLogicObject* ptrOwnerLogicObject)
    : XQLogicObjectBase(ptrOwnerLogicObject) {}

void XQLogicObjectNoPosition::PerFrame() {}

void XQLogicObjectNoPosition::StoreStateInVariables() {}
