/*
 * Two fixtures start the game in a temporary folder and drive it frame by frame. The headless one
 * keeps its run as a member, and its player actions are passed on to a WholeGamePlayer made for
 * each call, so they need a started run. The OpenGL one creates its platform in SetUp and keeps
 * each run local to one call of Run. Fatal reports come back as text through QyFatalTextOf, while
 * failed assertions are recorded by the test framework separately, so empty text alone does not
 * prove success.
 */
#include "tests/support/WholeGameFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORRegistrySettings.h"
#include "gui/Gui.h"
#include "gui/HorizSlider.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/shared/LogDebugOutput.h"
#include "tests/support/GlTestDevice.h"
#include "tests/support/SettingsTextWriter.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGamePlayer.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"

std::string WholeGameStartAtTheSet(bool withSound) {
  return "-startat=" + SampleInstallBuilder::StartAt() + (withSound ? "" : " -audio=off") + " -window";
}

std::string WindowedVideoSettingsWithoutAntialiasing(std::uint32_t width, std::uint32_t height) {
  return SettingsTextWriter()
      .Key(ZOR_SETTINGS_VIDEO_KEY)
      .U32("width", width)
      .U32("height", height)
      .U32("depth", 32)
      .U32("windowed", 1)
      .U32("vsync", 0)
      .U32("refresh", 60)
      .U32("aa", 0)
      .str();
}

// The old folder is recorded in the initialisers, before the body changes the current one.
WholeGameTest::WholeGameTest(const TestPlatformOptions& options)
    : desktop(options), previous(std::filesystem::current_path()) {
  std::filesystem::current_path(folder.Path());
}

WholeGameTest::~WholeGameTest() {
  // The program goes first, while its folder is still current; the folder is then left before the
  // member that holds it is destroyed.
  run.reset();
  std::filesystem::current_path(previous);
}

// The assertions end just this function, so a caller must check for a fatal failure before using
// the run, which stays null if the sample could not be written.
void WholeGameTest::StartSample(const std::string& commandLine) {
  ASSERT_GT(sample.WriteTo(folder.Path()), 0);
  run = std::make_unique<WholeGameRun>(desktop);
  run->HearSound(hearSound);
  ASSERT_TRUE(run->Start(commandLine)) << desktop.debugText();
}

std::string WholeGameTest::StartAndRun(int count) {
  return QyFatalTextOf([&] {
    // Without this wrapper a failed start would fall through to the next line and use a run that
    // may be null.
    ASSERT_NO_FATAL_FAILURE(StartSample(WholeGameStartAtTheSet(hearSound)));
    ASSERT_TRUE(run->Frames(count));
  });
}

void WholeGameTest::Frames(int count) {
  ASSERT_EQ(QyFatalTextOf([&] { ASSERT_TRUE(run->Frames(count)); }), "") << desktop.debugText();
}

Gui::Gui& WholeGameTest::TheGui() {
  return *Game().GetGui();
}

void WholeGameTest::StartInPlay(int count) {
  // The front end has to be added before the start, which writes the sample to disk.
  sample.AddFrontEnd();
  ASSERT_EQ(StartAndRun(count), "") << desktop.debugText();
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
}

int WholeGameTest::FramesUntil(const std::function<bool()>& done, int limit) {
  return WholeGamePlayer(*run).FramesUntil(done, limit);
}

bool WholeGameTest::WaitFor(const char* what, const std::function<bool()>& done) {
  return WholeGamePlayer(*run).WaitFor(what, done);
}

void WholeGameTest::WaitUntilTheSetIsShown() {
  WholeGamePlayer(*run).WaitUntilTheSetIsShown();
}

bool WholeGameTest::IsLayerShown(const char* name) {
  return WholeGamePlayer(*run).IsLayerShown(name);
}

void WholeGameTest::WaitUntilTheHeroStands() {
  WholeGamePlayer(*run).WaitUntilTheHeroStands();
}

void WholeGameTest::MouseToPixel(platform::Point at) {
  WholeGamePlayer(*run).MouseToPixel(at);
}

void WholeGameTest::RightClickTheHotSpot() {
  WholeGamePlayer(*run).RightClickTheHotSpot();
}

Gui::ZORInteractionMenu* WholeGameTest::ActionMenu() {
  return WholeGamePlayer(*run).ActionMenu();
}

void WholeGameTest::ClickActionMenuRow(std::uint32_t index) {
  WholeGamePlayer(*run).ClickActionMenuRow(index);
}

void WholeGameTest::Pause() {
  WholeGamePlayer(*run).Pause();
}

void WholeGameTest::ChooseFirstRow(const char* button, const char* list) {
  WholeGamePlayer(*run).ChooseFirstRow(button, list);
}

void WholeGameTest::SaveFromThePauseMenu() {
  WholeGamePlayer(*run).SaveFromThePauseMenu();
}

void WholeGameTest::LoadFromThePauseMenu() {
  WholeGamePlayer(*run).LoadFromThePauseMenu();
}

std::string WholeGameTest::StartWithRows(const std::vector<SampleInstallBuilder::ScriptedRow>& rows,
                                         int count) {
  sample.CallRowsOnKeys(rows);
  return StartAndRun(count);
}

std::int32_t WholeGameTest::Global(const char* name) {
  return XQLogicObject::GetStateVars()->GetInteger("global", name);
}

int WholeGameTest::NextRow() {
  // Two counters are watched: the step shows that the script took the key, RowsDone that the row
  // finished. A row that waits moves the first and not the second, which gives 0.
  const std::int32_t step = Global(SampleInstallBuilder::kRowStepVariable);
  const std::int32_t before = RowsDone();
  run->SetKey(kStepKey, true);
  // At most ten frames run with the key down, so a script that does not respond cannot hang the
  // test.
  for (int pass = 0; pass < 10 && Global(SampleInstallBuilder::kRowStepVariable) == step; ++pass)
    EXPECT_TRUE(run->Frames(1));
  run->SetKey(kStepKey, false);
  EXPECT_TRUE(run->Frames(1));
  return RowsDone() > before ? 1 : 0;
}

void WholeGameTest::DragSlider(const char* name, std::int32_t state) {
  auto* slider = dynamic_cast<Gui::HorizSlider*>(TheGui().FindControl(name));
  ASSERT_NE(slider, nullptr) << name;
  // Half the knob's width is added at both ends of the drag, so the grip stays on its middle. With
  // a knob 20 wide and a step of 30, state 3 puts the mouse at 3 * 30 + 10 = 100.
  const float half = static_cast<float>(slider->GetKnob().GetWidth()) / 2.0f;
  const float y = slider->GetSize().y / 2.0f;
  ASSERT_TRUE(run->MoveMouseOntoControl(*slider, slider->GetKnobOffset() + half, y)) << name;
  run->SetMouseButton(0, true);
  // A frame runs after the press, the move and the release, so the game meets them one after
  // another.
  ASSERT_TRUE(run->Frames(1));
  ASSERT_TRUE(run->MoveMouseOntoControl(*slider, static_cast<float>(state) * slider->GetStep() + half, y));
  ASSERT_TRUE(run->Frames(1));
  run->SetMouseButton(0, false);
  ASSERT_TRUE(run->Frames(1));
  ASSERT_EQ(slider->GetState(), state) << name;
}

void WholeGameGlTest::SetUp() {
  output = std::filesystem::current_path();
#if defined(__SANITIZE_ADDRESS__)
  // This comes before the platform is created so that the driver's allocations at start-up are
  // left out too. TearDown runs even after a skip, and turns the checks on again.
  __lsan_disable();
#endif
  auto scripted = platform::SdlPlatform::Create(platform::LogDebugOutput::LogPathFromEnvironment(),
                                                platform::SdlUser::Scripted);
  if (!scripted) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
  // The user is fetched before the move, because sdl holds the plain Platform type. The pointer is
  // borrowed, so TearDown clears it before releasing sdl.
  user = scripted->scriptedUser();
  sdl = std::move(scripted);
  desktop = std::make_unique<ClockedPlatform>(*sdl);
  current.emplace(*desktop);
}

void WholeGameGlTest::TearDown() {
  std::filesystem::current_path(output);
  // Each layer refers to the one below, so they are released in the reverse of the order SetUp
  // made them. After a skip they are empty and the resets do nothing.
  current.reset();
  desktop.reset();
  user = nullptr;
  sdl.reset();
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
}

std::string WholeGameGlTest::Run(const SampleInstallBuilder& installation,
                                 const std::function<void(WholeGameRun&)>& body,
                                 const std::string& commandLine) {
  // A failed write is returned as text like a fatal report, before the current folder changes.
  if (installation.WriteTo(folder.Path()) <= 0) return "the sample was not written";
  std::filesystem::current_path(folder.Path());
  std::string fatal;
  {
    // The inner scope destroys the run while its folder is still current; the text is declared
    // outside to outlive it.
    WholeGameRun run(*desktop, &desktop->manualClock(), user);
    fatal = QyFatalTextOf([&] {
      // If the start fails, this leaves the lambda and the body is not called.
      ASSERT_TRUE(run.Start(commandLine));
      body(run);
    });
  }
  std::filesystem::current_path(output);
  return fatal;
}
