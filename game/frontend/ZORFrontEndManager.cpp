#include "game/frontend/ZORFrontEndManager.h"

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
