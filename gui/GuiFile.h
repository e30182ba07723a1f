#pragma once
// The GUI library's own file: a loose file read whole into memory.

#include <cstdint>
#include <memory>

#include "gui/GuiFileBase.h"

namespace Gui {

/// A file of the working folder, read into memory by `Open`: '\' counts as
/// '/', and each component of the name is matched ignoring letter case.
/// Absolute names and names with a ".." component are refused (`Exists` and
/// `Open` false). Main thread only.
class GuiFile : public GuiFileBase {
 public:
  explicit GuiFile(const char* fileName) : GuiFileBase(fileName) {}
  ~GuiFile() override = default;

  /// Reads the whole file; the open flag.
  bool Open() override;
  /// Frees the data; true.
  bool Close() override;
  bool Exists() override;
  /// The next line into `line`: a carriage return ends it and a line feed
  /// right after it is stepped over (the answer is the line's length plus
  /// 2 after CR LF, plus 1 after a lone CR); a lone line feed stays in the
  /// text. At the end of the data: the length.
  std::uint32_t ReadLine(GString<char>& line) override;
  /// Copies up to `count` of the bytes left; how many.
  std::uint32_t Read(void* buffer, std::uint32_t count) override;
  /// Origin 0: offset; 1: position + offset; 2: size - offset; others
  /// nothing. Unchecked: a position past the end reads nothing. 0.
  std::int32_t Seek(std::int32_t offset, std::uint32_t origin) override;
  bool IsEof() override { return m_position >= m_size; }
  std::uint32_t Tell() override { return m_position; }
  void SetFileName(const char* fileName) override { m_fileName.Assign(fileName); }

  /// Whether a name from data may be opened: not absolute (no leading '/'
  /// or '\', no drive letter) and no ".." component.
  static bool IsSafeName(const char* fileName);

 private:
  std::uint32_t m_position = 0;
  std::unique_ptr<unsigned char[]> m_data;
  std::uint32_t m_size = 0;
};

/// The library's file hook: a new `GuiFile` for the name.
GuiFileBase* CreateGuiFile(const char* fileName);

}  // namespace Gui
