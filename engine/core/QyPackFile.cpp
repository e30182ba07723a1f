#include "engine/core/QyPackFile.h"

#include <cstring>

#include "engine/core/QyFile.h"
#include "engine/core/QyPackedFile.h"

namespace {

constexpr uint32_t kHeaderSize = 24;
constexpr uint32_t kEntrySize = 12;
constexpr uint32_t kNameBufferSize = 256;

uint32_t ReadU32LE(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

/// Case-insensitive order of the directory: 'A'..'Z' as 'a'..'z', other bytes
/// unsigned.
int CompareNames(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a);
    unsigned char cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca + 32);
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb + 32);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

}  // namespace

QyPackFile::QyPackFile(const QyString& name) : m_name(name) {}

QyPackFile::~QyPackFile() { delete m_file; }

bool QyPackFile::ReadDirectory(QyFile* file) {
  if (file == nullptr || m_file != nullptr) return false;
  uint8_t header[kHeaderSize];
  if (!file->Seek(0) || !file->ReadExact(kHeaderSize, header)) return false;

  // Everything is checked in 64 bits against the file before anything is
  // allocated or trusted.
  const uint64_t fileSize = file->GetSize();
  const uint64_t blockSize = ReadU32LE(header + 12);
  const uint64_t count = ReadU32LE(header + 16);
  const uint64_t directory = 20 + uint64_t{ReadU32LE(header + 20)};
  if (blockSize < kHeaderSize || blockSize > fileSize) return false;
  if (directory + kEntrySize * count > blockSize) return false;

  std::vector<uint8_t> block(static_cast<std::size_t>(blockSize));
  std::memcpy(block.data(), header, kHeaderSize);
  if (blockSize > kHeaderSize &&
      !file->ReadExact(static_cast<uint32_t>(blockSize - kHeaderSize), block.data() + kHeaderSize)) {
    return false;
  }

  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t at = directory + kEntrySize * i;
    const uint8_t* entry = block.data() + at;
    const uint64_t name = at + ReadU32LE(entry);
    if (name >= blockSize) return false;
    const auto* text = reinterpret_cast<const char*>(block.data() + name);
    if (std::memchr(text, 0, static_cast<std::size_t>(blockSize - name)) == nullptr) return false;
    entries.push_back(Entry{text, ReadU32LE(entry + 4), ReadU32LE(entry + 8)});
  }

  // Moving the vector keeps its bytes where they are, so the names stay valid.
  m_block = std::move(block);
  m_entries = std::move(entries);
  m_file = file;
  m_fileSize = fileSize;
  return true;
}

int QyPackFile::FindEntry(const char* name) const {
  if (m_entries.empty() || name == nullptr) return -1;
  uint32_t lo = 0;
  uint32_t hi = static_cast<uint32_t>(m_entries.size()) - 1;
  for (;;) {
    const uint32_t mid = lo + (hi - lo) / 2;
    const int order = CompareNames(name, m_entries[mid].name);
    if (order == 0) return static_cast<int>(mid);
    if (order < 0) {
      if (mid == lo) return -1;
      hi = mid - 1;
    } else {
      if (mid == hi) return -1;
      lo = mid + 1;
    }
  }
}

QyPackedFile* QyPackFile::OpenFile(const char* name) {
  if (name == nullptr || m_file == nullptr) return nullptr;
  // The name with its terminator must fit the 256-byte key.
  if (strnlen(name, kNameBufferSize) >= kNameBufferSize) return nullptr;
  char key[kNameBufferSize];
  std::size_t length = 0;
  for (const char* p = name; *p != '\0'; ++p) {
    const char c = *p == '/' ? '\\' : *p;
    if (c == '\\' && length > 0 && key[length - 1] == '\\') continue;
    key[length++] = c;
  }
  key[length] = '\0';
  const int index = FindEntry(key);
  if (index < 0) return nullptr;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_openCount;
  }
  return new QyPackedFile(this, &m_entries[static_cast<std::size_t>(index)]);
}

uint32_t QyPackFile::GetOpenCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_openCount;
}

bool QyPackFile::ReadEntry(const Entry& entry, uint32_t position, uint32_t count, void* buffer,
                           uint32_t* countRead) {
  *countRead = 0;
  const uint64_t target = uint64_t{entry.offset} + position;
  std::lock_guard<std::mutex> guard(m_lock);
  if (target > m_fileSize) return true;  // data beyond the end of the pack
  if (!m_file->Seek(static_cast<uint32_t>(target))) return false;
  return m_file->Read(count, buffer, countRead);
}

void QyPackFile::CloseOne() {
  bool last;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    --m_openCount;
    last = m_retired && m_openCount == 0;
  }
  if (last) delete this;
}

void QyPackFile::Retire() {
  bool now;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_retired = true;
    now = m_openCount == 0;
  }
  if (now) delete this;
}
