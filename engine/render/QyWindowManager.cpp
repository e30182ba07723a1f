#include "engine/render/QyWindowManager.h"

#include "engine/common/QyFatal.h"
#include "engine/core/QyApp.h"

QyWindowManager* QyWindowManager::ms_pInstance = nullptr;
std::atomic<std::uint32_t> QyWindowManager::ms_uiPresentSkip{0};

QyWindowManager::QyWindowManager() {
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
  QyFrameState::SetFrameDriver(this);
}

QyWindowManager::~QyWindowManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
  if (QyFrameState::GetFrameDriver() == this) QyFrameState::SetFrameDriver(nullptr);
}

QyWindowManager& QyWindowManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyWindowManager::Get: there is no window manager");
  return *ms_pInstance;
}

int QyWindowManager::Init() {
  if (QyApp* app = QyApp::Find()) {
    const QyDisplaySettings& settings = *app->GetDisplaySettings();
    SetDisplayModeSize(settings.m_uiWidth, settings.m_uiHeight);
    if (settings.m_uiWidth != 0 && settings.m_uiHeight != 0) {
      SetBackBufferSize(settings.m_uiWidth, settings.m_uiHeight);
    }
    m_uiWindowed = settings.m_uiWindowed;
    m_uiRequestedWindowed = settings.m_uiWindowed;
  }
  return QyWindowManagerBase::Init();
}

void QyWindowManager::ToggleFullScreen() {
  m_uiRequestedWindowed = 0;
}

std::uint32_t QyWindowManager::RequestFullScreenToggle() {
  m_uiRequestedWindowed = 1;
  return m_uiWindowed;
}

bool QyWindowManager::IsDeviceReady() {
  return GetDeviceUsable() != 0 && GetResetPending() == 0 && m_uiRequestedWindowed == m_uiWindowed;
}

void QyWindowManager::Present() {
  std::uint32_t skip = ms_uiPresentSkip.load();
  while (skip >= 1 && !ms_uiPresentSkip.compare_exchange_weak(skip, skip - 1)) {
  }
  if (skip >= 1) return;
  // Without a device there is nothing to present.
}
