/*
 * Checks the calendar conversion against fixed dates, then the facts that depend on the running
 * process. The latter are compared with the C library or tested for their form, since their values
 * differ between machines.
 */
#include "platform/posix/ProcessInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace platform {
namespace {

TEST(ProcessInfoTest, UnixTimesBecomeUtcCalendarDates) {
  struct Case {
    std::int64_t seconds;
    int year, month, day, hour, minute, second;
  };
  // The dates sit on edges of the calendar: the epoch, a leap day in a year divisible by 400, the
  // last second of a leap year, the day after 28 February 2100 (no leap year), and a time before
  // the epoch.
  const Case cases[] = {
      {0, 1970, 1, 1, 0, 0, 0},
      {951782400, 2000, 2, 29, 0, 0, 0},
      {1735689599, 2024, 12, 31, 23, 59, 59},
      {4107542400, 2100, 3, 1, 0, 0, 0},
      {-1, 1969, 12, 31, 23, 59, 59},
  };
  for (const Case& c : cases) {
    const UtcTime time = ProcessInfo::UtcFromUnixTime(c.seconds, 250);
    EXPECT_EQ(time.year, c.year) << c.seconds;
    EXPECT_EQ(time.month, c.month) << c.seconds;
    EXPECT_EQ(time.day, c.day) << c.seconds;
    EXPECT_EQ(time.hour, c.hour) << c.seconds;
    EXPECT_EQ(time.minute, c.minute) << c.seconds;
    EXPECT_EQ(time.second, c.second) << c.seconds;
    EXPECT_EQ(time.millisecond, 250);
  }
}

TEST(ProcessInfoTest, NamesAndFoldersOfTheProcess) {
  const std::string user = ProcessInfo::UserName();
  EXPECT_FALSE(user.empty());
  EXPECT_EQ(user.find('/'), std::string::npos);
  // Searching backward from position 0 can match only there, so this requires a leading '/'.
  EXPECT_EQ(ProcessInfo::ProgramPath().rfind('/', 0), 0u);

  char folder[4097];
  ASSERT_TRUE(ProcessInfo::WorkingDirectory(folder, sizeof folder));
  char expected[4097];
  ASSERT_NE(getcwd(expected, sizeof expected), nullptr);
  EXPECT_STREQ(folder, expected);
  // Two bytes hold no path longer than "/", so the test must run in a folder other than the root.
  char tiny[2];
  EXPECT_FALSE(ProcessInfo::WorkingDirectory(tiny, sizeof tiny));
  EXPECT_STREQ(tiny, "");

  UtcTime modified;
  EXPECT_TRUE(ProcessInfo::FileModifiedTime(ProcessInfo::ProgramPath().c_str(), modified));
  EXPECT_GE(modified.year, 2000);
  EXPECT_FALSE(ProcessInfo::FileModifiedTime("/no/such/file", modified));
  // Null is refused before the system call is made.
  EXPECT_FALSE(ProcessInfo::FileModifiedTime(nullptr, modified));
}

}  // namespace
}  // namespace platform
