#pragma once
// The framework's file interface, and the path prefixes by which file names
// reach the data and logic roots.

#include <cstdint>

#include "xq/storage/XQFileString.h"

/// A named file. A name may begin with a registered path-prefix identifier and
/// a bar ("data|dir\a.txt"); names without one take the default prefix; names
/// with a ':' stay as they are. Separators in resolved paths are '\'.
/// Open modes: 1 read, 2 create for writing. Seek origins: 0 from the start,
/// 1 from the current position, 2 back from the end.
class XQFile {
 public:
  virtual ~XQFile() = default;

  /// Stores a copy of the name. Asserts "pathAndName".
  virtual void SetPathAndName(const char* pathAndName);
  /// The stored name.
  virtual const char* GetPathAndName() { return m_pathAndName.GetText(); }

  /// True while open, or when the resolved path names an existing file.
  virtual bool Exists() = 0;
  /// Resolves the path and opens it in `mode`; true when the file is now open.
  virtual bool Open(std::uint32_t mode) = 0;
  virtual void Close() = 0;
  /// The count read, or 0 when the read fails.
  virtual std::uint32_t Read(void* buffer, std::uint32_t count) = 0;
  /// The count written, or 0 when the write fails.
  virtual std::uint32_t Write(const void* buffer, std::uint32_t count) = 0;
  /// The new position, or -1.
  virtual std::int32_t Seek(std::int32_t offset, std::uint32_t origin) = 0;
  virtual std::uint32_t GetPos() = 0;
  virtual std::uint32_t GetSize() = 0;

  /// Reads the next line one byte at a time through `Read`. A line ends at a line
  /// feed, or at a carriage return, whose next byte is read and must be a line
  /// feed (assertion "singleChar == '\n'"), or at the end of the file. Stores at
  /// most `capacity` - 1 characters and a terminator; the rest of a longer line
  /// is read and dropped. Returns the number of characters stored; 0 when not
  /// even the first byte could be read.
  virtual std::uint32_t ReadLine(char* buffer, std::uint32_t capacity);

  /// Position at or beyond the size.
  virtual bool IsAtEnd() { return GetPos() >= GetSize(); }

  /// The full path the name resolves to (the path `Open` uses).
  const char* GetResolvedPath() { return ResolvePath(); }

  /// Stores a copy of `path`, less one trailing '\' or '/', as the default
  /// prefix. It is "." (the working folder) until first set.
  static void SetDefaultPathPrefix(const char* path);
  /// Registers `path` (less one trailing '\' or '/') for the identifier.
  /// Asserts "GetPathPrefixIndex( prefixId ) < 0": each identifier once.
  static void AddPathPrefix(const char* prefixId, const char* path);
  /// Index of the identifier (exact, case-sensitive), or -1.
  static int GetPathPrefixIndex(const char* prefixId);
  /// The path registered for the identifier, or null.
  static const char* GetPathPrefix(const char* prefixId);
  /// Forgets every identifier and sets the default prefix back to "." (the
  /// platform's teardown, after which a new platform registers its roots).
  static void ClearPathPrefixes();

 protected:
  /// Rebuilds the full path from the name and returns it. Asserts "prefix" (the
  /// identifier, or the default prefix, must be registered).
  const char* ResolvePath();
  /// The full path of the last resolution.
  const char* GetFullPath() const { return m_fullPath.GetText(); }

  XQFileString m_pathAndName;
  XQFileString m_fullPath;
};
