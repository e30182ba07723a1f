#pragma once
// The GUI library's files: every file the GUI reads goes through one of
// these, made by a replaceable factory.

#include <cstdint>
#include <memory>

#include "gui/GString.h"

namespace Gui {

class GuiFileBase;
/// The library's own file hook (a `GuiFile`, gui/GuiFile.h).
GuiFileBase* CreateGuiFile(const char* fileName);

/// A file the GUI reads: it holds the file's name and whether it is open;
/// what it reads from is the implementation's. Seek origins: 0 from the
/// start, 1 from the current position, 2 from the end. Main thread only.
class GuiFileBase {
 public:
  /// Makes the file object for a name; the GUI owns and deletes it.
  using Factory = GuiFileBase* (*)(const char* fileName);

  /// Takes the name (null: empty); not open.
  explicit GuiFileBase(const char* fileName) : m_fileName(fileName) {}
  virtual ~GuiFileBase() = default;
  GuiFileBase(const GuiFileBase&) = delete;
  GuiFileBase& operator=(const GuiFileBase&) = delete;

  virtual bool IsOpen() const { return m_bOpen; }
  /// Opens the file for reading; true when it is open.
  virtual bool Open() = 0;
  /// Closes the file; true.
  virtual bool Close() = 0;
  /// True when the file can be found.
  virtual bool Exists() = 0;
  /// Reads the next line into `line` (without its end); its length.
  virtual std::uint32_t ReadLine(GString<char>& line) = 0;
  /// Reads up to `count` bytes; how many were read.
  virtual std::uint32_t Read(void* buffer, std::uint32_t count) = 0;
  virtual std::int32_t Seek(std::int32_t offset, std::uint32_t origin) = 0;
  virtual bool IsEof() = 0;
  virtual std::uint32_t Tell() = 0;
  virtual void SetFileName(const char* fileName) = 0;

  const char* GetFileName() const { return m_fileName.c_str(); }

  /// Installs the factory of every file the GUI opens (null: the library's
  /// own, `CreateGuiFile`).
  static void SetFactory(Factory factory) { ms_factory = factory ? factory : &CreateGuiFile; }
  static Factory GetFactory() { return ms_factory; }
  /// A new file object from the factory.
  static GuiFileBase* Create(const char* fileName) { return ms_factory(fileName ? fileName : ""); }
  /// True when a file of that name from the factory can be found.
  static bool FileExists(const char* fileName) {
    const std::unique_ptr<GuiFileBase> file(Create(fileName));
    return file && file->Exists();
  }

 protected:
  GString<char> m_fileName;
  bool m_bOpen = false;

 private:
  static inline Factory ms_factory = &CreateGuiFile;
};

}  // namespace Gui
