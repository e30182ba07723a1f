#pragma once
// A QyFile over bytes in memory, with injectable failures, for tests.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/QyFile.h"

/// A seekable file over a byte vector. Reads and writes at the position;
/// writes extend the bytes. Failures can be injected, and calls are counted.
/// `deleted` (when set) becomes true when the file is deleted.
class MemoryFile : public QyFile {
 public:
  explicit MemoryFile(std::vector<uint8_t> contents = {}) : bytes(std::move(contents)) {}
  ~MemoryFile() override;

  uint32_t Tell() override { return position; }
  bool Seek(uint32_t target) override;
  bool Read(uint32_t count, void* buffer, uint32_t* countRead) override;
  bool Write(uint32_t count, const void* buffer, uint32_t* countWritten) override;
  uint32_t GetSize() override { return static_cast<uint32_t>(bytes.size()); }
  int VPrintf(const char* format, va_list args) override;
  int GetChar() override;
  void UngetChar() override;
  platform::FileHandle GetHandle() override { return handle; }

  std::vector<uint8_t> bytes;
  uint32_t position = 0;
  platform::FileHandle handle = platform::kInvalidFileHandle;
  bool failSeeks = false;
  /// Reads (or writes) that succeed before every further one fails; -1: no limit.
  int readsBeforeFailure = -1;
  int writesBeforeFailure = -1;
  int seekCount = 0;
  int readCount = 0;
  bool* deleted = nullptr;
};
