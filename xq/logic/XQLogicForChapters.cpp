/*
 * Starts the plain module only when a core is there.
 */
#include "xq/logic/XQLogicForChapters.h"

#include "xq/util/XQFatalError.h"

void XQLogicForChapters::Init() {
  XQ_ASSERT(m_ptrCore);
  if (!m_ptrCore) return;
  XQLogic::Init();
}
