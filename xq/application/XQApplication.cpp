#include "xq/application/XQApplication.h"

#include "xq/util/XQFatalError.h"

XQApplication* XQApplication::ms_application = nullptr;
bool XQApplication::ms_alreadyConstructed = false;

XQApplication::XQApplication(XQPlatform* platform) : m_platform(platform) {
  XQ_ASSERT(!ms_alreadyConstructed);
  ms_alreadyConstructed = true;
  ms_application = this;
}

// The flag and the instance are cleared, so that a later start-up (tests run
// it again) can make a new application.
XQApplication::~XQApplication() {
  if (ms_application == this) ms_application = nullptr;
  ms_alreadyConstructed = false;
}
