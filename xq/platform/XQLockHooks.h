#pragma once
// The framework's two process-wide locks, reached through replaceable hooks.

/// The four lock operations. Until a platform installs real ones they do
/// nothing (a program without threads needs no locks).
struct XQLockHooks {
  void (*enterFirst)();
  void (*leaveFirst)();
  void (*enterSecond)();
  void (*leaveSecond)();
};

/// Installs the hooks (every one must be set). Main thread, while no other
/// thread uses the locks.
void XQSetLockHooks(const XQLockHooks& hooks);
/// Puts back the hooks that do nothing.
void XQResetLockHooks();

/// The hooks in force.
void XQEnterFirstLock();
void XQLeaveFirstLock();
void XQEnterSecondLock();
void XQLeaveSecondLock();
