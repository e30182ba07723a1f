/*
 * Checks both segment tests against tables of cases, each named through SCOPED_TRACE so that a
 * failure tells which row it came from. The results are compared exactly, with inputs whose
 * parameters are simple binary fractions.
 */
#include "xq/astar/XQLineSegment.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Crosses one fixed segment, 4 units along x, with a different segment per row. In the first row
// both parameters are 0.25, so the height is 2 + 4 * 0.25 = 3.
TEST(XQLineSegmentTest, IntersectXZ) {
  const XQLineSegment alongX(XQVector3(0.0f, 0.0f, 0.0f), XQVector3(4.0f, 0.0f, 0.0f));
  struct Case {
    const char* what;
    XQLineSegment other;
    bool crosses;
    XQVector3 point;
  };
  // One NaN coordinate makes the denominator NaN, which is not equal to 0, so this row gets past
  // the parallel test and is turned down by the range test.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      // The point lies on the other segment, its height taken along it.
      {"crossing", XQLineSegment(XQVector3(1.0f, 2.0f, -1.0f), XQVector3(1.0f, 6.0f, 3.0f)), true,
       XQVector3(1.0f, 3.0f, 0.0f)},
      {"parallel", XQLineSegment(XQVector3(0.0f, 0.0f, 1.0f), XQVector3(4.0f, 0.0f, 1.0f)), false, {}},
      {"on the same line",
       XQLineSegment(XQVector3(1.0f, 0.0f, 0.0f), XQVector3(3.0f, 0.0f, 0.0f)),
       false,
       {}},
      {"short of this segment",
       XQLineSegment(XQVector3(5.0f, 0.0f, -1.0f), XQVector3(5.0f, 0.0f, 1.0f)),
       false,
       {}},
      {"short of the other",
       XQLineSegment(XQVector3(2.0f, 0.0f, 1.0f), XQVector3(2.0f, 0.0f, 3.0f)),
       false,
       {}},
      {"meeting at both ends",
       XQLineSegment(XQVector3(4.0f, 0.0f, 2.0f), XQVector3(4.0f, 0.0f, 0.0f)),
       false,
       {}},
      {"meeting at both starts", XQLineSegment(XQVector3(0.0f, 0.0f, 0.0f), XQVector3(0.0f, 0.0f, 2.0f)),
       true, XQVector3(0.0f, 0.0f, 0.0f)},
      {"touching this end", XQLineSegment(XQVector3(4.0f, 1.0f, -1.0f), XQVector3(4.0f, 1.0f, 1.0f)), true,
       XQVector3(4.0f, 1.0f, 0.0f)},
      {"not a number", XQLineSegment(XQVector3(nan, 0.0f, -1.0f), XQVector3(1.0f, 0.0f, 1.0f)), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sevens match no expected crossing, so they show whether a false answer left out
    // untouched.
    XQVector3 out(7.0f, 7.0f, 7.0f);
    EXPECT_EQ(alongX.IntersectXZ(c.other, out), c.crosses);
    EXPECT_EQ(out, c.crosses ? c.point : XQVector3(7.0f, 7.0f, 7.0f));
  }
}

// The main segment climbs as it runs along z, so a wrong parameter shows in the height as well.
TEST(XQLineSegmentTest, ClosestPointWithin) {
  const XQLineSegment rising(XQVector3(0.0f, 0.0f, 0.0f), XQVector3(0.0f, 4.0f, 4.0f));
  struct Case {
    const char* what;
    XQLineSegment segment;
    XQVector3 point;
    float maxDistance;
    bool within;
    XQVector3 out;
  };
  const XQLineSegment vertical(XQVector3(1.0f, 0.0f, 1.0f), XQVector3(1.0f, 5.0f, 1.0f));
  // For (1,1,1) the nearest point is (0,1,1), at distance 1, so a limit of exactly 1 still passes.
  // Far above, (0,9,2) projects to (0,2,2), 7 units below it.
  const Case cases[] = {
      // The nearest point is found in x-z; the distance is measured in 3D.
      {"near", rising, XQVector3(1.0f, 1.0f, 1.0f), 1.5f, true, XQVector3(0.0f, 1.0f, 1.0f)},
      {"exactly at the limit", rising, XQVector3(1.0f, 1.0f, 1.0f), 1.0f, true, XQVector3(0.0f, 1.0f, 1.0f)},
      {"too far", rising, XQVector3(3.0f, 1.0f, 1.0f), 2.5f, false, XQVector3(0.0f, 1.0f, 1.0f)},
      {"far above", rising, XQVector3(0.0f, 9.0f, 2.0f), 1.0f, false, XQVector3(0.0f, 2.0f, 2.0f)},
      {"at the start", rising, XQVector3(1.0f, 0.0f, 0.0f), 1.0f, true, XQVector3(0.0f, 0.0f, 0.0f)},
      {"before the start", rising, XQVector3(0.0f, 0.0f, -0.5f), 10.0f, false, XQVector3(7.0f, 7.0f, 7.0f)},
      {"past the end", rising, XQVector3(0.0f, 0.0f, 4.5f), 10.0f, false, XQVector3(7.0f, 7.0f, 7.0f)},
      {"no horizontal length", vertical, XQVector3(1.0f, 2.0f, 1.0f), 10.0f, false,
       XQVector3(7.0f, 7.0f, 7.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XQVector3 out(7.0f, 7.0f, 7.0f);
    EXPECT_EQ(c.segment.ClosestPointWithin(c.point, c.maxDistance, out), c.within);
    // The expected point is given per row because out is also written when the point is merely too
    // far away.
    EXPECT_EQ(out, c.out);
  }
}

}  // namespace
