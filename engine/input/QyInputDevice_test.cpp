/*
 * Checks the mapping from raw input to the logical model on devices that need no hardware. A small
 * subclass supplies the button and axis names, because their number limits how many map entries
 * are kept. The tests set maps and transforms first, feed raw values through MapControls and then
 * read the logical state back. They cover the transform formulas, the rewriting of circular pairs,
 * the limits on counts, and button edges across successive calls.
 */
#include "engine/input/QyInputDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A device with as many raw button and axis names as a test asks for.
class NamedDevice : public QyInputDevice {
 public:
  // Only the number of names matters to the mapping code, so they can all be the same text.
  NamedDevice(int buttons, int axes) {
    for (int i = 0; i < buttons; ++i) ButtonNames().Add("b");
    for (int i = 0; i < axes; ++i) AxisNames().Add("a");
  }
};

using Transform = QyInputDevice::AxisTransform;

// The value of logical axis 0 after one transform of axis 0.
float Transformed(std::uint32_t type, float parameter, float v) {
  // The one axis name is needed: without it SetControlMaps would keep no axis entry, v would not
  // reach logical axis 0 and the transform would work on 0.
  NamedDevice device(0, 1);
  const QyInputDevice::AxisMapEntry map{0, 0};
  device.SetControlMaps(0, nullptr, 1, &map);
  const Transform transform{0, type, parameter, 0};
  device.SetAxisTransforms(1, &transform);
  device.MapControls(0, &v, 1);
  return device.GetAxis(0);
}

TEST(QyInputDeviceTest, TransformTypesGiveTheirValues) {
  const struct {
    std::uint32_t type;
    float parameter;
    float v;
    float expected;
  } cases[] = {
      {QY_AXIS_KEEP, 0.5f, 0.3f, 0.3f},
      {QY_AXIS_INVERT, 0.0f, 0.3f, -0.3f},
      {QY_AXIS_DEAD_ZONE, 0.45f, 0.45f, 0.0f},  // at the edge of the zone
      {QY_AXIS_DEAD_ZONE, 0.45f, 1.0f, 1.0f},
      {QY_AXIS_DEAD_ZONE, 0.5f, 0.75f, 0.5f},
      {QY_AXIS_DEAD_ZONE, 0.5f, 0.2f, 0.0f},
      {QY_AXIS_DEAD_ZONE_INVERTED, 0.5f, 0.75f, -0.5f},
      {QY_AXIS_CENTRE, 0.0f, 0.0f, -1.0f},
      {QY_AXIS_CENTRE, 0.0f, 0.75f, 0.5f},
      {QY_AXIS_CENTRED_DEAD_ZONE, 0.5f, 1.0f, 1.0f},
      {QY_AXIS_CENTRED_DEAD_ZONE, 0.5f, 0.875f, 0.5f},   // c = 0.75
      {QY_AXIS_CENTRED_DEAD_ZONE, 0.5f, 0.125f, -0.5f},  // c = -0.75
      {QY_AXIS_CENTRED_DEAD_ZONE, 0.5f, 0.6f, 0.0f},     // c = 0.2, inside
      {QY_AXIS_CENTRE_INVERTED, 0.0f, 0.75f, -0.5f},
      {QY_AXIS_CENTRED_DEAD_ZONE_INVERTED, 0.5f, 0.875f, -0.5f},
      {10, 0.5f, 0.3f, 0.3f},  // unknown types keep the value
      {0xFFFFFFFF, 0.5f, 0.3f, 0.3f},
  };
  // One traced case: type 5 with p = 0.5 and v = 0.125 has c = -0.75, which lies below -0.5, so
  // the result is (-0.75 + 0.5) / 0.5 = -0.5.
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Transformed(c.type, c.parameter, c.v), c.expected) << "type " << c.type << " v " << c.v;
  }
}

TEST(QyInputDeviceTest, CircularDeadZoneWorksOnThePairOfAxes) {
  struct Case {
    std::uint32_t type;
    float x, y;
    float expectedX, expectedY;
  };
  // Raw (0.75, 0.75) centres to (0.5, 0.5), whose length is half the root of 2. Taking off the
  // radius 0.45 and dividing by 1 - 0.45 gives the rescaled length, about 0.468, which the case
  // then splits by the cosine and sine of 45 degrees.
  const float diagonal = (std::sqrt(2.0f) * 0.5f - 0.45f) / 0.55f;
  const Case cases[] = {
      {QY_AXIS_CIRCULAR_DEAD_ZONE, 0.5f, 0.5f, 0.0f, 0.0f},  // at rest
      {QY_AXIS_CIRCULAR_DEAD_ZONE, 0.7f, 0.6f, 0.0f, 0.0f},  // |(0.4, 0.2)| < 0.45
      {QY_AXIS_CIRCULAR_DEAD_ZONE, 1.0f, 0.5f, 1.0f, 0.0f},  // full right
      {QY_AXIS_CIRCULAR_DEAD_ZONE, 0.5f, 0.0f, 0.0f, -1.0f},
      {QY_AXIS_CIRCULAR_DEAD_ZONE, 0.75f, 0.75f, diagonal * std::cos(0.785398163f), diagonal * std::sin(0.785398163f)},
      {QY_AXIS_CIRCULAR_DEAD_ZONE, 1.0f, 1.0f, 0.70710677f, 0.70710677f},  // scaled length capped at 1
      {QY_AXIS_CIRCULAR_DEAD_ZONE_INVERTED, 1.0f, 0.5f, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    NamedDevice device(0, 2);
    const QyInputDevice::AxisMapEntry maps[] = {{0, 0}, {1, 1}};
    device.SetControlMaps(0, nullptr, 2, maps);
    const Transform transform{0, c.type, 0.45f, 1};
    device.SetAxisTransforms(1, &transform);
    const float raw[] = {c.x, c.y};
    device.MapControls(0, raw, 2);
    // An absolute tolerance is needed because the result passes through atan2, cos and sin: a
    // float cosine of a quarter turn is a tiny number rather than exactly 0, and a relative
    // comparison with 0 would reject it.
    EXPECT_NEAR(device.GetAxis(0), c.expectedX, 1e-6f) << c.x << ", " << c.y;
    EXPECT_NEAR(device.GetAxis(1), c.expectedY, 1e-6f) << c.x << ", " << c.y;
  }
}

TEST(QyInputDeviceTest, PairedCircularEntriesBecomePlainOnes) {
  NamedDevice device(0, 6);
  const Transform given[] = {{0, 6, 0.45f, 1}, {1, 9, 0.45f, 0}, {2, 0, 0.0f, 0},
                             {3, 6, 0.45f, 4}, {4, 9, 0.45f, 3}, {5, 0, 0.0f, 0}};
  // Entry 1 works on axis 1, the second axis of entry 0, so its type 9 is stored as an inversion.
  // Entry 0 keeps its type although entry 1 names axis 0 as its second, since only earlier entries
  // are searched. Entries 3 and 4 show the same for a pair further down the list.
  device.SetAxisTransforms(6, given);
  const Transform stored[] = {{0, 6, 0.45f, 1}, {1, 1, 0.0f, 0}, {2, 0, 0.0f, 0},
                              {3, 6, 0.45f, 4}, {4, 1, 0.0f, 0}, {5, 0, 0.0f, 0}};
  ASSERT_EQ(device.GetTransformCount(), 6u);
  for (std::uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(device.GetTransform(i).axis, stored[i].axis) << i;
    EXPECT_EQ(device.GetTransform(i).type, stored[i].type) << i;
    EXPECT_EQ(device.GetTransform(i).parameter, stored[i].parameter) << i;
    EXPECT_EQ(device.GetTransform(i).secondAxis, stored[i].secondAxis) << i;
  }

  // A stick pushed up: the first entry computes both axes, the second
  // inverts the y it wrote.
  const QyInputDevice::AxisMapEntry maps[] = {{0, 0}, {1, 1}};
  device.SetControlMaps(0, nullptr, 2, maps);
  const float raw[] = {0.5f, 0.0f};
  // Raw (0.5, 0) centres to (0, -1). Its length 1 rescales to 0.55 / 0.55 = 1, so entry 0 writes
  // -1 to axis 1 and the stored inversion turns that into 1.
  device.MapControls(0, raw, 2);
  EXPECT_NEAR(device.GetAxis(0), 0.0f, 1e-6f);
  EXPECT_NEAR(device.GetAxis(1), 1.0f, 1e-6f);
}

TEST(QyInputDeviceTest, TransformCountAboveThirtyOneIsThirtyTwo) {
  NamedDevice device(0, 0);
  std::vector<Transform> many(40, Transform{0, 1, 0.0f, 0});
  // 31 is the largest count kept as given by the comparison in SetAxisTransforms; anything above
  // it is stored as 32, so the last eight of the 40 entries are not read.
  device.SetAxisTransforms(31, many.data());
  EXPECT_EQ(device.GetTransformCount(), 31u);
  device.SetAxisTransforms(40, many.data());
  EXPECT_EQ(device.GetTransformCount(), 32u);
  device.ResetControls();
  EXPECT_EQ(device.GetTransformCount(), 0u);
}

TEST(QyInputDeviceTest, MapsAreLimitedToTheNamesTheDeviceReported) {
  NamedDevice device(3, 4);
  const QyInputDevice::ButtonMapEntry buttons[] = {{1, 0x10}, {2, 0x20}, {4, 0x40}, {8, 0x80}, {16, 0x100}};
  const QyInputDevice::AxisMapEntry axes[] = {{0, 0}, {1, 3}, {2, 1}, {3, 4}, {4, 2}};
  // Five entries are offered for each map, but three button names and four axis names cut them
  // down. The second call shows the other limit, where the caller's counts are the smaller ones.
  device.SetControlMaps(5, buttons, 5, axes);
  EXPECT_EQ(device.GetButtonMapCount(), 3u);
  EXPECT_EQ(device.GetAxisMapCount(), 4u);
  device.SetControlMaps(2, buttons, 1, axes);
  EXPECT_EQ(device.GetButtonMapCount(), 2u);
  EXPECT_EQ(device.GetAxisMapCount(), 1u);
}

TEST(QyInputDeviceTest, ButtonsGetEdgesAndUnmappedAxesKeepTheirValues) {
  NamedDevice device(3, 2);
  // Two raw buttons share logical 0x10; raw 0x4 sets two logical bits.
  const QyInputDevice::ButtonMapEntry buttons[] = {{0x3, 0x10}, {0x4, 0x60}};
  const QyInputDevice::AxisMapEntry axes[] = {{1, 5}, {7, 6}, {0, 40}};  // the last two point outside
  // With two axis names only the first two axis entries are kept, so {0, 40} is already dropped
  // here. {7, 6} is stored and skipped later in MapControls, because just two raw axes are passed.
  device.SetControlMaps(2, buttons, 3, axes);

  float raw[] = {0.25f, 0.75f};
  device.MapControls(0x1, raw, 2);
  EXPECT_EQ(device.GetButtons(), 0x10u);
  EXPECT_EQ(device.GetPressed(), 0x10u);
  EXPECT_EQ(device.GetReleased(), 0u);
  EXPECT_FLOAT_EQ(device.GetAxis(5), 0.75f);
  EXPECT_FLOAT_EQ(device.GetAxis(6), 0.0f);

  // Raw bit 0x2 takes over from 0x1, and both belong to mask 0x3, so logical 0x10 stays held
  // without a new edge. Only the 0x60 set by raw 0x4 counts as pressed.
  device.MapControls(0x6, raw, 2);
  EXPECT_EQ(device.GetButtons(), 0x70u);
  EXPECT_EQ(device.GetPressed(), 0x60u);
  EXPECT_EQ(device.GetReleased(), 0u);

  device.MapControls(0x8, raw, 2);  // a raw bit without an entry
  EXPECT_EQ(device.GetButtons(), 0u);
  EXPECT_EQ(device.GetPressed(), 0u);
  EXPECT_EQ(device.GetReleased(), 0x70u);

  // Clearing also drops the release edges of the last call, so code reading them afterwards does
  // not see 0x70 again.
  device.Clear();
  EXPECT_FLOAT_EQ(device.GetAxis(5), 0.0f);
  EXPECT_EQ(device.GetReleased(), 0u);
}

}  // namespace
