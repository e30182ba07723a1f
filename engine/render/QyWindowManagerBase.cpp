#include "engine/render/QyWindowManagerBase.h"

#include "engine/core/QyApp.h"

QyWindowManagerBase::QyWindowManagerBase() {
  SetPriority(QY_WINDOW_MANAGER_PRIORITY);
}

int QyWindowManagerBase::Init() {
  SetName("QyWindowManager");
  return 1;
}

void QyWindowManagerBase::Frame() {
  QyApp::UpdateManagers();
  QyApp::PostUpdateManagers();
  QyApp::DebugRenderManagers();
}
