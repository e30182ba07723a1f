#pragma once
// Framework files for tests: one over a byte vector, one over a disk file.
// (The platform that makes them is in FakeXQPlatform.h.)

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeXQPlatform.h"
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

/// A file whose bytes are looked up by its name (as given to
/// `SetPathAndName`, unresolved) in a table when it is opened; a name the
/// table lacks neither exists nor opens. The table must outlive the file.
class NamedMemoryXQFile : public XQFile {
 public:
  using Table = std::map<std::string, std::vector<unsigned char>>;
  explicit NamedMemoryXQFile(const Table* table) : m_table(table) {}

  bool Exists() override { return m_table->count(GetPathAndName()) != 0; }
  bool Open(std::uint32_t mode) override;
  void Close() override { m_data.reset(); }
  std::uint32_t Read(void* buffer, std::uint32_t count) override {
    return m_data ? m_data->Read(buffer, count) : 0;
  }
  std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
  std::int32_t Seek(std::int32_t offset, std::uint32_t origin) override {
    return m_data ? m_data->Seek(offset, origin) : -1;
  }
  std::uint32_t GetPos() override { return m_data ? m_data->GetPos() : 0; }
  std::uint32_t GetSize() override { return m_data ? m_data->GetSize() : 0; }

 private:
  const Table* m_table;
  std::unique_ptr<MemoryXQFile> m_data;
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
