#pragma once
// Single-instance locks as locked files: the kernel drops a file lock when
// its holder ends, however it ends, so a crashed program never blocks the
// next start.

#include <optional>
#include <string>
#include <string_view>

#include "platform/InstanceLock.h"

namespace platform {

/// Where lock files go, from these environment values (null when unset).
struct LockDirectoryEnvironment {
  const char* runtimeDir = nullptr;  ///< XDG_RUNTIME_DIR
  const char* cacheHome = nullptr;   ///< XDG_CACHE_HOME
  const char* home = nullptr;        ///< HOME (else the password database)
};

/// Locks as `<directory>/<name>.lock`, held with flock(2) on a descriptor
/// that is not inherited by programs this one starts.
class FileInstanceLocks final : public InstanceLocks {
 public:
  /// Locks in the directory LockDirectory chooses from the process environment.
  FileInstanceLocks() = default;
  /// Locks in `directory` (tests).
  explicit FileInstanceLocks(std::string directory) : directory_(std::move(directory)) {}

  InstanceLock Acquire(std::string_view name) override;
  InstanceLock AcquireShared(std::string_view name) override;

  /// The lock directory: $XDG_RUNTIME_DIR when it is an absolute, writable
  /// directory; otherwise "calvorn" under $XDG_CACHE_HOME (else ~/.cache),
  /// made with mode 0700 (and narrowed to it when it exists wider); it must
  /// be a real directory owned by this user. nullopt when none can be had.
  static std::optional<std::string> LockDirectory(const LockDirectoryEnvironment& environment);

  /// The environment values of the process.
  static LockDirectoryEnvironment ReadEnvironment();

  /// The file name for a lock name: '/' and NUL become '_', ".lock" follows.
  static std::string FileNameFor(std::string_view name);

 private:
  InstanceLock Lock(std::string_view name, int operation);

  std::optional<std::string> directory_;
};

}  // namespace platform
