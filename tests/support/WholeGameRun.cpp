#include "tests/support/WholeGameRun.h"

#include <sys/mman.h>
#include <ucontext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include "engine/audio/QyAudioManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyMovieFile.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/shell/QyEngineBootstrap.h"
#include "game/app/QyJovApp.h"
#include "game/app/QySgJovMain.h"
#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORGameBootstrap.h"
#include "gui/Control.h"
#include "gui/CoordSystem.h"
#include "gui/Gui.h"
#include "gui/GuiInputPolicy.h"
#include "platform/headless/HeadlessInputDevices.h"
#include "platform/headless/NullSoundOutput.h"
#include "platform/headless/ScriptedUser.h"
#include "xq/application/XQFrameworkBootstrap.h"

namespace {

// The run clock as movies see it: its time, but a wait really waits (the
// run clock moves on by the time slept instead, which would run a movie to
// its end within one pass).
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

// A stack of its own for the run loop, switched to and from on this thread
// (the address sanitizer is told of each switch, so that it knows which
// stack it walks).
class WholeGameRun::Fiber {
 public:
  // As much as the main thread's stack gets: the game's deepest calls
  // (script interpreter, scene loading) were written for it.
  static constexpr std::size_t kStackBytes = 16u * 1024u * 1024u;

  explicit Fiber(WholeGameRun& run) : m_run(run) {
    m_stack =
        ::mmap(nullptr, kStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (m_stack == MAP_FAILED) {
      m_stack = nullptr;
      return;
    }
    // The lowest page stays unmapped for use: an overflow faults there.
    ::mprotect(m_stack, 4096, PROT_NONE);
    ::getcontext(&m_own);
    m_own.uc_stack.ss_sp = m_stack;
    m_own.uc_stack.ss_size = kStackBytes;
    m_own.uc_link = nullptr;
    ::makecontext(&m_own, reinterpret_cast<void (*)()>(&Fiber::Entry), 0);
  }
  ~Fiber() {
    if (m_stack) ::munmap(m_stack, kStackBytes);
  }
  Fiber(const Fiber&) = delete;
  Fiber& operator=(const Fiber&) = delete;

  bool IsReady() const { return m_stack != nullptr; }
  bool HasEnded() const { return m_ended; }

  // From the test's stack into the loop's, until it yields or ends.
  void SwitchIn() {
    if (m_ended) return;
    ms_current = this;
#if defined(__SANITIZE_ADDRESS__)
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, m_stack, kStackBytes);
    ::swapcontext(&m_caller, &m_own);
    __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#else
    ::swapcontext(&m_caller, &m_own);
#endif
  }

  // From the loop's stack back to the test's.
  void SwitchOut() {
#if defined(__SANITIZE_ADDRESS__)
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(m_ended ? nullptr : &fake, m_callerBottom, m_callerSize);
    ::swapcontext(&m_own, &m_caller);
    __sanitizer_finish_switch_fiber(fake, &m_callerBottom, &m_callerSize);
#else
    ::swapcontext(&m_own, &m_caller);
#endif
  }

 private:
  static void Entry() {
    Fiber& fiber = *ms_current;
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(nullptr, &fiber.m_callerBottom, &fiber.m_callerSize);
#endif
    fiber.m_run.RunBody();
    fiber.m_ended = true;
    fiber.SwitchOut();  // never comes back
  }

  static inline Fiber* ms_current = nullptr;

  WholeGameRun& m_run;
  void* m_stack = nullptr;
  ucontext_t m_own{};
  ucontext_t m_caller{};
#if defined(__SANITIZE_ADDRESS__)
  const void* m_callerBottom = nullptr;
  std::size_t m_callerSize = 0;
#endif
  bool m_ended = false;
};

WholeGameRun::WholeGameRun(TestPlatform& desktop) : WholeGameRun(desktop, &desktop.manualClock(), &desktop) {}

WholeGameRun::WholeGameRun(platform::Platform& desktop, platform::ManualClock* clock,
                           platform::ScriptedUser* user)
    : m_desktop(desktop), m_clock(clock), m_user(user) {
  QySgJovMain::SetApplicationParts(nullptr);
  if (m_clock) {
    m_movieClock = std::make_unique<PassClock>(*m_clock);
    QyMovieFile::SetClock(m_movieClock.get());
  }
}

WholeGameRun::~WholeGameRun() {
  if (m_fiber && !m_fiber->HasEnded()) {
    // The loop ends before its next pass and the run's shutdown follows.
    m_stopping = true;
    try {
      Resume();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a failing shutdown fails no further
    }
  }
  if (m_failure) TakeDownAfterFailure();
  if (m_app) {
    m_app->SetPassHook(nullptr);
    ZORGameBootstrap::Teardown();
    XQFrameworkBootstrap::Teardown();
    QyEngineBootstrap::Teardown();
  }
  m_app.reset();
  if (m_movieClock) QyMovieFile::SetClock(nullptr);
}

void WholeGameRun::RunBody() {
  try {
    m_app->Run();
  } catch (...) {
    m_failure = std::current_exception();
  }
  m_finished = true;
}

void WholeGameRun::Resume() {
  m_fiber->SwitchIn();
  if (m_failure && m_fiber->HasEnded()) {
    const std::exception_ptr failure = m_failure;
    TakeDownAfterFailure();
    std::rethrow_exception(failure);
  }
}

void WholeGameRun::TakeDownAfterFailure() {
  if (!m_failure || !m_app) return;
  m_failure = nullptr;
  // The run was unwound where the report came: its shutdown never ran.
  try {
    if (m_inLoop) m_app->GameShutdown();
    m_app->ShutdownManagers();
    m_app->DestroyAppWindow();
  } catch (...) {  // NOLINT(bugprone-empty-catch): a failing shutdown fails no further
  }
  m_inLoop = false;
}

bool WholeGameRun::Start(const std::string& commandLine) {
  if (m_app) return false;
  m_app = std::make_unique<QyJovApp>();
  m_app->SetInstance(&m_desktop);
  QyEngineBootstrap::Startup();
  XQFrameworkBootstrap::Startup();
  ZORGameBootstrap::Startup();
  // A run that hears its sound services the audio nodes on its passes
  // ("-compat=on": the audio manager without its worker), as it mixes on
  // them: a worker on the real clock would refill streams and step fades
  // between passes at whatever pace a busy machine gives it.
  m_commandLine = m_hearSound ? commandLine + " -compat=on" : commandLine;
  m_app->SetCommandLine(m_commandLine.c_str());
  m_app->SetPassHook(this);
  m_fiber = std::make_unique<Fiber>(*this);
  if (!m_fiber->IsReady()) return false;
  m_passesLeft = 0;
  Resume();
  m_started = m_inLoop && !m_finished;
  return m_started;
}

bool WholeGameRun::BeforePass(QyApp& /*app*/) {
  m_inLoop = true;
  if (m_passesLeft <= 0) m_fiber->SwitchOut();
  if (m_stopping) return false;
  if (m_clock) m_clock->Advance(kFrameNanoseconds);
  MixAPassOfSound();
  --m_passesLeft;
  return true;
}

platform::NullSoundOutput* WholeGameRun::Speakers() const {
  const QyAudioManager* audio = QyAudioManager::Find();
  auto* output = audio ? dynamic_cast<platform::NullSoundOutput*>(audio->GetDevice()) : nullptr;
  return output == m_speakers ? output : nullptr;
}

std::vector<std::int16_t> WholeGameRun::RecordedSound() const {
  const platform::NullSoundOutput* speakers = Speakers();
  return speakers ? speakers->Recorded() : std::vector<std::int16_t>{};
}

std::vector<platform::HeardVoice> WholeGameRun::HeardVoices() const {
  const platform::NullSoundOutput* speakers = Speakers();
  return speakers ? speakers->HeardVoices() : std::vector<platform::HeardVoice>{};
}

std::uint64_t WholeGameRun::SoundFramesMixed() const {
  const QyAudioManager* audio = QyAudioManager::Find();
  const auto* output = audio ? dynamic_cast<const platform::NullSoundOutput*>(audio->GetDevice()) : nullptr;
  return output ? output->FramesMixed() : 0;
}

void WholeGameRun::ClearRecordedSound() {
  platform::NullSoundOutput* speakers = Speakers();
  if (!speakers) return;
  speakers->ClearRecording();
  speakers->RecordVoices(true);
}

void WholeGameRun::MixAPassOfSound() {
  const QyAudioManager* audio = QyAudioManager::Find();
  auto* output = audio ? dynamic_cast<platform::NullSoundOutput*>(audio->GetDevice()) : nullptr;
  if (!output || output->IsOnRealClock()) return;
  if (m_hearSound && (output != m_speakers || !output->IsRecording())) {
    m_speakers = output;
    output->ClearRecording();
    output->SetRecording(true);
    output->RecordVoices(true);
  }
  constexpr std::int64_t kFramesPerPass =
      (static_cast<std::int64_t>(platform::NullSoundOutput::kRate) * kFrameNanoseconds + 500000000) /
      1000000000;
  output->Render(static_cast<std::uint32_t>(kFramesPerPass));
}

bool WholeGameRun::Frames(int count) {
  if (!IsRunning()) return false;
  if (count <= 0) return true;
  m_passesLeft = count;
  Resume();
  return !m_finished;
}

void WholeGameRun::SetKey(platform::Scancode scancode, bool down) {
  if (!m_user) return;
  m_user->scriptedInput().SetKey(scancode, down);
  if (down) {
    m_user->PressKey(scancode);
  } else {
    m_user->ReleaseKey(scancode);
  }
}

void WholeGameRun::MoveMouseToPixel(std::int32_t x, std::int32_t y) {
  if (!m_user || !m_app || !m_app->GetRenderWindow()) return;
  platform::Window& window = *m_app->GetRenderWindow();
  platform::HeadlessInputDevices& input = m_user->scriptedInput();
  // The client area's place on the screen: where the screen's origin lies
  // in client pixels, negated.
  input.PlaceCursor(platform::Point{0, 0});
  const platform::Point origin = input.CursorPosition(window);
  input.MoveMouse(x - m_mouseX, y - m_mouseY);
  input.PlaceCursor(platform::Point{x - origin.x, y - origin.y});
  m_user->MoveMouse(window, platform::Point{x, y});
  m_mouseX = x;
  m_mouseY = y;
}

void WholeGameRun::MoveMouseTo(float x, float y) {
  const QyWindowManager* windows = QyWindowManager::Find();
  if (!windows || !m_app || !m_app->GetRenderWindow()) return;
  const platform::Rect client = m_app->GetRenderWindow()->ClientRect();
  // The engine's mouse scales the client pixel by the virtual screen's size
  // over the client's: the pixel whose scaled place is nearest.
  const auto pixel = [](float at, float virtualSize, std::int32_t size) {
    return static_cast<std::int32_t>(std::lround(at / virtualSize * static_cast<float>(size)));
  };
  MoveMouseToPixel(pixel(x, windows->GetVirtualScreenWidth(), client.Width()),
                   pixel(y, windows->GetVirtualScreenHeight(), client.Height()));
}

void WholeGameRun::MoveMouseToBackBuffer(float x, float y) {
  const QyWindowManager* windows = QyWindowManager::Find();
  if (!windows || !m_app || !m_app->GetRenderWindow()) return;
  const platform::Rect client = m_app->GetRenderWindow()->ClientRect();
  const auto pixel = [](float at, std::uint32_t backBuffer, std::int32_t size) {
    if (backBuffer == 0) return static_cast<std::int32_t>(at);
    return static_cast<std::int32_t>(
        std::lround(at / static_cast<float>(backBuffer) * static_cast<float>(size)));
  };
  MoveMouseToPixel(pixel(x, windows->GetBackBufferWidth(), client.Width()),
                   pixel(y, windows->GetBackBufferHeight(), client.Height()));
}

bool WholeGameRun::MoveMouseOntoControl(const char* name) {
  Gui::Gui* gui = IsRunning() ? Game().GetGui() : nullptr;
  Gui::Control* control = gui ? gui->FindControl(name) : nullptr;
  if (!control) return false;
  return MoveMouseOntoControl(name, control->GetSize().x / 2, control->GetSize().y / 2);
}

bool WholeGameRun::MoveMouseOntoControl(Gui::Control& control) {
  return MoveMouseOntoControl(control, control.GetSize().x / 2, control.GetSize().y / 2);
}

bool WholeGameRun::MoveMouseOntoControl(const char* name, float x, float y) {
  Gui::Gui* gui = IsRunning() ? Game().GetGui() : nullptr;
  Gui::Control* control = gui ? gui->FindControl(name) : nullptr;
  return control && MoveMouseOntoControl(*control, x, y);
}

bool WholeGameRun::MoveMouseOntoControl(Gui::Control& target, float x, float y) {
  Gui::Gui* gui = IsRunning() ? Game().GetGui() : nullptr;
  if (!gui) return false;
  Gui::Control* control = &target;
  // A player looks where the control is drawn. A layer that scales its
  // controls' places lays them out in the screen file's units, which the
  // window stretches; one that does not, in the mouse space's units, which
  // the layer's hit test turns the mouse's point into. The GUI's own hover
  // says which of the two the control's layer is.
  const Gui::CoordSystem& sizes = gui->GetCoordSystem();
  const Gui::Vector2 at = control->GetAbsolutePosition();
  const Gui::Vector2 middle{at.x + x, at.y + y};
  const float layoutToScreenX =
      static_cast<float>(sizes.GetScreenWidth()) / static_cast<float>(std::max(1, sizes.GetLayoutWidth()));
  const float layoutToScreenY =
      static_cast<float>(sizes.GetScreenHeight()) / static_cast<float>(std::max(1, sizes.GetLayoutHeight()));
  const Gui::Vector2 scale = sizes.GetScale();
  const Gui::Vector2 places[] = {
      {middle.x * layoutToScreenX, middle.y * layoutToScreenY},
      {middle.x / (scale.x != 0.0f ? scale.x : 1.0f), middle.y / (scale.y != 0.0f ? scale.y : 1.0f)}};
  for (const Gui::Vector2& place : places) {
    MoveMouseToBackBuffer(place.x, place.y);
    // A player waits for the cursor to come back (the menus take the mouse
    // a moment after they open).
    for (int pass = 0; pass < 30; ++pass) {
      if (!Frames(1)) return false;
      if (gui->GetMouseState().IsActive()) break;
    }
    if (gui->GetGuiInputPolicy().GetHovered() == control) return true;
  }
  return false;
}

bool WholeGameRun::ClickControl(const char* name, std::uint32_t button) {
  return MoveMouseOntoControl(name) && Click(button);
}

bool WholeGameRun::ProjectToScreen(float x, float y, float z, float& screenX, float& screenY) {
  QyCameraManager* cameras = QyCameraManager::Find();
  const QyWindowManager* windows = QyWindowManager::Find();
  if (!cameras || !windows) return false;
  const QyNodePtr camera = cameras->GetCurrentCamera();
  const auto* node = dynamic_cast<QySgCameraNode*>(camera.Get());
  if (!node) return false;
  const QyMatrix44& m = node->GetViewProjectionMatrix();
  const float cx = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
  const float cy = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
  const float cw = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
  if (!(cw > 0.0f)) return false;
  const float nx = cx / cw;
  const float ny = cy / cw;
  if (nx < -1.0f || nx > 1.0f || ny < -1.0f || ny > 1.0f) return false;
  screenX = (nx + 1.0f) * 0.5f * windows->GetVirtualScreenWidth();
  screenY = (1.0f - ny) * 0.5f * windows->GetVirtualScreenHeight();
  return true;
}

bool WholeGameRun::MoveMouseToWorld(float x, float y, float z) {
  float screenX = 0.0f;
  float screenY = 0.0f;
  if (!ProjectToScreen(x, y, z, screenX, screenY)) return false;
  MoveMouseTo(screenX, screenY);
  return true;
}

void WholeGameRun::SetMouseButton(std::uint32_t button, bool down) {
  if (m_user) m_user->scriptedInput().SetMouseButton(button, down);
}

bool WholeGameRun::Click(std::uint32_t button) {
  SetMouseButton(button, true);
  const bool down = Frames(1);
  SetMouseButton(button, false);
  return down && Frames(1);
}

bool WholeGameRun::ClickAt(float x, float y, std::uint32_t button) {
  MoveMouseTo(x, y);
  return Frames(1) && Click(button);
}

bool WholeGameRun::TapKey(platform::Scancode scancode) {
  SetKey(scancode, true);
  const bool down = Frames(1);
  SetKey(scancode, false);
  return down && Frames(1);
}

bool WholeGameRun::SwitchAwayAndBack(int passes) {
  if (!m_user || !m_app || !m_app->GetWindow()) return false;
  m_user->SwitchAway();
  if (!Frames(passes)) return false;
  m_user->SwitchTo(*m_app->GetWindow());
  return Frames(1);
}

ZORApplicationPC& WholeGameRun::Game() {
  return *static_cast<QySgJovMain*>(QyJovApp::GetSceneRoot())->GetApplication();
}
