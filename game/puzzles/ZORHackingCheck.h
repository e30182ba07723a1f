#pragma once
// The hacking puzzle's checked invariants.

#include "xq/util/XQFatalError.h"

/// Reports "Assert failure: (text)" through `XQFatalError` when `ok` is
/// false and answers `ok`, so that a caller whose reporter returns (under a
/// debugger, or a test's) can skip the step the check guards.
inline bool ZORHackingCheck(bool ok, const char* text, const char* file, int line) {
  if (!ok) XQFatalError(file, line, "Assert failure: (%s)", text);
  return ok;
}

#define ZOR_HACKING_CHECK(condition, text) ZORHackingCheck((condition), (text), __FILE__, __LINE__)
