#pragma once
// A framework platform for tests of code that needs only the platform's files.

#include <cstdint>
#include <functional>

#include "xq/platform/XQPlatform.h"

/// A platform whose files come from a factory (by default `DiskXQFile`s at the
/// resolved path); it counts the files made. Sleeping returns at once and is
/// only counted; the console does nothing. Only one platform exists at a time.
class FakeXQPlatform : public XQPlatform {
 public:
  using FileFactory = std::function<XQFile*()>;

  XQFile* CreateFile() override;
  XQCommandPipe* CreateCommandPipe() override { return nullptr; }
  void Sleep(std::uint32_t milliseconds) override {
    ++m_sleeps;
    m_sleptMilliseconds += milliseconds;
  }
  const char* GetDataRoot() override { return "."; }
  const char* GetLogicRoot() override { return "."; }
  bool WriteConsole(std::uint8_t, std::uint8_t, const char*, std::uint32_t) override { return true; }

  /// Makes the next files with `factory` (null: `DiskXQFile`s again).
  void SetFileFactory(FileFactory factory) { m_factory = std::move(factory); }
  int FilesCreated() const { return m_filesCreated; }
  /// The sleeps asked for, and their milliseconds in all.
  int Sleeps() const { return m_sleeps; }
  std::uint64_t SleptMilliseconds() const { return m_sleptMilliseconds; }

 private:
  FileFactory m_factory;
  int m_filesCreated = 0;
  int m_sleeps = 0;
  std::uint64_t m_sleptMilliseconds = 0;
};
