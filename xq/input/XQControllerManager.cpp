#include "xq/input/XQControllerManager.h"

#include "xq/util/XQFatalError.h"

bool XQControllerManager::m_init = false;

XQControllerManager::XQControllerManager() {
  XQ_ASSERT(!m_init);
  m_init = true;
}

// Cleared so that a later start-up (tests run it again) can make a new manager.
XQControllerManager::~XQControllerManager() {
  m_init = false;
}

void XQControllerManager::Update(float /*seconds*/) {}
