#pragma once
// A named lock that only one process at a time can hold: the program's guard
// against running twice.

#include <memory>
#include <string_view>
#include <utility>

namespace platform {

/// The outcome of InstanceLocks::Acquire.
enum class LockResult {
  Acquired,     ///< this process holds the lock now
  AlreadyHeld,  ///< another holder has it
  Failed,       ///< the lock could not be made at all
};

/// A held (or refused) lock. Moving keeps it; the destructor or Release gives
/// it back. A process that ends in any way, a crash included, gives back
/// every lock it held.
class InstanceLock {
 public:
  /// What gives a lock back; each kind of lock has its own.
  class Holder {
   public:
    virtual ~Holder() = default;
  };

  explicit InstanceLock(LockResult result, std::unique_ptr<Holder> holder = nullptr)
      : result_(result), holder_(std::move(holder)) {}
  InstanceLock(InstanceLock&&) noexcept = default;
  InstanceLock& operator=(InstanceLock&&) noexcept = default;

  /// How the acquisition went.
  LockResult Result() const { return result_; }
  /// True while this object holds the lock.
  bool Held() const { return holder_ != nullptr; }
  /// Gives the lock back now.
  void Release() { holder_.reset(); }

 private:
  LockResult result_;
  std::unique_ptr<Holder> holder_;
};

/// Named locks: exclusive ones guard against running twice; shared ones
/// are held by any number of holders at once and only keep an exclusive
/// holder out. Main thread only.
class InstanceLocks {
 public:
  virtual ~InstanceLocks() = default;

  /// Tries to take the lock called `name` without waiting. Any byte of the
  /// name is allowed ('/' and NUL are replaced where the name becomes a file
  /// name).
  virtual InstanceLock Acquire(std::string_view name) = 0;

  /// Tries to take the lock called `name` shared, without waiting: other
  /// shared holders are no obstacle (Acquired), an exclusive holder is
  /// (AlreadyHeld, nothing held). Same names as `Acquire`.
  virtual InstanceLock AcquireShared(std::string_view name) = 0;
};

}  // namespace platform
