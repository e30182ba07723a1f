#include "platform/posix/FileInstanceLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix/UserFolders.h"

namespace platform {

namespace {

class FileLockHolder final : public InstanceLock::Holder {
 public:
  explicit FileLockHolder(int fd) : fd_(fd) {}
  ~FileLockHolder() override { ::close(fd_); }  // closing the last descriptor drops the lock
  FileLockHolder(const FileLockHolder&) = delete;
  FileLockHolder& operator=(const FileLockHolder&) = delete;

 private:
  int fd_;
};

bool IsWritableDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         ::access(path.c_str(), W_OK | X_OK) == 0;
}

// The directory must be ours alone: a real directory (not a link to one),
// owned by this user, with no access for others.
bool IsPrivateDirectory(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
  if ((info.st_mode & 0077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

}  // namespace

LockDirectoryEnvironment FileInstanceLocks::ReadEnvironment() {
  return LockDirectoryEnvironment{std::getenv("XDG_RUNTIME_DIR"), std::getenv("XDG_CACHE_HOME"),
                                  std::getenv("HOME")};
}

std::optional<std::string> FileInstanceLocks::LockDirectory(const LockDirectoryEnvironment& environment) {
  if (IsAbsolutePath(environment.runtimeDir) && IsWritableDirectory(environment.runtimeDir)) {
    return std::string(environment.runtimeDir);
  }
  std::string cache;
  if (IsAbsolutePath(environment.cacheHome)) {
    cache = environment.cacheHome;
  } else {
    const std::optional<std::string> home = HomeFolder(environment.home);
    if (!home) return std::nullopt;
    cache = *home + "/.cache";
  }
  while (cache.size() > 1 && cache.back() == '/') cache.pop_back();
  const std::string directory = cache + "/calvorn";
  if (!MakeDirectories(directory) || !IsPrivateDirectory(directory)) return std::nullopt;
  return directory;
}

std::string FileInstanceLocks::FileNameFor(std::string_view name) {
  std::string file(name);
  for (char& c : file) {
    if (c == '/' || c == '\0') c = '_';
  }
  return file + ".lock";
}

InstanceLock FileInstanceLocks::Acquire(std::string_view name) {
  return Lock(name, LOCK_EX);
}

InstanceLock FileInstanceLocks::AcquireShared(std::string_view name) {
  return Lock(name, LOCK_SH);
}

InstanceLock FileInstanceLocks::Lock(std::string_view name, int operation) {
  const std::optional<std::string> directory = directory_ ? directory_ : LockDirectory(ReadEnvironment());
  if (!directory) return InstanceLock(LockResult::Failed);
  const std::string path = *directory + "/" + FileNameFor(name);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return InstanceLock(LockResult::Failed);
  if (::flock(fd, operation | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    return InstanceLock(error == EWOULDBLOCK ? LockResult::AlreadyHeld : LockResult::Failed);
  }
  return InstanceLock(LockResult::Acquired, std::make_unique<FileLockHolder>(fd));
}

}  // namespace platform
