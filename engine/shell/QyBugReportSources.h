#pragma once
// What a bug report reads of the crashed process.

#include <cstddef>
#include <cstdint>

/// The bug report's view of the crashed process: memory, modules, symbols,
/// map files and the unwinder. The crash handler gives two: a signal-safe
/// one for the first report (memory, modules and build times only; the
/// symbol questions answer "unknown") and a complete one for the report that
/// replaces it. Tests give synthetic ones.
class QyBugReportSources {
 public:
  virtual ~QyBugReportSources() = default;

  /// Copies `size` bytes at `address`; false, without faulting, when any of
  /// them cannot be read.
  virtual bool ReadMemory(std::uint64_t address, void* out, std::size_t size) = 0;
  /// The module (program or library file) holding `address`: its path and
  /// the address at which its file offset 0 lies. False when none.
  virtual bool FindModule(std::uint64_t address, const char*& path, std::uint64_t& base) = 0;
  /// The module file's build line (see `QyExceptionHandler::GetBuildTime`).
  virtual bool GetBuildTime(const char* modulePath, char* out, std::size_t capacity) = 0;
  /// The symbol-table name of the function at `address`, as stored.
  virtual bool SymbolName(std::uint64_t address, const char*& name) = 0;
  /// The source file and line of `address`.
  virtual bool SourceLine(std::uint64_t address, const char*& file, int& line) = 0;
  /// A stored (mangled) name in its readable form.
  virtual bool Demangle(const char* name, char* out, std::size_t capacity) = 0;
  /// The function name that a linker map file gives for `address` (see
  /// `QyExceptionHandler::FindInMapFile`).
  virtual bool FindInMapFile(const char* mapPath, std::uint64_t address, char* out, std::size_t capacity) = 0;
  /// The crashed thread's code addresses from its unwind tables, innermost
  /// first (this handler's own frames included); 0 when unwinding is not
  /// available.
  virtual std::size_t UnwindStack(std::uint64_t* out, std::size_t capacity) = 0;
};
