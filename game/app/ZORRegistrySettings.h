#pragma once
// The game's user settings in the platform's settings store: the display
// mode and graphics options, the language, and the keys the other settings
// live under. Every function opens the key it needs, reads or writes, and
// closes it again. Main thread only.

#include <cstdint>
#include <memory>

#include "platform/SettingsStore.h"

struct QyDisplaySettings;

/// The game's settings key and its subkeys.
inline constexpr const char* ZOR_SETTINGS_KEY = "Software\\Corvane Software Ltd\\Calvorn - Thessary";
inline constexpr const char* ZOR_SETTINGS_VIDEO_KEY =
    "Software\\Corvane Software Ltd\\Calvorn - Thessary\\Video";
inline constexpr const char* ZOR_SETTINGS_SOUND_KEY =
    "Software\\Corvane Software Ltd\\Calvorn - Thessary\\Sound";
inline constexpr const char* ZOR_SETTINGS_CONTROLS_KEY =
    "Software\\Corvane Software Ltd\\Calvorn - Thessary\\Controls";

/// An open key; closing it (reset, or its end) stores what was written.
using ZORRegistryKey = std::unique_ptr<platform::SettingsKey>;

/// The value as a signed 32-bit number; -1 when the key is null, the value
/// is missing, or it does not fit in four bytes (a text of more than one
/// character).
std::int32_t ReadRegistryDword(const platform::SettingsKey* key, const char* name);
/// Writes a number; true on success.
bool WriteRegistryDword(platform::SettingsKey* key, const char* name, std::int32_t value);

/// Open the subkey for reading; false when it does not exist.
bool OpenVideoKeyForRead(ZORRegistryKey& key);
bool OpenSoundKeyForRead(ZORRegistryKey& key);
bool OpenControlsKeyForRead(ZORRegistryKey& key);
/// Create the subkey (and the settings key with it) and open it for
/// writing; false on failure.
bool OpenVideoKeyForWrite(ZORRegistryKey& key);
bool OpenSoundKeyForWrite(ZORRegistryKey& key);
bool OpenControlsKeyForWrite(ZORRegistryKey& key);

/// Reads the video settings. Once "Video" is open, "ambx" always reaches the
/// ambient-device manager (missing or non-zero: on; 0: off). True, with the
/// record (windowed and vsync as 0/1) and the detail level filled, only when
/// width, height, depth, windowed, vsync and aa are not negative and the
/// refresh rate's low 16 bits, as a signed number, are not negative;
/// otherwise the record and the detail level stay as they were.
bool ReadVideoSettings(QyDisplaySettings* settings, std::int32_t* detailLevel);
/// Writes the record's stored values, the detail level and the ambient
/// output's state; false only when "Video" cannot be created.
bool WriteVideoSettings(const QyDisplaySettings* settings, std::int32_t detailLevel);

/// The language value of that name: the user's, else the machine's, else 0;
/// a value outside 0..4 gives 0.
std::int32_t ReadLanguageValue(const char* name);
/// "Language".
std::int32_t ReadLanguageSetting();
/// "DefaultLanguage".
std::int32_t ReadDefaultLanguageSetting();
/// Writes "Language" into the user's existing settings key; nothing when the
/// key does not exist yet.
void WriteLanguageSetting(std::int32_t language);

/// False when virtual memory is switched off: the commit limit is below the
/// physical memory. Linux overcommits and has no such limit to compare, so
/// the query reports nothing and the check passes.
bool CheckVirtualMemory();
/// The rule of the check for known figures: false when the commit limit is
/// strictly smaller than the physical memory.
bool CheckVirtualMemoryFigures(std::uint64_t commitLimit, std::uint64_t physicalMemory);
