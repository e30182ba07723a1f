/*
 * Checks the view matrix by sending world points through it, and checks the refusals by looking
 * for a marker value left in the output.
 */
#include "engine/scene/QyBuildLookAtMatrix.h"

#include <gtest/gtest.h>

namespace {

QyVector3 Apply(const QyVector3& p, const QyMatrix44& m) {
  return QyVector3::TransformPoint(p, m);
}

// Here fwd = (0, 0, 1), u = (0, 1, 0) and s = (1, 0, 0), so column 0 is (-1, 0, 0) and m32 = -(-5)
// = 5.
TEST(QyBuildLookAtMatrixTest, PutsTheTargetOnThePositiveDepthAxisAndMirrorsX) {
  QyMatrix44 view;
  ASSERT_TRUE(QyBuildLookAtMatrix(view, QyVector3(0, 0, -5), QyVector3(0, 0, 0), QyVector3(0, 1, 0)));
  const QyVector3 target = Apply(QyVector3(0, 0, 0), view);
  EXPECT_NEAR(target.x, 0.0f, 1e-6f);
  EXPECT_NEAR(target.y, 0.0f, 1e-6f);
  EXPECT_NEAR(target.z, 5.0f, 1e-6f);
  const QyVector3 right = Apply(QyVector3(1, 0, -5), view);
  EXPECT_NEAR(right.x, -1.0f, 1e-6f);  // the world's x goes to -x
  const QyVector3 up = Apply(QyVector3(0, 1, -5), view);
  EXPECT_NEAR(up.y, 1.0f, 1e-6f);
  EXPECT_EQ(view.m[3][3], 1.0f);
  EXPECT_EQ(view.m[0][3], 0.0f);
}

TEST(QyBuildLookAtMatrixTest, AnUpAlongTheViewFallsBackOnTheWorldAxes) {
  QyMatrix44 view;
  // Looking straight down with up = down: the world's y cannot serve, z does.
  ASSERT_TRUE(QyBuildLookAtMatrix(view, QyVector3(0, 5, 0), QyVector3(0, 0, 0), QyVector3(0, -1, 0)));
  // With fwd = (0, -1, 0) the depth of the origin is m32 = -(5 * -1) = 5.
  const QyVector3 below = Apply(QyVector3(0, 0, 0), view);
  EXPECT_NEAR(below.z, 5.0f, 1e-6f);
  // Looking along x with up along x: the world's y.
  ASSERT_TRUE(QyBuildLookAtMatrix(view, QyVector3(0, 0, 0), QyVector3(3, 0, 0), QyVector3(2, 0, 0)));
  EXPECT_NEAR(Apply(QyVector3(0, 1, 0), view).y, 1.0f, 1e-6f);
}

TEST(QyBuildLookAtMatrixTest, CoincidentEyeAndTargetLeaveTheOutputUntouched) {
  QyMatrix44 view;
  // A marker that a successful build would overwrite.
  view.m[3][0] = 42.0f;
  // 3.0000001f rounds to the float 3, so the length is exactly 0.
  EXPECT_FALSE(
      QyBuildLookAtMatrix(view, QyVector3(1, 2, 3), QyVector3(1, 2, 3.0000001f), QyVector3(0, 1, 0)));
  EXPECT_EQ(view.m[3][0], 42.0f);
  // The zero up vector plays no part: the distance check returns first.
  EXPECT_FALSE(QyBuildLookAtMatrix(view, QyVector3(1, 2, 3), QyVector3(1, 2, 3), QyVector3(0, 0, 0)));
  EXPECT_EQ(view.m[3][0], 42.0f);
}

}  // namespace
