#include "game/frontend/ZORFrontEndManager.h"

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QySgAmBxLiteNode.h"

bool ZORFrontEndManager::ms_bAmbientSwitch = false;

bool ZORFrontEndManager::SyncAmbientSwitch(const QySgAmBxLiteNode* connection) {
  QyAmBXLiteManager* manager = QyAmBXLiteManager::Find();
  const bool on = manager && manager->IsEnabled() && connection && connection->IsConnected();
  if (manager && !on && manager->IsEnabled()) manager->SetEnabled(0);
  ms_bAmbientSwitch = on;
  return on;
}

void ZORFrontEndManager::Start(bool silent, ZORInputControllerPC* controller) {
  m_bSilent = silent;
  m_pInputController = controller;
}

std::int32_t ZORFrontEndManager::Update(float /*seconds*/) {
  return RESULT_NONE;
}

void ZORFrontEndManager::EmitSignal(const char* name) {
  m_emitted.emplace_back(name ? name : "");
}
