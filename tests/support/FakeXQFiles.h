#pragma once
// Framework files for tests: one over a byte vector, one over a disk file, and
// a platform that makes disk files.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"

/// An open file over bytes held in memory; counts the reads asked of it.
class MemoryXQFile : public XQFile {
 public:
  explicit MemoryXQFile(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}

  bool Exists() override { return true; }
  bool Open(std::uint32_t mode) override { return mode == 1; }
  void Close() override {}
  std::uint32_t Read(void* buffer, std::uint32_t count) override;
  std::uint32_t Write(const void* buffer, std::uint32_t count) override;
  std::int32_t Seek(std::int32_t offset, std::uint32_t origin) override;
  std::uint32_t GetPos() override { return m_position; }
  std::uint32_t GetSize() override { return static_cast<std::uint32_t>(m_bytes.size()); }

  int ReadCalls() const { return m_readCalls; }
  const std::vector<unsigned char>& Bytes() const { return m_bytes; }
  /// The full path the name resolves to.
  const char* Resolve() { return ResolvePath(); }

 private:
  std::vector<unsigned char> m_bytes;
  std::uint32_t m_position = 0;
  int m_readCalls = 0;
};

/// A file on disk at the resolved path, with '\' read as '/'.
class DiskXQFile : public XQFile {
 public:
  ~DiskXQFile() override { Close(); }

  bool Exists() override;
  bool Open(std::uint32_t mode) override;
  void Close() override;
  std::uint32_t Read(void* buffer, std::uint32_t count) override;
  std::uint32_t Write(const void* buffer, std::uint32_t count) override;
  std::int32_t Seek(std::int32_t offset, std::uint32_t origin) override;
  std::uint32_t GetPos() override;
  std::uint32_t GetSize() override;

 private:
  std::string DiskPath();

  std::FILE* m_file = nullptr;
};

/// A platform whose files are `DiskXQFile`s; counts the files it made.
class FakeXQPlatform : public XQPlatform {
 public:
  XQFile* CreateFile() override {
    ++m_filesCreated;
    return new DiskXQFile();
  }
  int FilesCreated() const { return m_filesCreated; }

 private:
  int m_filesCreated = 0;
};
