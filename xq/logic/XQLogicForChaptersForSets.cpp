/*
 * Binds the chapter logic module to an object manager it does not own, and refreshes the core's
 * state variables before they are saved.
 */
#include "xq/logic/XQLogicForChaptersForSets.h"

#include "xq/logic/XQLogicCore.h"
#include "xq/util/XQFatalError.h"

XQLogicForChaptersForSets::XQLogicForChaptersForSets(XQObjectManagerForSets* ptrObjectManager)
    : m_ptrObjectManager(ptrObjectManager) {
  XQ_ASSERT(ptrObjectManager);
}

void XQLogicForChaptersForSets::Init() {
  XQ_ASSERT(m_ptrCore);
  XQLogicForChapters::Init();
}

void XQLogicForChaptersForSets::SaveStateVariables(XQStream& stream) {
  // This must come first, or the save would miss typed objects' latest state.
  if (m_ptrCore) m_ptrCore->UpdateTypedObjects();
  XQLogic::SaveStateVariables(stream);
}

XQObjectManagerForSets* XQLogicForChaptersForSets::GetObjectManager() const {
  XQ_ASSERT(m_ptrObjectManager);
  return m_ptrObjectManager;
}
