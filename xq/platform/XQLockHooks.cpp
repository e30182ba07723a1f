/*
 * Sends the framework's lock calls through one process-wide table of function pointers, filled
 * with a do-nothing function until other hooks are installed.
 */
#include "xq/platform/XQLockHooks.h"

#include "xq/util/XQFatalError.h"

namespace {

void NoLock() {}

constexpr XQLockHooks kNoLocks{NoLock, NoLock, NoLock, NoLock};

XQLockHooks g_hooks = kNoLocks;

}  // namespace

void XQSetLockHooks(const XQLockHooks& hooks) {
  XQ_ASSERT(hooks.enterFirst && hooks.leaveFirst && hooks.enterSecond && hooks.leaveSecond);
  // The table is copied, so the caller's struct need not outlive this call.
  g_hooks = hooks;
}

void XQResetLockHooks() {
  g_hooks = kNoLocks;
}

void XQEnterFirstLock() {
  g_hooks.enterFirst();
}
void XQLeaveFirstLock() {
  g_hooks.leaveFirst();
}
void XQEnterSecondLock() {
  g_hooks.enterSecond();
}
void XQLeaveSecondLock() {
  g_hooks.leaveSecond();
}
