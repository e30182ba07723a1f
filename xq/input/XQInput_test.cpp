/*
 * Drives each kind of input without a device: the tests play the controller's part by calling
 * SetPressed or SetMovement, or go through SetRaw, then read the value and the active state back.
 * One test fixes the order of an update: SetConsumed first, then the new device state, then
 * IsActive. The last checks that a null name or an empty range is refused when the input is made.
 */
#include "xq/input/XQInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/input/XQInputDIKey.h"
#include "xq/input/XQInputDIMouseAxis.h"
#include "xq/input/XQInputDIMouseButton.h"
#include "xq/input/XQInputDIMouseWheel.h"
#include "xq/input/XQInputNoHardware.h"

namespace {

TEST(XQInputTest, ValuesOfEachKindOfInput) {
  XQInputDIKey key("Key", 0x1E);
  XQInputDIMouseButton button("Button", 0);
  XQInputDIMouseAxis axis("Axis", 0);
  XQInputDIMouseWheel wheel("Wheel", 8, 120);
  XQInputNoHardware free("Free");

  // At rest: a released key reads its minimum 0, a released button -1.
  EXPECT_EQ(key.GetValue(), 0.0f);
  EXPECT_EQ(button.GetValue(), -1.0f);
  EXPECT_EQ(axis.GetValue(), 0.0f);
  EXPECT_EQ(wheel.GetValue(), 0.0f);
  EXPECT_EQ(free.GetValue(), 0.0f);  // raw 0 is the middle of (-1, 1)

  key.SetPressed(true);
  button.SetPressed(true);
  axis.SetMovement(-35);
  // Two notches in the negative direction: -240 / 120 = -2.
  wheel.SetMovement(-240);
  free.SetRaw(0.5f);
  EXPECT_EQ(key.GetValue(), 1.0f);
  EXPECT_EQ(button.GetValue(), 1.0f);
  EXPECT_EQ(axis.GetValue(), -35.0f);  // not limited to the range
  EXPECT_EQ(wheel.GetValue(), -2.0f);
  EXPECT_FLOAT_EQ(free.GetRaw(), 0.5f);
  EXPECT_FLOAT_EQ(free.GetValue(), 0.5f);
}

TEST(XQInputTest, SetRawAsTheDeviceWouldReport) {
  XQInputDIKey key("Key", 0x1E);
  key.SetRaw(0.25f);
  EXPECT_TRUE(key.IsPressed());
  key.SetRaw(0.0f);
  EXPECT_FALSE(key.IsPressed());
  XQInputDIMouseButton button("Button", 1);
  button.SetRaw(-1.0f);
  EXPECT_FALSE(button.IsPressed());
  XQInputDIMouseAxis axis("Axis", 4);
  // The fraction is cut toward 0, so -2.7 gives -2 and not -3.
  axis.SetRaw(-2.7f);
  EXPECT_EQ(axis.GetMovement(), -2);
  XQInputDIMouseWheel wheel("Wheel", 8, 120);
  // 1.5 notches x 120 per notch = 180.
  wheel.SetRaw(1.5f);
  EXPECT_EQ(wheel.GetMovement(), 180);
  XQInputNoHardware free("Free");
  free.SetRaw(-1.0f);  // the minimum
  EXPECT_FLOAT_EQ(free.GetRaw(), -1.0f);
  // Active although the value is at its minimum: the check is raw != 0, and raw is -1 here.
  EXPECT_TRUE(free.IsActive(false));
  free.SetRaw(0.0f);  // the middle of the range
  EXPECT_FLOAT_EQ(free.GetRaw(), 0.0f);
  EXPECT_FALSE(free.IsActive(false));
}

TEST(XQInputTest, NewlyActiveOnlyInTheUpdateThatActivatedIt) {
  XQInputDIKey key("Key", 0x1E);
  const bool held[] = {true, true, true, false, true};
  const bool newly[] = {true, false, false, false, true};
  for (int update = 0; update < 5; ++update) {
    key.SetConsumed();  // what a controller does before it updates the input
    key.SetPressed(held[update]);
    // Asking with false first does not use up the newness: the next line still gets true in
    // updates 0 and 4.
    EXPECT_EQ(key.IsActive(false), held[update]) << update;
    EXPECT_EQ(key.IsActive(true), newly[update]) << update;
  }
  XQInputDIMouseAxis axis("Axis", 0);
  axis.SetConsumed();
  axis.SetMovement(3);
  EXPECT_TRUE(axis.IsActive(true));
  axis.SetConsumed();
  // The axis was moving in the update before, so a change of direction is not a new activation.
  axis.SetMovement(-1);
  EXPECT_FALSE(axis.IsActive(true));
  EXPECT_TRUE(axis.IsActive(false));
}

TEST(XQInputTest, WheelWithoutGranularityReadsZero) {
  XQInputDIMouseWheel wheel("Wheel", 8, 0);
  wheel.SetMovement(120);
  EXPECT_EQ(wheel.GetValue(), 0.0f);
  // Activity depends on the movement, 120, not on the value, which is 0 here.
  EXPECT_TRUE(wheel.IsActive(false));
  // 3 x 0 = 0: without a granularity the movement can only become 0.
  wheel.SetRaw(3.0f);
  EXPECT_EQ(wheel.GetMovement(), 0);
}

TEST(XQInputTest, NameAndRangeAreChecked) {
  EXPECT_EQ(QyFatalTextOf([] { XQInputDIKey key(nullptr, 1); }), "Assert failure: (m_name)");
  class Empty : public XQInput {
   public:
    Empty() : XQInput("E", 1.0f, 1.0f) {}
    float GetValue() override { return 0.0f; }
    bool IsActive(bool) override { return false; }
    void SetRaw(float) override {}
  };
  // Equal bounds fail because the check is a strict less-than. With them, the division by max -
  // min in XQInputNoHardware::SetRaw would be by 0.
  EXPECT_EQ(QyFatalTextOf([] { Empty e; }), "Assert failure: (m_minValue < m_maxValue)");
  XQInputDIKey key("Name", 1);
  EXPECT_STREQ(key.GetName(), "Name");
  EXPECT_EQ(key.GetConsumed(), 0u);
}

}  // namespace
