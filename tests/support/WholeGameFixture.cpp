#include "tests/support/WholeGameFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORRegistrySettings.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORSaveLoadList.h"
#include "game/interface/ZORInteractionMenu.h"
#include "gui/Gui.h"
#include "gui/HorizSlider.h"
#include "tests/support/GlTestDevice.h"
#include "tests/support/SettingsTextWriter.h"
#include "tests/support/ThrowingFatalReporter.h"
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

WholeGameTest::WholeGameTest(const TestPlatformOptions& options)
    : desktop(options), previous(std::filesystem::current_path()) {
  std::filesystem::current_path(folder.Path());
}

WholeGameTest::~WholeGameTest() {
  run.reset();
  std::filesystem::current_path(previous);
}

void WholeGameTest::StartSample(const std::string& commandLine) {
  ASSERT_GT(sample.WriteTo(folder.Path()), 0);
  run = std::make_unique<WholeGameRun>(desktop);
  run->HearSound(hearSound);
  ASSERT_TRUE(run->Start(commandLine)) << desktop.debugText();
}

std::string WholeGameTest::StartAndRun(int count) {
  return QyFatalTextOf([&] {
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
  sample.AddFrontEnd();
  ASSERT_EQ(StartAndRun(count), "") << desktop.debugText();
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
}

int WholeGameTest::FramesUntil(const std::function<bool()>& done, int limit) {
  int count = 0;
  while (count < limit && !done()) {
    if (!run->Frames(1)) break;
    ++count;
  }
  return count;
}

void WholeGameTest::MouseToPixel(platform::Point at) {
  run->MoveMouseToPixel(at.x, at.y);
  ASSERT_TRUE(run->Frames(1));
}

void WholeGameTest::RightClickTheHotSpot() {
  FramesUntil([&] { return Game().GetInputLockCountdown() == 0.0f; }, 120);
  ASSERT_EQ(Game().GetInputLockCountdown(), 0.0f);
  ASSERT_NO_FATAL_FAILURE(MouseToPixel(kOverTheCrate));
  ASSERT_TRUE(run->Frames(1));
  ASSERT_TRUE(run->Click(1));
  ASSERT_TRUE(run->Frames(1));
}

void WholeGameTest::ClickActionMenuRow(std::uint32_t index) {
  auto* menu = dynamic_cast<Gui::ZORInteractionMenu*>(
      TheGui().FindControl(SampleInstallBuilder::kInteractMenuControl));
  ASSERT_NE(menu, nullptr);
  ASSERT_LT(index, menu->GetCount());
  const Gui::RenderRect& icon = menu->GetIconRect(index);
  const Gui::Vector2 corner = menu->GetAbsolutePosition();
  ASSERT_TRUE(
      run->MoveMouseOntoControl(*menu, static_cast<float>(icon.GetX() - corner.x) + icon.GetWidth() * 0.5f,
                                static_cast<float>(icon.GetY() - corner.y) + icon.GetHeight() * 0.5f));
  ASSERT_EQ(menu->GetHovered(), index);
  ASSERT_TRUE(run->Click(0));
}

void WholeGameTest::Pause() {
  ASSERT_TRUE(run->SwitchAwayAndBack());
  FramesUntil([&] { return Game().GetState() == ZOR_APP_STATE_FRONT_END; }, 30);
  ASSERT_TRUE(run->Frames(2));
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  ASSERT_EQ(Game().GetFrontEndManager()->GetMode(), ZOR_FE_MODE_PAUSE);
}

void WholeGameTest::ChooseFirstRow(const char* button, const char* list) {
  ASSERT_TRUE(run->ClickControl(button)) << button;
  ASSERT_TRUE(run->Frames(10));  // the page fades in
  auto* rows = dynamic_cast<ZORSaveLoadList*>(TheGui().FindControl(list));
  ASSERT_NE(rows, nullptr) << list;
  ASSERT_TRUE(run->MoveMouseOntoControl(list, rows->GetSize().x / 2, rows->GetRowHeight() / 2)) << list;
  ASSERT_TRUE(run->Click());
}

void WholeGameTest::SaveFromThePauseMenu() {
  ASSERT_NO_FATAL_FAILURE(Pause());
  ASSERT_NO_FATAL_FAILURE(
      ChooseFirstRow(SampleInstallBuilder::kPauseSave, SampleInstallBuilder::kSaveListControl));
  ASSERT_TRUE(run->Frames(2));
  ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kPauseResume));
  FramesUntil([&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; }, 30);
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
}

void WholeGameTest::LoadFromThePauseMenu() {
  ASSERT_NO_FATAL_FAILURE(Pause());
  ASSERT_NO_FATAL_FAILURE(
      ChooseFirstRow(SampleInstallBuilder::kPauseLoad, SampleInstallBuilder::kLoadListControl));
  FramesUntil([&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; }, 30);
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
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
  const std::int32_t step = Global(SampleInstallBuilder::kRowStepVariable);
  const std::int32_t before = RowsDone();
  run->SetKey(kStepKey, true);
  for (int pass = 0; pass < 10 && Global(SampleInstallBuilder::kRowStepVariable) == step; ++pass)
    EXPECT_TRUE(run->Frames(1));
  run->SetKey(kStepKey, false);
  EXPECT_TRUE(run->Frames(1));
  return RowsDone() > before ? 1 : 0;
}

void WholeGameTest::DragSlider(const char* name, std::int32_t state) {
  auto* slider = dynamic_cast<Gui::HorizSlider*>(TheGui().FindControl(name));
  ASSERT_NE(slider, nullptr) << name;
  const float half = static_cast<float>(slider->GetKnob().GetWidth()) / 2.0f;
  const float y = slider->GetSize().y / 2.0f;
  ASSERT_TRUE(run->MoveMouseOntoControl(*slider, slider->GetKnobOffset() + half, y)) << name;
  run->SetMouseButton(0, true);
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
  __lsan_disable();
#endif
  sdl = platform::CreatePlatform(platform::Backend::Sdl);
  if (!sdl) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
  desktop = std::make_unique<ClockedPlatform>(*sdl);
  current.emplace(*desktop);
}

void WholeGameGlTest::TearDown() {
  std::filesystem::current_path(output);
  current.reset();
  desktop.reset();
  sdl.reset();
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
}

std::string WholeGameGlTest::Run(const SampleInstallBuilder& installation,
                                 const std::function<void(WholeGameRun&)>& body) {
  if (installation.WriteTo(folder.Path()) <= 0) return "the sample was not written";
  std::filesystem::current_path(folder.Path());
  std::string fatal;
  {
    WholeGameRun run(*desktop, &desktop->manualClock());
    fatal = QyFatalTextOf([&] {
      ASSERT_TRUE(run.Start(WholeGameStartAtTheSet()));
      body(run);
    });
  }
  std::filesystem::current_path(output);
  return fatal;
}
