#include "engine/core/QyPcDiskFile.h"

#include <cstdio>
#include <memory>
#include <new>
#include <utility>

QyPcDiskFile::QyPcDiskFile(platform::PlatformFile file) : m_file(std::move(file)) {}

QyPcDiskFile::~QyPcDiskFile() = default;

uint32_t QyPcDiskFile::Tell() {
  const int64_t position = m_file.Seek(0, platform::SeekFrom::Current);
  return position < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(position);
}

bool QyPcDiskFile::Seek(uint32_t position) {
  return m_file.Seek(position, platform::SeekFrom::Start) >= 0;
}

bool QyPcDiskFile::Read(uint32_t count, void* buffer, uint32_t* countRead) {
  if (countRead) *countRead = 0;
  const int64_t n = m_file.Read(buffer, count);
  if (n < 0) return false;
  if (countRead) *countRead = static_cast<uint32_t>(n);
  return true;
}

bool QyPcDiskFile::Write(uint32_t count, const void* buffer, uint32_t* countWritten) {
  if (countWritten) *countWritten = 0;
  const int64_t n = m_file.Write(buffer, count);
  if (n < 0) return false;
  if (countWritten) *countWritten = static_cast<uint32_t>(n);
  return true;
}

uint32_t QyPcDiskFile::GetSize() {
  const int64_t size = m_file.GetSize();
  return size < 0 ? 0 : static_cast<uint32_t>(size);
}

int QyPcDiskFile::VPrintf(const char* format, va_list args) {
  // Texts of up to 511 characters need no allocation.
  thread_local char small[512];
  va_list first;
  va_copy(first, args);
  const int length = std::vsnprintf(small, sizeof small, format, first);
  va_end(first);
  if (length < 0) return -1;
  if (length < static_cast<int>(sizeof small)) {
    return WriteExact(static_cast<uint32_t>(length), small) ? length : -1;
  }
  // Heap buffers grow 1024, 1536, 2304, ... until the text fits.
  std::size_t size = 1024;
  while (size - 1 < static_cast<std::size_t>(length)) size += size / 2;
  std::unique_ptr<char[]> heap(new (std::nothrow) char[size]);
  if (!heap) return -1;
  const int written = std::vsnprintf(heap.get(), size, format, args);
  if (written != length) return -1;
  return WriteExact(static_cast<uint32_t>(length), heap.get()) ? length : -1;
}

int QyPcDiskFile::GetChar() {
  unsigned char byte = 0;
  return ReadExact(1, &byte) ? byte : -1;
}

void QyPcDiskFile::UngetChar() {
  (void)m_file.Seek(-1, platform::SeekFrom::Current);
}

platform::FileHandle QyPcDiskFile::GetHandle() {
  return m_file.GetHandle();
}

bool QyPcDiskFile::ReadAt(uint64_t offset, uint32_t count, void* buffer, uint32_t* countRead) {
  if (countRead) *countRead = 0;
  const int64_t n = m_file.ReadAt(buffer, count, offset);
  if (n < 0) return false;
  if (countRead) *countRead = static_cast<uint32_t>(n);
  return true;
}
