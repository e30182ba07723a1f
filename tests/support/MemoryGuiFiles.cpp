/*
 * Serves the GUI's files from a map held in memory. Constructing a MemoryGuiFiles stores its
 * address in g_current and installs Create as the GUI's file factory. Create looks the name up in
 * that instance and makes a file object that points at the stored bytes, or at nothing when the
 * name is unknown. Open copies those bytes, so reads and seeks work on the file's own copy.
 */
#include "tests/support/MemoryGuiFiles.h"

#include <cstring>

namespace {

// Create is static and receives no instance, so it reaches the map and the counter through this
// pointer.
MemoryGuiFiles* g_current = nullptr;

// A GUI file over a copy of the bytes it was made with; reads, lines and
// seeks as the library's own file does.
class MemoryGuiFile : public Gui::GuiFileBase {
 public:
  MemoryGuiFile(const char* fileName, const std::string* bytes) : GuiFileBase(fileName), m_pBytes(bytes) {}
  bool Open() override {
    if (m_pBytes) {
      m_data = *m_pBytes;
      m_position = 0;
      m_bOpen = true;
    }
    return m_bOpen;
  }
  bool Close() override {
    m_bOpen = false;
    m_data.clear();
    m_position = 0;
    return true;
  }
  bool Exists() override { return m_pBytes != nullptr; }
  // Returns the bytes consumed, terminator included, while the line leaves the terminator out:
  // "ab\r\ncd" gives "ab" and 4, then "cd" and 2. A lone '\r' also ends a line, a lone '\n' does
  // not. An empty line still returns at least 1, so 0 means the end.
  std::uint32_t ReadLine(Gui::GString<char>& line) override {
    line.Assign(nullptr);
    const std::uint32_t start = m_position;
    while (m_position < Size()) {
      if (m_data[m_position++] == '\r') {
        const std::uint32_t count = m_position - 1 - start;
        line.Assign(m_data.data() + start, static_cast<std::int32_t>(count));
        if (m_position < Size() && m_data[m_position] == '\n') {
          ++m_position;
          return count + 2;
        }
        return count + 1;
      }
    }
    line.Assign(m_data.data() + start, static_cast<std::int32_t>(m_position - start));
    return m_position - start;
  }
  std::uint32_t Read(void* buffer, std::uint32_t count) override {
    if (m_position >= Size()) return 0;
    // The check above keeps this subtraction from wrapping.
    if (count > Size() - m_position) count = Size() - m_position;
    std::memcpy(buffer, m_data.data() + m_position, count);
    m_position += count;
    return count;
  }
  std::int32_t Seek(std::int32_t offset, std::uint32_t origin) override {
    if (origin == 0) m_position = static_cast<std::uint32_t>(offset);
    if (origin == 1) m_position += static_cast<std::uint32_t>(offset);
    // The offset counts back from the end: 3 in a 10-byte file gives position 7.
    if (origin == 2) m_position = Size() - static_cast<std::uint32_t>(offset);
    return 0;
  }
  bool IsEof() override { return m_position >= Size(); }
  std::uint32_t Tell() override { return m_position; }
  void SetFileName(const char* fileName) override { m_fileName.Assign(fileName); }

 private:
  std::uint32_t Size() const { return static_cast<std::uint32_t>(m_data.size()); }

  const std::string* m_pBytes;
  std::string m_data;
  std::uint32_t m_position = 0;
};

}  // namespace

MemoryGuiFiles::MemoryGuiFiles() {
  g_current = this;
  Gui::GuiFileBase::SetFactory(&MemoryGuiFiles::Create);
}

MemoryGuiFiles::~MemoryGuiFiles() {
  Gui::GuiFileBase::SetFactory(nullptr);
  g_current = nullptr;
}

Gui::GuiFileBase* MemoryGuiFiles::Create(const char* fileName) {
  const std::string* bytes = nullptr;
  if (g_current) {
    ++g_current->m_created;
    const auto found = g_current->m_files.find(fileName);
    // Map nodes stay put when other names are added, so the pointer holds while the MemoryGuiFiles
    // lives; Open must happen before it goes.
    if (found != g_current->m_files.end()) bytes = &found->second;
  }
  return new MemoryGuiFile(fileName, bytes);
}
