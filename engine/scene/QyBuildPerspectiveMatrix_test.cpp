/*
 * Compares the projection's entries with the same formulas worked out in the test, then feeds it
 * degenerate lenses to see which entries stay finite.
 */
#include "engine/scene/QyBuildPerspectiveMatrix.h"
#include "engine/scene/QySceneTestHelpers.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(QyBuildPerspectiveMatrixTest, ScalesDepthAndTheZeroEntries) {
  // Angles are in degrees and become radians at the call. The 60/90 case tells the two angles
  // apart: swapping them would swap m00 and m11.
  const struct {
    const char* what;
    float fovA, fovB, aspect;
    float m00, m11;
  } cases[] = {
      {"60/60, aspect 1", 60, 60, 1.0f, 1.0f / std::tan(30 * kDeg), 1.0f / std::tan(30 * kDeg)},
      {"60/90: m00 from 60, m11 from 90", 60, 90, 1.0f, 1.0f / std::tan(30 * kDeg),
       1.0f / std::tan(45 * kDeg)},
      {"aspect 0.75", 60, 60, 0.75f, 0.75f / std::tan(30 * kDeg), 1.0f / std::tan(30 * kDeg)},
  };
  for (const auto& c : cases) {
    QyMatrix44 m;
    QyBuildPerspectiveMatrix(m, c.fovA * kDeg, c.fovB * kDeg, c.aspect, 0.01f, 1000.0f);
    EXPECT_FLOAT_EQ(m.m[0][0], c.m00) << c.what;
    EXPECT_FLOAT_EQ(m.m[1][1], c.m11) << c.what;
    // Near 0.01 and far 1000 make this just above 1, so the comparison allows only rounding error.
    EXPECT_FLOAT_EQ(m.m[2][2], 1000.0f / (1000.0f - 0.01f)) << c.what;
    EXPECT_EQ(m.m[2][3], 1.0f) << c.what;
    EXPECT_FLOAT_EQ(m.m[3][2], -0.01f * 1000.0f / (1000.0f - 0.01f)) << c.what;
    EXPECT_EQ(m.m[3][3], 0.0f) << c.what;
    EXPECT_EQ(m.m[0][1], 0.0f) << c.what;
    EXPECT_EQ(m.m[3][0], 0.0f) << c.what;
  }
  // The one-angle form must still apply the aspect to m00.
  QyMatrix44 single;
  QyBuildPerspectiveMatrixFov(single, 60 * kDeg, 0.75f, 0.01f, 1000.0f);
  EXPECT_FLOAT_EQ(single.m[0][0], 0.75f / std::tan(30 * kDeg));
}

TEST(QyBuildPerspectiveMatrixTest, DegenerateLensesGiveInfiniteOrNanEntriesWithoutTrapping) {
  QyMatrix44 m;
  // 1 / tan(0) divides by zero, and so does 5 / (5 - 5) in the depth entries.
  QyBuildPerspectiveMatrix(m, 0.0f, 0.0f, 1.0f, 5.0f, 5.0f);  // fov 0 and near = far
  EXPECT_TRUE(std::isinf(m.m[0][0]));
  EXPECT_TRUE(std::isinf(m.m[1][1]));
  EXPECT_FALSE(std::isfinite(m.m[2][2]));
  QyBuildPerspectiveMatrix(m, 180 * kDeg, 180 * kDeg, 0.0f, 0.01f, 1000.0f);  // fov 180, aspect 0
  EXPECT_TRUE(std::isfinite(m.m[1][1]));  // tan of a float near pi/2 is huge, not infinite
  // An aspect of 0 over that huge tangent gives 0.
  EXPECT_NEAR(m.m[0][0], 0.0f, 1e-6f);
}

}  // namespace
