/*
 * Runs the saved-games folder lookup against a test platform and a temporary directory, checking
 * the returned flag, the path, the folder on disk and the name left in the settings. The code
 * under test keeps its flag and path in process-wide variables, so tests call
 * RefreshSavedGamesFolder after changing settings and before checking results. The fixture makes
 * its platform the current one, and its helpers write and read the same settings value that the
 * lookup uses.
 */
#include "game/saves/ZORSavedGamesFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "game/app/ZORRegistrySettings.h"
#include "platform/shared/Utf16.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"

namespace {

class ZORSavedGamesFolderTest : public ::testing::Test {
 protected:
  ZORSavedGamesFolderTest() : current(platform) { platform.setDocumentsFolder(documents.File("Documents")); }
  ~ZORSavedGamesFolderTest() override { RefreshSavedGamesFolder(); }

  // A failed ASSERT leaves only this helper, so the calling test still runs on.
  void StoreName(const std::u16string& name) {
    ZORRegistryKey key = platform.settings().Open(platform::SettingsRoot::User, ZOR_SETTINGS_KEY,
                                                  platform::SettingsAccess::Create);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetText("SavedGames", name));
    ASSERT_TRUE(key->Close());
  }
  std::u16string StoredName() {
    ZORRegistryKey key = platform.settings().Open(platform::SettingsRoot::User, ZOR_SETTINGS_KEY,
                                                  platform::SettingsAccess::Read);
    return key ? key->GetText("SavedGames").value_or(u"(none)") : u"(no key)";
  }
  static bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }

  // Order matters: the scope takes the platform, so it is declared after it and destroyed before
  // it.
  TempDirectory documents;
  TestPlatform platform;
  platform::CurrentPlatformScope current;
};

TEST_F(ZORSavedGamesFolderTest, WithoutANameTheDefaultIsStoredAndItsFolderMade) {
  RefreshSavedGamesFolder();
  // The refresh has already stored the default, so this second lookup reads it back as an ordinary
  // name.
  ASSERT_TRUE(GetSavedGamesFolder());
  EXPECT_EQ(GetSavedGamesFolderPath(), documents.File("Documents/Calvorn - Thessary"));
  EXPECT_TRUE(IsFolder(GetSavedGamesFolderPath()));
  EXPECT_EQ(StoredName(), u"Calvorn - Thessary");
}

TEST_F(ZORSavedGamesFolderTest, AStoredNameIsUsedWhenItIsAPlainFolderName) {
  // The limit is 260 / 2 = 130 units including the terminating zero, so 129 characters pass and
  // 130 do not. The UTF-8 literal is split because the "c" after \xa9 would be read as another hex
  // digit. The explicit length 3 keeps the text after the embedded zero.
  struct Case {
    std::u16string stored;
    std::string folder;
    std::u16string storedAfter;
  } cases[] = {
      {u"My Saves", "My Saves", u"My Saves"},
      {u"Sp\u00e9ciales",
       "Sp\xc3\xa9"
       "ciales",
       u"Sp\u00e9ciales"},
      {std::u16string(129, u'x'), std::string(129, 'x'), std::u16string(129, u'x')},
      // Too long, empty, or leading out of the documents folder: the default.
      {std::u16string(130, u'x'), "Calvorn - Thessary", u"Calvorn - Thessary"},
      {u"", "Calvorn - Thessary", u"Calvorn - Thessary"},
      {u"..", "Calvorn - Thessary", u"Calvorn - Thessary"},
      {u"../../escape", "Calvorn - Thessary", u"Calvorn - Thessary"},
      {u"/tmp/abs", "Calvorn - Thessary", u"Calvorn - Thessary"},
      {u"a\\b", "Calvorn - Thessary", u"Calvorn - Thessary"},
      {std::u16string(u"a\0b", 3), "Calvorn - Thessary", u"Calvorn - Thessary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::Utf16::ToUtf8(c.stored));
    StoreName(c.stored);
    RefreshSavedGamesFolder();
    ASSERT_TRUE(GetSavedGamesFolder());
    EXPECT_EQ(GetSavedGamesFolderPath(), documents.File("Documents/" + c.folder));
    EXPECT_TRUE(IsFolder(GetSavedGamesFolderPath()));
    EXPECT_EQ(StoredName(), c.storedAfter);
  }
  EXPECT_FALSE(IsFolder(documents.File("escape")));
}

TEST_F(ZORSavedGamesFolderTest, WithoutADocumentsFolderNothingIsUsable) {
  platform.setDocumentsFolder(std::nullopt);
  RefreshSavedGamesFolder();
  EXPECT_FALSE(GetSavedGamesFolder());
  EXPECT_EQ(GetSavedGamesFolderPath(), "");
  // A refresh forgets a folder found before.
  platform.setDocumentsFolder(documents.File("Documents"));
  ASSERT_TRUE(GetSavedGamesFolder());
  platform.setDocumentsFolder(std::nullopt);
  // Without this call the lookup would return early with the flag still true from the success
  // above.
  RefreshSavedGamesFolder();
  EXPECT_FALSE(GetSavedGamesFolder());
}

}  // namespace
