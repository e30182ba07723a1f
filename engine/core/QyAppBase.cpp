/*
 * Implements the window-side half of the application: it starts with all keys up, supplies the
 * name used for the single-instance lock and shows the already-running notice on the platform set
 * through SetInstance.
 */
#include "engine/core/QyAppBase.h"

#include <algorithm>

#include "engine/core/QyApp.h"
#include "platform/Platform.h"
#include "platform/Window.h"

QyAppBase::QyAppBase() {
  ClearKeyTable();
}

// Defined here, where the window's type is complete.
QyAppBase::~QyAppBase() = default;

QyString QyAppBase::GetAppName() {
  const char* name = GetName();
  return QyString(name ? name : "NoName");
}

void QyAppBase::OnAlreadyRunning() {
  const QyApp* app = QyApp::Find();
  const char* text =
      QyFormatMessage("Qyvern Application:%s is Already Running", app ? app->GetName().GetText() : "");
  // Before SetInstance there is no platform to show a box, so the notice is dropped.
  if (m_pInstance) {
    m_pInstance->messageBoxes().Show(nullptr, text, "Qyvern Information",
                                     platform::MessageBoxIcon::Information);
  }
}

void QyAppBase::ClearKeyTable() {
  std::fill(std::begin(m_auiKeys), std::end(m_auiKeys), 0u);
}
