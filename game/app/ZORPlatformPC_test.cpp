/*
 * Checks which folder each language reads and which language the platform starts in. The folder
 * rule is tested on `FillLanguageFolders` alone; the start is tested on whole platforms built over
 * a headless engine with scripted settings.
 */
#include "game/app/ZORPlatformPC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/QyJovApp.h"
#include "game/app/ZORRegistrySettings.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SettingsTextWriter.h"

namespace {

using platform::SettingsRoot;

// Copies the entries into strings, so the tests compare the folder names and not the pointers.
std::vector<std::string> Folders(std::int32_t installedLanguage) {
  const char* folders[XQ_NUM_LANGUAGES] = {};
  ZORPlatformPC::FillLanguageFolders(folders, installedLanguage);
  return {folders, folders + XQ_NUM_LANGUAGES};
}

TEST(ZORPlatformPCTest, LanguageFoldersFollowTheInstalledPacks) {
  // All five packs: each language its own folder, Spanish and Italian the
  // English one.
  EXPECT_EQ(Folders(-1), (std::vector<std::string>{"ENGLISH", "FRENCH", "GERMAN", "ENGLISH", "ENGLISH"}));
  // One pack: every language reads that pack's folder.
  EXPECT_EQ(Folders(4), std::vector<std::string>(5, "ENGLISH"));
  EXPECT_EQ(Folders(2), std::vector<std::string>(5, "GERMAN"));
  EXPECT_EQ(Folders(1), std::vector<std::string>(5, "FRENCH"));
}

class ZORPlatformPCStartTest : public ::testing::Test {
 protected:
  // Has to run before a platform is constructed, because the constructor reads the setting.
  void StoreLanguage(std::uint32_t language) {
    engine.Platform().scriptedSettings().SetText(
        SettingsRoot::User, SettingsTextWriter().Key(ZOR_SETTINGS_KEY).U32("Language", language).str());
  }
  HeadlessEngine engine;
};

TEST_F(ZORPlatformPCStartTest, WithAllPacksItalianReadsTheEnglishFolder) {
  // 4 is the highest language the settings accept.
  StoreLanguage(4);
  ZORPlatformPC platform(&engine.Platform(), "", 1);
  EXPECT_EQ(platform.GetLanguage(), 4);
  EXPECT_STREQ(platform.GetLanguageFolders()[platform.GetLanguage()], "ENGLISH");
  EXPECT_STREQ(platform.GetLanguageFolders()[1], "FRENCH");
  EXPECT_STREQ(platform.GetWindowClassName(), "CalvornWindowClass");
  EXPECT_EQ(platform.GetIcon(), 103);
}

TEST_F(ZORPlatformPCStartTest, TheLanguageSwitchKeepsTheStoredLanguageOut) {
  StoreLanguage(2);
  {
    // The switch names language 1, so the stored 2 is not applied.
    ZORPlatformPC platform(&engine.Platform(), "-language=french", 1);
    EXPECT_EQ(platform.GetLanguage(), 1);
  }
  // Without the switch the stored 2 comes back, which also shows that the first platform did not
  // overwrite it.
  ZORPlatformPC platform(&engine.Platform(), "", 1);
  EXPECT_EQ(platform.GetLanguage(), 2);
}

}  // namespace
