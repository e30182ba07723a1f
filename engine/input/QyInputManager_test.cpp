/*
 * Runs the input manager against a simulated platform and checks which devices it finds, where
 * they are placed and what is left after shutdown. The fixture provides the engine; a test first
 * attaches devices or sets faults, then calls InitInput, and engine.Frame() drives the polling. A
 * recording mouse logs the calls it receives, so the tests can check their order. Devices exist in
 * two views: the full list, and per-kind slots of limited number that fall back to a shared null
 * device.
 */
#include "engine/input/QyInputManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/QyBaseMouse.h"
#include "engine/input/QyKeyboard.h"
#include "engine/input/QyMouse.h"
#include "tests/support/HeadlessInputEngine.h"

namespace {

// A mouse that records what the manager asks of it.
class RecordingMouse : public QyBaseMouse {
 public:
  explicit RecordingMouse(std::vector<std::string>* log, std::string name) : m_pLog(log), m_name(std::move(name)) {}
  // The overrides do not call the base versions, so this mouse sets no maps and reads no hardware;
  // the log is their only effect.
  void SetupControls() override { m_pLog->push_back(m_name + " setup"); }
  void ResetControls() override { m_pLog->push_back(m_name + " reset"); }
  void Poll() override { m_pLog->push_back(m_name + " poll"); }

 private:
  std::vector<std::string>* m_pLog;
  std::string m_name;
};

class QyInputManagerTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on an
  // engine that is not ready.
  void SetUp() override { ASSERT_TRUE(engine.IsReady()); }

  HeadlessInputEngine engine;
};

TEST_F(QyInputManagerTest, FindsKeyboardMouseAndControllersInTheirOrder) {
  // Controllers must be attached before InitInput, because the manager enumerates the platform
  // only during its Init.
  engine.Input().AttachGamepad("First", 2, 4, 0);
  engine.Input().AttachGamepad("Second", 2, 4, 1);
  ASSERT_EQ(engine.InitInput(), 1);
  QyInputManager& manager = engine.Manager();
  EXPECT_STREQ(manager.GetName(), "QyInputManager");
  EXPECT_EQ(manager.GetPriority(), -990);
  ASSERT_EQ(manager.GetDevices().GetCount(), 4u);
  const std::uint32_t kinds[] = {QY_INPUT_DEVICE_KEYBOARD, QY_INPUT_DEVICE_MOUSE, QY_INPUT_DEVICE_GAMEPAD,
                                 QY_INPUT_DEVICE_GAMEPAD};
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(manager.GetDevices()[i]->GetKind(), kinds[i]) << i;
  EXPECT_EQ(manager.GetKeyboardCount(), 1u);
  EXPECT_EQ(manager.GetMouseCount(), 1u);
  EXPECT_EQ(manager.GetGamepadCount(), 2u);
  EXPECT_STREQ(manager.GetGamepadSlot(1)->GetName().GetText(), "Second");
  // Two controllers fill slots 0 and 1, so slot 2 is the first empty one.
  EXPECT_EQ(manager.GetGamepadSlot(2), manager.GetNullDevice());
}

TEST_F(QyInputManagerTest, EmptySlotsHoldTheNullDevice) {
  ASSERT_EQ(engine.InitInput(), 1);
  QyInputManager& manager = engine.Manager();
  EXPECT_EQ(manager.GetGamepadCount(), 0u);
  QyInputDevice* null = manager.GetNullDevice();
  ASSERT_NE(null, nullptr);
  for (std::uint32_t i = 0; i < QyBaseInputManager::SLOT_COUNT; ++i) EXPECT_EQ(manager.GetGamepadSlot(i), null) << i;
  // Starts at 1 because slot 0 of these two kinds holds the system mouse and keyboard found by
  // Init; with no controller attached, the loop above can start at 0.
  for (std::uint32_t i = 1; i < QyBaseInputManager::SLOT_COUNT; ++i) {
    EXPECT_EQ(manager.GetMouseSlot(i), null) << i;
    EXPECT_EQ(manager.GetKeyboardSlot(i), null) << i;
  }
  engine.Frame();
  EXPECT_EQ(null->GetKind(), static_cast<std::uint32_t>(QY_INPUT_DEVICE_NONE));
  EXPECT_EQ(null->GetButtons(), 0u);
  EXPECT_EQ(null->GetButtonNames().GetCount(), 0);
  for (std::uint32_t axis = 0; axis < QyInputDevice::MAX_CONTROLS; ++axis) EXPECT_EQ(null->GetAxis(axis), 0.0f);
}

TEST_F(QyInputManagerTest, NinthMouseIsPolledButHasNoSlot) {
  ASSERT_EQ(engine.InitInput(), 1);
  QyInputManager& manager = engine.Manager();
  std::vector<std::string> log;
  std::vector<RecordingMouse*> mice;
  for (int i = 0; i < 9; ++i) {
    // The manager takes ownership of the mouse, so the pointers kept in the vector serve only for
    // comparison and are not deleted here.
    mice.push_back(new RecordingMouse(&log, "m" + std::to_string(i)));
    const std::uint32_t index = manager.AddDevice(mice.back());
    EXPECT_EQ(index, static_cast<std::uint32_t>(i + 1));  // the system mouse is the first
  }
  // AddDevice calls SetupControls and then ResetControls on the new device before it returns.
  EXPECT_EQ(log[0], "m0 setup");
  EXPECT_EQ(log[1], "m0 reset");
  EXPECT_EQ(manager.GetMouseCount(), 10u);
  for (std::uint32_t i = 1; i < QyBaseInputManager::SLOT_COUNT; ++i) EXPECT_EQ(manager.GetMouseSlot(i), mice[i - 1]);
  for (std::uint32_t i = 0; i < QyBaseInputManager::SLOT_COUNT; ++i) {
    // Counting the system mouse, mice[7] is the ninth and mice[8] the tenth; both were given an
    // index and are counted, but no slot refers to them.
    EXPECT_NE(manager.GetMouseSlot(i), mice[7]);
    EXPECT_NE(manager.GetMouseSlot(i), mice[8]);
  }
  // Drops the setup and reset entries, so the nine that follow are the polls of a single frame,
  // one per recording mouse, including the two without a slot.
  log.clear();
  engine.Frame();
  ASSERT_EQ(log.size(), 9u);
  EXPECT_EQ(log.back(), "m8 poll");
}

TEST_F(QyInputManagerTest, DevicesThatCannotBeOpenedAreLeftOut) {
  // Faults also have to be set before InitInput, which is when the devices are opened. The mouse
  // gets none, which shows that one failed open does not stop the others from being added.
  engine.Input().SetFault(platform::InputHub::KEYBOARD_INSTANCE, platform::InputFault::Open, true);
  const std::uint64_t pad = engine.Input().AttachGamepad("Gone", 1, 1, 0);
  engine.Input().SetFault(pad, platform::InputFault::Open, true);
  ASSERT_EQ(engine.InitInput(), 1);
  QyInputManager& manager = engine.Manager();
  EXPECT_EQ(manager.GetKeyboardCount(), 0u);
  EXPECT_EQ(manager.GetGamepadCount(), 0u);
  EXPECT_EQ(manager.GetMouseCount(), 1u);
  EXPECT_EQ(manager.GetKeyboardSlot(0), manager.GetNullDevice());
  // Runs a frame while the keyboard and controller slots hold only the null device.
  engine.Frame();
}

TEST_F(QyInputManagerTest, WithoutAPlatformInitFails) {
  engine.App().SetInstance(nullptr);
  EXPECT_EQ(engine.InitInput(), 0);
  EXPECT_EQ(engine.Manager().GetInputDevices(), nullptr);
  EXPECT_EQ(engine.Manager().GetDevices().GetCount(), 0u);
  // The base Init has already filled the slots when the platform lookup fails, so callers still
  // get the null device and not a null pointer.
  EXPECT_EQ(engine.Manager().GetMouseSlot(0), engine.Manager().GetNullDevice());
  // Gives the application its platform back before the fixture is torn down.
  engine.App().SetInstance(&engine.Platform());
}

TEST_F(QyInputManagerTest, ShutdownDestroysTheDevicesAndEmptiesTheSlots) {
  ASSERT_EQ(engine.InitInput(), 1);
  QyInputManager& manager = engine.Manager();
  ASSERT_EQ(manager.GetDevices().GetCount(), 2u);
  manager.Shutdown();
  EXPECT_EQ(manager.GetDevices().GetCount(), 0u);
  EXPECT_EQ(manager.GetNullDevice(), nullptr);
  EXPECT_EQ(manager.GetMouseCount(), 0u);
  // After shutdown a slot is a null pointer, unlike an empty slot of a running manager, because
  // the null device is gone as well.
  EXPECT_EQ(manager.GetMouseSlot(0), nullptr);
  EXPECT_EQ(manager.GetInputDevices(), nullptr);
  EXPECT_EQ(manager.GetName(), nullptr);
  engine.Frame();  // nothing left to poll
}

}  // namespace
