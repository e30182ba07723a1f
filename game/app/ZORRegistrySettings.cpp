/*
 * Moves the game's settings between the program and the platform's settings store. A function
 * opens a key through `OpenKey`, passes numbers through `ReadRegistryDword` or
 * `WriteRegistryDword`, and the key's owner closes it when it goes. A missing value is -1: the
 * video record is refused for it, except for the detail level and "ambx", and the language lookup
 * moves on from the user's key to the machine's. Reading and writing the video settings also
 * carries the on/off state of the ambient manager.
 */
#include "game/app/ZORRegistrySettings.h"

#include <optional>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/core/QyDisplaySettings.h"
#include "platform/Platform.h"

namespace {

using platform::SettingsAccess;
using platform::SettingsRoot;

// Null when no platform is current; no key opens then, and the callers report failure or use their
// default.
platform::SettingsStore* Store() {
  platform::Platform* current = platform::CurrentPlatformOrNull();
  return current ? &current->settings() : nullptr;
}

bool OpenKey(ZORRegistryKey& key, SettingsRoot root, const char* path, SettingsAccess access) {
  // Closing the old key first means a failed open leaves null, not the earlier key, and that what
  // was written to the earlier key is stored before the next one opens.
  key.reset();
  if (platform::SettingsStore* store = Store()) key = store->Open(root, path, access);
  return key != nullptr;
}

}  // namespace

std::int32_t ReadRegistryDword(const platform::SettingsKey* key, const char* name) {
  if (!key) return -1;
  const std::optional<std::uint32_t> value = key->GetU32(name);
  // A stored 0xFFFFFFFF also comes out as -1, so callers cannot tell it from a missing value.
  return value ? static_cast<std::int32_t>(*value) : -1;
}

bool WriteRegistryDword(platform::SettingsKey* key, const char* name, std::int32_t value) {
  // Negative numbers keep their bits: -1 is stored as 0xFFFFFFFF and reads back as -1.
  return key && key->SetU32(name, static_cast<std::uint32_t>(value));
}

bool OpenVideoKeyForRead(ZORRegistryKey& key) {
  return OpenKey(key, SettingsRoot::User, ZOR_SETTINGS_VIDEO_KEY, SettingsAccess::Read);
}
bool OpenSoundKeyForRead(ZORRegistryKey& key) {
  return OpenKey(key, SettingsRoot::User, ZOR_SETTINGS_SOUND_KEY, SettingsAccess::Read);
}
bool OpenControlsKeyForRead(ZORRegistryKey& key) {
  return OpenKey(key, SettingsRoot::User, ZOR_SETTINGS_CONTROLS_KEY, SettingsAccess::Read);
}
bool OpenVideoKeyForWrite(ZORRegistryKey& key) {
  return OpenKey(key, SettingsRoot::User, ZOR_SETTINGS_VIDEO_KEY, SettingsAccess::Create);
}
bool OpenSoundKeyForWrite(ZORRegistryKey& key) {
  return OpenKey(key, SettingsRoot::User, ZOR_SETTINGS_SOUND_KEY, SettingsAccess::Create);
}
bool OpenControlsKeyForWrite(ZORRegistryKey& key) {
  return OpenKey(key, SettingsRoot::User, ZOR_SETTINGS_CONTROLS_KEY, SettingsAccess::Create);
}

bool ReadVideoSettings(QyDisplaySettings* settings, std::int32_t* detailLevel) {
  ZORRegistryKey key;
  if (!OpenVideoKeyForRead(key)) return false;
  const std::int32_t width = ReadRegistryDword(key.get(), "width");
  const std::int32_t height = ReadRegistryDword(key.get(), "height");
  const std::int32_t depth = ReadRegistryDword(key.get(), "depth");
  const std::int32_t windowed = ReadRegistryDword(key.get(), "windowed");
  const std::int32_t vsync = ReadRegistryDword(key.get(), "vsync");
  const std::int32_t antiAlias = ReadRegistryDword(key.get(), "aa");
  const std::int32_t refresh = ReadRegistryDword(key.get(), "refresh");
  const std::int32_t detail = ReadRegistryDword(key.get(), "gfx_detail");
  // The ambient output follows "ambx" whatever the other values are.
  const std::int32_t ambient = ReadRegistryDword(key.get(), "ambx");
  // This stands before the checks because a refused record must still switch the output. A missing
  // value is -1, which is not 0, and so means on.
  if (QyAmBXLiteManager* manager = QyAmBXLiteManager::Find()) manager->SetEnabled(ambient != 0 ? 1 : 0);
  key.reset();

  // All checks come before the first assignment, so the caller's record is either filled
  // completely or not touched. A missing value fails here too, being -1.
  if (width < 0 || height < 0 || depth < 0 || windowed < 0 || vsync < 0 || antiAlias < 0) return false;
  // Only the low half decides: 0x8000 is -32768 as a signed 16-bit number and is refused,
  // 0x7FFF0000 has a low half of 0 and passes, and a missing value (-1) has the low half 0xFFFF
  // and is refused.
  if (static_cast<std::int16_t>(static_cast<std::uint32_t>(refresh) & 0xFFFFu) < 0) return false;
  settings->m_uiWidth = static_cast<std::uint32_t>(width);
  settings->m_uiHeight = static_cast<std::uint32_t>(height);
  settings->m_uiColourBits = static_cast<std::uint32_t>(depth);
  settings->m_uiWindowed = windowed != 0 ? 1 : 0;
  settings->m_uiVSync = vsync != 0 ? 1 : 0;
  settings->m_uiAntiAlias = static_cast<std::uint32_t>(antiAlias);
  // The whole number is kept, including the high half that the check ignores.
  settings->m_uiRefreshRate = static_cast<std::uint32_t>(refresh);
  // The detail level takes no part in the checks, so a missing one arrives as -1. A caller that
  // does not need it passes null.
  if (detailLevel) *detailLevel = detail;
  return true;
}

bool WriteVideoSettings(const QyDisplaySettings* settings, std::int32_t detailLevel) {
  ZORRegistryKey key;
  if (!OpenVideoKeyForWrite(key)) return false;
  platform::SettingsKey* open = key.get();
  WriteRegistryDword(open, "width", static_cast<std::int32_t>(settings->m_uiWidth));
  WriteRegistryDword(open, "height", static_cast<std::int32_t>(settings->m_uiHeight));
  WriteRegistryDword(open, "depth", static_cast<std::int32_t>(settings->m_uiColourBits));
  // Flags are stored as 0 or 1, the same form the reader gives them.
  WriteRegistryDword(open, "windowed", settings->m_uiWindowed != 0 ? 1 : 0);
  WriteRegistryDword(open, "vsync", settings->m_uiVSync != 0 ? 1 : 0);
  WriteRegistryDword(open, "refresh", static_cast<std::int32_t>(settings->m_uiRefreshRate));
  WriteRegistryDword(open, "aa", static_cast<std::int32_t>(settings->m_uiAntiAlias));
  WriteRegistryDword(open, "gfx_detail", detailLevel);
  const QyAmBXLiteManager* manager = QyAmBXLiteManager::Find();
  // Without a manager the output is stored as off.
  WriteRegistryDword(open, "ambx", manager && manager->IsEnabled() ? 1 : 0);
  // The nine values are stored together when the key closes.
  key->Close();
  return true;
}

std::int32_t ReadLanguageValue(const char* name) {
  // Starting at -1 sends a key that does not open and a key without the value down the same way,
  // to the machine's key. A user value that is merely out of range does not go there: 5 ends as 0
  // even if the machine says 2.
  std::int32_t value = -1;
  ZORRegistryKey key;
  if (OpenKey(key, SettingsRoot::User, ZOR_SETTINGS_KEY, SettingsAccess::Read)) {
    value = ReadRegistryDword(key.get(), name);
  }
  // A missing key or value falls back to the machine's answer.
  if (value == -1 && OpenKey(key, SettingsRoot::Machine, ZOR_SETTINGS_KEY, SettingsAccess::Read)) {
    value = ReadRegistryDword(key.get(), name);
  }
  // Only the five languages are answers; anything else (missing, negative
  // or too large) is English.
  return (value >= 0 && value <= 4) ? value : 0;
}

std::int32_t ReadLanguageSetting() {
  return ReadLanguageValue("Language");
}

std::int32_t ReadDefaultLanguageSetting() {
  return ReadLanguageValue("DefaultLanguage");
}

void WriteLanguageSetting(std::int32_t language) {
  ZORRegistryKey key;
  if (!OpenKey(key, SettingsRoot::User, ZOR_SETTINGS_KEY, SettingsAccess::Write)) return;
  WriteRegistryDword(key.get(), "Language", language);
}

bool CheckVirtualMemory() {
  return true;
}

bool CheckVirtualMemoryFigures(std::uint64_t commitLimit, std::uint64_t physicalMemory) {
  return commitLimit >= physicalMemory;
}
