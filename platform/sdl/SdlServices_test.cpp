#include "platform/sdl/SdlServices.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/TempDirectory.h"

namespace platform {
namespace {

// The processor time this process has used so far, all its threads.
std::chrono::microseconds ProcessorTime() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto time = [](const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  return time(usage.ru_utime) + time(usage.ru_stime);
}

// Runs `call`, which blocks, on a thread of its own and waits for it at most
// a minute: its result, or nothing when it has not returned by then (its
// thread is left blocked, to end with the process). The wait blocks too:
// on a loaded machine, the core goes to the opener waited for; a wait that
// took it instead is reported.
std::optional<int> ReturnedWithinAMinute(std::function<int()> call) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable returned;
    std::optional<int> result;
  };
  const auto shared = std::make_shared<Shared>();
  const auto wallStart = std::chrono::steady_clock::now();
  const auto processorStart = ProcessorTime();
  std::thread([shared, call = std::move(call)] {
    const int result = call();
    {
      const std::lock_guard<std::mutex> hold(shared->mutex);
      shared->result = result;
    }
    shared->returned.notify_all();
  }).detach();
  std::optional<int> result;
  {
    std::unique_lock<std::mutex> hold(shared->mutex);
    shared->returned.wait_for(hold, std::chrono::minutes(1), [&] { return shared->result.has_value(); });
    result = shared->result;
  }
  const auto wall = std::chrono::steady_clock::now() - wallStart;
  const auto processor = ProcessorTime() - processorStart;
  EXPECT_LT(processor * 4, wall + std::chrono::milliseconds(4))
      << "the wait used the processor for " << processor.count() << " us of its "
      << std::chrono::duration_cast<std::chrono::microseconds>(wall).count() << " us";
  return result;
}

// Waits, without collecting it, until a child of this process has ended.
bool WaitUntilAChildHasEnded() {
  return ReturnedWithinAMinute([] {
           siginfo_t info{};
           int result = 0;
           while ((result = ::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT)) != 0 && errno == EINTR) {
           }
           return result;
         }) == 0;
}

// Waits until this process has no child left, collecting each as it ends;
// how many it collected (-1 when a minute was not enough).
int CollectEveryChild() {
  return ReturnedWithinAMinute([] {
           int collected = 0;
           for (;;) {
             const pid_t child = ::waitpid(-1, nullptr, 0);
             if (child > 0) {
               ++collected;
             } else if (errno != EINTR) {
               return collected;
             }
           }
         })
      .value_or(-1);
}

TEST(DesktopOpenerFilesTest, OpenersThatHaveEndedAreCollectedOnTheNextOpenAndAtTheEnd) {
  TempDirectory dir;
  const std::string opener = dir.File("opener");
  // Each opener lasts a moment, for the waits below to block through.
  std::ofstream(opener) << "#!/bin/sh\nsleep 0.2\nexit 0\n";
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
