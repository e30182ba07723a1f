#pragma once
// The GUI's textures, fonts and search folders.

#include <vector>

#include "gui/GString.h"

namespace Gui {

/// Where the GUI's files are found: a root prefix and the further folders
/// searched under it, in order. Main thread only.
class DataManager {
 public:
  DataManager() = default;
  virtual ~DataManager() = default;
  DataManager(const DataManager&) = delete;
  DataManager& operator=(const DataManager&) = delete;

  void SetRootPrefix(const char* prefix) { m_rootPrefix.Assign(prefix); }
  const char* GetRootPrefix() const { return m_rootPrefix.c_str(); }
  void AddSearchPath(const char* folder) { m_searchPaths.emplace_back(folder); }
  const std::vector<GString<char>>& GetSearchPaths() const { return m_searchPaths; }

 private:
  GString<char> m_rootPrefix;
  std::vector<GString<char>> m_searchPaths;
};

}  // namespace Gui
