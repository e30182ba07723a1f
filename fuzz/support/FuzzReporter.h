#pragma once
// The fatal reporter of every fuzz target. The default reporter ends the
// process, so a target without this one would stop at the first refusal.

#include <string>

#include "engine/common/QyFatal.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace fuzz_detail {
[[noreturn]] inline void ThrowFatal(const char* file, int line, const char* message) {
  throw QyFatalException(file ? file : "", line, message ? message : "");
}
}  // namespace fuzz_detail

/// Installs the reporter that throws `QyFatalException` for each fatal
/// report; every target calls it first thing in its entry function. A target
/// catches the exception where a fatal report is a clean refusal of its
/// input, and lets it escape, as a failure, where no report may happen.
inline void SetThrowingFuzzReporter() {
  QySetFatalReporter(&fuzz_detail::ThrowFatal);
}

/// Installs a reporter that returns, as a debugger does, for the one target
/// (the script machine) whose checks must also hold when a report returns:
/// every path that skips the unsafe step after a report runs.
inline void SetReturningFuzzReporter() {
  QySetFatalReporter(+[](const char*, int, const char*) {});
}
