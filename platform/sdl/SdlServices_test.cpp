#include "platform/sdl/SdlServices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "tests/support/TempDirectory.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kAMinute = std::chrono::minutes(1);

// The processor time this process has used so far, all its threads.
std::chrono::microseconds ProcessorTime() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto time = [](const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  return time(usage.ru_utime) + time(usage.ru_stime);
}

// Waits until `fd` is readable, at most `limit`: whether it became so. The
// wait blocks in the kernel on the test's own thread, so nothing of it
// outlives the call: on a loaded machine the core goes to the opener waited
// for, and a wait that took it instead is reported.
bool ReadableWithin(int fd, milliseconds limit) {
  const auto wallStart = std::chrono::steady_clock::now();
  const auto processorStart = ProcessorTime();
  const auto deadline = wallStart + limit;
  bool readable = false;
  for (;;) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    const int result = ::poll(&ready, 1, static_cast<int>(std::max<milliseconds::rep>(left.count(), 0)));
    if (result > 0) {
      readable = true;
      break;
    }
    if (result == 0 || errno != EINTR) break;
  }
  const auto wall = std::chrono::steady_clock::now() - wallStart;
  const auto processor = ProcessorTime() - processorStart;
  EXPECT_LT(processor * 4, wall + milliseconds(4))
      << "the wait used the processor for " << processor.count() << " us of its "
      << std::chrono::duration_cast<std::chrono::microseconds>(wall).count() << " us";
  return readable;
}

// One opener the stand-in started, known by its process id and a process
// handle (a pidfd): every wait is for it alone, so no wait, not even one
// that has run out, can take the end of another case's opener.
class OpenerChild {
 public:
  OpenerChild(pid_t pid, int handle) : pid_(pid), handle_(handle) {}
  OpenerChild(OpenerChild&& other) noexcept : pid_(other.pid_), handle_(std::exchange(other.handle_, -1)) {}
  OpenerChild& operator=(OpenerChild&& other) noexcept {
    std::swap(pid_, other.pid_);
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~OpenerChild() {
    if (handle_ >= 0) ::close(handle_);
  }

  // Waits, without collecting it, until it has ended; false when `limit`
  // was not enough.
  bool EndsWithin(milliseconds limit) const { return ReadableWithin(handle_, limit); }

  // Waits until it has ended and collects it: its exit status, or nothing
  // when `limit` was not enough (it is then left as it was) or it was no
  // longer there to collect.
  std::optional<int> CollectWithin(milliseconds limit) const {
    siginfo_t info{};
    if (!EndsWithin(limit) || WaitForEnded(info, WEXITED) != 0 || info.si_pid != pid_) return std::nullopt;
    return info.si_code == CLD_EXITED ? info.si_status : -1;
  }

  // Waits, at most a minute, until it has ended; then whether it is still
  // there for its opener to collect.
  bool IsLeftToCollect() const {
    siginfo_t info{};
    return EndsWithin(kAMinute) && WaitForEnded(info, WEXITED | WNOWAIT) == 0 && info.si_pid == pid_;
  }

  // Waits, at most a minute, until it has ended; then whether it has been
  // collected (it is no longer a child of this process).
  bool IsCollected() const {
    siginfo_t info{};
    return EndsWithin(kAMinute) && WaitForEnded(info, WEXITED | WNOWAIT) != 0 && errno == ECHILD;
  }

 private:
  // A blocking wait for it once it is known to have ended, so it returns at
  // once: it is either there to collect or no longer a child. A handle,
  // unlike the process id, never names a later process.
  int WaitForEnded(siginfo_t& info, int options) const {
    int result = 0;
    while ((result = ::waitid(P_PIDFD, static_cast<id_t>(handle_), &info, options)) != 0 && errno == EINTR) {
    }
    return result;
  }

  pid_t pid_;
  int handle_;
};

// A stand-in for the desktop's opener whose processes the test knows: each
// writes its process id into a pipe that the test reads ("$$" is the opener
// itself, started without a shell in between). One opened on "hold" lasts
// until the test releases it; any other lasts a moment, for the waits to
// block through.
class StandInOpener {
 public:
  StandInOpener() {
    ::mkfifo(dir_.File("started").c_str(), 0600);
    ::mkfifo(dir_.File("release").c_str(), 0600);
    // Read and write both: the pipe always has a writer, so that its end
    // between two openers never wakes the wait for the next.
    started_ = ::open(dir_.File("started").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    // A held opener reads this pipe until the test closes its writing end.
    release_ = ::open(dir_.File("release").c_str(), O_RDWR | O_CLOEXEC);
    // A held opener opens the release pipe before it says it has started,
    // so that a release cannot come before it listens.
    std::ofstream(program_) << "#!/bin/sh\n"
                            << "if [ \"$1\" = hold ]; then exec 3< \"" << dir_.File("release") << "\"; fi\n"
                            << "echo $$ > \"" << dir_.File("started") << "\"\n"
                            << "if [ \"$1\" = hold ]; then read line <&3; else sleep 0.2; fi\n"
                            << "exit 0\n";
    ::chmod(program_.c_str(), 0700);
  }
  ~StandInOpener() {
    Release();
    if (started_ >= 0) ::close(started_);
  }
  StandInOpener(const StandInOpener&) = delete;
  StandInOpener& operator=(const StandInOpener&) = delete;

  const std::string& Program() const { return program_; }

  // The next opener that has started, waited for at most a minute.
  std::optional<OpenerChild> NextStarted() {
    const auto deadline = std::chrono::steady_clock::now() + kAMinute;
    std::size_t end = 0;
    while ((end = said_.find('\n')) == std::string::npos) {
      char text[64];
      const ssize_t length = ::read(started_, text, sizeof text);
      if (length > 0) {
        said_.append(text, static_cast<std::size_t>(length));
      } else if (length == 0 || (errno != EAGAIN && errno != EINTR) ||
                 !ReadableWithin(started_, std::chrono::ceil<milliseconds>(
                                               deadline - std::chrono::steady_clock::now()))) {
        return std::nullopt;
      }
    }
    const pid_t pid = std::stoi(said_.substr(0, end));
    said_.erase(0, end + 1);
    const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (handle < 0) return std::nullopt;
    return OpenerChild(pid, handle);
  }

  // Lets the held openers end.
  void Release() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
  }

 private:
  TempDirectory dir_;
  const std::string program_ = dir_.File("opener");
  int started_ = -1;
  int release_ = -1;
  std::string said_;
};

TEST(DesktopOpenerFilesTest, OpenersThatHaveEndedAreCollectedOnTheNextOpenAndAtTheEnd) {
  StandInOpener standIn;
  std::optional<OpenerChild> second;
  {
    DesktopOpenerFiles files(standIn.Program().c_str());
    ASSERT_TRUE(files.OpenFile("https://example.org/one"));
    const std::optional<OpenerChild> first = standIn.NextStarted();
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->EndsWithin(kAMinute));
    ASSERT_TRUE(files.OpenFile("https://example.org/two"));
    second = standIn.NextStarted();
    ASSERT_TRUE(second);
    EXPECT_TRUE(first->IsCollected()) << "the second open collects the first opener";
    ASSERT_TRUE(second->EndsWithin(kAMinute));
  }
  EXPECT_TRUE(second->IsCollected()) << "the end collects the last one";
}

// Waits that run out (the first opener is held past them) leave nothing
// behind: the next opener's end is still there for its own waits to see and
// collect.
TEST(DesktopOpenerFilesTest, AWaitThatRunsOutLeavesTheNextOpenersEndToItsOwnWait) {
  StandInOpener standIn;
  std::optional<OpenerChild> held;
  {
    DesktopOpenerFiles files(standIn.Program().c_str());
    ASSERT_TRUE(files.OpenFile("hold"));
    held = standIn.NextStarted();
    ASSERT_TRUE(held);
    EXPECT_FALSE(held->EndsWithin(milliseconds(100)));
    EXPECT_EQ(held->CollectWithin(milliseconds(100)), std::nullopt);

    ASSERT_TRUE(files.OpenFile("https://example.org/next"));
    const std::optional<OpenerChild> next = standIn.NextStarted();
    ASSERT_TRUE(next);
    ASSERT_TRUE(next->EndsWithin(kAMinute));
    EXPECT_TRUE(next->IsLeftToCollect());
    EXPECT_EQ(next->CollectWithin(kAMinute), 0);

    standIn.Release();
    ASSERT_TRUE(held->EndsWithin(kAMinute));
  }
  // The case leaves no opener of its own behind either.
  EXPECT_TRUE(held->IsCollected());
}

}  // namespace
}  // namespace platform
