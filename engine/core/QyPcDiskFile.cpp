/*
 * Keeps two positions in step: the system's, and the caller's, which lags by the bytes GetChar has
 * buffered but not handed out. Read uses up those bytes before going to the file, while Write,
 * VPrintf and GetHandle first move the system's position back through DropReadAhead. Tell only
 * subtracts the lag, and ReadAt leaves both positions alone.
 */
#include "engine/core/QyPcDiskFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

QyPcDiskFile::QyPcDiskFile(platform::PlatformFile file) : m_file(std::move(file)) {}

QyPcDiskFile::~QyPcDiskFile() = default;

void QyPcDiskFile::DropReadAhead() {
  const uint32_t pending = m_readAheadCount - m_readAheadIndex;
  m_readAheadIndex = 0;
  m_readAheadCount = 0;
  // With 4096 bytes buffered and 10 handed out, this seeks by -4086. The cast comes before the
  // minus because negating the unsigned count would wrap to a large positive distance.
  if (pending != 0) (void)m_file.Seek(-static_cast<int64_t>(pending), platform::SeekFrom::Current);
}

uint32_t QyPcDiskFile::Tell() {
  const int64_t position = m_file.Seek(0, platform::SeekFrom::Current);
  if (position < 0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(position - (m_readAheadCount - m_readAheadIndex));
}

bool QyPcDiskFile::Seek(uint32_t position) {
  if (m_file.Seek(position, platform::SeekFrom::Start) >= 0) {
    // The seek was absolute, so the buffer is discarded without first moving back.
    m_readAheadIndex = 0;
    m_readAheadCount = 0;
    return true;
  }
  // A refused seek leaves the reader's position where it was.
  DropReadAhead();
  return false;
}

bool QyPcDiskFile::Read(uint32_t count, void* buffer, uint32_t* countRead) {
  if (countRead) *countRead = 0;
  // Bytes already read ahead come first; the rest follows from the file,
  // whose position is just past them.
  const uint32_t pending = m_readAheadCount - m_readAheadIndex;
  const uint32_t taken = count < pending ? count : pending;
  if (taken != 0) {
    std::memcpy(buffer, m_readAhead.get() + m_readAheadIndex, taken);
    m_readAheadIndex += taken;
  }
  if (m_readAheadIndex == m_readAheadCount) m_readAheadIndex = m_readAheadCount = 0;
  // A count of 0 also ends here, without touching the file.
  if (taken == count) {
    if (countRead) *countRead = taken;
    return true;
  }
  // With 10 bytes buffered and 100 wanted, 10 are already copied and 90 are read in behind them.
  const int64_t n = m_file.Read(static_cast<unsigned char*>(buffer) + taken, count - taken);
  // A failing read after buffered bytes still delivers those bytes.
  if (n < 0 && taken == 0) return false;
  if (countRead) *countRead = taken + (n > 0 ? static_cast<uint32_t>(n) : 0u);
  return true;
}

bool QyPcDiskFile::Write(uint32_t count, const void* buffer, uint32_t* countWritten) {
  if (countWritten) *countWritten = 0;
  // Without this the bytes would land after the read-ahead instead of at the caller's position.
  DropReadAhead();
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
  DropReadAhead();
  // Texts of up to 511 characters need no allocation.
  thread_local char small[512];
  va_list first;
  // The first vsnprintf uses up its list, so it gets a copy and args stays fresh for the second
  // pass.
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
  // A length of 1024 needs 1025 bytes with the terminator and so gets 1536; 5000 gets 5184. A
  // failed allocation returns -1 instead of throwing.
  std::unique_ptr<char[]> heap(new (std::nothrow) char[size]);
  if (!heap) return -1;
  const int written = std::vsnprintf(heap.get(), size, format, args);
  if (written != length) return -1;
  return WriteExact(static_cast<uint32_t>(length), heap.get()) ? length : -1;
}

int QyPcDiskFile::GetChar() {
  if (m_readAheadIndex < m_readAheadCount) return m_readAhead[m_readAheadIndex++];
  m_readAheadIndex = 0;
  m_readAheadCount = 0;
  if (!m_readAhead) m_readAhead.reset(new unsigned char[kReadAheadSize]);
  const int64_t n = m_file.Read(m_readAhead.get(), kReadAheadSize);
  // The end of the file and an error both give -1 and leave the buffer empty.
  if (n <= 0) return -1;
  m_readAheadCount = static_cast<uint32_t>(n);
  m_readAheadIndex = 1;
  return m_readAhead[0];
}

void QyPcDiskFile::UngetChar() {
  if (m_readAheadIndex > 0) {
    --m_readAheadIndex;
    return;
  }
  // Reached with no buffered byte to step back over. If a second buffer starts at 4096 and was
  // stepped back to its start, the drop returns the system from 8192 to 4096 and the next seek
  // goes to 4095.
  DropReadAhead();
  (void)m_file.Seek(-1, platform::SeekFrom::Current);
}

platform::FileHandle QyPcDiskFile::GetHandle() {
  // Whoever uses the handle sees the position this file reports.
  DropReadAhead();
  return m_file.GetHandle();
}

bool QyPcDiskFile::ReadAt(uint64_t offset, uint32_t count, void* buffer, uint32_t* countRead) {
  if (countRead) *countRead = 0;
  const int64_t n = m_file.ReadAt(buffer, count, offset);
  if (n < 0) return false;
  if (countRead) *countRead = static_cast<uint32_t>(n);
  return true;
}
