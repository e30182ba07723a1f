#pragma once
// The game's GUI files: GUI reads that go through the framework's files, so
// that GUI files come out of the packs like every other game file.

#include <cstdint>
#include <memory>

#include "gui/GuiFileBase.h"

class XQFile;

/// A GUI file over a framework file made by the platform singleton. Lines
/// are read into one shared buffer of `kLineBufferSize` characters and a
/// terminator: a longer line is cut there and its rest read and dropped.
/// Main thread only (the shared buffer makes `ReadLine` non-reentrant).
class JOVGuiFile : public Gui::GuiFileBase {
 public:
  /// Characters of a line that are kept.
  static constexpr std::uint32_t kLineBufferSize = 1023;

  /// Takes the name and gives it to a new framework file.
  explicit JOVGuiFile(const char* fileName);
  ~JOVGuiFile() override;

  /// Opens the framework file for reading; the open flag is its answer.
  bool Open() override;
  /// Clears the open flag and closes the framework file; true.
  bool Close() override;
  /// The framework file's existence test.
  bool Exists() override;
  /// The next line through the framework file's line reader, assigned to
  /// `line`; its length (0 at the end).
  std::uint32_t ReadLine(Gui::GString<char>& line) override;
  std::uint32_t Read(void* buffer, std::uint32_t count) override;
  /// Origins 1 and 2 are kept; any other seeks from the start.
  std::int32_t Seek(std::int32_t offset, std::uint32_t origin) override;
  bool IsEof() override;
  std::uint32_t Tell() override;
  /// Gives the name to the framework file.
  void SetFileName(const char* fileName) override;

 private:
  std::unique_ptr<XQFile> m_pFile;
};
