#include "xq/animation/XQAnimationManager.h"

#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(XQAnimationManagerTest, CachedFlagsByNameIgnoringCase) {
  XQAnimationManager manager;
  EXPECT_EQ(manager.GetAnimationFlags("walk.QPC"), 0);
  manager.CacheAnimation("walk.QPC", 2);
  EXPECT_EQ(manager.GetAnimationFlags("WALK.qpc"), 2);
  manager.SetAnimationFlags("walk.qpc", 3);
  EXPECT_EQ(manager.GetAnimationFlags("walk.QPC"), 3);
  manager.SetAnimationFlags("other.QPC", 1);  // not cached: left alone
  EXPECT_EQ(manager.GetAnimationFlags("other.QPC"), 0);
  manager.RemoveAnimation("Walk.QPC");
  EXPECT_EQ(manager.GetAnimationFlags("walk.QPC"), 0);
  manager.RemoveAnimation("walk.QPC");  // nothing left to remove
  // On demand is not cached.
  manager.CacheAnimation("idle.QPC", 0);
  EXPECT_EQ(manager.GetAnimationFlags("idle.QPC"), 0);
  manager.RemoveAnimation("idle.QPC");
}

TEST(XQAnimationManagerTest, CachedAnimationCannotBecomeOnDemand) {
  ScopedThrowingFatalReporter reporter;
  XQAnimationManager manager;
  manager.CacheAnimation("walk.QPC", 1);
  EXPECT_EQ(
      QyFatalTextOf([&] { manager.SetAnimationFlags("walk.QPC", 0); }),
      "SetAnimationFlags(walk.QPC) cannot change a cached animation to ON DEMAND - please purge animation.");
  EXPECT_EQ(manager.GetAnimationFlags("walk.QPC"), 1);
  EXPECT_STREQ(XQAnimationManager::GetFlagsName(2), "CACHE LOCK");
  EXPECT_STREQ(XQAnimationManager::GetFlagsName(3), "CACHE ONCE");
}

}  // namespace
