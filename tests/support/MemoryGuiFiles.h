#pragma once
// GUI files served from memory, for tests of the GUI's file readers.

#include <map>
#include <string>

#include "gui/GuiFileBase.h"

/// While it lives, every file the GUI opens through its file hook is looked
/// up here by its exact name: a name that was added opens with its bytes,
/// any other does not exist. Files are counted as they are made. The hook
/// goes back to the library's own at destruction. One at a time.
class MemoryGuiFiles {
 public:
  MemoryGuiFiles();
  ~MemoryGuiFiles();
  MemoryGuiFiles(const MemoryGuiFiles&) = delete;
  MemoryGuiFiles& operator=(const MemoryGuiFiles&) = delete;

  void Add(const std::string& name, std::string bytes) { m_files[name] = std::move(bytes); }
  /// File objects made since construction.
  int GetCreatedCount() const { return m_created; }

 private:
  static Gui::GuiFileBase* Create(const char* fileName);

  std::map<std::string, std::string> m_files;
  int m_created = 0;
};
