#include "xq/logic/XQLogicForChaptersForSetsObject.h"

#include "xq/util/XQFatalError.h"

XQLogicCore* XQLogicForChaptersForSetsObject::GetLogicCore() {
  XQ_ASSERT(ms_ptrLogicCore);
  return ms_ptrLogicCore;
}
