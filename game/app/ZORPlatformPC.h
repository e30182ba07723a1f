#pragma once
// The game's PC platform.

#include <cstdint>

#include "xq/platform/XQPlatformPC.h"

namespace platform {
class Platform;
}  // namespace platform

/// The framework's PC platform brought up for the game from the engine
/// application's platform and command line. It fixes the folders of the
/// language-dependent files, the window's class name and icon, and the
/// language the game starts in. Main thread only.
class ZORPlatformPC : public XQPlatformPC {
 public:
  /// The folder of each language's files below the data and logic roots:
  /// Spanish and Italian read the English folder.
  static constexpr const char* kLanguageFolders[XQ_NUM_LANGUAGES] = {"ENGLISH", "FRENCH", "GERMAN", "ENGLISH",
                                                                     "ENGLISH"};
  /// The icon of the game's window.
  static constexpr int kIconId = 103;

  /// Fills the language folders (from the installed language of the game's
  /// engine application, `QyJovApp`, when one exists), then brings the
  /// platform up (`Init`).
  ZORPlatformPC(platform::Platform* instance, const char* commandLine, std::int32_t value);

  /// Writes the five folder entries: every entry names the installed
  /// language's folder when `installedLanguage` is 0..4 (a game with one
  /// language pack reads that language's files whatever language is
  /// chosen), else entry i is `kLanguageFolders[i]`.
  static void FillLanguageFolders(const char** folders, std::int32_t installedLanguage);

  /// The framework's start-up (`XQPlatformPC::Init`), then the language
  /// stored in the settings unless the command line chose one ("-language").
  void Init(platform::Platform* instance, const char* commandLine, std::int32_t value) override;

  int GetIcon() override { return kIconId; }
  /// "CalvornWindowClass".
  const char* GetWindowClassName() override { return "CalvornWindowClass"; }
};
