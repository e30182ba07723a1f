/*
 * Forwards to the engine and the global input manager, opening the main window on construction.
 */
#include "tests/support/HeadlessInputEngine.h"

#include "engine/input/QyInputManager.h"
#include "platform/Window.h"

HeadlessInputEngine::HeadlessInputEngine() { m_bReady = m_engine.OpenMainWindow(); }

platform::Window& HeadlessInputEngine::Window() { return *m_engine.App().GetRenderWindow(); }

QyInputManager& HeadlessInputEngine::Manager() { return QyInputManager::Get(); }

int HeadlessInputEngine::InitInput() { return Manager().Init(); }

void HeadlessInputEngine::Frame() { Manager().Update(); }

// Pumping here lets the application handle the focus change before the call returns, so the next
// `Frame` runs after it.
void HeadlessInputEngine::SwitchAway() {
  Platform().SwitchAway();
  Pump();
}

void HeadlessInputEngine::SwitchBack() {
  Platform().SwitchTo(Window());
  Pump();
}
