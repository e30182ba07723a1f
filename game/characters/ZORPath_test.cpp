/*
 * These tests build a path by adding points at its start, goal first, then check that indices and
 * links run in walking order from point 0. A path starts invalid, becomes usable once filled, and
 * Clear returns it to that state for refilling. The move point is a cursor that advances along the
 * points and stops at the last one. Misuse is caught through a fatal reporter installed for the
 * test, so the texts can be compared and the path's state inspected afterwards.
 */
#include "game/characters/ZORPath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

// A path built from the goal backwards: (0,0,0), (3,0,0), (3,0,4) with the
// middle point an inserted one.
void Fill(ZORPath& path) {
  // The goal goes in first because each later call puts its point in front; in reverse order the
  // indices below would be mirrored.
  path.AddPointAtStart(XQVector3(3.0f, 0.0f, 4.0f), -1, 1);
  path.AddPointAtStart(XQVector3(3.0f, 0.0f, 0.0f), 7, 0);
  path.AddPointAtStart(XQVector3(0.0f, 0.0f, 0.0f), -1, 1);
}

TEST(ZORPathTest, PointsAreKeptInWalkingOrderAndTheMovePointAdvances) {
  ZORPath path;
  EXPECT_FALSE(path.IsValid());
  Fill(path);
  ASSERT_EQ(path.GetNumPoints(), 3);
  EXPECT_EQ(path.GetMovePointIndex(), 0);
  EXPECT_EQ(path.GetPoint(1)->m_nodeIndex, 7);
  EXPECT_EQ(path.GetPointPosition(2).z, 4.0f);
  // The two legs are 3 along x and 4 along z, so the length is 3 + 4 = 7, not the straight
  // distance of 5.
  EXPECT_FLOAT_EQ(path.GetLength(), 7.0f);
  // The next corner skips the inserted point.
  ASSERT_NE(path.FindNextCornerPoint(), nullptr);
  EXPECT_EQ(path.FindNextCornerPoint(), path.GetPoint(2));
  path.AdvanceMovePoint();
  EXPECT_EQ(path.GetMovePosition().x, 3.0f);
  path.AdvanceMovePoint();
  EXPECT_FALSE(path.HasMovePointsLeft());
  EXPECT_EQ(path.FindNextCornerPoint(), nullptr);
  EXPECT_EQ(path.GetMovePointIndex(), 2);
  path.Clear();
  EXPECT_EQ(path.GetNumPoints(), 0);
  EXPECT_FALSE(path.IsValid());
}

TEST(ZORPathTest, MisuseIsReportedAndChangesNothing) {
  ScopedThrowingFatalReporter fatal;
  ZORPath path;
  EXPECT_THAT(QyFatalTextOf([&] { path.GetMovePosition(); }), testing::HasSubstr("IsValid()"));
  Fill(path);
  EXPECT_THAT(QyFatalTextOf([&] { path.GetPoint(3); }),
              testing::HasSubstr("index>=0 && index < m_numPoints"));
  EXPECT_THAT(QyFatalTextOf([&] { path.GetPoint(-1); }), testing::HasSubstr("index>=0"));
  path.AdvanceMovePoint();
  path.AdvanceMovePoint();
  EXPECT_THAT(QyFatalTextOf([&] { path.AdvanceMovePoint(); }), testing::HasSubstr("HasMovePointsLeft()"));
  EXPECT_EQ(path.GetMovePointIndex(), 2);
}

TEST(ZORPathTest, PointsStayInOrderAndLinkedAcrossTheirBlocksAndAfterClearing) {
  // 100 points span several storage blocks; a cleared path filled with
  // fewer points reuses them. Either way every point is found by index and
  // by walking the links both ways.
  ZORPath path;
  // 100 comes first so that 17, 1 and 49 each refill a path that has already been larger; a stale
  // link or count left by Clear would show in the walk.
  for (const int count : {100, 17, 1, 49}) {
    path.Clear();
    for (int i = count - 1; i >= 0; --i)
      path.AddPointAtStart(XQVector3(static_cast<float>(i), 0.0f, 0.0f), i, 1);
    ASSERT_EQ(path.GetNumPoints(), count);
    EXPECT_EQ(path.GetMovePointIndex(), 0) << count;
    const ZORPathPoint* walked = path.GetPoint(0);
    EXPECT_EQ(walked->m_pPrevNode, nullptr);
    for (int i = 0; i < count; ++i, walked = walked->m_pNextNode) {
      ASSERT_EQ(path.GetPoint(i), walked) << count << ": " << i;
      EXPECT_EQ(walked->m_position.x, static_cast<float>(i));
      EXPECT_EQ(walked->m_nodeIndex, i);
      if (i > 0) {
        EXPECT_EQ(walked->m_pPrevNode, path.GetPoint(i - 1));
      }
    }
    EXPECT_EQ(walked, nullptr) << count;
    EXPECT_FLOAT_EQ(path.GetLength(), static_cast<float>(count - 1));
  }
}

TEST(ZORPathTest, ALongPathIsFreedWithoutDeepRecursion) {
  ZORPath path;
  // The check is mostly the destructor at the end of the test: releasing 200000 linked points one
  // inside another could exhaust the stack.
  for (int i = 0; i < 200000; ++i) path.AddPointAtStart(XQVector3(0.0f, 0.0f, 0.0f), -1, 1);
  EXPECT_EQ(path.GetNumPoints(), 200000);
}

}  // namespace
