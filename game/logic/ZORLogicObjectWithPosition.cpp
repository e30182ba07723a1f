#include "game/logic/ZORLogicObjectWithPosition.h"

#include <utility>

#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQFatalError.h"

void ZORLogicObjectWithPosition::CreateGraphicObject() {
  TakeGraphicObject(std::make_unique<XQObjectForSetsRW>(), "m_ptrGraphicObject");
}

void ZORLogicObjectWithPosition::TakeGraphicObject(std::unique_ptr<XQObjectForSetsRW> object,
                                                   const char* check) {
  XQ_ASSERT(!m_ptrGraphicObject);
  if (m_ptrGraphicObject) return;
  if (!object) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", check);
  m_ptrGraphicObject = std::move(object);
}
