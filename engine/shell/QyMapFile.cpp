/*
 * Finds the function name for an address in a linker map file. `FindName` gets the file from
 * `Get`, which reads it once into a process-wide cache and splits it into zero-ended lines, then
 * walks those lines in place. It stops at the first entry at or above the address, so the name is
 * the nearest function below only when the entries stand in rising address order. The cache has no
 * lock, so calls must not overlap.
 */
#include "engine/shell/QyMapFile.h"

#include <cstring>
#include <vector>

#include "engine/common/QyString.h"
#include "engine/shell/QyBugReportDelivery.h"
#include "platform/posix/CrashSymbols.h"
#include "platform/posix/PlatformFile.h"

namespace {

// An entry line is at least this long; its name starts at this column.
constexpr std::size_t kMinEntryLength = 50;
constexpr std::size_t kNameColumn = 21;
constexpr std::size_t kLineBufferSize = 1024;
constexpr std::size_t kUndecoratedSize = 1024;

// Holding pointers keeps each file at its place when the vector grows, so a pointer from `Get`
// stays good until `ClearCache`.
std::vector<std::unique_ptr<QyMapFile>>& Cache() {
  static std::vector<std::unique_ptr<QyMapFile>> cache;
  return cache;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a line as two words and a hexadecimal number (the address).
bool ParseEntry(const char* line, std::uint64_t& address) {
  const char* c = line;
  for (int word = 0; word < 2; ++word) {
    while (*c == ' ') ++c;
    if (!*c) return false;
    while (*c && *c != ' ') ++c;
  }
  while (*c == ' ') ++c;
  if (*c == '+') ++c;
  if (c[0] == '0' && (c[1] == 'x' || c[1] == 'X') && HexDigit(c[2]) >= 0) c += 2;
  if (HexDigit(*c) < 0) return false;
  std::uint64_t value = 0;
  for (; HexDigit(*c) >= 0; ++c) {
    const std::uint64_t next = (value << 4) | static_cast<std::uint64_t>(HexDigit(*c));
    // A 17th significant digit would push the top four bits out; the value then sticks at the
    // maximum, since its top bits stay set for further digits.
    value = (value >> 60) != 0 ? ~std::uint64_t{0} : next;
  }
  address = value;
  return true;
}

// `capacity` must be at least 1, or `capacity - 1` would wrap round; `FindName` refuses 0.
void CopyCut(const char* text, std::size_t length, char* out, std::size_t capacity) {
  if (length >= capacity) length = capacity - 1;
  std::memcpy(out, text, length);
  out[length] = '\0';
}

}  // namespace

const QyMapFile* QyMapFile::Get(const char* mapPath) {
  std::vector<std::unique_ptr<QyMapFile>>& cache = Cache();
  for (const std::unique_ptr<QyMapFile>& file : cache) {
    if (QyStrICmp(file->m_strPath.c_str(), mapPath) == 0) return file.get();
  }
  // Tested after the search, so files already held are still found when the cache is full.
  if (cache.size() >= MAX_FILES) return nullptr;

  auto file = std::make_unique<QyMapFile>();
  file->m_strPath = mapPath;
  if (mapPath[0]) {
    platform::PlatformFile disk = platform::PlatformFile::OpenForReading(mapPath);
    const std::int64_t size = disk.IsOpen() ? disk.GetSize() : -1;
    if (size >= 0) {
      const auto bytes = static_cast<std::size_t>(size);
      std::unique_ptr<char[]> text(new char[bytes + 1]);
      const std::int64_t read = disk.Read(text.get(), bytes);
      if (read >= 0) {
        const auto length = static_cast<std::size_t>(read);
        text[length] = '\0';
        for (std::size_t i = 0; i < length; ++i) {
          // Without the cast, bytes from 128 up would be negative where `char` is signed and would
          // end lines too.
          if (static_cast<unsigned char>(text[i]) < 32) text[i] = '\0';
        }
        file->m_pText = std::move(text);
        file->m_uLength = length;
      }
    }
  }
  // A file that could not be read is kept without text, so that later lookups fail at once without
  // going to the disk.
  cache.push_back(std::move(file));
  return cache.back().get();
}

bool QyMapFile::FindName(const char* mapPath, std::uint64_t address, char* out, std::size_t capacity,
                         QyBugReportDelivery* delivery) {
  if (!mapPath || !out || capacity == 0) return false;
  const QyMapFile* file = Get(mapPath);
  if (!file || !file->m_pText) return false;

  const char* text = file->m_pText.get();
  const char* previousEntry = nullptr;
  std::size_t position = 0;
  while (position < file->m_uLength) {
    const char* line = text + position;
    const std::size_t length = strnlen(line, file->m_uLength - position);
    position += length + 1;
    if (length > MAX_LINE_LENGTH) {
      if (delivery) {
        char shown[kLineBufferSize];
        CopyCut(line, length, shown, sizeof shown);
        delivery->ShowMessage(shown, "Line too long!", platform::MessageBoxIcon::None);
      }
      continue;
    }
    std::uint64_t entryAddress = 0;
    if (length < kMinEntryLength || !ParseEntry(line, entryAddress)) continue;
    if (entryAddress < address) {
      previousEntry = line;
      continue;
    }

    if (!previousEntry) {
      out[0] = '\0';
      return true;
    }
    // An entry has at least 50 characters, so index 21 lies inside the line.
    const char* name = previousEntry + kNameColumn;
    std::size_t nameLength = 0;
    while (name[nameLength] && name[nameLength] != ' ') ++nameLength;
    char decorated[kLineBufferSize];
    CopyCut(name, nameLength, decorated, sizeof decorated);
    char undecorated[kUndecoratedSize];
    const char* result = platform::CrashSymbols::Demangle(decorated, undecorated, sizeof undecorated)
                             ? undecorated
                             : decorated;
    CopyCut(result, std::strlen(result), out, capacity);
    return true;
  }
  return false;
}

void QyMapFile::ClearCache() {
  Cache().clear();
}
