#pragma once
// Symbol names, source lines and unwinding from the program's own debug
// information, for completing a crash report after its first, signal-safe
// form has been saved.

#include <cstddef>
#include <cstdint>

namespace platform {

/// Function names and source lines of code addresses, read from the symbol
/// tables and DWARF information of the program and its libraries (GCC's
/// libbacktrace), and the unwinding of the calling thread's stack through
/// its unwind tables. These may allocate and read files: they are meant for
/// the best-effort part of a crash report. Main crash-reporting thread only.
class CrashSymbols {
 public:
  /// Prepares the debug-information reader once; true when it is ready.
  static bool Initialise();
  /// True after a successful `Initialise`.
  static bool IsInitialised();

  /// The symbol-table name of the function containing `address`, as stored
  /// (a mangled name stays mangled). The text lives as long as the process.
  static bool SymbolName(std::uint64_t address, const char*& name);
  /// The source file and line of the instruction at `address` (the
  /// innermost of the calls inlined there). The text lives as long as the
  /// process.
  static bool SourceLine(std::uint64_t address, const char*& file, int& line);

  /// The code addresses of the calling thread's stack from its unwind
  /// tables, innermost first, through signal frames, up to the outermost
  /// frame (whose return address is 0); at most `capacity`.
  /// Each address is the one the unwinder reports: the faulting instruction
  /// for a signal frame, one byte before the return address for a call.
  static std::size_t UnwindCallingThread(std::uint64_t* out, std::size_t capacity);

  /// The demangled form of a C++ name, cut to `capacity` - 1 characters;
  /// false when `name` is no valid mangled name.
  static bool Demangle(const char* name, char* out, std::size_t capacity);
};

}  // namespace platform
