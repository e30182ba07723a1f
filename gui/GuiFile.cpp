/*
 * Loads a loose file whole into memory, then serves lines, bytes and seeks from that copy. Open
 * goes through Exists, which turns down names that IsSafeName refuses before DiskPath looks up the
 * spelling on disk. The reading calls share m_data, m_size and m_position and never touch the
 * disk; with no file loaded the size is 0, so they return nothing.
 */
#include "gui/GuiFile.h"

#include <cstring>
#include <optional>
#include <string>

#include "engine/core/QyPcDiskFile.h"
#include "platform/posix/PathLookup.h"
#include "platform/posix/PlatformFile.h"

namespace Gui {

namespace {

// The name as this system spells it on disk, or none.
std::optional<std::string> DiskPath(const char* fileName) {
  std::string name(fileName);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return platform::PathLookup::Resolve(name, false);
}

}  // namespace

GuiFileBase* CreateGuiFile(const char* fileName) {
  return new GuiFile(fileName);
}

bool GuiFile::IsSafeName(const char* fileName) {
  if (!fileName || !*fileName) return false;
  if (fileName[0] == '/' || fileName[0] == '\\') return false;
  // Index 1 can be read because the name has at least one character; at worst it is the
  // terminator.
  if (fileName[1] == ':') return false;
  const char* component = fileName;
  for (const char* p = fileName;; ++p) {
    // The terminator also ends a component, so the last one is tested too: "inner/.." is refused,
    // while "..in.txt" is 8 characters long and passes.
    if (*p == '/' || *p == '\\' || *p == '\0') {
      if (p - component == 2 && component[0] == '.' && component[1] == '.') return false;
      if (*p == '\0') break;
      component = p + 1;
    }
  }
  return true;
}

bool GuiFile::Exists() {
  if (!IsSafeName(m_fileName.c_str())) return false;
  const std::optional<std::string> path = DiskPath(m_fileName.c_str());
  return path && platform::PathLookup::Exists(path->c_str());
}

bool GuiFile::Open() {
  // Failures return the flag, not false: a file opened earlier keeps its data and position until a
  // new read has fully succeeded.
  if (!Exists()) return m_bOpen;
  const std::optional<std::string> path = DiskPath(m_fileName.c_str());
  if (!path) return m_bOpen;
  platform::PlatformFile handle = platform::PlatformFile::OpenForReading(path->c_str());
  if (!handle.IsOpen()) return m_bOpen;
  QyPcDiskFile file(std::move(handle));
  const std::uint32_t size = file.GetSize();
  auto data = std::make_unique<unsigned char[]>(size ? size : 1);
  if (size && !file.Seek(0)) return m_bOpen;
  for (std::uint32_t done = 0; done < size;) {
    std::uint32_t read = 0;
    // A read of 0 bytes before the end counts as failure; otherwise the loop would never finish.
    if (!file.Read(size - done, data.get() + done, &read) || read == 0) return m_bOpen;
    done += read;
  }
  Close();
  m_data = std::move(data);
  m_size = size;
  m_position = 0;
  m_bOpen = true;
  return m_bOpen;
}

bool GuiFile::Close() {
  if (m_bOpen) {
    m_data.reset();
    m_position = 0;
    m_size = 0;
    m_bOpen = false;
  }
  return true;
}

std::uint32_t GuiFile::ReadLine(GString<char>& line) {
  line.Assign(nullptr);
  const std::uint32_t start = m_position;
  while (m_position < m_size) {
    const unsigned char c = m_data[m_position++];
    if (c == '\r') {
      // The position is already past the carriage return, hence the minus 1. For "ab\r\nc" it is
      // 3, the count 2 and the answer 4.
      const auto count = m_position - 1 - start;
      line.Assign(reinterpret_cast<const char*>(&m_data[start]), static_cast<std::int32_t>(count));
      if (m_position < m_size && m_data[m_position] == '\n') {
        ++m_position;
        return count + 2;
      }
      return count + 1;
    }
  }
  // Reached when no carriage return is left. The answer is 0 only at the end of the data, as an
  // empty line still counts its line end.
  const auto count = m_position - start;
  if (count) line.Assign(reinterpret_cast<const char*>(&m_data[start]), static_cast<std::int32_t>(count));
  return count;
}

std::uint32_t GuiFile::Read(void* buffer, std::uint32_t count) {
  // Seek may leave the position past the end, where the subtraction below would wrap to a huge
  // count.
  if (m_position >= m_size) return 0;
  const std::uint32_t left = m_size - m_position;
  if (count > left) count = left;
  if (count) std::memcpy(buffer, &m_data[m_position], count);
  m_position += count;
  return count;
}

std::int32_t GuiFile::Seek(std::int32_t offset, std::uint32_t origin) {
  switch (origin) {
    case 0:
      m_position = static_cast<std::uint32_t>(offset);
      break;
    case 1:
      // A negative offset works through unsigned wrapping: 5 with offset -1 gives 4.
      m_position += static_cast<std::uint32_t>(offset);
      break;
    case 2:
      // Unlike fseek, a positive offset moves back from the end.
      m_position = m_size - static_cast<std::uint32_t>(offset);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace Gui
