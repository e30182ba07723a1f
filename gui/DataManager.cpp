/*
 * Finds textures and fonts by name and loads the ones it does not have yet from the search
 * folders. GetTexture asks the hash table first, then tries animations, movies and package
 * textures; what it loads is registered through InsertTexture, so that a later request can find
 * it. The sorted list owns the registered textures, the hash table only points at them, and a
 * third list owns the engine textures that images draw from. Composite sheets add one image per
 * named piece, all sharing one engine texture.
 */
#include "gui/DataManager.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/QyFileManager.h"
#include "gui/AnimatedTexture.h"
#include "gui/GuiFile.h"
#include "gui/GuiFont.h"
#include "gui/GuiString.h"
#include "gui/Log.h"
#include "gui/SingleTexture.h"
#include "gui/TexturePosition.h"
#include "gui/VideoTexture.h"
#include "xq/graphics/XQTextureQy.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/platform/XQPlatform.h"

namespace Gui {

namespace {

// Movie textures made in this run: the number in the next one's name.
std::uint32_t g_movieCount = 0;

// Tells a usable texture from a shell: the platform's own texture type counts only if it has a
// texture resource behind it. A texture of another type has no such resource to ask about and is
// accepted.
bool HasEngineTexture(const XQTexture* texture) {
  if (!texture) return false;
  const auto* engine = dynamic_cast<const XQTextureQy*>(texture);
  return !engine || engine->GetTextureResource() != nullptr;
}

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kFinal = 0xFF51AFD7ED558CCDull;
constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Whether any byte of `word` is `c`.
constexpr bool HasByte(std::uint64_t word, char c) {
  // The XOR turns each byte equal to `c` into zero. Subtracting 1 from every byte then sets the
  // top bit of a zero byte, and `~v` drops bytes whose top bit was set already, so the result is
  // nonzero only if a byte matched.
  const std::uint64_t v = word ^ (kLowBits * static_cast<unsigned char>(c));
  return ((v - kLowBits) & ~v & kHighBits) != 0;
}

// Whether any byte of `word` is one that can make the lookup name shorter
// than the text: a '.', '/' or '\'.
constexpr bool HasNameBreak(std::uint64_t word) {
  return HasByte(word, '.') || HasByte(word, '/') || HasByte(word, '\\');
}

std::uint64_t Load8(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, 8);
  return word;
}

// The `left` (0 to 7) bytes at `at`, the last ones of a text, with zeros
// after them; `before` bytes of the text stand before `at`.
std::uint64_t LoadTail(const char* at, std::size_t left, std::size_t before) {
  if (left == 0) return 0;
  if (before + left >= 8) {
    // The text's last eight bytes, those before `at` shifted out.
    const std::uint64_t word = Load8(at + left - 8);
    // For an 11-byte text with `left` 3, the word holds bytes 3 to 10 and the shift is 40 bits,
    // which drops the five bytes already hashed. Reading backwards keeps the load inside the text,
    // and the direction of the shift depends on the byte order.
    const unsigned shift = static_cast<unsigned>(8 - left) * 8;
    if constexpr (std::endian::native == std::endian::little) return word >> shift;
    return word << shift;
  }
  std::uint64_t word = 0;
  std::memcpy(&word, at, left);
  return word;
}

// A 64-bit hash of the name, eight bytes at a time, mixed so that its low
// bits (the slot) depend on every byte. With `breaks`, also whether the
// name has a byte `HasNameBreak` looks for.
inline std::uint64_t CheckHash(std::string_view name, bool* breaks = nullptr) {
  // The length goes in first, so that a text and the same text followed by zero bytes, which load
  // as equal tails, start from different values.
  std::uint64_t h = static_cast<std::uint64_t>(name.size()) * kMultiplier;
  const char* at = name.data();
  std::size_t left = name.size();
  bool found = false;
  for (; left >= 8; at += 8, left -= 8) {
    const std::uint64_t word = Load8(at);
    found = found || HasNameBreak(word);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  }
  if (left > 0) {
    const std::uint64_t word = LoadTail(at, left, name.size() - left);
    found = found || HasNameBreak(word);
    h = (h ^ word) * kMultiplier;
  }
  if (breaks) *breaks = found;
  h ^= h >> 33;
  h *= kFinal;
  return h ^ (h >> 33);
}

// Whether the `length` bytes at `a` and `b` are the same.
bool SameBytes(const char* a, const char* b, std::size_t length) {
  if (length >= 8) {
    // Eight at a time, the last eight overlapping the ones before.
    for (std::size_t i = 0; i + 8 < length; i += 8) {
      // For 11 bytes this compares bytes 0 to 7 and the last step compares 3 to 10; for exactly 8
      // the loop does not run and the last step covers them all.
      if (Load8(a + i) != Load8(b + i)) return false;
    }
    return Load8(a + length - 8) == Load8(b + length - 8);
  }
  return LoadTail(a, length, 0) == LoadTail(b, length, 0);
}

// The fewest slots of the lookup table.
constexpr std::size_t kMinSlots = 256;

}  // namespace

DataManager::DataManager(Gui* gui) : m_pGui(gui) {
  m_compositeNames.reserve(4);
  m_fonts.reserve(4);
  m_searchPaths.reserve(4);
  m_searchPaths.emplace_back("UIData\\");
  m_engineTextures.reserve(128);
  // The number of slots must stay a power of two, because the probes use size - 1 as a bit mask;
  // growth by doubling keeps it so.
  m_slots.resize(kMinSlots);
}

DataManager::~DataManager() {
  // The textures go before the engine textures, since images hold plain pointers to those.
  for (std::uint32_t i = 0; i < m_textures.GetCount(); ++i) delete m_textures[i];
  m_textures.Clear();
  m_slots.clear();
  m_slotsUsed = 0;
  m_pDefaultFont = nullptr;
  m_fonts.clear();
  m_engineTextures.clear();
}

std::string DataManager::MakePath(std::size_t index) const {
  std::string path(m_rootPrefix.c_str(), m_rootPrefix.Length());
  // An index past the last folder gives the root prefix alone.
  if (index < m_searchPaths.size()) path.append(m_searchPaths[index].c_str(), m_searchPaths[index].Length());
  return path;
}

Texture* DataManager::FindTexture(std::string_view name) const {
  // An empty table has no slot to end the probe, and its mask would be all ones.
  if (m_slots.empty()) return nullptr;
  // Most names are their own lookup name: one pass hashes the name and
  // tells whether it has a separator or a '.'.
  bool breaks = false;
  std::string_view key = name;
  std::uint64_t check = CheckHash(key, &breaks);
  if (breaks) {
    key = Texture::NameOf(name);
    check = CheckHash(key);
  }
  const std::size_t mask = m_slots.size() - 1;
  // The table is at most half full: the probe ends at an empty slot.
  for (std::size_t i = check & mask;; i = (i + 1) & mask) {
    const Slot& slot = m_slots[i];
    if (!slot.texture) return nullptr;
    // The full hash and the length are compared first, so the bytes are read only for a
    // near-certain match.
    if (slot.check == check && slot.length == key.size() && SameBytes(slot.text, key.data(), key.size()))
      return slot.texture;
  }
}

// Takes ownership and enters the texture in both the sorted list and the hash table; a texture put
// in just one would be either never found by FindTexture or never deleted. Null is ignored.
void DataManager::InsertTexture(std::unique_ptr<Texture> texture) {
  if (!texture) return;
  Texture* added = texture.release();
  m_textures.InsertSorted(added);
  IndexTexture(added);
}

void DataManager::IndexTexture(Texture* texture) {
  // Keeps the table at most half full: with 256 slots, the 129th name gives 129 * 2 = 258 and
  // doubles the table to 512. The entries are placed again because the mask has changed, and the
  // recursion stops at one level, as the old entries fill no more than a quarter of the new table.
  if ((static_cast<std::size_t>(m_slotsUsed) + 1) * 2 > m_slots.size()) {
    std::vector<Slot> old(std::max(kMinSlots, m_slots.size() * 2));
    old.swap(m_slots);
    m_slotsUsed = 0;
    for (const Slot& slot : old) {
      if (slot.texture) IndexTexture(slot.texture);
    }
  }
  const GString<char>& name = texture->GetKeyName();
  const std::uint64_t check = CheckHash(std::string_view(name.c_str(), name.Length()));
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = check & mask;; i = (i + 1) & mask) {
    Slot& slot = m_slots[i];
    if (!slot.texture) {
      // The slot keeps a pointer into the texture's own name, so a texture in the table must stay
      // alive and keep its name unchanged.
      slot = Slot{check, texture, name.c_str(), name.Length()};
      ++m_slotsUsed;
      return;
    }
    // A newer texture of the same name is found before the older one.
    if (slot.check == check && slot.texture->GetKeyName() == name) {
      // Text and texture are replaced together, so the slot no longer points into the older
      // texture; that one stays in the sorted list, which still deletes it. The count stays, as no
      // new slot is taken.
      slot = Slot{check, texture, name.c_str(), name.Length()};
      return;
    }
  }
}

bool DataManager::IsLoadingAnimation(std::string_view name) const {
  return m_loadingAnimations.find(Texture::NameOf(name)) != m_loadingAnimations.end();
}

GuiFont* DataManager::FindFont(std::string_view name) const {
  const std::string_view key = AfterLastBackslash(name);
  const std::uint32_t hash = GString<char>::ComputeHash(key.data(), static_cast<std::uint32_t>(key.size()));
  for (const auto& font : m_fonts) {
    const GString<char>& candidate = font->GetKeyName();
    if (candidate.GetHash() == hash && std::string_view(candidate.c_str(), candidate.Length()) == key) {
      return font.get();
    }
  }
  return nullptr;
}

void DataManager::SetDefaultFont(const char* name) {
  // Null is looked up as an empty name. If the font is not found, the first loaded one serves, and
  // with no fonts at all the default becomes null.
  GuiFont* font = FindFont(name ? name : "");
  if (!font && !m_fonts.empty()) font = m_fonts.front().get();
  m_pDefaultFont = font;
}

Texture* DataManager::LoadAnimatedTexture(const std::string& directory, const char* name) {
  // The name is entered before loading starts, so that IsLoadingAnimation answers true for
  // requests made during the load. Erasing by iterator removes just this entry, even if the same
  // name was entered more than once.
  const auto loading = m_loadingAnimations.emplace(Texture::NameOf(name));
  AnimatedTexture* texture = AnimatedTexture::Load(*this, name, directory.c_str());
  m_loadingAnimations.erase(loading);
  return texture;
}

// Looks for the .avi before the .bik, each on disk and then through the file manager if there is
// one. The texture receives the path without the extension, and its name gets a running number:
// "intro" becomes "intro0" for the first movie of the run. The number only moves on when a file is
// found.
Texture* DataManager::LoadVideoTexture(const std::string& directory, const char* name) {
  const std::string path = directory + name;
  QyFileManager* files = QyFileManager::Find();
  for (const char* extension : {".avi", ".bik"}) {
    const std::string file = path + extension;
    if (!GuiFileBase::FileExists(file.c_str()) && !(files && files->FileExists(file.c_str()))) continue;
    const std::string textureName = std::string(name) + std::to_string(g_movieCount++);
    return new VideoTexture(path.c_str(), textureName.c_str());
  }
  return nullptr;
}

std::unique_ptr<XQTexture> DataManager::LoadPackageTextureFile(const std::string& directory,
                                                               const char* name) {
  // Checked first, so that the loader and its texture directory are left alone for folders that do
  // not have the file.
  if (!GuiFileBase::FileExists((directory + name + ".qpc").c_str())) return nullptr;
  XQPlatform* platform = XQPlatform::FindPlatform();
  XQLoaderQy* loader = platform ? platform->GetLoader() : nullptr;
  if (!loader) return nullptr;
  // The loader is given only the name below, so the directory has to be set before each load.
  loader->SetTextureDirectory(directory.c_str());
  std::unique_ptr<XQTexture> texture(loader->LoadTexture(name, name));
  if (!HasEngineTexture(texture.get())) return nullptr;
  return texture;
}

Texture* DataManager::LoadPackageTexture(const std::string& directory, const char* name) {
  std::unique_ptr<XQTexture> texture = LoadPackageTextureFile(directory, name);
  if (!texture) return nullptr;
  auto* image = new SingleTexture(name, texture.get());
  // The image keeps the plain pointer; moving the owner into the list, or the list growing, does
  // not move the texture itself.
  m_engineTextures.push_back(std::move(texture));
  return image;
}

// Hands a movie texture kept outside the lookup table to the caller, who then owns it. Null means
// the texture is not in that list, so nothing changes hands.
std::unique_ptr<Texture> DataManager::ReleaseUnregistered(Texture* texture) {
  for (auto it = m_unregistered.begin(); it != m_unregistered.end(); ++it) {
    if (it->get() != texture) continue;
    std::unique_ptr<Texture> owned = std::move(*it);
    m_unregistered.erase(it);
    return owned;
  }
  return nullptr;
}

Texture* GetTexture(DataManager& manager, const char* name) {
  if (!name) return nullptr;
  const std::string_view lookup = AfterLastBackslash(name);
  if (Texture* texture = manager.FindTexture(lookup)) return texture;
  // Names come from data: nothing outside the data folders is looked for.
  if (GuiFile::IsSafeName(name)) {
    const std::size_t folders = manager.m_searchPaths.size();
    // Each kind is tried in all folders before the next kind, so an animation in the last folder
    // wins over a package texture of the same name in the first.
    for (std::size_t i = 0; i < folders; ++i) {
      if (Texture* texture = manager.LoadAnimatedTexture(manager.MakePath(i), name)) {
        manager.InsertTexture(std::unique_ptr<Texture>(texture));
        return texture;
      }
    }
    for (std::size_t i = 0; i < folders; ++i) {
      if (Texture* texture = manager.LoadVideoTexture(manager.MakePath(i), name)) {
        if ((manager.m_flags & DataManager::kRegisterMovies) != 0) {
          manager.InsertTexture(std::unique_ptr<Texture>(texture));
        } else {
          // Without the flag the movie is owned here but cannot be found by name, so each request
          // makes a new one until ReleaseUnregistered takes it out.
          manager.m_unregistered.emplace_back(texture);
        }
        return texture;
      }
    }
    for (std::size_t i = 0; i < folders; ++i) {
      if (Texture* texture = manager.LoadPackageTexture(manager.MakePath(i), name)) {
        manager.InsertTexture(std::unique_ptr<Texture>(texture));
        return texture;
      }
    }
  }
  if ((manager.m_flags & DataManager::kReportMissing) != 0) {
    Log("Gui::GetTexture: file not found on any search path, %s", name);
  }
  return nullptr;
}

GuiFont* LoadFontDef(DataManager& manager, const char* name) {
  if (!name) return nullptr;
  if (GuiFont* font = manager.FindFont(name)) return font;
  if (GuiFile::IsSafeName(name)) {
    for (std::size_t i = 0; i < manager.m_searchPaths.size(); ++i) {
      std::unique_ptr<GuiFont> font = GuiFont::Load(manager, name, manager.MakePath(i).c_str());
      if (!font) continue;
      manager.m_fonts.push_back(std::move(font));
      // The first font loaded becomes the default unless one is already set.
      if (!manager.m_pDefaultFont) manager.m_pDefaultFont = manager.m_fonts.front().get();
      return manager.m_fonts.back().get();
    }
  }
  Log("Gui::LoadFontDef: file not found on any search path, %s", name);
  return nullptr;
}

void LoadCompositeTextureDef(DataManager& manager, const char* name) {
  if (!name) return;
  const GString<char> key(name);
  // Compares the whole name as given, folders included. Only a sheet that loaded is recorded, so a
  // failed name is searched for again on the next call.
  for (const GString<char>& loaded : manager.m_compositeNames) {
    if (loaded == key) return;
  }
  if (GuiFile::IsSafeName(name)) {
    for (std::size_t i = 0; i < manager.m_searchPaths.size(); ++i) {
      const std::string directory = manager.MakePath(i);
      std::unique_ptr<XQTexture> texture = manager.LoadPackageTextureFile(directory, name);
      if (!texture) continue;
      std::vector<TexturePosition> positions;
      TexturePosition::ReadComp((directory + name).c_str(), positions);
      // The pieces borrow the sheet's texture, so it is moved into the owning list only after the
      // loop; moving it earlier would leave `texture` null here.
      for (const TexturePosition& position : positions) {
        manager.InsertTexture(
            std::make_unique<SingleTexture>(position.name.c_str(), texture.get(), position.rect));
      }
      manager.m_compositeNames.push_back(key);
      manager.m_engineTextures.push_back(std::move(texture));
      // The first folder with a usable sheet ends the search, so sheets of the same name in later
      // folders are not read.
      return;
    }
  }
  Log("Gui::LoadCompositeTextureDef: file not found on any search path, %s", name);
}

}  // namespace Gui
