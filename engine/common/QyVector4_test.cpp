/*
 * Checks the four-component product, the effect of w on the translation row, and copying.
 */
#include "engine/common/QyVector4.h"

#include <gtest/gtest.h>

#include "engine/common/QyMatrix44.h"

TEST(QyVector4Test, TransformIsTheFullRowVectorProduct) {
  QyMatrix44 m;
  float value = 1.0f;
  // Fills the rows with 1 to 16, so that a swapped index changes a sum: x is 1*1 + 2*5 + 3*9 +
  // 4*13 = 90.
  for (auto& row : m.m) {
    for (float& element : row) element = value++;
  }
  const QyVector4 v = QyVector4::Transform(QyVector4(1, 2, 3, 4), m);
  EXPECT_FLOAT_EQ(v.x, 1 + 10 + 27 + 52);
  EXPECT_FLOAT_EQ(v.y, 2 + 12 + 30 + 56);
  EXPECT_FLOAT_EQ(v.z, 3 + 14 + 33 + 60);
  EXPECT_FLOAT_EQ(v.w, 4 + 16 + 36 + 64);

  // A point gets w = 1, so the translation row applies; w = 0 leaves it out.
  const QyVector4 point = QyVector4::FromPoint(QyVector3(1, 2, 3));
  EXPECT_FLOAT_EQ(point.w, 1);
  const QyVector4 direction = QyVector4::Transform(QyVector4(1, 2, 3, 0), m);
  EXPECT_FLOAT_EQ(direction.x, 1 + 10 + 27);

  QyVector4 copy;
  copy.Assign(v);
  EXPECT_EQ(copy.w, v.w);
}
