#include "engine/core/QyPackedFile.h"

QyPackedFile::~QyPackedFile() {
  m_pack->CloseOne();
}

uint32_t QyPackedFile::Tell() {
  return m_position;
}

bool QyPackedFile::Seek(uint32_t position) {
  if (position >= m_entry->size) return false;
  m_position = position;
  return true;
}

bool QyPackedFile::Read(uint32_t count, void* buffer, uint32_t* countRead) {
  if (countRead) *countRead = 0;
  const uint32_t remaining = m_entry->size - m_position;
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
  return m_entry->size;
}

int QyPackedFile::VPrintf(const char* /*format*/, va_list /*args*/) {
  return -1;
}

int QyPackedFile::GetChar() {
  unsigned char byte = 0;
  return ReadExact(1, &byte) ? byte : -1;
}

void QyPackedFile::UngetChar() {
  if (m_position > 0) --m_position;
}

platform::FileHandle QyPackedFile::GetHandle() {
  return m_pack->GetFile()->GetHandle();
}
