// AddressSanitizer's defaults in the test programs; ASAN_OPTIONS adds to
// them. The test files trap on undefined behaviour (CMakeLists.txt): with
// handle_sigill the trap is reported with the stack that reached it, which
// names the test file and line.

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" const char* __asan_default_options() {
  return "handle_sigill=1";
}
