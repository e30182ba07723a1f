/*
 * Serves reads out of one heap block that Refill loads from the file. The unread bytes are those
 * from m_index up to m_valid, and Read takes from them first, going back to the file when they run
 * out. The remaining operations forward to the file and leave both indices alone.
 */
#include "xq/storage/XQStreamFile.h"

#include <cstring>

#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"

XQStreamFile::XQStreamFile(XQFile* ptrFile) : m_file(ptrFile), m_buffer(new unsigned char[kBufferSize]()) {
  XQ_ASSERT(ptrFile);
}

void XQStreamFile::Refill() {
  m_index = 0;
  // Both indices restart with the new block, so Refill must run after the old bytes were copied
  // out.
  m_valid = m_file->Read(m_buffer.get(), kBufferSize);
  // A file never hands back more than it was asked for.
  if (m_valid > kBufferSize) m_valid = 0;
}

std::uint32_t XQStreamFile::Read(void* data, std::uint32_t count) {
  auto* out = static_cast<unsigned char*>(data);
  // The common case: the bytes are all in the buffer.
  if (m_index < m_valid && count <= m_valid - m_index) {
    if (count == 1) {
      *out = m_buffer[m_index];
    } else {
      std::memcpy(out, m_buffer.get() + m_index, count);
    }
    m_index += count;
    return count;
  }
  // Equal indices mean a drained buffer, or a fresh stream where both are 0.
  if (m_index == m_valid) Refill();
  if (m_valid == 0 || m_index >= m_valid) return 0;
  std::uint32_t copied = 0;
  std::uint32_t wanted = count;
  // Asking 80,000 of a 70,000-byte file copies 65,536, then 4,464, then gets an empty block and
  // returns 70,000.
  while (m_valid - m_index < wanted) {
    const std::uint32_t available = m_valid - m_index;
    std::memcpy(out + copied, m_buffer.get() + m_index, available);
    copied += available;
    wanted -= available;
    Refill();
    if (m_valid == 0) return copied;
  }
  std::memcpy(out + copied, m_buffer.get() + m_index, wanted);
  m_index += wanted;
  return copied + wanted;
}

std::uint32_t XQStreamFile::Write(const void* data, std::uint32_t count) {
  return m_file->Write(data, count);
}
std::int32_t XQStreamFile::Seek(std::int32_t offset, std::uint32_t origin) {
  return m_file->Seek(offset, origin);
}
std::uint32_t XQStreamFile::GetSize() {
  return m_file->GetSize();
}
std::uint32_t XQStreamFile::GetPos() {
  return m_file->GetPos();
}
void XQStreamFile::SetPathAndName(const char* pathAndName) {
  m_file->SetPathAndName(pathAndName);
}
const char* XQStreamFile::GetPathAndName() {
  return m_file->GetPathAndName();
}
bool XQStreamFile::Exists() {
  return m_file->Exists();
}
bool XQStreamFile::Open(std::uint32_t mode) {
  return m_file->Open(mode);
}
void XQStreamFile::Close() {
  m_file->Close();
}
