#include "xq/lights/XQLightManagerForSets.h"

#include "xq/util/XQFatalError.h"

void XQLightManagerForSets::BeginFrame(float /*seconds*/) {
  m_newlyAdmitted = 0;
}

void XQLightManagerForSets::SetLightCallback(XQCollisionReportCallback aCallback) {
  XQ_ASSERT(aCallback);
  m_lightCallback = aCallback;
}
