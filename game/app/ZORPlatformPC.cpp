/*
 * Brings the game's PC platform up: the constructor fills the language folders and then runs
 * `Init`, which starts the framework and sets the language.
 */
#include "game/app/ZORPlatformPC.h"

#include "game/app/QyJovApp.h"
#include "game/app/ZORRegistrySettings.h"
#include "xq/util/XQCommandLine.h"

ZORPlatformPC::ZORPlatformPC(platform::Platform* instance, const char* commandLine, std::int32_t value) {
  const QyJovApp* app = QyJovApp::Find();
  // Without an application, -1 is outside the language range, so each language keeps its own entry
  // of `kLanguageFolders`.
  FillLanguageFolders(GetLanguageFolders(), app ? app->GetInstalledLanguage() : -1);
  // During construction this virtual call reaches this class's `Init`, not an override in a
  // derived class.
  Init(instance, commandLine, value);
}

void ZORPlatformPC::FillLanguageFolders(const char** folders, std::int32_t installedLanguage) {
  const bool single = installedLanguage >= 0 && installedLanguage < XQ_NUM_LANGUAGES;
  for (std::int32_t i = 0; i < XQ_NUM_LANGUAGES; ++i) {
    folders[i] = kLanguageFolders[single ? installedLanguage : i];
  }
}

void ZORPlatformPC::Init(platform::Platform* instance, const char* commandLine, std::int32_t value) {
  XQPlatformPC::Init(instance, commandLine, value);
  XQCommandLine* line = GetCommandLine();
  // The stored language is also used when there is no command line at all.
  if (!line || !line->HasSwitch("-language")) SetLanguage(ReadLanguageSetting());
}
