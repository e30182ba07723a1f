/*
 * Runs FromPoints over a table of point triples, including two with no defined normal, and
 * compares all four plane components.
 */
#include "engine/common/QyPlane.h"

#include <gtest/gtest.h>

TEST(QyPlaneTest, FromPointsCases) {
  struct Case {
    const char* name;
    QyVector3 p1, p2, p3;
    QyPlane expected;
  };
  // In the first row the edges (1, 0, 0) and (-1, 0, 1) cross to (0, -1, 0), so d = -(-1 * 2) = 2.
  const Case cases[] = {
      {"plane y = 2", {0, 2, 0}, {1, 2, 0}, {0, 2, 1}, {0, -1, 0, 2}},
      {"reversed winding", {0, 2, 1}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0, -2}},
      {"plane x = -3 from unnormalised edges", {-3, 0, 0}, {-3, 5, 0}, {-3, 5, 7}, {1, 0, 0, 3}},
      {"collinear points", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 0, 0, 0}},
      {"coincident points", {4, 5, 6}, {4, 5, 6}, {4, 5, 6}, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QyPlane plane = QyPlane::FromPoints(c.p1, c.p2, c.p3);
    EXPECT_FLOAT_EQ(plane.x, c.expected.x);
    EXPECT_FLOAT_EQ(plane.y, c.expected.y);
    EXPECT_FLOAT_EQ(plane.z, c.expected.z);
    EXPECT_FLOAT_EQ(plane.d, c.expected.d);
  }
}
