/*
 * Starts and stops the engine on a headless platform. The platform is made current before the
 * application object is built, and the application gets its instance before the managers start.
 */
#include "tests/support/HeadlessEngine.h"

#include <utility>

#include "engine/shell/QyEngineBootstrap.h"

HeadlessEngine::HeadlessEngine(platform::HeadlessOptions options)
    : m_platform(std::move(options)), m_current(m_platform), m_app(std::make_unique<QyApp>()) {
  m_app->SetInstance(&m_platform);
  QyEngineBootstrap::Startup();
}

// The window closes while the managers still run; the platform, a member, outlives all three
// steps.
HeadlessEngine::~HeadlessEngine() {
  m_app->DestroyAppWindow();
  QyEngineBootstrap::Teardown();
  m_app.reset();
}

bool HeadlessEngine::OpenMainWindow() {
  return m_app->CreateAppWindow() == 1;
}

bool HeadlessEngine::OpenFocusedMainWindow() {
  if (!OpenMainWindow()) return false;
  // The switch leaves messages in the queue; the loop below also takes those added while
  // dispatching.
  m_platform.SwitchTo(*m_app->GetWindow());
  platform::Message message;
  while (m_platform.queue().Peek(message, true)) m_platform.queue().Dispatch(message);
  return true;
}

// The clock counts nanoseconds: 0.25 seconds advances it by 250000000.
void HeadlessEngine::AdvanceSeconds(double seconds) {
  // Tests advance by zero or more seconds: adding a half rounds them.
  // NOLINTNEXTLINE(bugprone-incorrect-roundings)
  m_platform.manualClock().Advance(static_cast<uint64_t>(seconds * 1e9 + 0.5));
}
