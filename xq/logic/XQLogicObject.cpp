#include "xq/logic/XQLogicObject.h"

#include <cstring>

#include "xq/logic/XQProcess.h"
#include "xq/util/XQFatalError.h"

XQLogic* XQLogicObject::ms_ptrLogic = nullptr;
XQLogicCore* XQLogicObject::ms_ptrLogicCore = nullptr;

XQLogicObject::XQLogicObject(XQProcess* ptrOwnerProcess, const char* name)
    : m_ptrOwnerProcess(ptrOwnerProcess), m_name(name) {
  XQ_ASSERT(ptrOwnerProcess);
  XQ_ASSERT(name);
  if (!name) return;
  // clang-format off
  XQ_ASSERT(strlen( name ) > 0);
  // clang-format on
}

XQProcess* XQLogicObject::GetOwnerProcess() const {
  XQ_ASSERT(m_ptrOwnerProcess);
  return m_ptrOwnerProcess;
}

XQLogic* XQLogicObject::GetLogic() {
  XQ_ASSERT(ms_ptrLogic);
  return ms_ptrLogic;
}

int XQLogicObject::CallScriptFunction() {
  XQFatalError(__FILE__, __LINE__, "Function %d not implemented by any class", GetOwnerProcess()->GetPendingFunction());
  return 0;
}
