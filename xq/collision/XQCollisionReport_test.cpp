/*
 * Treats a collision report as a buffer of fixed capacity: triangles are copied in up to that
 * capacity, read back by slot, and forgotten by resetting the count alone. The later tests reach
 * the same report through the level's default callback and through the shared instance that
 * framework start-up makes and teardown removes. Tests that provoke an assertion install the
 * throwing reporter first, so the failed check comes back as a text to compare.
 */
#include "xq/collision/XQCollisionReport.h"

#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/application/XQFrameworkBootstrap.h"
#include "xq/collision/XQCollisionLevel.h"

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
  // The third add fails the check 2 < 2, and the count below shows that a refused triangle is not
  // counted.
  EXPECT_EQ(QyFatalTextOf([&] { report.AddTriangle(Triangle(9, 0)); }),
            "Assert failure: (m_numberOfValidCollisionTriangles < m_maxNumberOfCollisionTriangles)");
  EXPECT_EQ(report.GetNumItems(), 2u);
  // An entry past the count but inside the capacity is there (stale).
  report.Clear();
  EXPECT_EQ(report.GetNumItems(), 0u);
  EXPECT_EQ(report.GetTriangle(1)->m_index, 8);
  // Reads are bounded by the capacity, not the count: after Clear index 1 still passes 1 < 2,
  // while index 2 fails 2 < 2.
  EXPECT_EQ(QyFatalTextOf([&] { report.GetTriangle(2); }),
            "Assert failure: (i < m_maxNumberOfCollisionTriangles)");
}

TEST(XQCollisionReportTest, EntriesNeverFilledReadAsZeroed) {
  XQCollisionReport report(4);
  report.AddTriangle(Triangle(5, 1));
  // Slot 3 lies past the one added triangle but inside the capacity of 4, so the read is allowed
  // and the storage must start out initialised.
  const XQCollisionTriangle* unused = report.GetTriangle(3);
  EXPECT_EQ(unused->m_index, 0);
  EXPECT_EQ(unused->m_distance, 0.0f);
  EXPECT_EQ(unused->m_userData.m_flags, 0);
  EXPECT_EQ(unused->m_userData.m_pointer, nullptr);
  EXPECT_EQ(unused->m_collideeObject, nullptr);
}

TEST(XQCollisionReportTest, RefusesAZeroCapacity) {
  ScopedThrowingFatalReporter reporter;
  EXPECT_EQ(QyFatalTextOf([] { XQCollisionReport report(0); }), "Assert failure: (maxCollisionTriangles)");
}

TEST(XQCollisionReportTest, DefaultCallbackStopsAtAFullReportKeepingWhatItHas) {
  XQCollisionReport report(1);
  XQCollisionTriangle first = Triangle(1, 0);
  XQCollisionTriangle second = Triangle(2, 0);
  EXPECT_EQ(XQCollisionLevel::ReportTriangle(&first, &report), 0);
  // With count and capacity both 1 the callback returns 1 to stop the query, without running into
  // the capacity assertion of AddTriangle. The 0 above lets the query go on.
  EXPECT_EQ(XQCollisionLevel::ReportTriangle(&second, &report), 1);
  ASSERT_EQ(report.GetNumItems(), 1u);
  EXPECT_EQ(report.GetTriangle(0)->m_index, 1);
  ScopedThrowingFatalReporter reporter;
  EXPECT_EQ(QyFatalTextOf([&] { XQCollisionLevel::ReportTriangle(&first, nullptr); }),
            "Assert failure: (collisionReport)");
  // The level number sits in the low bits under a set top bit, so 3 gives 0x80000003.
  EXPECT_EQ(POLYGONAL_COLLISION_LEVEL(0), 0x80000000u);
  EXPECT_EQ(POLYGONAL_COLLISION_LEVEL(3), 0x80000003u);
}

TEST(XQCollisionReportTest, TheSharedReportOf64LivesBetweenStartupAndTeardown) {
  ScopedThrowingFatalReporter reporter;
  // Start-up state is global to the process, so the test first forces the state without a shared
  // report, whatever ran before it.
  XQFrameworkBootstrap::Teardown();
  EXPECT_FALSE(XQCollisionReport::HasShared());
  EXPECT_EQ(QyFatalTextOf([] { XQCollisionReport::GetShared(); }),
            "Assert failure: (g_sharedCollisionReport)");
  XQFrameworkBootstrap::Startup();
  EXPECT_TRUE(XQFrameworkBootstrap::IsStarted());
  XQCollisionReport& shared = XQCollisionReport::GetShared();
  EXPECT_EQ(shared.GetMaxItems(), 64u);
  XQFrameworkBootstrap::Startup();  // again: the same report
  EXPECT_EQ(&XQCollisionReport::GetShared(), &shared);
  // One teardown is enough after two start-ups, because start-ups are not counted.
  XQFrameworkBootstrap::Teardown();
  EXPECT_FALSE(XQCollisionReport::HasShared());
}

}  // namespace
