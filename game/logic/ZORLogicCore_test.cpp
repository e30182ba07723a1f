/*
 * Checks how the game core turns section, file and object names into data paths, opens the files
 * behind them, and loads a section and its chapter from those files. The tests share a fixture
 * that owns a fake platform and a logic object holding the core under test; a file factory set on
 * the platform decides what an open finds. The first fixture hands out one-byte or missing files
 * and suits the path tests. The second serves files from an in-memory table keyed by path, which a
 * test fills before calling the loader. Fatal errors are captured as text, so a test compares the
 * message, and an empty text means no fatal occurred.
 */
#include "game/logic/ZORLogicCore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeXQFiles.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/NumberedTextWriter.h"
#include "tests/support/TestZORLogicCore.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/util/XQUnicodeTextArray.h"

namespace {

// Logic object whose core is the test one. The constructor stores the core before calling Init, so
// the core is already in place while Init runs.
class ZORTestLogic : public XQLogic {
 public:
  ZORTestLogic() {
    m_ptrCore = new TestZORLogicCore(this);
    Init();
  }
  // The cast is unchecked; it holds because the constructor stored a TestZORLogicCore in
  // m_ptrCore.
  ZORLogicCore& Core() { return *static_cast<ZORLogicCore*>(m_ptrCore); }
};

class ZORLogicCoreTest : public ::testing::Test {
 protected:
  ZORLogicCoreTest() {
    // Only slots 0 and 2 are filled. Slot 0 is the language in use until a test calls SetLanguage,
    // so paths say english by default and german after SetLanguage(2).
    xqPlatform.GetLanguageFolders()[0] = "english";
    xqPlatform.GetLanguageFolders()[2] = "german";
    core.SetSectionName("paris");
    // The lambda reads the missing flag each time a file is requested, so a test can set it after
    // construction and still affect the next open.
    xqPlatform.SetFileFactory([this]() -> XQFile* {
      if (missing) return new MissingXQFile();
      auto* file = new MemoryXQFile(std::vector<unsigned char>{'x'});
      made.push_back(file);
      return file;
    });
  }

  // Members are built in this order and destroyed in reverse: the reporter and platform exist
  // before the logic is constructed and outlive it, and core can bind only once logic exists.
  ScopedThrowingFatalReporter reporter;
  LogicTestPlatform xqPlatform;
  ZORTestLogic logic;
  ZORLogicCore& core = logic.Core();
  bool missing = false;
  // Non-owning record of the files handed out. The tests delete those files through their own
  // unique_ptr, so the entries may dangle; check whether the list is empty rather than following
  // its pointers.
  std::vector<MemoryXQFile*> made;
};

TEST_F(ZORLogicCoreTest, BuildsBothPathFormats) {
  // The bool picks the folder: true gives the current section, here paris, and false gives global.
  // The translated form adds the language folder after logic.
  EXPECT_EQ(core.LogicDataPath("object_list", true, ".txt"), "data/paris/logic/object_list.txt");
  EXPECT_EQ(core.LogicDataPath("global_variables", false, ".txt"), "data/global/logic/global_variables.txt");
  EXPECT_EQ(core.LogicDataTranslatedPath("text", true, ".txt"), "data/paris/logic/english/text.txt");
  // The language is looked up on each call, so the same core switches from english to german
  // without being rebuilt.
  xqPlatform.SetLanguage(2);
  EXPECT_EQ(core.LogicDataTranslatedPath("text", false, ".txt"), "data/global/logic/german/text.txt");
}

TEST_F(ZORLogicCoreTest, OpensTheFileAtItsPath) {
  // The caller owns the returned file, hence the unique_ptr.
  std::unique_ptr<XQFile> file(core.GetLogicDataFile("object_list", true, ".txt"));
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(file->GetPathAndName(), "data/paris/logic/object_list.txt");
  std::unique_ptr<XQFile> translated(core.GetLogicDataTranslatedFile("text", true, ".txt"));
  ASSERT_NE(translated, nullptr);
  EXPECT_STREQ(translated->GetPathAndName(), "data/paris/logic/english/text.txt");
}

TEST_F(ZORLogicCoreTest, MissingFilesAreFatalWithTheirPaths) {
  missing = true;
  EXPECT_EQ(QyFatalTextOf([&] { core.GetLogicDataFile("object_list", true, ".txt"); }),
            "GetLogicDataFile: file \"data/paris/logic/object_list.txt\" not found.\n");
  EXPECT_EQ(QyFatalTextOf([&] { core.GetLogicDataTranslatedFile("text", false, ".txt"); }),
            "GetLogicDataTranslatedFile: file \"data/global/logic/english/text.txt\" not found.\n");
}

TEST_F(ZORLogicCoreTest, OverlongPathsAreRefused) {
  // The name alone has 1100 characters; with the 17 of "data/paris/logic/" and the 4 of ".txt" the
  // path would need 1121, which trips the length assert instead of being cut short.
  const std::string name(1100, 'n');
  EXPECT_EQ(QyFatalTextOf([&] { core.LogicDataPath(name.c_str(), true, ".txt"); }),
            "Assert failure: (numBytesFormatted < XQ_STRLEN_XLARGE)");
}

TEST_F(ZORLogicCoreTest, NamesThatAreNotPlainBuildNoPath) {
  // An empty name counts as not plain here and quietly yields an empty path, whereas the Construct
  // functions assert on one.
  for (const char* name : {"../object_list", "logic/object_list", "c:object_list", ""}) {
    EXPECT_EQ(core.LogicDataPath(name, true, ".txt"), "") << name;
    EXPECT_EQ(core.LogicDataTranslatedPath(name, false, ".txt"), "") << name;
  }
}

TEST_F(ZORLogicCoreTest, EveryPathConstructorBuildsItsPath) {
  // The language must be set before the table, because its paths are built while it is
  // initialised. Only the last two rows, lip sync and streams, depend on it.
  xqPlatform.SetLanguage(2);
  // Each row pairs a built path with its expected text. Where a call takes 1 or 0 after the names,
  // 1 selects the section folder and 0 the global one.
  const struct {
    std::string made;
    const char* expected;
  } cases[] = {
      {core.ConstructPathToModelData("hall"), "data/paris/graphics/sets/hall/"},
      {core.ConstructPathToModelTextureData("hall"), "data/paris/graphics/sets/hall/textures/"},
      {core.ConstructURLSetData("hall"), "data/paris/graphics/sets/hall/hall.set"},
      {core.ConstructPathToObjectTextureData("lamp", 1), "data/paris/graphics/objects/lamp/textures/"},
      {core.ConstructPathToObjectTextureData("lamp", 0), "data/global/graphics/objects/lamp/textures/"},
      {core.ConstructURLObjectData("lamp", 1), "data/paris/graphics/objects/lamp/lamp.qpc"},
      {core.ConstructURLObjectData("lamp", 0), "data/global/graphics/objects/lamp/lamp.qpc"},
      {core.ConstructURLCollisionObjectData("lamp", 1), "data/paris/graphics/objects/lamp/lamp_c0.qpc"},
      {core.ConstructURLShadowObjectData("lamp", 0), "data/global/graphics/objects/lamp/lamp_s0.qpc"},
      {core.ConstructPathToAnimationData("hero", "generic", 1),
       "data/paris/graphics/animations/hero/generic/"},
      {core.ConstructPathToAnimationData("hero", "generic", 0),
       "data/global/graphics/animations/hero/generic/"},
      {ZORLogicCore::ConstructPathToLipSyncData(1234), "data/lipsync/german/1234.JOVLIP"},
      {ZORLogicCore::ConstructPathToStreamData(-7), "data/streams/german/-7"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);
}

// Names from scripts and saved games never leave their folder: each
// constructor refuses a name that is not plain before building anything.
TEST_F(ZORLogicCoreTest, PathConstructorsRefuseNamesThatAreNotPlain) {
  // The list covers both kinds of slash, a drive colon and a bare "..", which has no separator and
  // must still be refused.
  for (const char* name : {"../x", "a/b", "/x", "a\\b", "c:x", ".."}) {
    EXPECT_EQ(core.ConstructPathToModelData(name), "") << name;
    EXPECT_EQ(core.ConstructPathToModelTextureData(name), "") << name;
    EXPECT_EQ(core.ConstructURLSetData(name), "") << name;
    EXPECT_EQ(core.ConstructPathToObjectTextureData(name, 1), "") << name;
    EXPECT_EQ(core.ConstructURLObjectData(name, 0), "") << name;
    EXPECT_EQ(core.ConstructURLCollisionObjectData(name, 1), "") << name;
    EXPECT_EQ(core.ConstructURLShadowObjectData(name, 1), "") << name;
    EXPECT_EQ(core.ConstructPathToAnimationData(name, "generic", 1), "") << name;
    // The animation set is a name too, so it is checked even when the object name before it is
    // plain.
    EXPECT_EQ(core.ConstructPathToAnimationData("hero", name, 1), "") << name;
    EXPECT_EQ(core.LogicDataPath(name, true, ".txt"), "") << name;
    EXPECT_EQ(ZORLogicCore::SectionTextPath(name, "text.txt"), "") << name;
  }
}

TEST_F(ZORLogicCoreTest, MissingOrEmptyNamesAreAsserted) {
  // Null and empty names are caller errors and stop with an assert, unlike names that are not
  // plain, which return an empty path. Null has its own assert, separate from the length one.
  EXPECT_EQ(QyFatalTextOf([&] { core.ConstructURLSetData(nullptr); }), "Assert failure: (setName)");
  EXPECT_EQ(QyFatalTextOf([&] { core.ConstructPathToModelData(""); }),
            "Assert failure: (strlen( setName ) > 0)");
  EXPECT_EQ(QyFatalTextOf([&] { core.ConstructURLObjectData("", 1); }),
            "Assert failure: (strlen( objectName ) > 0)");
  EXPECT_EQ(QyFatalTextOf([&] { core.ConstructPathToAnimationData("hero", nullptr, 1); }),
            "Assert failure: (animationSet)");
  // The set name appears twice in the path, as folder and as file, so 1000 characters grow to 2030
  // and exceed the buffer limit.
  const std::string longName(1000, 'n');
  EXPECT_EQ(QyFatalTextOf([&] { core.ConstructURLSetData(longName.c_str()); }),
            "Assert failure: (numBytesFormatted < XQ_STRLEN_XLARGE)");
}

TEST_F(ZORLogicCoreTest, ANameThatBuildsNoPathOpensNothingAndIsFatal) {
  // With no path to report, the message carries the name as it was passed in; for a plain name it
  // carries the full path.
  EXPECT_EQ(QyFatalTextOf([&] { core.GetLogicDataFile("../secret", true, ".txt"); }),
            "GetLogicDataFile: file \"../secret\" not found.\n");
  // An empty list proves the factory was not asked for a file at all, so the name was turned down
  // before any open.
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(QyFatalTextOf([&] { core.GetLogicDataTranslatedFile("a/b", true, ".txt"); }),
            "GetLogicDataTranslatedFile: file \"a/b\" not found.\n");
  EXPECT_TRUE(made.empty());
}

class ZORLogicCoreFilesTest : public ZORLogicCoreTest {
 protected:
  ZORLogicCoreFilesTest() {
    // Runs after the base constructor and so replaces its factory; the missing flag and the made
    // list have no effect in these tests. Files share the table by pointer, so entries added later
    // are visible to later opens.
    xqPlatform.SetFileFactory([this]() -> XQFile* { return new NamedMemoryXQFile(&files); });
  }
  NamedMemoryXQFile::Table files;
};

TEST_F(ZORLogicCoreFilesTest, LogicFilesComeFromTheLogicRootThenTheDataRoot) {
  files["data/x.txt"] = {'d'};
  std::unique_ptr<XQFile> fromData(ZORLogicCore::OpenLogicFile("data/x.txt"));
  ASSERT_NE(fromData, nullptr);
  EXPECT_STREQ(fromData->GetPathAndName(), "data/x.txt");
  // Now both roots hold the file and the same request returns the "logic|" one, so the logic root
  // wins. With neither present the result is null, not a fatal.
  files["logic|data/x.txt"] = {'l'};
  std::unique_ptr<XQFile> fromLogic(ZORLogicCore::OpenLogicFile("data/x.txt"));
  ASSERT_NE(fromLogic, nullptr);
  EXPECT_STREQ(fromLogic->GetPathAndName(), "logic|data/x.txt");
  EXPECT_EQ(ZORLogicCore::OpenLogicFile("data/none.txt"), nullptr);
}

TEST_F(ZORLogicCoreFilesTest, SectionTextFallsBackToTheGlobalSectionsText) {
  // The fallback has a different file name, sections_text.txt rather than text.txt, so adding the
  // section's own file below does not overwrite it.
  files["data/global/logic/ENGLISH/sections_text.txt"] = NumberedTextFile(u"1 x\r\n");
  std::unique_ptr<XQFile> fallback(core.OpenSectionTextFile("paris"));
  ASSERT_NE(fallback, nullptr);
  EXPECT_STREQ(fallback->GetPathAndName(), "data/global/logic/ENGLISH/sections_text.txt");
  files["data/paris/logic/ENGLISH/text.txt"] = NumberedTextFile(u"1 x\r\n");
  std::unique_ptr<XQFile> own(core.OpenSectionTextFile("paris"));
  ASSERT_NE(own, nullptr);
  EXPECT_STREQ(own->GetPathAndName(), "data/paris/logic/ENGLISH/text.txt");
  // Both text files exist by now, so null shows that a name that is not plain does not even get
  // the global fallback.
  EXPECT_EQ(core.OpenSectionTextFile("../paris"), nullptr);
}

TEST_F(ZORLogicCoreFilesTest, TextsComeFromTheGlobalTextFirst) {
  files["data/paris/logic/ENGLISH/text.txt"] = NumberedTextFile(u"1 section one\r\n2 section two\r\n");
  // Assigning an empty list still creates the table entry, so the file exists with no content,
  // which differs from a missing file.
  files["data/global/logic/text_lookup.txt"] = {};
  core.LoadTranslatableText();
  XQUnicodeTextArray global;
  // The core keeps the pointer instead of copying: the array is empty here, and text loaded into
  // it further down is found without setting it again. It must stay alive while texts are looked
  // up.
  core.SetGlobalText(&global);
  EXPECT_EQ(std::u16string(core.FindText(1)), u"section one");
  files["g"] = NumberedTextFile(u"1 global one\r\n");
  NamedMemoryXQFile globalFile(&files);
  globalFile.SetPathAndName("g");
  ASSERT_TRUE(globalFile.Open(1));
  XQStreamFile stream(&globalFile);
  ASSERT_TRUE(global.Load(stream));
  // Text 1 exists in both arrays and the global one wins; 2 is only in the section, and 3 is in
  // neither and gives an empty string.
  EXPECT_EQ(std::u16string(core.FindText(1)), u"global one");
  EXPECT_EQ(std::u16string(core.FindText(2)), u"section two");
  EXPECT_EQ(std::u16string(core.FindText(3)), u"");
}

TEST_F(ZORLogicCoreFilesTest, SectionTextThatIsMissingOrBadIsFatal) {
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadTranslatableText(); }), "Assert failure: (false)");
  // This file is found but does not load, so the fatal names the text file, whereas a missing file
  // ends in a bare assert.
  files["data/paris/logic/ENGLISH/text.txt"] = NumberedTextFile(u"1 x\r\n", false);
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadTranslatableText(); }),
            "Failed to load real translatable text file 'text'");
}

TEST_F(ZORLogicCoreFilesTest, ASectionBringsItsTextMoodAndNotepadDataAndANewChapterItsPlayer) {
  for (const char* name : {"music_definitions", "sfx_list", "global_variables", "global_initialisation"})
    files[std::string("data/global/logic/") + name + ".txt"] = {};
  for (const char* name : {"script_list", "section_variables"})
    files[std::string("data/paris/logic/") + name + ".txt"] = {};
  const std::string objects = ObjectBlockText("ctrl", 0);
  files["data/paris/logic/object_list.txt"].assign(objects.begin(), objects.end());
  files["data/paris/logic/english/scene_list.txt"] = {};
  files["data/global/logic/english/scene_list.txt"] = {};
  files["data/global/logic/text_lookup.txt"] = {};
  files["data/paris/logic/ENGLISH/text.txt"] = NumberedTextFile(u"1 paris\r\n");
  // The block name and the entry name become the two lookup keys: "entries = 2" inside pad is read
  // back below as GetInteger("pad", "entries") == 2. The mood data works the same way.
  const std::string notepad = "{pad}\r\n\tI:\tentries = 2\r\n{\\pad}\r\n";
  files["data/global/logic/notepad_data.txt"].assign(notepad.begin(), notepad.end());
  const std::string mood = "{nico}\r\n\tI:\tmood = 1\r\n{\\nico}\r\n";
  files["data/paris/logic/mood_data.txt"].assign(mood.begin(), mood.end());

  // The fixture has already set paris as the section name; clearing it makes LoadSection start
  // without one.
  core.SetSectionName(nullptr);
  EXPECT_EQ(QyFatalTextOf([&] { core.LoadSection("paris"); }), "");
  XQStateVariables& vars = *core.GetStateVariables();
  EXPECT_EQ(vars.GetInteger("pad", "entries"), 2);
  EXPECT_EQ(vars.GetInteger("nico", "mood"), 1);
  EXPECT_EQ(std::u16string(core.FindText(1)), u"paris");
  EXPECT_TRUE(core.GetPlayerAllowedAliases().empty());

  // A new chapter looks for its player (the section has none); the same
  // chapter again does not.
  const std::vector<std::uint8_t> end = {0};
  // The chapter's file is found by its name in the section folder. It and the two files after it
  // are added only now, so LoadSection has already succeeded without them.
  const std::string chapter =
      BlockText("run_list", "\tB:\tctrl = TRUE\r\n") + BlockText("event_manager", CodeBlockText(end));
  files["data/paris/logic/c1.txt"].assign(chapter.begin(), chapter.end());
  const std::string globalScript = BlockText("event_manager", CodeBlockText(end));
  files["data/global/logic/global_event_script.txt"].assign(globalScript.begin(), globalScript.end());
  files["data/paris/logic/anim_definitions.txt"] = {};
  EXPECT_EQ(QyFatalTextOf([&] { core.StartChapter("c1", 3); }),
            "Failed to find a player starting Chapter 'c1'");
  core.SetSectionChanged(false);  // as the set change does after its chapter start
  // The first call ended in a fatal, yet c1 already counts as the current chapter, so this call
  // skips the player search and raises nothing.
  EXPECT_EQ(QyFatalTextOf([&] { core.StartChapter("c1", 3); }), "");
}

}  // namespace
