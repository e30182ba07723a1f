#include "game/saves/ZORSavedGamesFolder.h"

#include <optional>

#include "engine/common/QyPlainName.h"
#include "game/app/ZORRegistrySettings.h"
#include "platform/Platform.h"
#include "platform/posix/UserFolders.h"
#include "platform/shared/Utf16.h"

namespace {

// Whether the saved-games folder was found and can be used, and its path.
bool g_gotSavesFolder = false;
std::string g_savesFolder;

// The settings value holds at most this many UTF-16 units with its
// terminating zero (a 260-byte buffer).
constexpr std::size_t kNameUnits = 260 / sizeof(char16_t);

// The folder name the settings hold, when it is one that can be used.
std::optional<std::string> ReadFolderName(platform::SettingsStore& store) {
  const ZORRegistryKey key =
      store.Open(platform::SettingsRoot::User, ZOR_SETTINGS_KEY, platform::SettingsAccess::Read);
  if (!key) return std::nullopt;
  const std::optional<std::u16string> name = key->GetText("SavedGames");
  if (!name || name->empty() || name->size() >= kNameUnits) return std::nullopt;
  std::string folder = platform::Utf16::ToUtf8(*name);
  if (folder.find('\0') != std::string::npos || !QyIsPlainName(folder.c_str())) return std::nullopt;
  return folder;
}

// Stores the default folder name; false when it cannot be written.
bool WriteDefaultFolderName(platform::SettingsStore& store) {
  const ZORRegistryKey key =
      store.Open(platform::SettingsRoot::User, ZOR_SETTINGS_KEY, platform::SettingsAccess::Create);
  if (!key) return false;
  const std::string name = ZOR_DEFAULT_SAVED_GAMES_FOLDER;
  if (!key->SetText("SavedGames", std::u16string(name.begin(), name.end()))) return false;
  return key->Close();
}

}  // namespace

bool GetSavedGamesFolder() {
  platform::Platform* current = platform::CurrentPlatformOrNull();
  if (!current) return g_gotSavesFolder;
  const std::optional<std::string> documents = current->documentsFolder();
  if (!documents) return g_gotSavesFolder;
  std::optional<std::string> name = ReadFolderName(current->settings());
  if (!name) {
    if (!WriteDefaultFolderName(current->settings())) return g_gotSavesFolder;
    name = ZOR_DEFAULT_SAVED_GAMES_FOLDER;
  }
  const std::string folder = *documents + "/" + *name;
  if (platform::MakeDirectories(folder)) {
    g_gotSavesFolder = true;
    g_savesFolder = folder;
  }
  return g_gotSavesFolder;
}

void RefreshSavedGamesFolder() {
  g_gotSavesFolder = false;
  g_savesFolder.clear();
  GetSavedGamesFolder();
}

const std::string& GetSavedGamesFolderPath() {
  return g_savesFolder;
}
