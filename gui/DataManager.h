#pragma once
// The GUI's store of images and fonts, found by name in its data folders.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/GString.h"
#include "gui/GuiSortedPtrArray.h"

class XQTexture;

namespace Gui {

class Gui;
class GuiFont;
class Texture;

/// Every image and font the GUI has loaded, kept for the rest of the run and
/// handed out by name. Files are searched in the candidate folders: the
/// root prefix followed by each search folder ("UIData\" at construction),
/// in order. Images come from animated texture descriptions (".tani"),
/// movies (".avi", ".bik"), engine texture packages (".qpc") and composite
/// texture descriptions (".comp" over a ".qpc"); fonts from ".met" files.
/// A name from data that is absolute or has a ".." component is never
/// looked for on disk. Loading happens on the main thread; `FindTexture`
/// may also be called from the loading-screen thread while nothing loads.
class DataManager {
 public:
  /// Flag bits.
  static constexpr std::uint32_t kReportMissing = 0x1;
  static constexpr std::uint32_t kRegisterMovies = 0x2;

  explicit DataManager(Gui* gui = nullptr);
  /// Deletes every texture, engine texture and font.
  virtual ~DataManager();
  DataManager(const DataManager&) = delete;
  DataManager& operator=(const DataManager&) = delete;

  // Folders.
  void SetRootPrefix(const char* prefix) { m_rootPrefix.Assign(prefix); }
  const char* GetRootPrefix() const { return m_rootPrefix.c_str(); }
  void AddSearchPath(const char* folder) { m_searchPaths.emplace_back(folder); }
  const std::vector<GString<char>>& GetSearchPaths() const { return m_searchPaths; }
  /// The root prefix followed by search folder `index`.
  std::string MakePath(std::size_t index) const;

  // Textures.
  /// The loaded texture whose name is the texture name of `name`, or null;
  /// never loads.
  Texture* FindTexture(std::string_view name) const;
  /// Takes the texture into the registry (before loaded ones of the same
  /// name hash).
  void InsertTexture(std::unique_ptr<Texture> texture);
  std::uint32_t GetTextureCount() const { return m_textures.GetCount(); }
  /// Whether an animated texture description of that texture name is being
  /// read (two descriptions naming each other stop there).
  bool IsLoadingAnimation(std::string_view name) const;

  // Fonts.
  /// The loaded font of that name (the part after its last '\'), or null.
  GuiFont* FindFont(std::string_view name) const;
  /// The default font becomes the loaded font of that name, else the first
  /// loaded font, else none.
  void SetDefaultFont(const char* name);
  GuiFont* GetDefaultFont() const { return m_pDefaultFont; }
  std::uint32_t GetFontCount() const { return static_cast<std::uint32_t>(m_fonts.size()); }

  /// Hands over a movie texture made while movies were not registered (the
  /// caller then owns it); null for any other texture.
  std::unique_ptr<Texture> ReleaseUnregistered(Texture* texture);

  std::uint32_t GetFlags() const { return m_flags; }
  void SetFlags(std::uint32_t flags) { m_flags = flags; }
  Gui* GetGui() const { return m_pGui; }

 private:
  friend Texture* GetTexture(DataManager& manager, const char* name);
  friend GuiFont* LoadFontDef(DataManager& manager, const char* name);
  friend void LoadCompositeTextureDef(DataManager& manager, const char* name);

  Texture* LoadAnimatedTexture(const std::string& directory, const char* name);
  Texture* LoadVideoTexture(const std::string& directory, const char* name);
  Texture* LoadPackageTexture(const std::string& directory, const char* name);
  /// The framework texture of directory + name + ".qpc", or null (no file,
  /// no loader, or no engine texture in it).
  std::unique_ptr<XQTexture> LoadPackageTextureFile(const std::string& directory, const char* name);

  std::uint32_t m_flags = kRegisterMovies;
  std::vector<GString<char>> m_compositeNames;
  GuiSortedPtrArray<Texture> m_textures{256};
  // A lookup table beside the registry: open addressing over a power-of-two
  // number of slots, keyed by a stronger hash of the name than the name
  // hash (which gives many names the same value). Each name has one slot,
  // holding the texture a lookup in the registry's order finds first: the
  // newest of that name, with the name's text (a texture's name never
  // changes).
  struct Slot {
    std::uint64_t check = 0;
    Texture* texture = nullptr;
    const char* text = nullptr;
    std::uint32_t length = 0;
  };
  void IndexTexture(Texture* texture);
  std::vector<Slot> m_slots;
  std::uint32_t m_slotsUsed = 0;
  std::vector<std::unique_ptr<GuiFont>> m_fonts;
  GuiFont* m_pDefaultFont = nullptr;
  GString<char> m_rootPrefix;
  std::vector<GString<char>> m_searchPaths;
  std::vector<std::unique_ptr<XQTexture>> m_engineTextures;
  std::multiset<std::string, std::less<>> m_loadingAnimations;
  // Movie textures made while movies are not registered: owned all the same.
  std::vector<std::unique_ptr<Texture>> m_unregistered;
  Gui* m_pGui;
};

/// The texture of that name: a loaded one, else the first of, in every
/// candidate folder in order, an animated texture, a movie (a new movie
/// texture per request, named after the request and a run-wide counter), a
/// package texture; null when none is found (logged only with the report
/// flag). The lookup name is the part after the last '\'.
Texture* GetTexture(DataManager& manager, const char* name);
/// The font of that name, loaded from the first candidate folder that has
/// it on first use (the first font loaded becomes the default), or null.
GuiFont* LoadFontDef(DataManager& manager, const char* name);
/// Loads a composite texture description (".comp" with its ".qpc"
/// package) from the first candidate folder with the package, once per
/// name; every image it names is registered.
void LoadCompositeTextureDef(DataManager& manager, const char* name);

}  // namespace Gui
