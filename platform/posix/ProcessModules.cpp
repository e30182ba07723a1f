#include "platform/posix/ProcessModules.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kMaxMappings = 8192;
constexpr std::size_t kMaxModules = 2048;
constexpr std::size_t kPathStorage = 256u << 10;
// A line holds the addresses, permissions, offset, device and inode (under
// 100 characters) and a path of at most PATH_MAX.
constexpr std::size_t kLineStorage = 4096 + 256;
constexpr std::size_t kChunkSize = 8192;

// Reads a hexadecimal number at `text`; advances `text`. False when no digit.
bool ReadHex(const char*& text, const char* end, std::uint64_t& value) {
  value = 0;
  const char* start = text;
  while (text < end) {
    const char c = *text;
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    value = (value << 4) | static_cast<std::uint64_t>(digit);
    ++text;
  }
  return text != start;
}

// Skips one field (non-blank characters) and the blanks after it.
void SkipField(const char*& text, const char* end) {
  while (text < end && *text != ' ') ++text;
  while (text < end && *text == ' ') ++text;
}

}  // namespace

ProcessModules::ProcessModules()
    : m_aMappings(new Mapping[kMaxMappings]),
      m_aModules(new ModuleEntry[kMaxModules]),
      m_aPaths(new char[kPathStorage]),
      m_aLine(new char[kLineStorage]) {}

ProcessModules::~ProcessModules() = default;

void ProcessModules::Clear() {
  m_uMappingCount = 0;
  m_uModuleCount = 0;
  m_uPathLength = 0;
}

bool ProcessModules::ReadSelf() {
  int fd;
  do {
    fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  const bool read = Read(fd);
  close(fd);
  return read;
}

bool ProcessModules::Read(int fd) {
  Clear();
  char chunk[kChunkSize];
  std::size_t lineLength = 0;
  bool lineCut = false;
  for (;;) {
    const ssize_t count = read(fd, chunk, sizeof chunk);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (count == 0) break;
    for (ssize_t i = 0; i < count; ++i) {
      const char c = chunk[i];
      if (c == '\n') {
        // A line too long for the buffer would give a wrong path: left out.
        if (!lineCut) ParseLine(m_aLine.get(), lineLength);
        lineLength = 0;
        lineCut = false;
      } else if (lineLength < kLineStorage) {
        m_aLine[lineLength++] = c;
      } else {
        lineCut = true;
      }
    }
  }
  if (lineLength > 0 && !lineCut) ParseLine(m_aLine.get(), lineLength);
  return true;
}

// One line: "start-end perms offset major:minor inode   path".
void ProcessModules::ParseLine(const char* line, std::size_t length) {
  const char* text = line;
  const char* end = line + length;
  std::uint64_t start = 0;
  std::uint64_t stop = 0;
  std::uint64_t offset = 0;
  if (!ReadHex(text, end, start) || text >= end || *text != '-') return;
  ++text;
  if (!ReadHex(text, end, stop) || stop <= start) return;
  while (text < end && *text == ' ') ++text;
  SkipField(text, end);  // permissions
  if (!ReadHex(text, end, offset)) return;
  while (text < end && *text == ' ') ++text;
  SkipField(text, end);  // device
  SkipField(text, end);  // inode
  const char* path = text;
  const std::size_t pathLength = static_cast<std::size_t>(end - path);
  // Only files and the kernel's code page name code; anonymous memory, the
  // heap and the stacks do not.
  const bool isFile = pathLength > 0 && path[0] == '/';
  const bool isVdso = pathLength == 6 && std::memcmp(path, "[vdso]", 6) == 0;
  if (!isFile && !isVdso) return;
  if (m_uMappingCount >= kMaxMappings) return;

  // A new module starts unless the previous mapping belongs to the same file.
  bool same = false;
  if (m_uModuleCount > 0) {
    const char* previous = m_aPaths.get() + m_aModules[m_uModuleCount - 1].pathOffset;
    same = std::strlen(previous) == pathLength && std::memcmp(previous, path, pathLength) == 0;
  }
  if (!same) {
    if (m_uModuleCount >= kMaxModules || m_uPathLength + pathLength + 1 > kPathStorage) return;
    ModuleEntry& module = m_aModules[m_uModuleCount];
    module.pathOffset = static_cast<std::uint32_t>(m_uPathLength);
    module.base = start >= offset ? start - offset : 0;
    std::memcpy(m_aPaths.get() + m_uPathLength, path, pathLength);
    m_aPaths[m_uPathLength + pathLength] = '\0';
    m_uPathLength += pathLength + 1;
    ++m_uModuleCount;
  }
  m_aMappings[m_uMappingCount++] = Mapping{start, stop, static_cast<std::uint32_t>(m_uModuleCount - 1)};
}

bool ProcessModules::Find(std::uint64_t address, Module& out) const {
  for (std::size_t i = 0; i < m_uMappingCount; ++i) {
    const Mapping& mapping = m_aMappings[i];
    if (address >= mapping.start && address < mapping.end) {
      const ModuleEntry& module = m_aModules[mapping.module];
      out.path = m_aPaths.get() + module.pathOffset;
      out.base = module.base;
      return true;
    }
  }
  return false;
}

}  // namespace platform
