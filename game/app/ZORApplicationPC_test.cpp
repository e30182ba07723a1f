/*
 * Builds PC applications over a headless engine and checks which command lines leave them with a
 * named lock. A test makes a platform from a command line, then the application over it, and
 * compares GetMutex() with the engine's own list of held names. The platform is made first, so it
 * outlives its application.
 */
#include "game/app/ZORApplicationPC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/ZORPlatformPC.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RecordingApplicationParts.h"

namespace {

class ZORApplicationPCTest : public ::testing::Test {
 protected:
  std::vector<std::string> Held() { return engine.Platform().heldLockNames(); }
  HeadlessEngine engine;
  RecordingApplicationParts parts;
};

TEST_F(ZORApplicationPCTest, HoldsTheNamedLockWhileItLives) {
  ZORPlatformPC platform(&engine.Platform(), "-mutexname=CalvornTools", 1);
  {
    ZORApplicationPC application(&platform, &parts);
    ASSERT_TRUE(application.GetMutex().has_value());
    EXPECT_EQ(Held(), std::vector<std::string>{"CalvornTools"});
  }
  EXPECT_TRUE(Held().empty());
}

TEST_F(ZORApplicationPCTest, AnExistingHolderOfTheNameIsNoObstacle) {
  platform::InstanceLock other = engine.Platform().instanceLocks().AcquireShared("CalvornTools");
  ZORPlatformPC platform(&engine.Platform(), "-mutexname=CalvornTools", 1);
  ZORApplicationPC application(&platform, &parts);
  EXPECT_TRUE(application.GetMutex().has_value());
  // With the other holder gone the name is still listed, so the application has a hold of its own.
  other.Release();
  EXPECT_EQ(Held(), std::vector<std::string>{"CalvornTools"});
}

TEST_F(ZORApplicationPCTest, NamesThatCannotBeALockGiveNone) {
  for (const char* line : {"", "-mutexname=", "-mutexname=.", "-mutexname=.."}) {
    SCOPED_TRACE(line);
    ZORPlatformPC platform(&engine.Platform(), line, 1);
    ZORApplicationPC application(&platform, &parts);
    EXPECT_FALSE(application.GetMutex().has_value());
    // Read while the application still lives: the name was never taken, not taken and given back.
    EXPECT_TRUE(Held().empty());
  }
  // A refused lock (an exclusive holder) leaves none and the game goes on.
  platform::InstanceLock exclusive = engine.Platform().instanceLocks().Acquire("Taken");
  ZORPlatformPC platform(&engine.Platform(), "-mutexname=Taken", 1);
  ZORApplicationPC application(&platform, &parts);
  EXPECT_FALSE(application.GetMutex().has_value());
}

}  // namespace
