#pragma once
// The framework's file on the engine's file manager.

#include <cstdint>
#include <memory>

#include "xq/storage/XQFile.h"

class QyFile;

/// A file opened through the engine's file manager (`QyFileManager`): for
/// reading from the packs first, then from loose files while they are
/// allowed; for writing on disk. Made by `XQPlatform::CreateFile` only; the
/// owner deletes it, which closes it. Main thread only.
class XQFilePC : public XQFile {
 public:
  XQFilePC();
  ~XQFilePC() override;

  /// True while open; otherwise whether the file manager finds the resolved
  /// path. Asserts "m_pathAndName.GetLen() > 0".
  bool Exists() override;
  /// Mode 1 opens the resolved path for reading, mode 2 creates it on disk
  /// for writing (emptying an existing file); other modes open nothing. True
  /// when a file is now open.
  bool Open(std::uint32_t mode) override;
  /// Closes the file (nothing when closed).
  void Close() override;
  /// The count read; 0 when closed or when the read fails.
  std::uint32_t Read(void* buffer, std::uint32_t count) override;
  /// The count written; 0 when closed or when the write fails.
  std::uint32_t Write(const void* buffer, std::uint32_t count) override;
  /// Origin 0: to `offset`; 1: the position + `offset`; 2: the size - `offset`
  /// (back from the end). The new position, or -1 when closed, for a target
  /// before the start or beyond 2^31 - 1, or when the file refuses it. Another
  /// origin is fatal ("XQFilePC::Seek: invalid seek mode.") and gives -1.
  std::int32_t Seek(std::int32_t offset, std::uint32_t origin) override;
  /// The position; 0 when closed.
  std::uint32_t GetPos() override;
  /// The size; a closed file is opened for reading, measured and closed
  /// again (0 when it does not open).
  std::uint32_t GetSize() override;

 private:
  std::unique_ptr<QyFile> m_file;
};
