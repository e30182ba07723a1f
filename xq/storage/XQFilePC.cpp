/*
 * Carries the framework's file interface onto the engine's file manager. The name is resolved to a
 * full path when the file is opened, or looked up or measured while closed, and the engine file is
 * held in `m_file` until `Close`, a further `Open` or destruction. While `m_file` is null, reads
 * and writes give 0.
 */
#include "xq/storage/XQFilePC.h"

#include "engine/core/QyFile.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyPcDiskFile.h"
#include "xq/util/XQFatalError.h"

XQFilePC::XQFilePC() = default;

XQFilePC::~XQFilePC() {
  Close();
}

bool XQFilePC::Exists() {
  XQ_ASSERT(m_pathAndName.GetLen() > 0);
  if (m_file) return true;
  return QyFileManager::Get().FileExists(ResolvePath());
}

bool XQFilePC::Open(std::uint32_t mode) {
  const char* path = ResolvePath();
  if (mode == 1) {
    // The new file is opened before `reset` releases the one held so far, and a failed open leaves
    // `m_file` null.
    m_file.reset(QyFileManager::Get().OpenFile(path, false));
  } else if (mode == 2) {
    m_file.reset(QyFileManager::Get().CreateDiskFile(path));
  }
  return m_file != nullptr;
}

void XQFilePC::Close() {
  m_file.reset();
}

std::uint32_t XQFilePC::Read(void* buffer, std::uint32_t count) {
  std::uint32_t read = 0;
  if (!m_file || !m_file->Read(count, buffer, &read)) return 0;
  return read;
}

std::uint32_t XQFilePC::Write(const void* buffer, std::uint32_t count) {
  std::uint32_t written = 0;
  if (!m_file || !m_file->Write(count, buffer, &written)) return 0;
  return written;
}

std::int32_t XQFilePC::Seek(std::int32_t offset, std::uint32_t origin) {
  std::int64_t target;
  switch (origin) {
    case 0:
      target = offset;
      break;
    case 1:
      // Computed in 64 bits so that the sum cannot wrap before the range check below: position 5
      // with offset -6 gives -1 and is refused.
      target = std::int64_t{GetPos()} + offset;
      break;
    case 2:
      target = std::int64_t{GetSize()} - offset;
      break;
    default:
      XQFatalError(__FILE__, __LINE__, "%s: invalid seek mode.", "XQFilePC::Seek");
      return -1;
  }
  if (!m_file || target < 0 || target > INT32_MAX) return -1;
  if (!m_file->Seek(static_cast<std::uint32_t>(target))) return -1;
  return static_cast<std::int32_t>(m_file->Tell());
}

std::uint32_t XQFilePC::GetPos() {
  return m_file ? m_file->Tell() : 0;
}

std::uint32_t XQFilePC::GetSize() {
  if (m_file) return m_file->GetSize();
  const std::unique_ptr<QyFile> measured(QyFileManager::Get().OpenFile(ResolvePath(), false));
  return measured ? measured->GetSize() : 0;
}
