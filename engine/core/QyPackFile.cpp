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

/// The 8 bytes with 'A'..'Z' turned to 'a'..'z', all at once; other bytes
/// (0x80 and above too) stay.
inline uint64_t FoldWord(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t low7 = w & (0x7F * kOnes);
  const uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;    // top bit set where low7 >= 'A'
  const uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * kOnes;  // top bit set where low7 > 'Z'
  const uint64_t upper = atLeastA & ~aboveZ & ~w & (0x80 * kOnes);
  return w | (upper >> 2);
}

inline uint64_t Mix(uint64_t h, uint64_t word) {
  h = (h ^ word) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

/// Hash of the case-folded name of `length` bytes, read 8 at a time.
uint64_t HashName(const char* name, std::size_t length) {
  uint64_t h = Mix(0, length);
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, name + i, 8);
    h = Mix(h, FoldWord(word));
  }
  if (i < length) {
    uint64_t word = 0;
    std::memcpy(&word, name + i, length - i);
    h = Mix(h, FoldWord(word));
  }
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 31);
}

/// True when the `length` bytes at `stored` and at `name` are equal ignoring
/// case. Compares 8 bytes at a time, without a branch per character.
bool SameName(const char* stored, const char* name, std::size_t length) {
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t a;
    uint64_t b;
    std::memcpy(&a, stored + i, 8);
    std::memcpy(&b, name + i, 8);
    if (FoldWord(a) != FoldWord(b)) return false;
  }
  if (i == length) return true;
  uint64_t a = 0;
  uint64_t b = 0;
  std::memcpy(&a, stored + i, length - i);
  std::memcpy(&b, name + i, length - i);
  return FoldWord(a) == FoldWord(b);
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
    entries.push_back(Entry{name->data(), *size, *offset, static_cast<uint32_t>(name->size())});
  }

  // The lookup table. Of names equal but for case, the first is found.
  std::size_t slots = 1;
  while (slots < 2 * entries.size()) slots <<= 1;
  std::vector<Slot> table(entries.empty() ? 0 : slots, Slot{0, 0, 0, 0});
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    const uint64_t hash = HashName(entry.name, entry.length);
    const auto tag = static_cast<uint32_t>(hash >> 32);
    std::size_t slot = hash & (slots - 1);
    bool duplicate = false;
    for (; table[slot].index != 0 && !duplicate; slot = (slot + 1) & (slots - 1)) {
      duplicate = table[slot].tag == tag && table[slot].length == entry.length &&
                  SameName(entries[table[slot].index - 1].name, entry.name, entry.length);
    }
    if (!duplicate) {
      const auto nameOffset = static_cast<uint32_t>(entry.name - reinterpret_cast<const char*>(block.data()));
      table[slot] = Slot{tag, static_cast<uint32_t>(i + 1), nameOffset, entry.length};
    }
  }

  // Moving the vector keeps its bytes where they are, so the names stay valid.
  m_block = std::move(block);
  m_entries = std::move(entries);
  m_table = std::move(table);
  m_file = file;
  m_diskFile = dynamic_cast<QyPcDiskFile*>(file);
  m_fileSize = fileSize;
  return true;
}

int QyPackFile::FindEntry(const char* name) const {
  if (m_table.empty() || name == nullptr) return -1;
  const std::size_t length = std::strlen(name);
  const uint64_t hash = HashName(name, length);
  const auto tag = static_cast<uint32_t>(hash >> 32);
  const std::size_t mask = m_table.size() - 1;
  const char* names = reinterpret_cast<const char*>(m_block.data());
  // The table is at most half full: the probe ends at an empty slot.
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Slot& held = m_table[slot];
    if (held.index == 0) return -1;
    if (held.tag == tag && held.length == length && SameName(names + held.nameOffset, name, length))
      return static_cast<int>(held.index - 1);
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
