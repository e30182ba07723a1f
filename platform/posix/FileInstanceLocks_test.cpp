/*
 * Exercises the flock locks on real files inside a temporary folder that the fixture makes before
 * each test and removes after it. Contention is checked between handles of one process and between
 * a parent and a forked child. The choice of directory is checked by handing environment values to
 * LockDirectory as arguments, so the process environment is never changed.
 */
#include "platform/posix/FileInstanceLocks.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class FileInstanceLocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "locks-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs a writable string, and root_
    // can take the name only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  static mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    // lstat describes a link itself, not its target, so a link put in place of the expected entry
    // would show up in the mode.
    EXPECT_EQ(::lstat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
  }

  fs::path root_;
};

TEST_F(FileInstanceLocksTest, SecondAcquisitionFailsWhileTheFirstHoldsAndSucceedsAfter) {
  FileInstanceLocks locks(root_.string());
  InstanceLock first = locks.Acquire("GameMutex");
  ASSERT_EQ(first.Result(), LockResult::Acquired);
  EXPECT_TRUE(fs::exists(root_ / "GameMutex.lock"));
  EXPECT_EQ(ModeOf(root_ / "GameMutex.lock"), 0600u);

  // flock ties a lock to the open file and not to the process, so a second acquisition is refused
  // even though this process holds the first.
  InstanceLock second = locks.Acquire("GameMutex");
  EXPECT_EQ(second.Result(), LockResult::AlreadyHeld);
  EXPECT_FALSE(second.Held());
  EXPECT_EQ(locks.Acquire("OtherMutex").Result(), LockResult::Acquired);

  first.Release();
  EXPECT_EQ(locks.Acquire("GameMutex").Result(), LockResult::Acquired);
}

TEST_F(FileInstanceLocksTest, AnotherProcessHoldingTheLockBlocksUntilItDies) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    FileInstanceLocks locks(root_.string());
    InstanceLock lock = locks.Acquire("GameMutex");
    const char answer = lock.Result() == LockResult::Acquired ? 'y' : 'n';
    // _exit ends the child without exit handlers or the fixture's TearDown, which would remove the
    // folder the parent is still using.
    if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
    for (;;) ::pause();  // held until killed
  }
  ::close(ready[1]);
  char answer = 0;
  // The byte arrives only after the child has tried the lock, so the parent cannot get there
  // first. As the parent's write end is closed, a child that dies early gives end of file (0)
  // instead of an endless wait.
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(answer, 'y');

  FileInstanceLocks locks(root_.string());
  EXPECT_EQ(locks.Acquire("GameMutex").Result(), LockResult::AlreadyHeld);

  // The holder ends abnormally, without giving anything back itself.
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  // kill returns before the child has ended. Waiting for it makes sure that its descriptors are
  // closed, and the lock dropped with them, before the last acquisition.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(locks.Acquire("GameMutex").Result(), LockResult::Acquired);
}

TEST_F(FileInstanceLocksTest, NamesBecomePlainFileNames) {
  EXPECT_EQ(FileInstanceLocks::FileNameFor("AppMutex"), "AppMutex.lock");
  // The explicit length 8 keeps the NUL and the 'c' after it. Two slashes and the NUL become '_',
  // while the dots stay.
  EXPECT_EQ(FileInstanceLocks::FileNameFor(std::string("../a/b\0c", 8)), ".._a_b_c.lock");

  FileInstanceLocks locks(root_.string());
  EXPECT_EQ(locks.Acquire("../Escape").Result(), LockResult::Acquired);
  EXPECT_TRUE(fs::exists(root_ / ".._Escape.lock"));
  EXPECT_FALSE(fs::exists(root_.parent_path() / "Escape.lock"));

  // The given directory is not created on demand: a missing one gives Failed, which callers can
  // tell from AlreadyHeld.
  FileInstanceLocks nowhere((root_ / "missing").string());
  EXPECT_EQ(nowhere.Acquire("AppMutex").Result(), LockResult::Failed);
}

TEST_F(FileInstanceLocksTest, LockDirectoryPrefersTheRuntimeDirectory) {
  const std::string runtime = root_.string();
  EXPECT_EQ(FileInstanceLocks::LockDirectory({runtime.c_str(), nullptr, nullptr}), runtime);
}

TEST_F(FileInstanceLocksTest, LockDirectoryFallsBackToAPrivateCacheDirectory) {
  fs::create_directory(root_ / "file");
  const std::string cache = (root_ / "cache").string();
  const std::string expected = cache + "/calvorn";
  const std::string notADirectory = (root_ / "plain").string();
  {
    std::FILE* f = std::fopen(notADirectory.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }

  // None of these can serve as a runtime directory: unset, empty, relative, a plain file, and a
  // missing path. Removing the cache folder in each round makes LockDirectory build it again, so
  // the mode is checked on a new folder each time.
  for (const char* runtime : {static_cast<const char*>(nullptr), "", "relative/run", notADirectory.c_str(),
                              "/nonexistent-runtime-dir"}) {
    SCOPED_TRACE(runtime ? runtime : "(unset)");
    fs::remove_all(cache);
    EXPECT_EQ(FileInstanceLocks::LockDirectory({runtime, cache.c_str(), nullptr}), expected);
    EXPECT_EQ(ModeOf(expected), 0700u);
  }

  // Without XDG_CACHE_HOME: ~/.cache, made when missing.
  const std::string home = (root_ / "home").string();
  fs::create_directory(home);
  EXPECT_EQ(FileInstanceLocks::LockDirectory({nullptr, nullptr, home.c_str()}), home + "/.cache/calvorn");
  EXPECT_EQ(ModeOf(home + "/.cache/calvorn"), 0700u);
  // A relative XDG_CACHE_HOME is ignored.
  EXPECT_EQ(FileInstanceLocks::LockDirectory({nullptr, "relative", home.c_str()}), home + "/.cache/calvorn");
}

TEST_F(FileInstanceLocksTest, LockDirectoryIsNarrowedToTheUserAndMustNotBeALink) {
  const fs::path cache = root_ / "cache";
  // The wide mode is set by chmod after creation, because the umask would cut a mode asked for at
  // creation.
  fs::create_directories(cache / "calvorn");
  ::chmod((cache / "calvorn").c_str(), 0777);
  EXPECT_EQ(FileInstanceLocks::LockDirectory({nullptr, cache.c_str(), nullptr}),
            (cache / "calvorn").string());
  EXPECT_EQ(ModeOf(cache / "calvorn"), 0700u);

  const fs::path linked = root_ / "linked";
  fs::create_directories(linked);
  // The link may be made before its target. By the time LockDirectory runs the target is a real
  // directory, so the refusal is due to the link and not to a dangling name.
  fs::create_directory_symlink(root_ / "elsewhere", linked / "calvorn");
  fs::create_directory(root_ / "elsewhere");
  EXPECT_EQ(FileInstanceLocks::LockDirectory({nullptr, linked.c_str(), nullptr}), std::nullopt);
}

TEST_F(FileInstanceLocksTest, SharedHoldersShareOneLockFileAndKeepAnExclusiveHolderOut) {
  FileInstanceLocks locks(root_.string());
  InstanceLock first = locks.AcquireShared("Game/Run");
  InstanceLock second = locks.AcquireShared("Game/Run");
  ASSERT_EQ(first.Result(), LockResult::Acquired);
  ASSERT_EQ(second.Result(), LockResult::Acquired);
  EXPECT_TRUE(fs::exists(root_ / "Game_Run.lock"));
  EXPECT_EQ(locks.Acquire("Game/Run").Result(), LockResult::AlreadyHeld);

  // One of two shared holders is gone, and the other must still keep an exclusive lock out.
  first.Release();
  EXPECT_EQ(locks.Acquire("Game/Run").Result(), LockResult::AlreadyHeld);
  second.Release();
  InstanceLock exclusive = locks.Acquire("Game/Run");
  ASSERT_EQ(exclusive.Result(), LockResult::Acquired);

  // A refused shared lock holds nothing.
  InstanceLock refused = locks.AcquireShared("Game/Run");
  EXPECT_EQ(refused.Result(), LockResult::AlreadyHeld);
  EXPECT_FALSE(refused.Held());
  exclusive.Release();
  EXPECT_EQ(locks.Acquire("Game/Run").Result(), LockResult::Acquired);
}

}  // namespace
