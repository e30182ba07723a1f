#include "game/logic/ZORLogicObjectWithPosition.h"

#include <utility>

#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"

void ZORLogicObjectWithPosition::CreateGraphicObject() {
  TakeGraphicObject(std::make_unique<XQObjectForSetsRW>(), "m_ptrGraphicObject");
}

void ZORLogicObjectWithPosition::TakeGraphicObject(std::unique_ptr<XQObjectForSetsRW> object,
                                                   const char* check) {
  XQ_ASSERT(!m_ptrGraphicObject);
  if (m_ptrGraphicObject) return;
  if (!object) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", check);
  m_ptrGraphicObject = std::move(object);
  CheckLightSetting();
}

void ZORLogicObjectWithPosition::CheckLightSetting() {
  const char* objectName = GetOwnerLogicObject()->GetName();
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  std::int32_t numElements = XQNDS_NOT_AN_ARRAY;
  std::int32_t dataType = XQ_NDT_NO_TYPE_SET;
  XQStateVariables::CacheEntry* entry = nullptr;
  if (!objectName || !vars || !vars->FindVariable(objectName, "max_lights", numElements, dataType, &entry))
    return;
  XQ_ASSERT(dataType == XQ_NDT_INTEGER);
  XQ_ASSERT(numElements == XQNDS_NOT_AN_ARRAY);
}
