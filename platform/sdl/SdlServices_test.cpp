#include "platform/sdl/SdlServices.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>

#include "tests/support/TempDirectory.h"

namespace platform {
namespace {

// Waits, without collecting it, until a child of this process has ended.
bool WaitUntilAChildHasEnded() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < limit) {
    siginfo_t info{};
    if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0) return true;
    sched_yield();
  }
  return false;
}

// Waits until this process has no child left, collecting each as it ends;
// how many it collected (-1 when a minute was not enough).
int CollectEveryChild() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  int collected = 0;
  while (std::chrono::steady_clock::now() < limit) {
    const pid_t child = ::waitpid(-1, nullptr, WNOHANG);
    if (child < 0) return collected;
    if (child > 0) ++collected;
    sched_yield();
  }
  return -1;
}

TEST(DesktopOpenerFilesTest, OpenersThatHaveEndedAreCollectedOnTheNextOpenAndAtTheEnd) {
  TempDirectory dir;
  const std::string opener = dir.File("opener");
  std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
  chmod(opener.c_str(), 0700);
  {
    DesktopOpenerFiles files(opener.c_str());
    ASSERT_TRUE(files.OpenFile("https://example.org/one"));
    ASSERT_TRUE(WaitUntilAChildHasEnded());
    // The second open collects the first opener: only the second is left.
    ASSERT_TRUE(files.OpenFile("https://example.org/two"));
    EXPECT_EQ(CollectEveryChild(), 1);
  }
  {
    DesktopOpenerFiles files(opener.c_str());
    ASSERT_TRUE(files.OpenFile("https://example.org/three"));
    ASSERT_TRUE(WaitUntilAChildHasEnded());
  }
  // The end collects the last one.
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace platform
