#include "xq/logic/XQLogicCore.h"

#include "xq/util/XQFatalError.h"

XQLogic* XQLogicCore::ms_ptrLogicModule = nullptr;

XQLogicCore::XQLogicCore(XQLogic* ptrLogicModule) {
  XQ_ASSERT(!ms_ptrLogicModule);
  XQ_ASSERT(ptrLogicModule);
  ms_ptrLogicModule = ptrLogicModule;
}

XQLogicCore::~XQLogicCore() {
  ms_ptrLogicModule = nullptr;
}

XQLogic* XQLogicCore::GetLogicModule() {
  XQ_ASSERT(ms_ptrLogicModule);
  return ms_ptrLogicModule;
}
