#include "tests/support/WholeGameRun.h"

#include <chrono>
#include <thread>

#include "engine/core/QyFrameState.h"
#include "engine/scene/QyMovieFile.h"
#include "engine/shell/QyEngineBootstrap.h"
#include "game/app/QyJovApp.h"
#include "game/app/QySgJovMain.h"
#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORGameBootstrap.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "platform/headless/HeadlessInputDevices.h"
#include "tests/support/SampleInstallBuilder.h"
#include "xq/application/XQFrameworkBootstrap.h"
#include "xq/logic/XQLogicObject.h"

namespace {

// The test platform's clock as movies see it: its time, but a wait really
// waits (the platform's own clock moves on by the time slept instead, which
// would run a movie to its end within one pass).
class PassClock final : public platform::Clock {
 public:
  explicit PassClock(const platform::Clock& passes) : m_passes(passes) {}
  std::uint64_t NowNanoseconds() const override { return m_passes.NowNanoseconds(); }
  void Sleep(std::uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

 private:
  const platform::Clock& m_passes;
};

}  // namespace

WholeGameRun::WholeGameRun(TestPlatform& desktop) : WholeGameRun(static_cast<platform::Platform&>(desktop)) {
  m_clock = &desktop.manualClock();
  m_test = &desktop;
  m_movieClock = std::make_unique<PassClock>(desktop.manualClock());
  QyMovieFile::SetClock(m_movieClock.get());
}

WholeGameRun::WholeGameRun(platform::Platform& desktop) : m_desktop(desktop) {
  QySgJovMain::SetApplicationParts(nullptr);
}

WholeGameRun::~WholeGameRun() {
  if (m_started) m_app->GameShutdown();
  if (m_managersUp) m_app->ShutdownManagers();
  if (m_windowMade) m_app->DestroyAppWindow();
  if (m_app) {
    ZORGameBootstrap::Teardown();
    XQFrameworkBootstrap::Teardown();
    QyEngineBootstrap::Teardown();
  }
  m_app.reset();
  if (m_movieClock) QyMovieFile::SetClock(nullptr);
}

bool WholeGameRun::Start(const std::string& commandLine) {
  if (m_app) return false;
  m_app = std::make_unique<QyJovApp>();
  m_app->SetInstance(&m_desktop);
  QyEngineBootstrap::Startup();
  XQFrameworkBootstrap::Startup();
  ZORGameBootstrap::Startup();
  m_app->SetCommandLine(commandLine.c_str());
  if (m_app->CreateAppWindow() != 1) return false;
  m_windowMade = true;
  if (m_app->InitManagers() != 1) return false;
  m_managersUp = true;
  if (m_app->GameInit() != 1) return false;
  m_started = true;
  return true;
}

bool WholeGameRun::Frames(int count) {
  QyFrameDriver* driver = QyFrameState::GetFrameDriver();
  if (!m_started || !driver) return false;
  for (int i = 0; i < count; ++i) {
    if (m_clock) m_clock->Advance(kFrameNanoseconds);
    m_app->Update();
    driver->Frame();
    m_app->PumpMessages();
  }
  return true;
}

void WholeGameRun::SetKey(platform::Scancode scancode, bool down) {
  if (m_test) m_test->scriptedInput().SetKey(scancode, down);
}

ZORApplicationPC& WholeGameRun::Game() {
  return *static_cast<QySgJovMain*>(QyJovApp::GetSceneRoot())->GetApplication();
}

WholeGameRun::RowCall WholeGameRun::CallPlayerRow(std::int32_t row, const std::vector<RowParam>& params) {
  XQLogicCore& core = *Game().GetLogic()->GetZORCore();
  const std::int32_t id = core.FindLogicObjectIdByName(SampleInstallBuilder::kPlayer);
  if (id < 0) return {};
  XQLogicObject& lob = *core.GetLogicObjectById(static_cast<std::uint32_t>(id));
  XQProcess& process = *lob.GetOwnerProcess();
  const std::int32_t pending = process.GetPendingFunction();
  const std::int32_t count = process.GetNumParams();
  const std::int32_t result = process.GetFunctionResult();
  const std::uint32_t top = process.GetTopOfExprStack();
  for (const auto& [cell, type] : params) process.PushValue(cell, type);
  process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), false);
  process.SetFunctionResult(-1);
  RowCall call;
  call.answer = lob.CallScriptFunction();
  call.result = process.GetFunctionResult();
  while (process.GetTopOfExprStack() > top) process.PopValue();
  process.SetPendingFunction(pending, count, false);
  process.SetFunctionResult(result);
  return call;
}
