#include "xq/collision/XQCollisionReport.h"

#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

XQCollisionTriangle Triangle(std::int32_t index, std::int32_t flags) {
  XQCollisionTriangle triangle;
  triangle.m_index = index;
  triangle.m_userData.m_flags = flags;
  return triangle;
}

TEST(XQCollisionReportTest, CollectsUpToItsCapacityAndClears) {
  ScopedThrowingFatalReporter reporter;
  XQCollisionReport report(2);
  EXPECT_EQ(report.GetMaxItems(), 2u);
  report.AddTriangle(Triangle(7, 0x40));
  report.AddTriangle(Triangle(8, 0));
  ASSERT_EQ(report.GetNumItems(), 2u);
  EXPECT_EQ(report.GetTriangle(0)->m_index, 7);
  EXPECT_EQ(report.GetTriangle(0)->m_userData.m_flags, 0x40);
  EXPECT_EQ(report.GetTriangle(1)->m_index, 8);
  EXPECT_EQ(QyFatalTextOf([&] { report.AddTriangle(Triangle(9, 0)); }),
            "Assert failure: (m_numberOfValidCollisionTriangles < m_maxNumberOfCollisionTriangles)");
  EXPECT_EQ(report.GetNumItems(), 2u);
  // An entry past the count but inside the capacity is there (stale).
  report.Clear();
  EXPECT_EQ(report.GetNumItems(), 0u);
  EXPECT_EQ(report.GetTriangle(1)->m_index, 8);
  EXPECT_EQ(QyFatalTextOf([&] { report.GetTriangle(2); }),
            "Assert failure: (i < m_maxNumberOfCollisionTriangles)");
}

TEST(XQCollisionReportTest, RefusesAZeroCapacity) {
  ScopedThrowingFatalReporter reporter;
  EXPECT_EQ(QyFatalTextOf([] { XQCollisionReport report(0); }), "Assert failure: (maxCollisionTriangles)");
}

}  // namespace
