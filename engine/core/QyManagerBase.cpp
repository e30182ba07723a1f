#include "engine/core/QyManagerBase.h"

#include "engine/core/QyApp.h"

QyManagerBase::QyManagerBase() {
  m_aClasses.Reserve(16);
  SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVEDEBUGRENDER));
  QyApp::RegisterManager(this, QY_MANAGER_DEFAULT_PRIORITY);
}

QyManagerBase::~QyManagerBase() {
  QyApp::UnregisterManager(this);
}

void QyManagerBase::PreShutdown() {
  m_aClasses.Clear();
}
