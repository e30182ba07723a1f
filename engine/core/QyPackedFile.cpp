/*
 * Serves one pack entry by keeping its own position and asking the pack for bytes there. Read
 * bypasses the read-ahead buffer without dropping it, because GetChar compares the position with
 * the buffered range on each call. Writing and formatted output report failure.
 */
#include "engine/core/QyPackedFile.h"

QyPackedFile::~QyPackedFile() {
  // The pack must still exist here, since its open count is lowered through this pointer.
  m_pack->CloseOne();
}

uint32_t QyPackedFile::Tell() {
  return m_position;
}

bool QyPackedFile::Seek(uint32_t position) {
  // An entry of 10 bytes accepts 9 and refuses 10; an empty one refuses even 0.
  if (position >= GetSize()) return false;
  m_position = position;
  m_readAheadCount = 0;
  return true;
}

bool QyPackedFile::Read(uint32_t count, void* buffer, uint32_t* countRead) {
  if (countRead) *countRead = 0;
  const uint32_t size = GetSize();
  const uint32_t remaining = m_position < size ? size - m_position : 0;
  const uint32_t wanted = count < remaining ? count : remaining;
  if (wanted == 0) return true;
  uint32_t got = 0;
  if (!m_pack->ReadEntry(*m_entry, m_position, wanted, buffer, &got)) return false;
  m_position += got;
  if (countRead) *countRead = got;
  return true;
}

bool QyPackedFile::Write(uint32_t /*count*/, const void* /*buffer*/, uint32_t* countWritten) {
  if (countWritten) *countWritten = 0;
  return false;
}

uint32_t QyPackedFile::GetSize() {
  // Readers size their buffers from this: it never counts bytes the pack
  // does not hold.
  return m_pack->HeldSize(*m_entry);
}

int QyPackedFile::VPrintf(const char* /*format*/, va_list /*args*/) {
  return -1;
}

int QyPackedFile::GetChar() {
  // Unsigned arithmetic: a position before the buffer wraps to a large offset.
  const uint32_t offset = m_position - m_readAheadStart;
  // With a start of 4096, position 5000 gives offset 904, while 4095 wraps to 0xFFFFFFFF and
  // refills.
  if (offset < m_readAheadCount) {
    ++m_position;
    return m_readAhead[offset];
  }
  // Emptied before the refill, so a failed read cannot leave old bounds on overwritten bytes.
  m_readAheadCount = 0;
  const uint32_t size = GetSize();
  if (m_position >= size) return -1;
  if (!m_readAhead) m_readAhead.reset(new unsigned char[kReadAheadSize]);
  const uint32_t remaining = size - m_position;
  const uint32_t wanted = remaining < kReadAheadSize ? remaining : kReadAheadSize;
  uint32_t got = 0;
  if (!m_pack->ReadEntry(*m_entry, m_position, wanted, m_readAhead.get(), &got) || got == 0) return -1;
  m_readAheadStart = m_position;
  m_readAheadCount = got;
  ++m_position;
  return m_readAhead[0];
}

void QyPackedFile::UngetChar() {
  if (m_position > 0) --m_position;
}

platform::FileHandle QyPackedFile::GetHandle() {
  return m_pack->GetFile()->GetHandle();
}
