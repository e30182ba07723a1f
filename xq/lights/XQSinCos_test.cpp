#include "xq/lights/XQSinCos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kSteps = 256.0f / (2.0f * 3.14159265358979323846f);

// A float angle whose scaled value is exactly `scaled` (searched around the
// quotient), so that the rounding of halves is what is tested.
float AngleScaledTo(float scaled) {
  float angle = scaled / kSteps;
  for (int i = 0; i < 400 && angle * kSteps != scaled; ++i)
    angle = std::nextafter(angle, angle * kSteps < scaled ? 1e30f : -1e30f);
  return angle;
}

void ExpectIndex(float angle, int index) {
  float sine = -9.0f;
  float cosine = -9.0f;
  XQSinCos(angle, sine, cosine);
  EXPECT_EQ(sine, XQSineTable[index]);
  EXPECT_EQ(cosine, XQSineTable[(index + 64) % 256]);
}

TEST(XQSinCosTest, RoundsHalvesToEvenAndWrapsNegativeAngles) {
  XQFillSineTable();
  const struct {
    float scaled;
    int index;
  } cases[] = {
      {0.0f, 0},
      {0.5f, 0},
      {1.5f, 2},
      {2.5f, 2},
      {0.49f, 0},
      {0.51f, 1},
      {-0.5f, 0},
      {-1.5f, 254},
      {-2.5f, 254},
      {64.0f, 64},
      {-64.0f, 192},
      {256.0f, 0},
      {300.0f, 44},
      {-300.0f, 212},
      {1.0e7f, 128},
      {5.0e6f + 0.5f, 64},
      // Either side of 2^22, where the rounding changes method.
      {4194303.0f, 255},
      {-4194303.0f, 1},
      {4194304.0f, 0},
      {-4194305.0f, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scaled " << c.scaled);
    const float angle = AngleScaledTo(c.scaled);
    // A half must be hit exactly for its rounding to be what is tested.
    if (std::fabs(std::fmod(c.scaled, 1.0f)) == 0.5f) {
      ASSERT_EQ(angle * kSteps, c.scaled);
    }
    ExpectIndex(angle, c.index);
  }
  float sine = 0.0f;
  float cosine = 0.0f;
  XQSinCos(3.14159265f / 2.0f, sine, cosine);
  EXPECT_NEAR(sine, 1.0f, 1e-6f);
  EXPECT_NEAR(cosine, 0.0f, 1e-6f);
}

TEST(XQSinCosTest, AFullTurnAndAnglesBeyondTheIntegerRangeGiveIndexZero) {
  XQFillSineTable();
  for (const float angle : {2.0f * 3.14159265358979323846f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            1.0e20f, -1.0e20f, 3.0e8f}) {
    SCOPED_TRACE(angle);
    ExpectIndex(angle, 0);
  }
}

}  // namespace
