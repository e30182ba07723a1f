#pragma once
// A framework platform for tests of code that needs only the platform's files.

#include <cstdint>
#include <functional>

#include "xq/platform/XQPlatform.h"

/// A platform whose files come from a factory (by default `DiskXQFile`s at the
/// resolved path); it counts the files made. Sleeping and the console do
/// nothing. Only one platform exists at a time.
class FakeXQPlatform : public XQPlatform {
 public:
  using FileFactory = std::function<XQFile*()>;

  XQFile* CreateFile() override;
  XQCommandPipe* CreateCommandPipe() override { return nullptr; }
  void Sleep(std::uint32_t /*milliseconds*/) override {}
  const char* GetDataRoot() override { return "."; }
  const char* GetLogicRoot() override { return "."; }
  bool WriteConsole(std::uint8_t, std::uint8_t, const char*, std::uint32_t) override { return true; }

  /// Makes the next files with `factory` (null: `DiskXQFile`s again).
  void SetFileFactory(FileFactory factory) { m_factory = std::move(factory); }
  int FilesCreated() const { return m_filesCreated; }

 private:
  FileFactory m_factory;
  int m_filesCreated = 0;
};
