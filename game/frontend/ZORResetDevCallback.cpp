/*
 * Reacts to the outcome of a display reset: a success is saved and becomes the fallback, while a
 * failure asks for the fallback again and then brings the options screen back in line.
 */
#include "game/frontend/ZORResetDevCallback.h"

#include "engine/core/QyApp.h"
#include "game/app/ZORRegistrySettings.h"
#include "game/frontend/ZORFrontEndGfx.h"

ZORResetDevCallback::ZORResetDevCallback(ZORFrontEndGfx* owner) : m_pOwner(owner) {
  m_lastGood.m_uiWidth = 1024;
  m_lastGood.m_uiHeight = 768;
  m_lastGood.m_uiColourBits = 32;
  m_lastGood.m_uiSecondBits = 32;
  m_lastGood.m_uiVSync = 1;
  m_lastGood.m_uiRefreshRate = 60;
  m_lastGood.m_uiWindowed = 1;
  m_lastGood.m_uiShowWindowOff = 0;
  m_lastGood.m_uiAntiAlias = 0;
}

void ZORResetDevCallback::OnResetSucceeded() {
  QyApp* app = QyApp::Find();
  // Without the application or the owner a success is not recorded, and the previous fallback
  // stays in place.
  if (!app || !m_pOwner) return;
  const QyDisplaySettings& settings = *app->GetDisplaySettings();
  WriteVideoSettings(&settings, m_pOwner->GetAppliedQuality());
  m_lastGood = settings;
  m_pOwner->SelectFromSettings(settings);
  m_pOwner->RefreshTexts();
}

void ZORResetDevCallback::OnResetFailed() {
  if (!m_pOwner) return;
  // The window manager tries the last good settings at its next update (and
  // every update after while they fail too).
  if (QyWindowManager* windows = QyWindowManager::Find()) windows->ApplyDisplaySettings(m_lastGood);
  if (QyApp* app = QyApp::Find()) m_pOwner->SelectFromSettings(*app->GetDisplaySettings());
  m_pOwner->RefreshTexts();
  // The failure is shown even when there is no window manager or application.
  m_pOwner->ShowFailure();
}
