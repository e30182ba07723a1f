/*
 * Checks the controls page together with a real PC input controller and front-end manager, on a
 * headless input engine and files held in memory. A test names the control to rebind by invoking
 * an "FE_Controls" slot, delivers a key code, then looks at the controller's binding, the
 * displayed text or the stored setting. The fixture starts the manager before the page, because
 * the page takes its controller from the manager.
 */
#include "game/frontend/ZORFrontEndControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/ZORRegistrySettings.h"
#include "game/characters/ZORActor.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/input/ZORInputControllerPC.h"
#include "gui/EventManager.h"
#include "gui/GuiSoundCallback.h"
#include "gui/ValueManager.h"
#include "platform/shared/Utf16.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/HeadlessInputEngine.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/NumberedTextWriter.h"
#include "tests/support/RecordingFrontEndScreens.h"
#include "tests/support/RecordingSlot.h"
#include "xq/input/XQControllerManagerDI.h"

namespace {

// The test's file table uses this path as its key, so it has to match the name the controller
// opens.
constexpr const char* kKeyNamesPath = "Data\\Global\\logic\\ENGLISH\\keynames.txt";
constexpr std::int32_t kUnnamedKey = 100;
// DirectInput codes of the default bindings.
constexpr std::int32_t kLeftControl = 29;
constexpr std::int32_t kLeftShift = 42;
constexpr std::int32_t kUp = 200;
constexpr std::int32_t kDown = 208;

// Key names "Key N" for every code but 100.
std::vector<unsigned char> KeyNames() {
  // Codes run from 0 to 256. Code 50 gives the line "50 Key 50", while 100 gives just its number
  // and a blank, which leaves that key nameless.
  std::u16string body;
  for (int code = 0; code < 257; ++code) {
    const std::string line =
        std::to_string(code) + (code == kUnnamedKey ? " " : " Key " + std::to_string(code)) + "\r\n";
    body += std::u16string(line.begin(), line.end());
  }
  return NumberedTextFile(body);
}

// Counts the press sounds the GUI plays.
class PressCounter final : public Gui::GuiSoundCallback {
 public:
  void PlayPressSound() override { ++presses; }
  int presses = 0;
};

// The tests use raw input numbers: 0 is run, 3 creep, 12 away and 13 toward. Default bindings are
// the starting point of each test.
class ZORFrontEndControlsTest : public ::testing::Test {
 protected:
  ZORFrontEndControlsTest() {
    files[kKeyNamesPath] = KeyNames();
    // The name table and the file factory are in place before the controller is built, so it can
    // already find the key names.
    world.Platform().SetFileFactory([this] { return new NamedMemoryXQFile(&files); });
    controller = std::make_unique<ZORInputControllerPC>(0, &engine.Window(), &inputs);
    manager.Start(false, controller.get());
    controls.Start();
    gui.Root().SetSoundCallback(&sounds);
  }
  // `sounds` is declared last and so destroyed first; clearing the callback keeps the GUI from
  // holding a pointer to it.
  ~ZORFrontEndControlsTest() override { gui.Root().SetSoundCallback(nullptr); }

  // Goes through the registered slot as a screen's button would, so the command name and its
  // control are tested too. `command` must name an existing slot.
  void Request(const char* command) {
    Gui::MessageEmpty message;
    Gui::AsSlot<Gui::MessageEmpty>(gui.Root().GetEventManager().FindSlot("FE_Controls", command))
        ->Invoke(message);
  }
  // Hands the code straight to the page, bypassing the GUI's signal; the first test covers that
  // connection.
  void Key(std::int32_t code) {
    Gui::MessageGui message(code);
    controls.OnKeySend(message);
  }
  std::string Text(const char* output) {
    auto* out = Gui::AsValueOut<Gui::GString<char16_t>>(
        gui.Root().GetValueManager().FindOutput("FE_Controls", output));
    return platform::Utf16::ToUtf8(out->GetValue().c_str());
  }
  std::int32_t Run() const { return controller->GetKeyForInput(0); }
  std::int32_t Creep() const { return controller->GetKeyForInput(3); }
  // Reads the saved value back from the settings, which shows that a change went beyond the
  // controller's memory.
  std::int32_t Stored(const char* name) {
    ZORRegistryKey key;
    OpenControlsKeyForRead(key);
    return ReadRegistryDword(key.get(), name);
  }

  // The logic's platform serves the key names.
  GameLogicWorld world{"", {}};
  HeadlessInputEngine engine;
  NamedMemoryXQFile::Table files;
  // Declared ahead of the controller, which is given its address, and therefore destroyed after
  // it.
  XQControllerManagerDI inputs;
  std::unique_ptr<ZORInputControllerPC> controller;
  InterfaceGui managerGui{{}};
  RecordingFrontEndScreens screens;
  ZORFrontEndManager manager{&managerGui.Root(), nullptr, &screens};
  // The page under test has a GUI apart from the manager's, so lookups in `gui` find this page's
  // slots and values.
  InterfaceGui gui{{}};
  ZORFrontEndControls controls{&gui.Root(), &world.Logic(), &manager};
  PressCounter sounds;
};

TEST_F(ZORFrontEndControlsTest, StartShowsTheBoundKeysAndTheMouseRunSwitch) {
  EXPECT_EQ(Text("Run"), "Key 29");
  EXPECT_EQ(Text("Creep"), "Key 42");
  EXPECT_EQ(Text("Away"), "Key 200");
  EXPECT_EQ(Text("Toward"), "Key 208");
  EXPECT_EQ(Text("Left"), "Key 203");
  EXPECT_EQ(Text("Right"), "Key 205");
  // The GUI's next key press reaches the screen.
  Request("SetRun");
  Gui::MessageGui pressed(50);
  // Sending the GUI's own signal proves that Start connected it to "GetKeySend".
  static_cast<Gui::Signal<Gui::MessageGui>*>(
      gui.Root().GetEventManager().FindSignal("GUI", "SendNextKeyPress"))
      ->Send(pressed);
  EXPECT_EQ(Run(), 50);
}

TEST_F(ZORFrontEndControlsTest, ANewKeySwapsWithTheControlThatHadIt) {
  struct Case {
    const char* name;
    const char* command;  // null: no request
    std::int32_t key;
    std::int32_t run;
    std::int32_t creep;
    int presses;
  };
  // Defaults are run 29 and creep 42. Giving run 42 therefore hands 29 to creep. Keys that cannot
  // be bound still make the press sound, unlike a cancelled request or a key nobody asked for.
  const Case cases[] = {
      {"run onto creep's key", "SetRun", kLeftShift, kLeftShift, kLeftControl, 1},
      {"run onto its own key", "SetRun", kLeftControl, kLeftControl, kLeftShift, 1},
      {"creep onto a free key", "SetCreep", 50, kLeftControl, 50, 1},
      {"escape cancels silently", "SetRun", 1, kLeftControl, kLeftShift, 0},
      {"no key cancels silently", "SetRun", -1, kLeftControl, kLeftShift, 0},
      {"nothing pending", nullptr, kLeftShift, kLeftControl, kLeftShift, 0},
      {"a key without a name", "SetRun", kUnnamedKey, kLeftControl, kLeftShift, 1},
      {"a key above 255", "SetRun", 300, kLeftControl, kLeftShift, 1},
      {"a key below -1", "SetRun", -7, kLeftControl, kLeftShift, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restoring the defaults makes the rows independent of each other, and the counter is cleared
    // afterwards so that only the request and the key are counted.
    controls.OnSetDefaults();
    sounds.presses = 0;
    if (c.command) Request(c.command);
    Key(c.key);
    EXPECT_EQ(Run(), c.run);
    EXPECT_EQ(Creep(), c.creep);
    EXPECT_EQ(sounds.presses, c.presses);
    EXPECT_EQ(controls.GetPendingControl(), ZORFrontEndControls::CONTROL_NONE);
    // Never two controls on one key.
    EXPECT_NE(Run(), Creep());
  }
}

TEST_F(ZORFrontEndControlsTest, AMovementKeySwapsAndIsStored) {
  Request("SetToward");
  Key(kUp);  // away's key
  EXPECT_EQ(controller->GetKeyForInput(13), kUp);
  EXPECT_EQ(controller->GetKeyForInput(12), kDown);
  EXPECT_EQ(Text("Toward"), "Key 200");
  EXPECT_EQ(Text("Away"), "Key 208");
  // The settings are named after the default arrow keys: "up" holds away's key and "down"
  // toward's, so after the swap they hold 208 and 200.
  EXPECT_EQ(Stored("up"), kDown);
  EXPECT_EQ(Stored("down"), kUp);
  Request("SetToward");
  controls.CancelKeyRequest();
  // With the request cancelled, this key must leave toward on 200.
  Key(kDown);
  EXPECT_EQ(controller->GetKeyForInput(13), kUp);
}

// Starting, the controls page offers running with the mouse only while a
// mouse is plugged in.
TEST_F(ZORFrontEndControlsTest, MouseRunIsDisabledWithoutAMouse) {
  RecordingSlot<Gui::MessageBool> disabled(&gui.Root().GetEventManager(), "disable");
  ASSERT_TRUE(disabled.Listen("FE_Controls", "DisableMouseRun"));
  // The return to true checks that a later Start offers the switch again once the mouse is back.
  for (const bool attached : {true, false, true}) {
    SCOPED_TRACE(attached);
    engine.Input().SetMouseAttached(attached);
    EXPECT_EQ(controller->GetMouseController()->HasMouse(), attached);
    const int before = disabled.count;
    controls.Start();
    EXPECT_EQ(disabled.count, before + 1);
    EXPECT_EQ(disabled.last.value, !attached);
  }
}

TEST_F(ZORFrontEndControlsTest, MouseRunOffMakesThePlayerWalkAtOnce) {
  RecordingPlayerBody body;
  world.Logic().playerBody = &body;
  body.SetRun();
  Gui::MessageBool on;
  on.value = true;
  controls.OnToggleMouseRun(on);
  EXPECT_TRUE(controller->GetMouseRun());
  EXPECT_EQ(Stored("mouserun"), 1);
  Gui::MessageBool off;
  // `off` keeps the message's default value, which the test relies on being false.
  controls.OnToggleMouseRun(off);
  EXPECT_FALSE(controller->GetMouseRun());
  EXPECT_EQ(body.m_moveAction, ZOR_MOVE_WALK);
  EXPECT_EQ(Stored("mouserun"), 0);
  // The body is local to this test and the world outlives it, so the pointer is cleared before the
  // body goes.
  world.Logic().playerBody = nullptr;
}

}  // namespace
