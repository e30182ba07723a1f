#pragma once
// Linker map files beside program modules, read for the crash report's
// function names.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class QyBugReportDelivery;

/// One linker map file held in memory, and the process-wide cache of them.
///
/// A file is read once, on its first lookup, and kept until the process
/// ends: its whole text with every character below 32 turned into a zero
/// byte, so that it is a run of zero-ended lines. The cache holds at most
/// 256 files; once it is full, further files are not read (their lookups
/// find nothing). Used by the crash report after its signal-safe form has
/// been saved; one thread at a time.
class QyMapFile {
 public:
  /// Files the cache can hold.
  static constexpr std::size_t MAX_FILES = 256;
  /// Lines longer than this are announced and skipped (the line buffer holds
  /// 1,024 bytes with its terminator and one spare byte).
  static constexpr std::size_t MAX_LINE_LENGTH = 1022;

  /// The function name the map file at `mapPath` gives for `address`.
  ///
  /// The lines are read in order. A line of at least 50 characters that
  /// reads as two words and a hexadecimal number is an entry at that
  /// address. The first entry at or above `address` ends the search: the
  /// name is the entry before it, from its 22nd character up to the first
  /// blank, demangled when it is a mangled name; empty (a success) when no
  /// entry comes before it. False when no entry reaches the address, or the
  /// file cannot be read. A line longer than 1,022 characters is shown in a
  /// box captioned "Line too long!" (through `delivery`, when given) and
  /// skipped. The name is cut to `capacity` - 1 characters.
  static bool FindName(const char* mapPath, std::uint64_t address, char* out, std::size_t capacity,
                       QyBugReportDelivery* delivery);

  /// Forgets every file read so far.
  static void ClearCache();

 private:
  // The cached file of that path (ignoring case), read on first use; null
  // when the cache is full.
  static const QyMapFile* Get(const char* mapPath);

  std::string m_strPath;
  // The text with its lines ended by zero bytes, and one more zero byte.
  std::unique_ptr<char[]> m_pText;
  std::size_t m_uLength = 0;
};
