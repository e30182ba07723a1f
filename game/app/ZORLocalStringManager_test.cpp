/*
 * Runs the GUI text lookup end to end over files held in memory: a key gives a number through the
 * index, and the number gives a text through the table of the current language. The fixture
 * supplies an index and two language tables, and a test calls `Load` before it expects a
 * translation, again after a change of language. The converter instance and the global texts
 * outlive a test, so the fixture creates the first once and releases the second each time. Fatal
 * reports are caught as strings and compared.
 */
#include "game/app/ZORLocalStringManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/ZORAppTestHelpers.h"
#include "game/app/ZORApplication.h"
#include "game/logic/ZORLogicCore.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/NumberedTextWriter.h"
#include "tests/support/TestZORLogicCore.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class TextTestLogic : public XQLogic {
 public:
  TextTestLogic() {
    m_ptrCore = new TestZORLogicCore(this);
    Init();
  }
  // The unchecked downcast holds because the constructor stored a `TestZORLogicCore` in
  // `m_ptrCore`.
  ZORLogicCore& Core() { return *static_cast<ZORLogicCore*>(m_ptrCore); }
};

using ZORAppTestHelpers::Bytes;

// Neither table has a text for 40, -1 lies below the valid numbers, and S_WORD is a string where a
// number is wanted, so these entries take the lookup down its less usual paths.
const char kIndex[] =
    "{gui_text}\r\n"
    "\tI:\tS_LOADING = 1\r\n"
    "\tI:\tS_QUIT = 2\r\n"
    "\tI:\tS_UNWRITTEN = 40\r\n"
    "\tI:\tS_NEGATIVE = -1\r\n"
    "\tS:\tS_WORD = \"x\"\r\n"
    "{\\gui_text}\r\n";

class ZORLocalStringManagerTest : public ::testing::Test {
 protected:
  ZORLocalStringManagerTest() {
    // The factory keeps a pointer to `files`, not a copy, so entries that a test adds or erases
    // later count for the next file opened.
    xqPlatform.SetFileFactory([this] { return new NamedMemoryXQFile(&files); });
    files["data/global/logic/gui_text_lookup.txt"] = Bytes(kIndex);
    files["data/global/logic/ENGLISH/text.txt"] = NumberedTextFile(u"1 Loading\r\n2 Quit\r\n");
    files["data/global/logic/GERMAN/text.txt"] = NumberedTextFile(u"1 Laden\r\n2 Beenden\r\n");
    // `Create` asserts that there is no instance yet, and the instance lives until the process
    // ends, so only the first fixture may make it.
    if (!ZORLocalStringManager::Find()) ZORLocalStringManager::Create();
  }
  // Without the release, texts loaded by one test would still answer in the next, and the core
  // test expects none before its own load.
  ~ZORLocalStringManagerTest() override { ZORApplication::ReleaseGlobalTexts(); }

  std::u16string Text(const char* key, bool* found = nullptr) {
    Gui::GString<char16_t> text;
    const bool translated = ZORLocalStringManager::Instance()->Translate(key, text);
    if (found) *found = translated;
    return text.c_str();
  }
  void Load() { ZORApplication::LoadGlobalTranslatableText(&logic.Core()); }

  // Members are built in this order, so the reporter and the platform are there before `logic`,
  // whose constructor runs `Init`.
  ScopedThrowingFatalReporter reporter;
  LogicTestPlatform xqPlatform;
  TextTestLogic logic;
  NamedMemoryXQFile::Table files;
};

TEST_F(ZORLocalStringManagerTest, TranslatesKeysAndFallsBackToTheKeyItself) {
  Load();
  bool found = false;
  EXPECT_EQ(Text("S_LOADING", &found), u"Loading");
  EXPECT_TRUE(found);
  EXPECT_EQ(std::u16string(ZORLocalStringManager::Instance()->FindText("S_QUIT")), u"Quit");
  EXPECT_EQ(ZORLocalStringManager::Instance()->FindText(nullptr), nullptr);

  // A key the index lacks shows as itself, widened without sign extension.
  EXPECT_EQ(Text("S_MISSING\xE9", &found), u"S_MISSING\u00E9");
  EXPECT_FALSE(found);
  // A null key has no characters to fall back on, so the text is empty.
  EXPECT_EQ(Text(nullptr, &found), u"");
  EXPECT_FALSE(found);
  // A number the table lacks gives the table's (empty) default text.
  EXPECT_EQ(Text("S_UNWRITTEN", &found), u"");
  EXPECT_TRUE(found);
}

TEST_F(ZORLocalStringManagerTest, ALanguageChangeReloadsTheTexts) {
  Load();
  EXPECT_EQ(Text("S_QUIT"), u"Quit");
  xqPlatform.SetLanguage(2);
  // The index is read once; only the table follows the language.
  files.erase("data/global/logic/gui_text_lookup.txt");
  // This load passes without the index file because the index is still held from the first one;
  // after `ReleaseGlobalTexts` the same load would be fatal.
  Load();
  EXPECT_EQ(Text("S_QUIT"), u"Beenden");
}

TEST_F(ZORLocalStringManagerTest, TheLogicCoreAnswersItsTextNumbersFromTheGlobalTextsFirst) {
  // Before the global texts are loaded the core knows none of the numbers.
  EXPECT_EQ(std::u16string(logic.Core().FindText(2)), u"");
  Load();
  EXPECT_EQ(std::u16string(logic.Core().FindText(1)), u"Loading");
  EXPECT_EQ(std::u16string(logic.Core().FindText(2)), u"Quit");
  // A reload in another language reaches the core as well.
  xqPlatform.SetLanguage(2);
  Load();
  EXPECT_EQ(std::u16string(logic.Core().FindText(2)), u"Beenden");
}

TEST_F(ZORLocalStringManagerTest, TheSectionsTableServesWhenTheLanguageHasNoTextFile) {
  // FRENCH has no text.txt here, so the load must turn to the sections table.
  files["data/global/logic/FRENCH/sections_text.txt"] = NumberedTextFile(u"1 Chargement\r\n");
  xqPlatform.SetLanguage(1);
  Load();
  EXPECT_EQ(Text("S_LOADING"), u"Chargement");
  // Spanish reads its own upper-case folder name, not the platform's folder table.
  EXPECT_EQ(ZORLogicCore::SectionTextPath(nullptr, "text.txt"), "data/global/logic/FRENCH/text.txt");
  xqPlatform.SetLanguage(3);
  // A section name takes the place of "global" in the path, which a null section gets.
  EXPECT_EQ(ZORLogicCore::SectionTextPath("paris", "text.txt"), "data/paris/logic/SPANISH/text.txt");
  EXPECT_EQ(ZORLogicCore::SectionTextPath("../x", "text.txt"), "");
}

TEST_F(ZORLocalStringManagerTest, BadIndexEntriesAndMissingFilesAreFatal) {
  Load();
  // An index entry of -1 stops at the assert; it does not fall back to the key's characters as an
  // absent key does.
  EXPECT_EQ(QyFatalTextOf([&] { Text("S_NEGATIVE"); }), "Assert failure: (textIndex >= 0)");
  EXPECT_NE(QyFatalTextOf([&] { Text("S_WORD"); }).find("Type mismatch"), std::string::npos);
  // The same absent key that `Translate` answers with its own characters is fatal in `FindText`.
  EXPECT_EQ(QyFatalTextOf([&] { ZORLocalStringManager::Instance()->FindText("S_MISSING"); }),
            "Assert failure: (pResult)");

  // The first table lacks the FF FE mark at its start. The second has the mark and one byte more,
  // three bytes in all, which is no whole number of 16-bit characters.
  struct Case {
    const char* name;
    std::vector<unsigned char> table;
    const char* fatal;
  } cases[] = {
      {"no mark", NumberedTextFile(u"1 Loading\r\n", false),
       "Failed to load global translatable text file 'data/global/logic/ENGLISH/text.txt'"},
      {"odd size", Bytes("\xFF\xFE\x31"),
       "Failed to load global translatable text file 'data/global/logic/ENGLISH/text.txt'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files["data/global/logic/ENGLISH/text.txt"] = c.table;
    EXPECT_EQ(QyFatalTextOf([&] { Load(); }), c.fatal);
  }
  // ENGLISH has no sections_text.txt either, so neither table can be opened.
  files.erase("data/global/logic/ENGLISH/text.txt");
  EXPECT_EQ(QyFatalTextOf([&] { Load(); }), "Assert failure: (ptrTextFile)");

  // The held index has to go first; otherwise the load would not open the index file and its
  // absence would go unnoticed.
  ZORApplication::ReleaseGlobalTexts();
  files["data/global/logic/ENGLISH/text.txt"] = NumberedTextFile(u"1 Loading\r\n");
  files.erase("data/global/logic/gui_text_lookup.txt");
  EXPECT_EQ(QyFatalTextOf([&] { Load(); }),
            "GetLogicDataFile: file \"data/global/logic/gui_text_lookup.txt\" not found.\n");
}

}  // namespace
