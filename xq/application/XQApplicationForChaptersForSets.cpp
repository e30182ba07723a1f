/*
 * Reaches the one application and its camera manager: the Get accessors assert, while
 * FindCameraManager tolerates either being absent.
 */
#include "xq/application/XQApplicationForChaptersForSets.h"

#include "xq/util/XQFatalError.h"

XQApplicationForChaptersForSets* XQApplicationForChaptersForSets::GetApplication() {
  XQ_ASSERT(ms_application);
  // An application of another type passes the assertion but yields null here.
  return dynamic_cast<XQApplicationForChaptersForSets*>(ms_application);
}

XQCameraManagerForSets* XQApplicationForChaptersForSets::GetCameraManager() {
  XQ_ASSERT(m_ptrCameraManager);
  return m_ptrCameraManager;
}

XQCameraManagerForSets* XQApplicationForChaptersForSets::FindCameraManager() {
  auto* application = dynamic_cast<XQApplicationForChaptersForSets*>(ms_application);
  return application ? application->m_ptrCameraManager : nullptr;
}
