/*
 * Drives the load and save screen against slot files on disk in a temporary documents folder, with
 * two list controls fed through the GUI's event manager and a manager that records its calls.
 * ScriptedLoadSave replaces the texts, the clock and the picture; scanning, writing, deleting and
 * restoring run as they do in the game. The tests call the screen's event methods directly, then
 * compare the folder, the list rows, the recorded calls and the dialog text. Slot files written by
 * a test count only after RefreshLists, because the indexes passed in refer to what the last
 * refresh found.
 */
#include "game/frontend/ZORFrontEndLoadSave.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/frontend/ZORSaveLoadList.h"
#include "game/saves/JOVRichSaveGame.h"
#include "game/saves/JOVSaveThumbnail.h"
#include "game/saves/ZORSavedGamesFolder.h"
#include "gui/EventManager.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/RecordingScreenManager.h"
#include "tests/support/RecordingSlot.h"
#include "tests/support/SaveGameWorld.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/SaveSlotFileBuilder.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// A file that cannot be opened reads as an empty vector, not as an error.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Returns folders and files of whatever ending, so leftovers of a failed save show up too; a
// folder that cannot be opened gives no names.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  // readdir promises no order, so the names are sorted to make comparisons and files[0]
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// Units outside ASCII become '?', one for one, which is enough to compare with expected file names
// and messages in plain ASCII.
std::string Narrow(const std::u16string& text) {
  std::string narrow;
  for (char16_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return narrow;
}

// The screen with its texts, clock and picture given by the test.
class ScriptedLoadSave : public ZORFrontEndLoadSave {
 public:
  using ZORFrontEndLoadSave::ZORFrontEndLoadSave;

  // Keys left out here go to the base class, which is how the tests reach its fallback of showing
  // the key itself.
  std::map<std::string, std::u16string> texts;
  std::tm now{};
  /// A locked picture: rows of `pitch` bytes, 4 per texel.
  std::vector<std::uint8_t> picture;
  // With these defaults and an empty `picture` the capture is refused, so tests that set nothing
  // save without a thumbnail.
  std::int32_t pitch = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

 protected:
  bool Localize(const char* key, Gui::GString<char16_t>& text) const override {
    const auto found = texts.find(key);
    if (found != texts.end()) {
      text.Assign(found->second.c_str());
      return true;
    }
    return ZORFrontEndLoadSave::Localize(key, text);
  }
  // Only the source of the pixels is scripted; the checks and the row copy are those of the screen
  // itself.
  bool CaptureThumbnail(JOVSaveThumbnail& thumbnail) override {
    return CopyThumbnailRows(picture.empty() ? nullptr : picture.data(), pitch, width, height, thumbnail);
  }
  std::tm Now() const override { return now; }
};

class ZORFrontEndLoadSaveTest : public ::testing::Test {
 protected:
  ZORFrontEndLoadSaveTest() : current(platform) {
    // The folder has to be set before the refresh, which looks the saved-games folder up again;
    // `folder` then holds the path below the temporary directory.
    platform.setDocumentsFolder(documents.File("Documents"));
    RefreshSavedGamesFolder();
    EXPECT_TRUE(GetSavedGamesFolder());
    folder = GetSavedGamesFolderPath();
    world.AddTexture("row", 400, 100);
    loadList = world.Make<ZORSaveLoadList>("loadList", 0, 0, 400, 500, {"row"});
    saveList = world.Make<ZORSaveLoadList>("saveList", 0, 0, 400, 500, {"row"});
    Gui::EventManager& events = world.gui.GetEventManager();
    // The same strings the screen registers. Without these connections its rows would reach
    // neither list.
    EXPECT_TRUE(events.ConnectSignal("FE_LoadSave", "SendLoad", "loadList", "HandleMessage"));
    EXPECT_TRUE(events.ConnectSignal("FE_LoadSave", "SendSave", "saveList", "HandleMessage"));
    EXPECT_TRUE(prompt.Listen("FE_Save", "ShowOverwritePrompt"));
    screen.texts = {{"FE_NEW_SAVE", u"New save"},  {"S_SAVE_GAME", u"Saved"},
                    {"S_SAVE_GAME_NAME", u"Game"}, {"lev_paris", u"Paris"},
                    {"S_LOAD_GAME_FAILED", u"LF"}, {"S_SAVE_GAME_FAILED", u"SF"},
                    {"FE_DELETE_FAILED", u"DF"}};
    // Years count from 1900 and months from 0, so this is 2026-12-16, 09:05:30.
    screen.now.tm_year = 126;
    screen.now.tm_mon = 11;
    screen.now.tm_mday = 16;
    screen.now.tm_hour = 9;
    screen.now.tm_min = 5;
    screen.now.tm_sec = 30;
    // 3600 + 2 x 60 + 5.9 seconds: shown as 01:02:05, with the fraction dropped.
    game.Logic().SetPlayTime(3725.9);
  }
  ~ZORFrontEndLoadSaveTest() override {
    // The looked-up folder outlives the fixture, so it is reset and looked up again before the
    // temporary directory goes.
    platform.setDocumentsFolder(std::nullopt);
    RefreshSavedGamesFolder();
  }

  std::string Slot(const std::string& name) const { return folder + "/" + name; }
  // A slot file with these texts and a body the check accepts.
  void WriteSlot(const std::string& name, const std::u16string& level, std::vector<std::uint8_t> body = {}) {
    // An empty body stands for "a valid one", so a test that wants a bad body must pass some
    // bytes.
    if (body.empty()) body = game.SaveBody();
    ASSERT_TRUE(WriteFileBytes(
        Slot(name), SaveSlotFileBuilder().Texts(u"Game", level, u"", u"00:00:01").Body(body).Build()));
  }
  static std::vector<std::u16string> Titles(const ZORSaveLoadList* list) {
    std::vector<std::u16string> titles;
    for (std::uint32_t i = 0; i < list->GetRows().GetCount(); ++i)
      titles.push_back(list->GetRows()[i]->title.GetText());
    // Sorted so that the tests do not depend on the order the list gives to files written moments
    // apart.
    std::sort(titles.begin(), titles.end());
    return titles;
  }
  void Save(std::int32_t index) {
    Gui::MessageInt message(index);
    screen.OnSaveGame(message);
  }
  void Load(std::int32_t index) {
    Gui::MessageInt message(index);
    screen.OnLoadGame(message);
  }
  std::vector<std::string> SlotFiles() const {
    std::vector<std::string> names = FolderNames(folder);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) {
                                 // The length is tested first: for a name under 4 characters
                                 // size() - 4 would wrap to a huge position and substr would
                                 // throw.
                                 return name.size() < 4 || name.substr(name.size() - 4) != ".JOV";
                               }),
                names.end());
    return names;
  }

  ScopedThrowingFatalReporter reporter;
  // The GUI world makes a platform of its own current: the test's comes after.
  GuiControlWorld world;
  SaveGameWorld game;
  TempDirectory documents;
  TestPlatform platform;
  platform::CurrentPlatformScope current;
  std::string folder;
  RecordingScreenManager manager{&world.gui, &game.Logic()};
  // Declared after the world, the game and the manager because it keeps their addresses and has to
  // be destroyed before them.
  ScriptedLoadSave screen{&world.gui, &game.Logic(), &manager};
  ZORSaveLoadList* loadList = nullptr;
  ZORSaveLoadList* saveList = nullptr;
  RecordingSlot<Gui::MessageEmpty> prompt{&world.gui.GetEventManager(), "prompt"};
};

// Looks at an empty folder first, where the save list still offers its new-save row, then at two
// files, which must appear in both lists.
TEST_F(ZORFrontEndLoadSaveTest, TheListsShowTheSlotsAndTheSaveListANewSaveRow) {
  screen.RefreshLists();
  EXPECT_EQ(loadList->GetRows().GetCount(), 0u);
  ASSERT_EQ(saveList->GetRows().GetCount(), 1u);
  EXPECT_EQ(saveList->GetRows()[0]->id, -1);
  EXPECT_EQ(saveList->GetRows()[0]->title.GetText(), u"New save");
  EXPECT_EQ(saveList->GetRows()[0]->description.GetText(), u"FE_NO_DESC");  // a key without text

  WriteSlot("a.JOV", u"Harbour");
  WriteSlot("b.JOV", u"Tower");
  // A selection made before the refresh, to show that the refresh drops it.
  Gui::MessageInt pick(1);
  screen.OnGameSelected(pick);
  screen.RefreshLists();
  EXPECT_EQ(screen.GetSelectedIndex(), -1);
  ASSERT_EQ(screen.GetSaves().size(), 2u);
  EXPECT_EQ(Titles(loadList), (std::vector<std::u16string>{u"Harbour", u"Tower"}));
  EXPECT_EQ(Titles(saveList), (std::vector<std::u16string>{u"Harbour", u"New save", u"Tower"}));
  // The rows carry the file times by value.
  for (std::uint32_t i = 0; i < loadList->GetRows().GetCount(); ++i) {
    const ZORSaveLoadEntry& row = *loadList->GetRows()[i];
    // The row id leads back to its entry, so the comparison holds in whatever order the list keeps
    // its rows.
    const auto& entry = screen.GetSaves()[static_cast<std::size_t>(row.id)];
    EXPECT_EQ(row.sortKey, static_cast<double>(entry.file.creationTime));
    EXPECT_GT(row.sortKey, 1e17);  // a file time of this century, not bits read as a double
  }
}

TEST_F(ZORFrontEndLoadSaveTest, ANewSaveWritesTheHeaderNameAndPictureAtOnce) {
  // A 2 x 2 picture with 4 bytes of padding per row: rows top first, the
  // fourth byte of each texel dropped.
  screen.width = 2;
  screen.height = 2;
  screen.pitch = 12;
  // The 99s and zeros are bytes that must not reach the file; a wrong texel or row step would mix
  // them into the 1 to 12 expected at the end.
  screen.picture = {1, 2, 3, 99, 4, 5, 6, 99, 0, 0, 0, 0, 7, 8, 9, 99, 10, 11, 12, 99, 0, 0, 0, 0};
  screen.RefreshLists();
  // Two ways to name no entry: the id of the new-save row, and an index past the end of a list
  // that holds no save at first and one after the first pass. Both must save without the question.
  for (std::int32_t index : {-1, 5}) {
    SCOPED_TRACE(index);
    manager.calls.clear();
    ++screen.now.tm_sec;  // a name of its own
    Save(index);
    EXPECT_EQ(prompt.count, 0);
    EXPECT_EQ(manager.calls, std::vector<std::string>{"ShowPauseMenu"});
  }
  const std::vector<std::string> files = SlotFiles();
  ASSERT_EQ(files.size(), 2u);
  const std::string user = Narrow(ZORFrontEndLoadSave::UserName());
  // The seconds read 31 because the loop raised them before the first save. The blank before the
  // comma is left by the location, which has no text here.
  EXPECT_EQ(files[0], "Saved - 2026-12-16 - 09-05-31 - " + user + ", Paris , 01-02-05.JOV");
  EXPECT_EQ(screen.GetSaves().size(), 2u) << "the lists were read again";
  EXPECT_TRUE(manager.DialogText().empty());

  const std::vector<std::uint8_t> bytes = ReadBytes(Slot(files[0]));
  // Strictly greater, since the save body has to follow the header and the 70 bytes of the
  // picture.
  ASSERT_GT(bytes.size(), 8244u + 70u);
  const std::span<const std::uint8_t> header(bytes.data(), JOVRichSaveGame::kHeaderSize);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
            (std::vector<std::uint8_t>{'R', 'G', 'M', 'H'}));
  EXPECT_EQ(bytes[24], 70u);  // 2 x 2 x 3 + 58
  // OR-ing the four bytes checks in one step that none of them is set.
  EXPECT_EQ(bytes[28] | bytes[29] | bytes[30] | bytes[31], 0u);
  EXPECT_EQ(JOVRichSaveGame::ReadText(header, JOVRichSaveGame::Text::GameName), u"Game");
  EXPECT_EQ(JOVRichSaveGame::ReadText(header, JOVRichSaveGame::Text::Level), u"Paris");
  EXPECT_EQ(JOVRichSaveGame::ReadText(header, JOVRichSaveGame::Text::Chapter), u"");
  EXPECT_EQ(JOVRichSaveGame::ReadText(header, JOVRichSaveGame::Text::PlayTime), u"01:02:05");
  // The pixels start 58 bytes into the picture block and fill the 12 bytes up to 70, top row
  // first, three bytes per texel.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 8244 + 58, bytes.begin() + 8244 + 70),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(ZORFrontEndLoadSaveTest, AnExistingSlotIsOverwrittenOnlyAfterTheQuestion) {
  WriteSlot("old.JOV", u"Old");
  screen.RefreshLists();
  Save(0);
  // So far the question has been asked and the index remembered; the folder must be unchanged
  // until the confirmation.
  EXPECT_EQ(prompt.count, 1);
  EXPECT_EQ(screen.GetSelectedIndex(), 0);
  EXPECT_EQ(SlotFiles(), std::vector<std::string>{"old.JOV"});
  screen.OnConfirmOverwrite();
  const std::vector<std::string> files = SlotFiles();
  ASSERT_EQ(files.size(), 1u);
  // An overwrite does not reuse the old name: the new file is named after the current date and
  // play time, and the old one is removed.
  EXPECT_NE(files[0], "old.JOV");
  EXPECT_EQ(Titles(loadList), std::vector<std::u16string>{u"Paris"});
}

TEST_F(ZORFrontEndLoadSaveTest, QuotesAndSeparatorsInTextsStayInOnePlainFileName) {
  screen.texts["S_SAVE_GAME"] = u"My \"best\"/../save";
  screen.RefreshLists();
  Save(-1);
  const std::vector<std::string> files = SlotFiles();
  ASSERT_EQ(files.size(), 1u);
  // The slashes turn into underscores and the double quotes into single ones, so the text stays
  // one name in the folder. rfind from position 0 tests for a prefix, leaving out the date and
  // user that follow.
  EXPECT_EQ(files[0].rfind("My 'best'_.._save - ", 0), 0u) << files[0];
}

TEST_F(ZORFrontEndLoadSaveTest, SaveNamesFormTheirPartsAndPlayTimes) {
  std::tm when{};
  when.tm_year = 99;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 23;
  when.tm_min = 59;
  when.tm_sec = 7;
  // 360000 s are exactly 100 hours, so the hours may take three digits; a negative time and a NaN
  // both have to read as zero.
  struct Case {
    double seconds;
    const char16_t* ending;
  } cases[] = {{3725.9, u", 01-02-05"},
               {360000.0, u", 100-00-00"},
               {-5.0, u", 00-00-00"},
               {std::numeric_limits<double>::quiet_NaN(), u", 00-00-00"}};
  for (const Case& c : cases) {
    const std::u16string name =
        ZORFrontEndLoadSave::ComposeSaveName(u"S", when, u"me", u"L", u"C", c.seconds);
    EXPECT_EQ(name, u"S - 1999-01-02 - 23-59-07 - me, L C" + std::u16string(c.ending));
  }
  EXPECT_EQ(JOVFormatPlayTime(360000.0), u"100:00:00");
  // The name is cut to 1023 units, the user name to 256.
  const std::u16string longName =
      ZORFrontEndLoadSave::ComposeSaveName(std::u16string(2000, u'x'), when, u"", u"", u"", 0.0);
  // The save text alone is longer than the limit, so nothing of the date or play time is left.
  EXPECT_EQ(longName.size(), 1023u);
  const std::u16string longUser =
      ZORFrontEndLoadSave::ComposeSaveName(u"", when, std::u16string(300, u'u'), u"", u"", 0.0);
  // Counting works because no other part of this name contains a 'u'. The user name goes straight
  // to ComposeSaveName here, so this checks its own cut, not the one in UserName.
  EXPECT_EQ(std::count(longUser.begin(), longUser.end(), u'u'), 256);
}

TEST_F(ZORFrontEndLoadSaveTest, ThumbnailsNeedPixelsAndAWholeRowPitch) {
  const std::vector<std::uint8_t> pixels(64, 7);
  JOVSaveThumbnail thumbnail;
  // Two texels need 2 x 4 = 8 bytes per row, so a pitch of 7 is one short and 8, further down, is
  // the smallest that passes.
  EXPECT_FALSE(ZORFrontEndLoadSave::CopyThumbnailRows(pixels.data(), 7, 2, 2, thumbnail));
  EXPECT_EQ(thumbnail.GetPixels().size(), 0u);
  EXPECT_FALSE(ZORFrontEndLoadSave::CopyThumbnailRows(nullptr, 8, 2, 2, thumbnail));
  // Cast to unsigned without a sign test, -8 would look like a very large pitch and be accepted.
  EXPECT_FALSE(ZORFrontEndLoadSave::CopyThumbnailRows(pixels.data(), -8, 2, 2, thumbnail));
  EXPECT_TRUE(ZORFrontEndLoadSave::CopyThumbnailRows(pixels.data(), 8, 2, 2, thumbnail));
  // 2 x 2 x 3 bytes of pixels plus 58 give 70.
  EXPECT_EQ(thumbnail.GetFileSize(), 70u);

  // Without a picture the save still goes, with a thumbnail count of 0.
  screen.RefreshLists();
  Save(-1);
  ASSERT_EQ(SlotFiles().size(), 1u);
  // The byte that held 70 in the test with a picture.
  EXPECT_EQ(ReadBytes(Slot(SlotFiles()[0]))[24], 0u);
}

TEST_F(ZORFrontEndLoadSaveTest, DeletingRemovesTheSelectedSlotAndAlwaysRefreshes) {
  WriteSlot("a.JOV", u"A");
  screen.RefreshLists();
  screen.OnConfirmSelectDelete();  // nothing selected
  EXPECT_EQ(SlotFiles(), std::vector<std::string>{"a.JOV"});
  // Two rows are the new-save row and a.JOV; a refresh that did not clear the list first would
  // show four.
  EXPECT_EQ(saveList->GetRows().GetCount(), 2u) << "refreshed, not doubled";
  Gui::MessageInt pick(0);
  screen.OnGameSelected(pick);
  screen.OnConfirmSelectDelete();
  EXPECT_TRUE(SlotFiles().empty());
  EXPECT_EQ(loadList->GetRows().GetCount(), 0u);
  EXPECT_TRUE(manager.DialogText().empty());

  // A slot that cannot be unlinked (it became a folder with something in it)
  // shows the message; the lists are read again.
  WriteSlot("b.JOV", u"B");
  screen.RefreshLists();
  ASSERT_EQ(::unlink(Slot("b.JOV").c_str()), 0);
  // The entry keeps the path it was given at the refresh, so the delete now meets a folder under
  // that name, which unlink does not remove.
  ASSERT_EQ(::mkdir(Slot("b.JOV").c_str(), 0700), 0);
  ASSERT_TRUE(WriteFileBytes(Slot("b.JOV/inside"), {1}));
  screen.OnGameSelected(pick);
  screen.OnConfirmSelectDelete();
  EXPECT_EQ(manager.DialogText(), "DF");
  // The folder keeps its .JOV name but is no slot file, so the listing leaves it out.
  EXPECT_EQ(screen.GetSaves().size(), 0u);
}

TEST_F(ZORFrontEndLoadSaveTest, AnOldSlotThatCannotGoKeepsItsGameAndNoNewOne) {
  WriteSlot("old.JOV", u"Old");
  screen.RefreshLists();
  ASSERT_EQ(::unlink(Slot("old.JOV").c_str()), 0);
  // Makes the last step of an overwrite fail: the new game can be written, but the old path cannot
  // be unlinked.
  ASSERT_EQ(::mkdir(Slot("old.JOV").c_str(), 0700), 0);
  ASSERT_TRUE(WriteFileBytes(Slot("old.JOV/inside"), {1}));
  Save(0);
  screen.OnConfirmOverwrite();
  EXPECT_EQ(manager.DialogText(), "DF");
  // All names are compared, not just the .JOV files, so a new save or a temporary file left behind
  // would be noticed.
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"old.JOV"});
  EXPECT_TRUE(manager.calls.empty()) << "the player stays on the save page";
}

TEST_F(ZORFrontEndLoadSaveTest, AFailedWriteKeepsTheOldSlot) {
  WriteSlot("slot.JOV", u"Old");
  const std::vector<std::uint8_t> old = ReadBytes(Slot("slot.JOV"));
  screen.RefreshLists();
  struct sigaction ignore {
  }, previousAction{};
  // Writing past the file size limit raises SIGXFSZ, which ends the process by default; while it
  // is ignored the write fails with an error instead.
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previousAction), 0);
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit limited = previous;
  // 1000 bytes are fewer than a slot file's header takes, so the write breaks off early. Only the
  // soft limit is lowered, which lets the test raise it again without special rights.
  limited.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  Save(0);
  screen.OnConfirmOverwrite();
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::sigaction(SIGXFSZ, &previousAction, nullptr);
  EXPECT_EQ(manager.DialogText(), "SF");
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"slot.JOV"});
  // Compared byte for byte: the old slot must not have been opened for writing or shortened along
  // the way.
  EXPECT_EQ(ReadBytes(Slot("slot.JOV")), old);
  // In contrast to an old slot that cannot be deleted, a failed write does lead back to the pause
  // menu.
  EXPECT_EQ(manager.calls, std::vector<std::string>{"ShowPauseMenu"});
}

TEST_F(ZORFrontEndLoadSaveTest, AChosenGameLoadsHalfASecondLater) {
  WriteSlot("a.JOV", u"A");
  screen.RefreshLists();
  // One slot is listed, so 0 is the sole valid index; both neighbours must be ignored without a
  // call to the manager.
  for (std::int32_t index : {-1, 1}) {
    Load(index);
    EXPECT_FALSE(screen.HasPendingLoad());
  }
  EXPECT_TRUE(manager.calls.empty());

  Load(0);
  EXPECT_TRUE(screen.HasPendingLoad());
  EXPECT_EQ(manager.calls, (std::vector<std::string>{"DisableMouse", "ShowLoadingScreen 1"}));
  // A second choice replaces the first.
  Load(0);
  EXPECT_EQ(screen.GetPendingPath(), Slot("a.JOV"));
  manager.calls.clear();
  // 0.5 - 0.3 leaves 0.2 s, so nothing happens yet; the next 0.3 s take the countdown below zero
  // and the load runs.
  EXPECT_EQ(screen.Update(0.3f), 0);
  EXPECT_TRUE(manager.calls.empty());
  EXPECT_EQ(screen.Update(0.3f), ZORFrontEndLoadSave::RESULT_GAME_LOADED);
  EXPECT_EQ(manager.calls, (std::vector<std::string>{"HideMenu", "LeaveToGame"}));
  EXPECT_FALSE(screen.HasPendingLoad());
  // The countdown is back at 0, so further updates have nothing to finish.
  EXPECT_EQ(screen.Update(0.3f), 0) << "3 once only";
  EXPECT_TRUE(manager.DialogText().empty());
}

TEST_F(ZORFrontEndLoadSaveTest, RefusedFilesAndFailedRestoresShowTheLoadFailure) {
  // Not a save body at all: refused before anything changes.
  WriteSlot("bad.JOV", u"Bad", std::vector<std::uint8_t>(64, 0x5A));
  screen.RefreshLists();
  Load(0);
  EXPECT_EQ(manager.DialogText(), "LF");
  EXPECT_FALSE(screen.HasPendingLoad());
  // The body is checked before the mouse is disabled or the loading screen shown, so a refusal
  // leaves no trace in the manager.
  EXPECT_TRUE(manager.calls.empty());

  // A body of the right kind that the logic cannot restore.
  ASSERT_EQ(::unlink(Slot("bad.JOV").c_str()), 0);
  // Well formed enough to pass the check on choosing, yet holding just a filler part, so the
  // refusal comes later, from RestoreGame.
  WriteSlot("broken.JOV", u"Broken",
            SaveImageBuilder(20).Add("FILLER__", std::vector<std::uint8_t>(64, 1)).Build());
  screen.RefreshLists();
  // Empties the dialog, so that the "LF" expected below has to come from this second failure and
  // not from the first.
  manager.dialog.Show(Gui::GString<char16_t>(u""));
  Load(0);
  ASSERT_TRUE(screen.HasPendingLoad());
  manager.calls.clear();
  // One step of 1.0 s passes the whole delay; the result is 0 because the load ran but restored
  // nothing.
  EXPECT_EQ(screen.Update(1.0f), 0);
  // The order counts: the menu is hidden for the restore, then shown again, given its mouse back
  // and faded in.
  EXPECT_EQ(manager.calls,
            (std::vector<std::string>{"HideMenu", "ShowMainMenu", "EnableMouse", "FadeInMenu"}));
  EXPECT_EQ(manager.DialogText(), "LF");
  EXPECT_FALSE(screen.HasPendingLoad());
}

TEST_F(ZORFrontEndLoadSaveTest, TheSavePageFollowsWhetherSavingIsAllowed) {
  RecordingSlot<Gui::MessageBool> disabled(&world.gui.GetEventManager(), "disabled");
  ASSERT_TRUE(disabled.Listen("FE_Save", "SetDisabled"));
  screen.SetSaveDisabled(true);
  // One message per call: the count shows that the signal arrived, so `last` holds a sent value
  // and not its initial one.
  EXPECT_EQ(disabled.count, 1);
  EXPECT_TRUE(disabled.last.value);
  screen.SetSaveDisabled(false);
  EXPECT_FALSE(disabled.last.value);
}

}  // namespace
