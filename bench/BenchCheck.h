#pragma once
// Checks a benchmark makes before it times anything: the measured code and
// its baseline must compute the same answer, or their figures compare
// nothing. A failed check says what differed and ends the program with a
// failure, so a benchmark run as a test fails. It ends it at once, without
// the destructors of static objects: the check stands in the middle of the
// bench, whose half-made world those would find still in use.

#include <cstdlib>
#include <iostream>

inline void BenchCheck(bool ok, const char* what) {
  if (ok) return;
  std::cerr << "benchmark check failed: " << what << std::endl;
  std::_Exit(1);
}

/// Checks that the measured code's answer equals the baseline's.
template <typename Measured, typename Baseline>
void BenchCheckEqual(const Measured& measured, const Baseline& baseline, const char* what) {
  if (measured == baseline) return;
  std::cerr << "benchmark check failed: " << what << ": " << measured << " against the baseline's "
            << baseline << std::endl;
  std::_Exit(1);
}
