#pragma once
// The files mapped into the process (program, shared libraries), for naming
// the module of a code address inside a crash handler.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

/// A table of the process's file mappings, read from the kernel's list
/// (/proc/self/maps). The storage is taken once by the constructor; reading
/// and looking up allocate nothing and take no lock, so both may run inside
/// a signal handler. A module is a run of consecutive mappings of one file;
/// its base is the address at which the file's offset 0 lies (the load base
/// that symbol tools take offsets from). Limits: 8,192 mappings, 2,048
/// modules, 256 KiB of path text; what does not fit is left out. One thread
/// at a time.
class ProcessModules {
 public:
  /// A module found by `Find`; the path lives in the table until its next read.
  struct Module {
    const char* path = nullptr;
    std::uint64_t base = 0;
  };

  ProcessModules();
  ~ProcessModules();
  ProcessModules(const ProcessModules&) = delete;
  ProcessModules& operator=(const ProcessModules&) = delete;

  /// Reads this process's mappings, replacing the table. False when the list
  /// cannot be opened. Signal-safe.
  bool ReadSelf();
  /// Reads a mapping list in the kernel's text form from `fd` (to its end),
  /// replacing the table. False on a read error. Signal-safe.
  bool Read(int fd);

  /// The module whose mappings contain `address`. Signal-safe.
  bool Find(std::uint64_t address, Module& out) const;

  /// Number of modules in the table.
  std::size_t GetModuleCount() const { return m_uModuleCount; }

 private:
  struct Mapping {
    std::uint64_t start;
    std::uint64_t end;
    std::uint32_t module;
  };
  struct ModuleEntry {
    std::uint32_t pathOffset;
    std::uint64_t base;
  };

  void Clear();
  void ParseLine(const char* line, std::size_t length);

  std::unique_ptr<Mapping[]> m_aMappings;
  std::unique_ptr<ModuleEntry[]> m_aModules;
  std::unique_ptr<char[]> m_aPaths;
  std::unique_ptr<char[]> m_aLine;
  std::size_t m_uMappingCount = 0;
  std::size_t m_uModuleCount = 0;
  std::size_t m_uPathLength = 0;
};

}  // namespace platform
