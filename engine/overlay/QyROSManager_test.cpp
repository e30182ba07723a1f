/*
 * Runs the overlay manager inside a simulated engine and checks its effects on cameras, lights,
 * portals, the clock, scene nodes and windows. Input goes in through an OverlayWorld: a tap, a
 * held key, a mouse button or a pad button is set, frames are run, and the state of the manager
 * concerned is read back. Most debug keys need debug mode, so tests enter it first, and the camera
 * tests also switch the debug camera on. The window tests build on the overlay's node list, whose
 * order is both the drawing order and, from its end, the order in which presses find a window. The
 * access-value tests need no world and call the static functions directly.
 */
#include "engine/overlay/QyROSManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/QyApp.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyScenePause.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/input/QyBaseMouse.h"
#include "engine/input/QyInputManager.h"
#include "engine/overlay/QyRosMenuWindowNode.h"
#include "engine/overlay/QyRosMouseWindowNode.h"
#include "engine/overlay/QyRosSgTextureWindowNode.h"
#include "engine/overlay/QyRosSgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgGadNode.h"
#include "engine/shell/QySettingsFile.h"
#include "platform/HidUsages.h"
#include "tests/support/OverlayWorld.h"
#include "tests/support/SettingsTextWriter.h"
#include "tests/support/TestPlatform.h"

namespace {

// The keys by their USB HID usages.
using namespace platform::hid;

// The base flag that the function keys switch on other managers; the tests read it to see whether
// a manager is drawing its debug view.
constexpr std::uint32_t kDebugDraw = QY_BASEFLAG_ACTIVEDEBUGRENDER;
// Bit in a window's base flags that marks the window pressed last. It outlives the release of the
// button and is cleared when another window is pressed.
constexpr std::uint32_t kHighlight = 0x400000;

// Text of exactly four characters is taken as bytes, the first one lowest: "ABCD" gives
// 0x44434241, and "0x2A" gives 0x41327830 instead of 42. Text of another length has to be a number
// from its first to its last character and fit 32 bits, so "0x02A" gives 42 while "12x" and
// "0x100000000" fail.
TEST(QyROSManagerAccessTest, ParsesFourBytesOrAWholeNumber) {
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t value;
  } cases[] = {
      {"KXLT", true, QY_ROS_DEFAULT_ACCESS_VALUE},
      {"ABCD", true, 0x44434241},
      {"1234", true, 0x34333231},  // four characters are always bytes
      {"0x2A", true, 0x41327830},  // so is a four-character number
      {"0x02A", true, 42},
      {"305419896", true, 0x12345678},
      {"0xFFFFFFFF", true, 0xFFFFFFFF},
      {"0x100000000", false, 0},
      {"12x", false, 0},
      {"abc", false, 0},
      {"", false, 0},
      {"-5", false, 0},
      {nullptr, false, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t value = 0;
    EXPECT_EQ(QyROSManager::ParseAccessValue(c.text, value), c.ok) << (c.text ? c.text : "(null)");
    // The output is compared only after a successful parse; what a failed one leaves in it is not
    // laid down here.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  // Ties the constant to a literal, since the first table row only compares it with itself in text
  // form. 'K', the first character, is the low byte 0x4B.
  EXPECT_EQ(QY_ROS_DEFAULT_ACCESS_VALUE, 0x544C584Bu);
}

// Stores the access value as a line of the settings text ("" for none).
void ConfigureAccess(TestPlatform& headless, platform::SettingsRoot root, const std::string& line) {
  // An empty line stores empty text for the root, which wipes what the previous table row left
  // there.
  headless.scriptedSettings().SetText(
      root, line.empty() ? "" : SettingsTextWriter().Key(QY_ROS_SETTINGS_KEY).Line(line).str());
}

// The user root is asked first and the machine root only when the user has no value. A user text
// that is present but cannot be parsed gives the default and hides the machine's 7, whereas a
// stored u32 of -1 counts as missing and lets the 7 through.
TEST(QyROSManagerAccessTest, ComesFromTheSettingsWithTheDefaultForAnythingUnreadable) {
  EXPECT_EQ(QyROSManager::ReadAccessValue(), QY_ROS_DEFAULT_ACCESS_VALUE);  // no platform
  TestPlatform headless;
  // Makes the test platform current until the end of the test. The scope is declared after the
  // platform, so it is destroyed first and never outlives what it points to.
  platform::CurrentPlatformScope current(headless);
  struct Case {
    const char* user;
    const char* machine;
    std::uint32_t value;
  } cases[] = {
      {"", "", QY_ROS_DEFAULT_ACCESS_VALUE},
      {"AccessValue=text:0x1234", "", 0x1234u},
      {"AccessValue=u32:4660", "", 4660u},
      {"AccessValue=text:ZQ42", "", 0x3234515Au},
      {"AccessValue=text:open sesame", "AccessValue=u32:7", QY_ROS_DEFAULT_ACCESS_VALUE},
      {"", "AccessValue=u32:7", 7u},
      {"AccessValue=u32:-1", "AccessValue=u32:7", 7u},  // unreadable as stored: missing
  };
  for (const Case& c : cases) {
    ConfigureAccess(headless, platform::SettingsRoot::User, c.user);
    ConfigureAccess(headless, platform::SettingsRoot::Machine, c.machine);
    EXPECT_EQ(QyROSManager::ReadAccessValue(), c.value) << c.user << " / " << c.machine;
  }
}

// Gives each test a new world, because the framework builds a fresh fixture per test. Only static
// engine switches can carry over from one test to the next, and tests that change those put them
// back.
class QyROSManagerTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so no test runs on a half-built
  // world.
  void SetUp() override { ASSERT_TRUE(world.IsReady()); }

  QyROSManager& Overlay() { return world.Overlay(); }

  OverlayWorld world;
};

TEST_F(QyROSManagerTest, StartsOffWithItsDefaultsAndItsSettingsName) {
  EXPECT_FALSE(Overlay().IsDebugMode());
  EXPECT_EQ(Overlay().GetDebugPermit(), nullptr);
  EXPECT_FLOAT_EQ(Overlay().GetCameraMoveSpeed(), 1.0f);
  EXPECT_EQ(Overlay().GetAdministrator(), 0u);
  EXPECT_EQ(Overlay().GetViewMode(), 2);
  EXPECT_EQ(Overlay().GetPriority(), 10000);
  EXPECT_STREQ(Overlay().GetName(), "QyROSManager");
  EXPECT_EQ(QyApp::FindManagerByName("QyROSManager"), &Overlay());
}

// Either condition is enough alone: a permit pointer, or an administrator value equal to the
// access value. A near miss, the access value plus one, does not switch.
TEST_F(QyROSManagerTest, NumLockSwitchesDebugModeOnlyWithAPermitOrTheAccessValue) {
  struct Case {
    const char* what;
    bool permit;
    std::uint32_t administrator;
    bool switches;
  } cases[] = {
      {"nothing", false, 0, false},
      {"another value", false, QY_ROS_DEFAULT_ACCESS_VALUE + 1, false},
      {"the access value", false, QY_ROS_DEFAULT_ACCESS_VALUE, true},
      {"a permit", true, 0, true},
  };
  // Its value stays 0 and the permit still counts, so it is the non-null pointer that grants debug
  // mode, not what it points to.
  int permit = 0;
  for (const Case& c : cases) {
    // Both conditions are set again for each row because the rows share one overlay.
    Overlay().AllowDebugMode(c.permit ? &permit : nullptr);
    Overlay().SetAdministrator(c.administrator);
    world.Tap(kNumLock);
    EXPECT_EQ(Overlay().IsDebugMode(), c.switches) << c.what;
    // The second tap turns debug mode off where the first turned it on and must leave it off
    // elsewhere, so the next row starts from the same state.
    world.Tap(kNumLock);
    EXPECT_FALSE(Overlay().IsDebugMode()) << c.what;
  }
}

TEST_F(QyROSManagerTest, AConfiguredAccessValueReplacesTheBuiltInOne) {
  ConfigureAccess(world.Engine().Platform(), platform::SettingsRoot::User, "AccessValue=text:ZQ42");
  // The settings text changed after the overlay was set up, so the value has to be read again
  // before the new one applies.
  Overlay().ReloadAccessValue();
  ASSERT_EQ(Overlay().GetAccessValue(), 0x3234515Au);

  // The built-in value no longer opens debug mode once another is configured.
  Overlay().SetAdministrator(QY_ROS_DEFAULT_ACCESS_VALUE);
  world.Tap(kNumLock);
  EXPECT_FALSE(Overlay().IsDebugMode());

  // The administrator attribute as a settings file sets it.
  ASSERT_EQ(QyParseSettings("[QyROSManager]\nm_uiQyvernAdministrator=3234515a\n"), 1);
  // The attribute text is read as hexadecimal without a 0x prefix, and gives the same number as
  // the four bytes of "ZQ42".
  EXPECT_EQ(Overlay().GetAdministrator(), 0x3234515Au);
  world.Tap(kNumLock);
  EXPECT_TRUE(Overlay().IsDebugMode());
}

TEST_F(QyROSManagerTest, DebugModeMarksTheApplicationNameOnceAndAWithdrawnPermitEndsIt) {
  QyApp& app = world.Engine().App();
  app.SetName("Calvorn");
  // Called directly, the switch asks for no permit. The second call checks that the suffix is not
  // added twice, and switching off must give back the plain name.
  Overlay().SetDebugMode(true);
  Overlay().SetDebugMode(true);
  EXPECT_STREQ(app.GetName().GetText(), "Calvorn (QyROS Debug Mode)");
  Overlay().SetDebugMode(false);
  EXPECT_STREQ(app.GetName().GetText(), "Calvorn");

  int permit = 0;
  Overlay().AllowDebugMode(&permit);
  world.Tap(kNumLock);
  ASSERT_TRUE(Overlay().IsDebugMode());
  // Taking the permit away while debug mode rests on it ends the mode at once, with no frame in
  // between, and restores the application name too.
  Overlay().AllowDebugMode(nullptr);
  EXPECT_FALSE(Overlay().IsDebugMode());
  EXPECT_STREQ(app.GetName().GetText(), "Calvorn");
}

TEST_F(QyROSManagerTest, WithoutAKeyboardNumLockDoesNothing) {
  // The test keyboard is the input manager's only one; take the count away.
  Overlay().SetAdministrator(Overlay().GetAccessValue());
  world.SetKey(kNumLock, true);
  world.Engine().Frame();
  world.SetKey(kNumLock, false);
  world.Engine().Frame();
  world.Engine().Manager().Shutdown();  // no devices at all now
  // Update is called directly, after the input manager has shut down, so the overlay runs with no
  // keyboard to read.
  Overlay().Update();
  EXPECT_FALSE(Overlay().IsDebugMode());
}

TEST_F(QyROSManagerTest, DebugKeysDoNothingOutsideDebugMode) {
  // Both keys have visible effects in debug mode, as the later tests show, so unchanged state here
  // proves that the mode gates them.
  world.Tap(kF1);
  world.Tap(kP);
  EXPECT_EQ(world.Named("QyNavmeshManager")->GetBaseFlags() & kDebugDraw, 0u);
  EXPECT_EQ(world.Clock().GetPaused(), 0u);
}

TEST_F(QyROSManagerTest, FunctionKeysToggleTheDebugDrawingOfManagersByName) {
  world.EnterDebugMode();
  QyManagerBase* navmesh = world.Named("QyNavmeshManager");
  QyManagerBase* ambient = world.Named("QyAmBXLiteManager");

  // The key sets the drawing flag and the node selection together, and the second tap clears both.
  world.Tap(kF1);
  EXPECT_NE(navmesh->GetBaseFlags() & kDebugDraw, 0u);
  EXPECT_EQ(navmesh->GetDebugSelection(), 0x30u);
  world.Tap(kF1);
  EXPECT_EQ(navmesh->GetBaseFlags() & kDebugDraw, 0u);
  EXPECT_EQ(navmesh->GetDebugSelection(), 0u);

  // A modifier redirects the key to another manager and does not add to the plain one: the navmesh
  // manager, switched off above, stays off.
  world.Tap(kF1, kLeftAlt);
  EXPECT_NE(ambient->GetBaseFlags() & kDebugDraw, 0u);
  EXPECT_EQ(ambient->GetDebugSelection(), 0x30u);
  EXPECT_EQ(navmesh->GetBaseFlags() & kDebugDraw, 0u);

  // Runtime nodes only.
  world.Tap(kF3);
  EXPECT_NE(world.Cameras().GetBaseFlags() & kDebugDraw, 0u);
  EXPECT_EQ(world.Cameras().GetDebugSelection(), 0x10u);
  world.Tap(kF8);
  EXPECT_EQ(world.Named("QyAreaManager")->GetDebugSelection(), 0x10u);
  world.Tap(kF8, kRightShift);
  EXPECT_EQ(world.Portals().GetDebugSelection(), 0x10u);
  // The plain F8 above left the area manager drawing. Its flag still being set shows that Ctrl+F8
  // did not toggle it off.
  world.Tap(kF8, kLeftCtrl);  // neither: Ctrl alone
  EXPECT_NE(world.Named("QyAreaManager")->GetBaseFlags() & kDebugDraw, 0u);
}

// The stage runs 0, 1, 2 and back to 0, one step per tap. Stage 1 draws, stage 2 also sets the
// lowest detail bit, and stage 0 clears both; the fourth row shows that the cycle starts over.
TEST_F(QyROSManagerTest, F4StepsTheLightDebugStages) {
  world.EnterDebugMode();
  QyLightManager& lights = world.Lights();
  struct Stage {
    std::uint32_t stage;
    bool drawing;
    std::uint32_t detail;
  } stages[] = {{1, true, 0}, {2, true, 1}, {0, false, 0}, {1, true, 0}};
  for (const Stage& s : stages) {
    world.Tap(kF4);
    EXPECT_EQ(Overlay().GetLightDebugStage(), s.stage);
    EXPECT_EQ((lights.GetBaseFlags() & kDebugDraw) != 0, s.drawing) << s.stage;
    EXPECT_EQ(lights.GetDetailFlags() & 1, s.detail) << s.stage;
  }
  EXPECT_EQ(lights.GetDebugSelection(), 0x30u);
}

TEST_F(QyROSManagerTest, F9SwitchesPortalCullingAndItsDebugBits) {
  world.EnterDebugMode();
  QyPortalManager& portals = world.Portals();
  // The starting state is recorded, so the check holds whether culling begins on or off.
  const std::uint32_t enabled = portals.GetBaseFlags() & QY_BASEFLAG_ENABLED;
  world.Tap(kF9);
  EXPECT_NE(portals.GetBaseFlags() & QY_BASEFLAG_ENABLED, enabled);
  world.Tap(kF9, kLeftCtrl);
  EXPECT_EQ(portals.GetDebugBits(), QY_PORTAL_DEBUG);

  // Freezing copies the debug camera's view into the current camera.
  world.DebugCamera()->SetFovY(35.0f);
  // Row 3 of a matrix holds the translation. The field of view and the position are given unusual
  // values so that a copy into the current camera can be recognised.
  world.DebugCamera()->GetLocalMatrixForWrite()->m[3][0] = 7.0f;
  world.Tap(kF9, kLeftShift);
  // Shift+F9 adds its bit and leaves the one set by Ctrl+F9 in place.
  EXPECT_EQ(portals.GetDebugBits(), QY_PORTAL_DEBUG | QY_PORTAL_FREEZE_CAMERA);
  EXPECT_FLOAT_EQ(world.CurrentCamera()->GetFovY(), 35.0f);
  EXPECT_FLOAT_EQ(world.CurrentCamera()->GetLocalMatrix().m[3][0], 7.0f);
}

TEST_F(QyROSManagerTest, LetterKeysFlipTheEngineSwitches) {
  world.EnterDebugMode();
  const std::uint32_t renderFlags = QyWindowManagerBase::GetDefaultRenderStateFlags();
  const std::uint32_t pauseInactive = world.Engine().App().GetPauseWhenInactive();
  const std::uint32_t lightsEnabled = world.Lights().GetBaseFlags() & QY_BASEFLAG_ENABLED;
  world.Tap(kW);
  world.Tap(kT);
  world.Tap(kC);
  // The three taps together flip exactly the low three bits, compared with the value recorded at
  // the start.
  EXPECT_EQ(QyWindowManagerBase::GetDefaultRenderStateFlags(), renderFlags ^ 0x7u);
  world.Tap(kP);
  EXPECT_EQ(world.Clock().GetPaused(), 1u);
  EXPECT_EQ(g_scenePaused, 1u) << "the scene pauses with the clock";
  world.Tap(kP);
  EXPECT_EQ(world.Clock().GetPaused(), 0u);
  EXPECT_EQ(g_scenePaused, 0u);
  world.Tap(kL);
  EXPECT_NE(world.Lights().GetBaseFlags() & QY_BASEFLAG_ENABLED, lightsEnabled);
  // The switch word starts at 1, so the first tap gives 0 and the second gives 1 again.
  world.Tap(kSemicolon);
  EXPECT_EQ(world.Lights().GetSwitchWord(), 0u);
  world.Tap(kSemicolon);
  EXPECT_EQ(world.Lights().GetSwitchWord(), 1u);
  world.Tap(kA);
  EXPECT_NE(world.Engine().App().GetPauseWhenInactive(), pauseInactive);
  world.Tap(kD);
  EXPECT_TRUE(world.Cameras().IsDebugCameraOn());
  world.Tap(kD);
  EXPECT_FALSE(world.Cameras().IsDebugCameraOn());
  // These flags are static and outlive the world, so without this line later tests in the process
  // would start with altered ones.
  QyWindowManagerBase::SetDefaultRenderStateFlags(renderFlags);
}

TEST_F(QyROSManagerTest, KeypadPresetsSetTheClearColourAndTheGridColours) {
  world.EnterDebugMode();
  auto* grid = new QySgGadNode;
  // The grid gets this name and its place under the gadget manager before the first key is tapped,
  // since the presets look for an existing node.
  grid->SetName("VorOvido_Grid:0");
  world.Named("QyGadgetManager")->AppendSgNode(grid);
  world.Tap(kPad6);
  EXPECT_EQ(world.DefaultWindow()->GetClearColour(), 0x40C4FFu);
  EXPECT_FLOAT_EQ(grid->GetFirstColour().r, 1.0f);
  EXPECT_FLOAT_EQ(grid->GetSecondColour().g, 0.3f);
  EXPECT_FLOAT_EQ(grid->GetSecondColour().b, 0.5f);
  EXPECT_FLOAT_EQ(grid->GetSecondColour().a, 1.0f);
  // A second preset replaces the clear colour and both grid colours; the second colour's blue, for
  // example, goes from 0.5 to 0.
  world.Tap(kPad1);
  EXPECT_EQ(world.DefaultWindow()->GetClearColour(), 0x000000u);
  EXPECT_FLOAT_EQ(grid->GetFirstColour().g, 0.5f);
  EXPECT_FLOAT_EQ(grid->GetSecondColour().b, 0.0f);
}

TEST_F(QyROSManagerTest, RFlipsTheSceneTreeDrawingSwitch) {
  world.EnterDebugMode();
  // The switch is static and may start either way, so it is compared with its earlier value; the
  // second tap also puts it back for the tests that follow.
  const bool before = QySceneGraphManager::IsSceneTreeDrawingOff();
  world.Tap(kR);
  EXPECT_NE(QySceneGraphManager::IsSceneTreeDrawingOff(), before);
  world.Tap(kR);
  EXPECT_EQ(QySceneGraphManager::IsSceneTreeDrawingOff(), before);
}

TEST_F(QyROSManagerTest, GAndMSwitchAndPlaceTheEditorGrid) {
  world.EnterDebugMode();
  // A plain transform node is enough for these two keys, while the colour presets are tested on a
  // gadget node.
  auto* grid = new QySgTransformNode;
  grid->SetName("VorOvido_Grid:0");
  world.Named("QyGadgetManager")->AppendSgNode(grid);
  const std::uint32_t enabled = grid->GetBaseFlags() & QY_BASEFLAG_ENABLED;
  world.Tap(kG);
  EXPECT_NE(grid->GetBaseFlags() & QY_BASEFLAG_ENABLED, enabled);
  world.Tap(kG, kLeftShift);  // Shift+G copies the camera view instead
  EXPECT_NE(grid->GetBaseFlags() & QY_BASEFLAG_ENABLED, enabled);

  QyMatrix44* camera = world.DebugCamera()->GetLocalMatrixForWrite();
  camera->m[3][0] = 4.0f;
  camera->m[3][2] = -2.0f;
  // The position was written to the local matrix only; this brings the camera's world matrix into
  // line before M is tapped.
  world.DebugCamera()->UpdateWorldMatrix();
  world.Tap(kM);
  // One coordinate is read from the local matrix and the other from the world matrix, so the key
  // has to leave both up to date without waiting for another update.
  EXPECT_FLOAT_EQ(grid->GetLocalMatrix().m[3][0], 4.0f);
  EXPECT_FLOAT_EQ(grid->GetWorldMatrix().m[3][2], -2.0f);
  // With Shift the grid goes back to the origin, again in both matrices.
  world.Tap(kM, kLeftShift);
  EXPECT_FLOAT_EQ(grid->GetLocalMatrix().m[3][0], 0.0f);
  EXPECT_FLOAT_EQ(grid->GetWorldMatrix().m[3][2], 0.0f);
}

TEST_F(QyROSManagerTest, LeftCtrlCStepsTheDefaultWindowThroughTheCameras) {
  world.EnterDebugMode();
  // One camera: it stays.
  world.Tap(kC, kLeftCtrl);
  EXPECT_EQ(world.DefaultWindow()->GetCamera(), world.CurrentCamera());
  world.Tap(kC, kLeftCtrl);
  EXPECT_EQ(world.DefaultWindow()->GetCamera(), world.CurrentCamera());

  auto* second = new QySgCameraNode;
  // Appended behind the existing camera, it becomes the next one in the list and the last before
  // the step wraps round.
  world.Cameras().AppendSgNode(second);
  world.Tap(kC, kLeftCtrl);
  EXPECT_EQ(world.DefaultWindow()->GetCamera(), second);
  world.Tap(kC, kLeftCtrl);  // past the last: the first again
  EXPECT_EQ(world.DefaultWindow()->GetCamera(), world.CurrentCamera());
}

TEST_F(QyROSManagerTest, TimeScaleKeysClampAtZeroAndTwo) {
  world.EnterDebugMode();
  QyClockManager& clock = world.Clock();
  world.SetKey(kEquals, true);
  // The scale changes on each frame the key is held. Reading exactly 2 and later exactly 0 after
  // long holds shows the two bounds.
  for (int i = 0; i < 150; ++i) world.Frame();
  world.SetKey(kEquals, false);
  world.Frame();
  EXPECT_FLOAT_EQ(clock.GetTimeScale(), 2.0f);

  world.SetKey(kMinus, true);
  for (int i = 0; i < 250; ++i) world.Frame();
  world.SetKey(kMinus, false);
  world.Frame();
  EXPECT_FLOAT_EQ(clock.GetTimeScale(), 0.0f);

  world.Tap(kBackspace);
  EXPECT_FLOAT_EQ(clock.GetTimeScale(), 1.0f);
}

// Debug mode with the debug camera flying and a fixed frame delta of 0.1, from which the expected
// speeds and distances in these tests follow.
class QyROSManagerCameraTest : public QyROSManagerTest {
 protected:
  void SetUp() override {
    // An override replaces the base version, so it has to be called here, and first, because the
    // lines below use the world it checks.
    QyROSManagerTest::SetUp();
    world.EnterDebugMode();
    world.Tap(kD);  // fly the debug camera
    ASSERT_TRUE(world.Cameras().IsDebugCameraOn());
    world.Clock().SetFrameDelta(0.1f);
  }
};

TEST_F(QyROSManagerCameraTest, SpeedRisesWithCtrlAndNeverDropsBelowTheFloor) {
  world.SetKey(kLeftCtrl, true);
  world.Frame();
  world.SetKey(kLeftCtrl, false);
  // One frame at delta 0.1 raises the speed from 1.0 to 1.4.
  EXPECT_FLOAT_EQ(Overlay().GetCameraMoveSpeed(), 1.4f);
  world.SetKey(kLeftShift, true);
  // If Shift takes off as much per frame as Ctrl adds, 1.4 is used up within four frames, and the
  // rest of the twenty try to push the speed below the floor.
  for (int i = 0; i < 20; ++i) world.Frame();
  world.SetKey(kLeftShift, false);
  world.Frame();
  EXPECT_FLOAT_EQ(Overlay().GetCameraMoveSpeed(), QyROSManager::MIN_CAMERA_SPEED);
}

TEST(QyROSManagerGamepadTest, PadButtonsCountOnlyWithoutTheShiftButton) {
  // The argument gives the world the one gamepad counted below, which is why this test builds its
  // own world and does not use the fixture.
  OverlayWorld world(true);
  ASSERT_TRUE(world.IsReady());
  ASSERT_EQ(world.Engine().Manager().GetGamepadCount(), 1u);
  world.EnterDebugMode();
  world.Tap(kD);
  world.Clock().SetFrameDelta(0.1f);
  constexpr std::uint32_t kFaster = 7, kShift = 6;  // raw buttons of logical 0x4000 and 0x1000
  world.SetPadButton(kFaster, true);
  world.Frame();
  EXPECT_FLOAT_EQ(world.Overlay().GetCameraMoveSpeed(), 1.4f);
  world.SetPadButton(kShift, true);
  world.Frame();
  // The faster button is still down in this frame; with the shift button held as well it no longer
  // counts, so the speed stays at 1.4 from the frame before.
  EXPECT_FLOAT_EQ(world.Overlay().GetCameraMoveSpeed(), 1.4f);
  world.SetPadButton(kShift, false);
  world.SetPadButton(kFaster, false);
  world.Frame();
}

TEST_F(QyROSManagerCameraTest, HomeResetsTheDebugCamera) {
  // Speed, vertical field of view, far plane and position are moved off their defaults first, so
  // that the reset has something to undo.
  Overlay().SetCameraMoveSpeed(3.0f);
  QySgCameraNode* camera = world.DebugCamera();
  camera->SetFovY(20.0f);
  camera->SetFarPlane(10.0f);
  camera->GetLocalMatrixForWrite()->m[3][2] = 9.0f;
  world.Tap(kHome);
  EXPECT_FLOAT_EQ(Overlay().GetCameraMoveSpeed(), 1.0f);
  EXPECT_FLOAT_EQ(camera->GetFovY(), 60.0f);
  EXPECT_FLOAT_EQ(camera->GetFovX(), 60.0f);
  EXPECT_FLOAT_EQ(camera->GetNearPlane(), 0.1f);
  EXPECT_FLOAT_EQ(camera->GetFarPlane(), 5000.0f);
  EXPECT_FLOAT_EQ(camera->GetLocalMatrix().m[3][2], 0.0f);
}

TEST_F(QyROSManagerCameraTest, UpArrowFliesTheDebugCameraAndSpaceTheCurrentOne) {
  world.SetKey(kUp, true);
  world.Frame();
  // Forward along its own z axis by speed x dt.
  EXPECT_FLOAT_EQ(world.DebugCamera()->GetLocalMatrix().m[3][2], 0.1f);
  EXPECT_FLOAT_EQ(world.CurrentCamera()->GetLocalMatrix().m[3][2], 0.0f);
  // Space redirects the same movement. In this frame the current camera advances by 1.0 x 0.1
  // while the debug camera stays at 0.1 and does not reach 0.2.
  world.SetKey(kSpace, true);
  world.Frame();
  world.SetKey(kUp, false);
  world.SetKey(kSpace, false);
  world.Frame();
  EXPECT_FLOAT_EQ(world.DebugCamera()->GetLocalMatrix().m[3][2], 0.1f);
  EXPECT_FLOAT_EQ(world.CurrentCamera()->GetLocalMatrix().m[3][2], 0.1f);
  // The current camera's world matrix follows at once.
  EXPECT_FLOAT_EQ(world.CurrentCamera()->GetWorldMatrix().m[3][2], 0.1f);
}

TEST_F(QyROSManagerCameraTest, LeftDragTurnsTheCameraAndKeepsTheCursor) {
  world.PlaceCursor(500.0f, 500.0f);
  // The cursor gets a frame at its place before the button goes down, so its jump there is not
  // part of the drag.
  world.Frame();
  world.SetButton(0, true);
  world.Frame();
  auto* mouse = static_cast<QyBaseMouse*>(world.Engine().Manager().GetMouseSlot(0));
  EXPECT_EQ(mouse->GetCursorShown(), 0u);
  // A relative movement, not a new cursor position; it is what turns the camera while the cursor
  // is hidden.
  world.Engine().Input().MoveMouse(100, 0);
  world.Frame();
  // Yaw about the world's y axis: the z axis leans along x.
  const QyMatrix44& local = world.DebugCamera()->GetLocalMatrix();
  EXPECT_NE(local.m[2][0], 0.0f);
  // The y axis is unchanged, so a purely sideways drag adds neither pitch nor roll.
  EXPECT_FLOAT_EQ(local.m[1][1], 1.0f);
  world.SetButton(0, false);
  world.Frame();
  EXPECT_EQ(mouse->GetCursorShown(), 1u);
}

// --- Windows ---------------------------------------------------------------------------------------

class QyROSManagerWindowTest : public QyROSManagerTest {
 protected:
  void SetUp() override {
    QyROSManagerTest::SetUp();
    world.EnterDebugMode();
    // The lower window covers 100 to 400 on both axes and the upper one 200 to 500, so they share
    // 200 to 400. The later one in the list is drawn over the earlier one and is first to be hit.
    lower = AddWindow("lower", 100, 100, 300, 300);
    upper = AddWindow("upper", 200, 200, 300, 300);
  }

  // A shown window that takes the mouse, placed before the mouse window.
  QySgWindowNode* AddWindow(const char* name, float x, float y, float w, float h) {
    auto* window = new QySgWindowNode;
    window->SetName(name);
    window->SetPosition(x, y);
    window->SetSize(w, h);
    // Without this flag the window counts as hidden, and presses pass through it.
    window->SetBaseFlags(window->GetBaseFlags() | QY_BASEFLAG_ACTIVERENDER);
    Overlay().AppendSgNode(window);
    // The mouse window stays last.
    QyNodePtr mouse(Overlay().GetMouseWindow());
    // The pointer taken just above holds the mouse window while it is out of the list; appending
    // it again puts it behind the new window.
    Overlay().RemoveSgNode(Overlay().GetMouseWindow());
    Overlay().AppendSgNode(static_cast<QySgNode*>(mouse.Get()));
    return window;
  }

  // The drawing order of the test's windows and the mouse window (the
  // overlay's own windows are hidden and left out).
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (QySgNode* node = Overlay().GetFirstSgNode(); node; node = node->GetNextNode()) {
      const std::string name = node->GetName() ? node->GetName() : "NoName";
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (name.rfind("QyROS: ", 0) == 0 && name != "QyROS: Mouse") continue;
      names.push_back(name);
    }
    return names;
  }

  // Press and release each get a frame of their own, so the overlay sees the button down before it
  // sees it up. Focus is therefore gone again on return, while order and highlight remain.
  void Click(std::uint32_t button, float x, float y) {
    world.PlaceCursor(x, y);
    world.SetButton(button, true);
    world.Frame();
    world.SetButton(button, false);
    world.Frame();
  }

  // Borrowed pointers to nodes in the overlay's list. The names tell the starting order only; a
  // press can swap the two.
  QySgWindowNode* lower = nullptr;
  QySgWindowNode* upper = nullptr;
};

TEST_F(QyROSManagerWindowTest, MouseWindowIsCreatedShownLastAndNeverTakesTheMouse) {
  QyRosMouseWindowNode* mouse = Overlay().GetMouseWindow();
  ASSERT_NE(mouse, nullptr);
  EXPECT_STREQ(mouse->GetName(), "QyROS: Mouse");
  // None of the low five window flags is set, so this window takes no presses although it covers
  // the whole 1000-wide area and lies on top.
  EXPECT_EQ(mouse->GetWindowFlags() & 0x1Fu, 0u);
  EXPECT_NE(mouse->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER, 0u);
  EXPECT_EQ(mouse->GetCamera(), world.DebugCamera());
  EXPECT_FLOAT_EQ(mouse->GetWidth(), 1000.0f);
  // Outside both test windows, which end at 400 and 500, but inside the mouse window. A null focus
  // therefore means that the mouse window was passed over.
  world.PlaceCursor(900.0f, 900.0f);
  world.SetButton(0, true);
  world.Frame();
  EXPECT_EQ(Overlay().GetFocusedWindow(), nullptr);
  world.SetButton(0, false);
  world.Frame();
}

TEST_F(QyROSManagerWindowTest, APressOverOverlappingWindowsFocusesTheTopOneAndKeepsTheMouseWindowLast) {
  world.PlaceCursor(250.0f, 250.0f);  // in both
  world.SetButton(0, true);
  world.Frame();
  EXPECT_EQ(Overlay().GetFocusedWindow(), upper);
  EXPECT_NE(upper->GetBaseFlags() & kHighlight, 0u);
  EXPECT_EQ(lower->GetBaseFlags() & kHighlight, 0u);
  // The upper window was already on top, so bringing it forward changes nothing, and it stays
  // behind the mouse window in the list.
  EXPECT_EQ(Order(), (std::vector<std::string>{"lower", "upper", "QyROS: Mouse"}));
  // The release drops the focus.
  world.SetButton(0, false);
  world.Frame();
  EXPECT_EQ(Overlay().GetFocusedWindow(), nullptr);

  // A press where only the lower window lies brings it to the top.
  Click(0, 150.0f, 150.0f);
  EXPECT_EQ(Order(), (std::vector<std::string>{"upper", "lower", "QyROS: Mouse"}));
  EXPECT_NE(lower->GetBaseFlags() & kHighlight, 0u);
  EXPECT_EQ(upper->GetBaseFlags() & kHighlight, 0u);  // pressed elsewhere
}

TEST_F(QyROSManagerWindowTest, EdgesHitAndHiddenOrDeafWindowsAreSkipped) {
  // The right edge of the upper window is in it.
  world.PlaceCursor(500.0f, 300.0f);
  // The upper window spans 200 to 500 in x, and a press at exactly 500 still hits it: the edge is
  // inclusive.
  world.SetButton(1, true);  // the second button focuses too
  world.Frame();
  EXPECT_EQ(Overlay().GetFocusedWindow(), upper);
  world.SetButton(1, false);
  world.Frame();

  // With the upper window hidden, the press at a point both cover goes to the lower one, which
  // moves to the top.
  upper->SetBaseFlags(upper->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVERENDER));
  Click(0, 250.0f, 250.0f);
  EXPECT_EQ(Order(), (std::vector<std::string>{"upper", "lower", "QyROS: Mouse"}));
  upper->SetBaseFlags(upper->GetBaseFlags() | QY_BASEFLAG_ACTIVERENDER);
  upper->SetWindowFlags(upper->GetWindowFlags() & ~static_cast<std::uint32_t>(QY_WINDOWFLAG_MOUSE));
  Click(0, 250.0f, 250.0f);
  EXPECT_EQ(Order(), (std::vector<std::string>{"upper", "lower", "QyROS: Mouse"}));
}

TEST_F(QyROSManagerWindowTest, LeavingDebugModeDropsTheFocus) {
  world.PlaceCursor(250.0f, 250.0f);
  world.SetButton(0, true);
  world.Frame();
  ASSERT_EQ(Overlay().GetFocusedWindow(), upper);
  // The button is still down, so it is leaving debug mode that drops the focus and not a release.
  world.Tap(kNumLock);
  EXPECT_FALSE(Overlay().IsDebugMode());
  EXPECT_EQ(Overlay().GetFocusedWindow(), nullptr);
  world.SetButton(0, false);
  world.Frame();
}

TEST_F(QyROSManagerWindowTest, NumberKeysShowAndHideWindowsAndRenderDrawsTheShownOnes) {
  // Stand-ins for the overlay's own windows are what the keys reach; here a
  // plain window drawn through Render.
  struct CountingWindow : QySgWindowNode {
    // Counts how often the contents are drawn, which tells whether Render reached the window.
    int contents = 0;
    void RenderContents() override { ++contents; }
  };
  auto* counting = new CountingWindow;
  Overlay().AppendSgNode(counting);
  counting->SetBaseFlags(counting->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVERENDER));
  Overlay().Render();
  EXPECT_EQ(counting->contents, 0);
  QyROSManager::ToggleWindow(counting);
  Overlay().Render();
  EXPECT_EQ(counting->contents, 1);
  // No active camera is left behind: the debug camera answers for none.
  EXPECT_FALSE(world.Cameras().GetActiveCameraSlot());
  EXPECT_EQ(world.Cameras().GetActiveCamera(), world.DebugCamera());
  // The window is still flagged as shown, but outside debug mode Render draws nothing, so the
  // count stays at 1.
  Overlay().SetDebugMode(false);
  Overlay().Render();
  EXPECT_EQ(counting->contents, 1);
}

TEST_F(QyROSManagerTest, PostInitMakesTheWindowsHiddenInDrawingOrderWithTheMouseWindowLast) {
  struct Expected {
    QySgWindowNode* window;
    const char* title;
    float x, y, w, h;
  } expected[] = {
      {Overlay().GetStatsHistoryWindow(), "QyROS: Stats Fps Histogram", 50, 50, 550, 300},
      {Overlay().GetStatsWindow(), "QyROS: Stats", 50, 50, 550, 600},
      {Overlay().GetTextureWindow(), "QyROS: Textures", 100, 100, 550, 600},
      {Overlay().GetOutputWindow(), "QyROS: Output", 150, 150, 550, 600},
      {Overlay().GetMenuWindow(), "QyROS: Menu", 0, 0, 150, 200},
      {Overlay().GetMouseWindow(), "QyROS: Mouse", 0, 0, 1000, 1000},
  };
  QySgNode* node = Overlay().GetFirstSgNode();
  for (const Expected& e : expected) {
    // Fatal on a mismatch, because the rest of the walk would compare the wrong nodes. The table
    // is in list order, and the null check after the loop rules out extra windows.
    ASSERT_EQ(node, e.window) << e.title;
    EXPECT_STREQ(e.window->GetName(), e.title);
    EXPECT_FLOAT_EQ(e.window->GetX(), e.x) << e.title;
    EXPECT_FLOAT_EQ(e.window->GetY(), e.y) << e.title;
    EXPECT_FLOAT_EQ(e.window->GetWidth(), e.w) << e.title;
    EXPECT_FLOAT_EQ(e.window->GetHeight(), e.h) << e.title;
    EXPECT_EQ(e.window->GetCamera(), world.DebugCamera()) << e.title;
    EXPECT_EQ(e.window->GetClearColour(), 0u) << e.title;
    const bool mouse = e.window == Overlay().GetMouseWindow();
    EXPECT_EQ((e.window->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER) != 0, mouse) << e.title;
    // The framed windows and the menu start with 0xE in the low five flags, the mouse window with
    // none.
    EXPECT_EQ(e.window->GetWindowFlags() & 0x1Fu, mouse ? 0u : 0xEu) << e.title;
    node = node->GetNextNode();
  }
  EXPECT_EQ(node, nullptr);
  // The font texture is on both overlay materials.
  ASSERT_NE(world.Material2D()->GetTexture(0), nullptr);
  EXPECT_STREQ(world.Material2D()->GetTexture(0)->GetName(), "QyT_Texture_QyROS_Font");
  EXPECT_EQ(world.Material3D()->GetTexture(0), world.Material2D()->GetTexture(0));
  // The texture browser draws through the 2D material.
  auto* browser = dynamic_cast<QyRosSgTextureWindowNode*>(Overlay().GetTextureWindow());
  // The getter's result is a more general window type, so the cast gives null if the window is not
  // the texture browser.
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->GetMaterial(), world.Material2D());
}

// The keys do not follow the drawing order: 4 reaches the histogram window, which is first in the
// list.
TEST_F(QyROSManagerTest, NumberKeysShowAndHideTheOverlayWindows) {
  world.EnterDebugMode();
  struct Case {
    std::uint32_t key;
    QySgWindowNode* window;
  } cases[] = {{k1, Overlay().GetStatsWindow()},
               {k2, Overlay().GetTextureWindow()},
               {k3, Overlay().GetOutputWindow()},
               {k4, Overlay().GetStatsHistoryWindow()}};
  for (const Case& c : cases) {
    world.Tap(c.key);
    EXPECT_NE(c.window->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER, 0u) << c.key;
    world.Tap(c.key);
    EXPECT_EQ(c.window->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER, 0u) << c.key;
  }
}

TEST_F(QyROSManagerTest, TheFocusedFramedWindowIsDraggedByItsTitleBar) {
  world.EnterDebugMode();
  QySgWindowNode* output = Overlay().GetOutputWindow();  // at (150, 150)
  world.Tap(k3);
  world.PlaceCursor(300.0f, 155.0f);  // in the title bar
  world.SetButton(0, true);
  world.Frame();
  ASSERT_EQ(Overlay().GetFocusedWindow(), output);
  // The press also raised the window to just before the mouse window.
  EXPECT_EQ(output->GetNextNode(), Overlay().GetMouseWindow());
  // The cursor moves by 50 on each axis and the window follows by the same amount, from 150 to
  // about 200, keeping the point where it was grabbed.
  world.PlaceCursor(350.0f, 205.0f);
  world.Frame();
  EXPECT_NEAR(output->GetX(), 200.0f, 2.0f);
  EXPECT_NEAR(output->GetY(), 200.0f, 2.0f);
  world.SetButton(0, false);
  world.Frame();
  EXPECT_EQ(Overlay().GetFocusedWindow(), nullptr);
  EXPECT_EQ(static_cast<QyRosSgWindowNode*>(output)->GetDragMode(), 0u);
}

TEST_F(QyROSManagerTest, TheRightButtonPopsTheMenuUpAndItsReleaseCarriesOutTheHighlightedEntry) {
  // Counts the messages it receives, so the test can tell that the menu entry was carried out
  // exactly once.
  struct Target : QySgNode {
    int messages = 0;
    void HandleMessage(const QyMessage& /*message*/) override { ++messages; }
  };
  auto* target = new Target;
  QyNodePtr hold(target);
  world.EnterDebugMode();
  QyRosMenuWindowNode* menu = Overlay().GetMenuWindow();
  menu->SetTarget(target);
  menu->AddEntry(QyEditorMenuItemDesc{"Reset", true, 1, 1, 0, nullptr});

  world.PlaceCursor(600.0f, 700.0f);
  world.SetButton(1, true);
  world.Frame();
  EXPECT_NE(menu->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER, 0u);
  // The menu's corner goes to the cursor, within the same small tolerance as in the drag test.
  EXPECT_NEAR(menu->GetX(), 600.0f, 2.0f);
  EXPECT_NEAR(menu->GetY(), 700.0f, 2.0f);
  // The entry is highlighted by hand while the button is still held, because the release acts on
  // whatever is highlighted at that moment.
  menu->SetHighlightedEntry(0);
  world.SetButton(1, false);
  world.Frame();
  EXPECT_EQ(menu->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER, 0u);
  EXPECT_EQ(target->messages, 1);
  // The highlight is back to none, so a later release cannot repeat the entry.
  EXPECT_EQ(menu->GetHighlighted(), -1);

  // With Left Alt held the menu stays away.
  world.SetKey(kLeftAlt, true);
  world.SetButton(1, true);
  world.Frame();
  EXPECT_EQ(menu->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER, 0u);
  world.SetButton(1, false);
  world.SetKey(kLeftAlt, false);
  world.Frame();
  // The menu belongs to the world, which outlives this function's locals, so the target is
  // detached before the pointer holding it goes away.
  menu->SetTarget(nullptr);
}

}  // namespace
