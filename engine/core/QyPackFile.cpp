#include "engine/core/QyPackFile.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "engine/common/QyByteReader.h"

#include "engine/core/QyFile.h"
#include "engine/core/QyLoadRefusal.h"
#include "engine/core/QyPackedFile.h"
#include "engine/core/QyPcDiskFile.h"

namespace {

constexpr uint32_t kHeaderSize = 24;
constexpr uint32_t kEntrySize = 12;
constexpr uint32_t kNameBufferSize = 256;

/// Case-insensitive order of the directory: 'A'..'Z' as 'a'..'z', other bytes
/// unsigned.
int CompareNames(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a);
    unsigned char cb = static_cast<unsigned char>(*b);
    if (ca == cb) {
      if (ca == 0) return 0;
      continue;
    }
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca + 32);
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb + 32);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

inline unsigned char FoldByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b;
}

/// Up to 8 folded bytes of the text, big-endian, zero from its terminator on.
uint64_t KeyOf(const char* text) {
  uint64_t key = 0;
  int i = 0;
  for (; i < 8 && text[i] != '\0'; ++i) key = key << 8 | FoldByte(text[i]);
  return i == 0 ? 0 : key << (8 * (8 - i));
}

}  // namespace

QyPackFile::QyPackFile(const QyString& name) : m_name(name) {}

QyPackFile::~QyPackFile() {
  delete m_file;
}

bool QyPackFile::ReadDirectory(QyFile* file) {
  if (file == nullptr || m_file != nullptr) return false;
  uint8_t header[kHeaderSize];
  if (!file->Seek(0) || !file->ReadExact(kHeaderSize, header))
    return QyRefuseLoad("QyPackFile", m_name.GetText(), "header unreadable", 0);

  // Everything is checked in 64 bits against the file before anything is
  // allocated or trusted.
  const QyByteReader head(header);
  const uint64_t fileSize = file->GetSize();
  const uint64_t blockSize = *head.ReadU32LE(12);
  const uint64_t count = *head.ReadU32LE(16);
  const uint64_t directory = 20 + uint64_t{*head.ReadU32LE(20)};
  if (blockSize < kHeaderSize || blockSize > fileSize)
    return QyRefuseLoad("QyPackFile", m_name.GetText(),
                        "directory block size below the header or beyond the file", 12);
  if (directory + kEntrySize * count > blockSize)
    return QyRefuseLoad("QyPackFile", m_name.GetText(), "directory beyond the directory block", 16);

  std::vector<uint8_t> block(static_cast<std::size_t>(blockSize));
  std::memcpy(block.data(), header, kHeaderSize);
  if (blockSize > kHeaderSize &&
      !file->ReadExact(static_cast<uint32_t>(blockSize - kHeaderSize), block.data() + kHeaderSize)) {
    return QyRefuseLoad("QyPackFile", m_name.GetText(), "directory block unreadable", kHeaderSize);
  }

  // Each entry: name offset from the entry, file size, data offset. Every
  // name must end inside the block.
  const QyByteReader bytes(block);
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (uint64_t i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(directory + kEntrySize * i);
    const std::optional<uint32_t> nameOffset = bytes.ReadU32LE(at);
    const std::optional<uint32_t> size = bytes.ReadU32LE(at + 4);
    const std::optional<uint32_t> offset = bytes.ReadU32LE(at + 8);
    if (!nameOffset || !size || !offset)
      return QyRefuseLoad("QyPackFile", m_name.GetText(), "entry outside the directory block", at);
    const std::optional<std::string_view> name = bytes.ReadText(at + std::size_t{*nameOffset});
    if (!name)
      return QyRefuseLoad("QyPackFile", m_name.GetText(),
                          "name outside the directory block or without its end", at);
    entries.push_back(Entry{name->data(), *size, *offset, 0});
  }

  // The case-folded prefix shared by all names, and each name's key behind it.
  std::vector<char> prefix;
  if (!entries.empty()) {
    std::size_t shared = std::strlen(entries[0].name);
    for (const Entry& e : entries) {
      std::size_t i = 0;
      while (i < shared && e.name[i] != '\0' && FoldByte(e.name[i]) == FoldByte(entries[0].name[i])) ++i;
      shared = i;
    }
    for (std::size_t i = 0; i < shared; ++i)
      prefix.push_back(static_cast<char>(FoldByte(entries[0].name[i])));
    for (Entry& e : entries) e.key = KeyOf(e.name + shared);
  }

  // Moving the vector keeps its bytes where they are, so the names stay valid.
  m_block = std::move(block);
  m_entries = std::move(entries);
  m_prefix = std::move(prefix);
  m_file = file;
  m_diskFile = dynamic_cast<QyPcDiskFile*>(file);
  m_fileSize = fileSize;
  return true;
}

int QyPackFile::FindEntry(const char* name) const {
  if (m_entries.empty() || name == nullptr) return -1;
  // Every stored name begins with the shared prefix; a name that does not
  // equals none of them. Behind it, keys decide the order of most pairs, and
  // only equal keys need the names themselves.
  const std::size_t shared = m_prefix.size();
  for (std::size_t i = 0; i < shared; ++i) {
    if (name[i] == '\0' || FoldByte(name[i]) != static_cast<unsigned char>(m_prefix[i])) return -1;
  }
  const char* rest = name + shared;
  const uint64_t key = KeyOf(rest);
  uint32_t lo = 0;
  uint32_t hi = static_cast<uint32_t>(m_entries.size()) - 1;
  for (;;) {
    const uint32_t mid = lo + (hi - lo) / 2;
    const Entry& entry = m_entries[mid];
    int order;
    if (key != entry.key)
      order = key < entry.key ? -1 : 1;
    else if ((key & 0xFF) == 0)
      order = 0;  // both names end within the key
    else
      order = CompareNames(rest + 8, entry.name + shared + 8);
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
  if (m_diskFile != nullptr) return m_diskFile->ReadAt(target, count, buffer, countRead);
  if (!m_file->Seek(static_cast<uint32_t>(target))) return false;
  return m_file->Read(count, buffer, countRead);
}

uint32_t QyPackFile::HeldSize(const Entry& entry) const {
  // The file size is fixed once the directory was read: no lock is needed.
  if (entry.offset >= m_fileSize) return 0;
  const uint64_t held = m_fileSize - entry.offset;
  return held < entry.size ? static_cast<uint32_t>(held) : entry.size;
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
