#pragma once
// The checks of the fuzz targets: a broken check ends the process, which the
// fuzzer and the replay program report as a failure of the input.

#include <cstdio>
#include <cstdlib>

/// Ends the process when `condition` does not hold, first telling which
/// line of the target made the check.
inline void FuzzCheck(bool condition, int line = __builtin_LINE()) {
  if (!condition) {
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
  }
}
