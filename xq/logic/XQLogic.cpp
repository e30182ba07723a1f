#include "xq/logic/XQLogic.h"

#include "xq/logic/XQLogicObject.h"
#include "xq/util/XQFatalError.h"

float g_logicClock = 0.0f;

XQLogic::~XQLogic() {
  if (XQLogicObject::ms_ptrLogic == this) {
    XQLogicObject::ms_ptrLogic = nullptr;
    XQLogicObject::ms_ptrLogicCore = nullptr;
  }
}

void XQLogic::Init() {
  XQLogicObject::ms_ptrLogic = this;
  XQLogicObject::ms_ptrLogicCore = m_ptrCore;
}

XQLogicCore* XQLogic::GetCore() const {
  XQ_ASSERT(m_ptrCore);
  return m_ptrCore;
}
