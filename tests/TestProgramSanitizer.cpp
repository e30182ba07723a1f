// AddressSanitizer's defaults in the programs the tests start (the test
// programs, the benchmarks and the fuzz replays); ASAN_OPTIONS adds to them.
// The test files trap on undefined behaviour (CMakeLists.txt): with
// handle_sigill the trap is reported with the stack that reached it, which
// names the test file and line.
//
// Freed blocks wait in a quarantine of 64 MB before they are reused, not the
// default 256 MB: a use after free is still caught unless 64 MB of other
// blocks were freed in between, and the larger tests no longer touch up to
// four times the memory they use (the whole-game tests spent half as much
// time in the kernel and a fifth less in all).

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" const char* __asan_default_options() {
  return "handle_sigill=1:quarantine_size_mb=64";
}
