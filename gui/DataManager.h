#pragma once
// The GUI's textures, fonts and search folders.

#include <vector>

#include "gui/GString.h"

namespace Gui {

class GuiFont;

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

  /// The default font becomes the loaded font of that name, else the first
  /// loaded font, else none (no font is loaded yet).
  void SetDefaultFont(const char* name);
  GuiFont* GetDefaultFont() const { return m_pDefaultFont; }

 private:
  GString<char> m_rootPrefix;
  std::vector<GString<char>> m_searchPaths;
  GuiFont* m_pDefaultFont = nullptr;
};

/// Loads a composite texture description (".comp" with its ".qpc"
/// package) from the search folders, once per name. Nothing is loaded yet.
void LoadCompositeTextureDef(DataManager& manager, const char* name);
/// The font of that name, loaded from the search folders on first use, or
/// null. Nothing is loaded yet: null.
GuiFont* LoadFontDef(DataManager& manager, const char* name);

}  // namespace Gui
