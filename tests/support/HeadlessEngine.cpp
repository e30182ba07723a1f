#include "tests/support/HeadlessEngine.h"

#include "engine/shell/QyEngineBootstrap.h"

HeadlessEngine::HeadlessEngine() : m_current(m_platform), m_app(std::make_unique<QyApp>()) {
  m_app->SetInstance(&m_platform);
  QyEngineBootstrap::Startup();
}

HeadlessEngine::~HeadlessEngine() {
  m_app->DestroyAppWindow();
  QyEngineBootstrap::Teardown();
  m_app.reset();
}

bool HeadlessEngine::OpenMainWindow() {
  return m_app->CreateAppWindow() == 1;
}

void HeadlessEngine::AdvanceSeconds(double seconds) {
  // Tests advance by zero or more seconds: adding a half rounds them.
  // NOLINTNEXTLINE(bugprone-incorrect-roundings)
  m_platform.manualClock().Advance(static_cast<uint64_t>(seconds * 1e9 + 0.5));
}
