/*
 * Captures stderr to follow a line down both routes, first without a platform and then inside a
 * platform scope.
 */
#include "engine/common/QyDebugLine.h"

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "tests/support/TestPlatform.h"

TEST(QyDebugLineTest, GoesToTheCurrentPlatformsDebugOutputElseToStderr) {
  // The first half needs this: a platform already current would take the line away from stderr.
  ASSERT_EQ(platform::CurrentPlatformOrNull(), nullptr);
  testing::internal::CaptureStderr();
  QyDebugLine("no platform yet\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "no platform yet\n");

  TestPlatform headless;
  {
    platform::CurrentPlatformScope current(headless);
    testing::internal::CaptureStderr();
    QyDebugLine("first\n");
    QyDebugLine("second\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // the recording output keeps it
  }
  EXPECT_EQ(headless.debugText(), "first\nsecond\n");
}
