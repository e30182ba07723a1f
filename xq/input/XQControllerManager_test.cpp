/*
 * Checks the controller manager with recording controllers and plain inputs, then its PC version
 * with gamepads attached to a headless engine. The first group covers update order, removal,
 * lookup by name and the rule of one manager at a time. The second covers which gamepads are
 * listed, when the list changes, and what happens without a platform. Each test makes its own
 * manager, which must be gone before the next test makes another.
 */
#include "xq/input/XQControllerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/HeadlessInputEngine.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/input/XQController.h"
#include "xq/input/XQControllerManagerDI.h"
#include "xq/input/XQInputNoHardware.h"

namespace {

// A controller that records its updates.
class RecordingController : public XQController {
 public:
  RecordingController(std::vector<std::string>* log, std::string name)
      : m_log(log), m_name(std::move(name)) {}
  // std::to_string writes six decimals, so controller "a" updated with 0.5 logs "a 0.500000".
  void Update(float seconds) override { m_log->push_back(m_name + " " + std::to_string(seconds)); }

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
};

TEST(XQControllerManagerTest, UpdatesControllersInOrderAndRemovesTheFirstEntryOnly) {
  XQControllerManager manager;
  std::vector<std::string> log;
  RecordingController a(&log, "a"), b(&log, "b"), c(&log, "c");
  manager.AddController(&a);
  manager.AddController(&b);
  // Added twice on purpose: the list keeps duplicates, and Update visits a controller once per
  // entry.
  manager.AddController(&a);
  manager.AddController(&c);
  manager.Update(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"a 0.500000", "b 0.500000", "a 0.500000", "c 0.500000"}));

  // Takes only the entry at index 0, so a, b, a, c becomes b, a, c.
  manager.RemoveController(&a);
  RecordingController absent(&log, "x");
  // Removing a controller that was never added leaves the list at three.
  manager.RemoveController(&absent);
  ASSERT_EQ(manager.GetControllerCount(), 3u);
  EXPECT_EQ(manager.GetController(0), &b);
  EXPECT_EQ(manager.GetController(1), &a);
  EXPECT_EQ(manager.GetController(2), &c);
  manager.RemoveController(&c);
  manager.RemoveController(&a);
  manager.RemoveController(&b);
  EXPECT_EQ(manager.GetControllerCount(), 0u);
  log.clear();
  manager.Update(0.5f);
  EXPECT_TRUE(log.empty());
}

TEST(XQControllerManagerTest, FindsInputsByExactName) {
  XQControllerManager manager;
  // Two inputs share a name, which AddInput allows; lookup goes in the order of adding and returns
  // the earlier one.
  XQInputNoHardware jump("Jump"), first("Fire"), second("Fire");
  manager.AddInput(&jump);
  manager.AddInput(&first);
  manager.AddInput(&second);
  EXPECT_EQ(manager.FindInput("Fire"), &first);
  EXPECT_EQ(manager.FindInput("Jump"), &jump);
  EXPECT_EQ(manager.FindInput("JUMP"), nullptr);
  EXPECT_EQ(manager.FindInput("Jum"), nullptr);
  EXPECT_EQ(manager.FindInput(nullptr), nullptr);
  EXPECT_EQ(manager.GetInputCount(), 3u);
}

TEST(XQControllerManagerTest, OnlyOneManagerAtATime) {
  XQControllerManager manager;
  // The second constructor fails by exception, so no destructor runs for it and the first
  // manager's m_init mark stays set.
  EXPECT_EQ(QyFatalTextOf([] { XQControllerManager second; }), "Assert failure: (!m_init)");
}

// Holds no manager, unlike the keyboard and mouse fixtures: these tests must attach their gamepads
// first, because the manager lists them when it is built.
class XQControllerManagerDITest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.IsReady()); }
  HeadlessInputEngine engine;
};

TEST_F(XQControllerManagerDITest, ListsControllersWithAnXAndAYAxis) {
  const std::uint64_t stick = engine.Input().AttachGamepad("Stick", 2, 4, 0);
  engine.Input().AttachGamepad("Paddle", 1, 2, 0);  // no Y axis
  engine.Input().AttachGamepad("Buttons", 0, 8, 1);
  XQControllerManagerDI manager;
  // Of three gamepads only Stick has both axes.
  ASSERT_EQ(manager.GetControllerInfoCount(), 1u);
  const XQControllerManagerDI::ControllerInfo* info = manager.GetControllerInfo(0);
  EXPECT_STREQ(info->m_name.get(), "Stick");
  EXPECT_EQ(info->m_instance, stick);
  EXPECT_EQ(info->m_xAxisName, u"X Axis");
  EXPECT_EQ(info->m_yAxisName, u"Y Axis");
  // Index 1 equals the count, the first index to give null.
  EXPECT_EQ(manager.GetControllerInfo(1), nullptr);

  engine.Input().AttachGamepad("Later", 6, 12, 1);
  // A gamepad attached later appears only after this call, which also destroys the entry that info
  // points to.
  manager.EnumerateJoysticks();
  ASSERT_EQ(manager.GetControllerInfoCount(), 2u);
  EXPECT_STREQ(manager.GetControllerInfo(1)->m_name.get(), "Later");
  EXPECT_EQ(&XQControllerManagerDI::GetDirectInput(), &engine.Platform().input());
}

TEST_F(XQControllerManagerDITest, ControllersThatCannotBeOpenedAreLeftOut) {
  const std::uint64_t pad = engine.Input().AttachGamepad("Locked", 2, 2, 0);
  // Set before the manager is built; a failed opening skips the device without a fatal report.
  engine.Input().SetFault(pad, platform::InputFault::Open, true);
  XQControllerManagerDI manager;
  EXPECT_EQ(manager.GetControllerInfoCount(), 0u);
}

TEST(XQControllerManagerDIStartTest, NeedsAPlatform) {
  // Kept so that it can be put back for whatever runs afterwards in the same process.
  platform::Platform* previous = platform::CurrentPlatformOrNull();
  platform::SetCurrentPlatform(nullptr);
  EXPECT_EQ(QyFatalTextOf([] { XQControllerManagerDI manager; }), "DirectInput8Create() failed!");
  platform::SetCurrentPlatform(previous);
  // The platform is back, but the failed constructor never stored its devices, so the assertion
  // still fires.
  EXPECT_EQ(QyFatalTextOf([] { XQControllerManagerDI::GetDirectInput(); }),
            "Assert failure: (m_directInput)");
}

}  // namespace
