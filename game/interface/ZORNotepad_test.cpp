/*
 * Checks the notepads and their manager in two ways. The first fixture builds a game logic over
 * small notepad data and calls the notepads directly, comparing the entries kept and the exact
 * text of the fatal errors. The second goes through the save code: it reads the words of the
 * notepads' chunk, then restores bodies whose chunk has been replaced and compares the result
 * code. Both fixtures install a reporter that throws, so a fatal error nobody expects fails the
 * test instead of ending the program.
 */
#include "game/interface/ZORNotepad.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/interface/ZORNotepadManager.h"
#include "game/logic/ZORLogicCore.h"
#include "game/saves/ZORSaveGame.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/SaveGameWorld.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkId.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

// The notepad data: "nico" takes five entries (texts 1 to 5), "mia" two,
// the external notepads "ext0" to "ext10" one each.
std::string NotepadData() {
  // The number of variables in a block sets how many entries fit, and the value of each is the
  // text index its tag stands for. So "nico" has room for five, and discovering its tag "b" adds
  // text 2. The external blocks have the single tag "x", whose value is the block's number plus
  // one: "ext3" gives text 4.
  std::string data =
      GameObjectBlock("notepad_text_nico",
                      "\tI:\ta = 1\r\n\tI:\tb = 2\r\n\tI:\tc = 3\r\n\tI:\td = 4\r\n\tI:\te = 5\r\n") +
      GameObjectBlock("notepad_text_mia", "\tI:\ta = 1\r\n\tI:\tb = 2\r\n");
  for (int i = 0; i <= 10; ++i)
    data += GameObjectBlock("notepad_text_ext" + std::to_string(i),
                            "\tI:\tx = " + std::to_string(i + 1) + "\r\n");
  return data;
}

class ZORNotepadTest : public ::testing::Test {
 protected:
  ZORNotepadTest() {
    // The members below are built before this body runs, so the notepads find their text objects
    // and get their maximum from them.
    Notepads().CreateNotepad("nico");
    Notepads().CreateNotepad("mia");
  }
  ZORNotepadManager& Notepads() { return *w.Logic().GetNotepadManager(); }
  ZORNotepad& Nico() { return *Notepads().FindNotepad("nico"); }
  std::vector<std::int32_t> Entries(const ZORNotepad& notepad) {
    std::vector<std::int32_t> entries(static_cast<std::size_t>(notepad.GetNumEntries()));
    for (std::size_t i = 0; i < entries.size(); ++i)
      entries[i] = notepad.GetEntryTextIndex(static_cast<std::int32_t>(i));
    return entries;
  }

  // The order matters: the reporter is in place before the world is built and goes last, and the
  // texts need the world's core.
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{NotepadData(), {}};
  InterfaceTexts texts{w.Core(), u"1 A\r\n2 B\r\n3 C\r\n4 D\r\n5 E\r\n6 F\r\n"};
};

TEST_F(ZORNotepadTest, DiscoveringAnEntryTwiceKeepsOneWithItsText) {
  Notepads().DiscoverEntry("nico", "b");
  Notepads().DiscoverEntry("nico", "b");
  Notepads().DiscoverEntry("nico", "a");
  // Entries stay in the order of discovery, not of text index: "b" (2) came first, then "a" (1),
  // and the second "b" left no trace.
  EXPECT_EQ(Entries(Nico()), (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(std::u16string(Nico().GetEntryText(0)), u"B");
  EXPECT_EQ(Entries(*Notepads().FindNotepad("mia")), std::vector<std::int32_t>{});
  EXPECT_EQ(QyFatalTextOf([&] { Notepads().DiscoverEntry("george", "a"); }),
            "Cannot find Notepad 'george' discovering entry 'a'");
  // Here the notepad exists but its tag does not, so the error comes from the notepad and not from
  // the manager.
  EXPECT_EQ(QyFatalTextOf([&] { Notepads().DiscoverEntry("nico", "zz"); }),
            "Entry 'notepad_text_nico.zz' does not appear in notepad data");
}

TEST_F(ZORNotepadTest, TheTextObjectSetsHowManyEntriesFit) {
  EXPECT_EQ(Nico().GetMaxEntries(), 5);
  for (std::int32_t i = 1; i <= 5; ++i) Nico().AddEntry(i);
  EXPECT_EQ(QyFatalTextOf([&] { Nico().AddEntry(6); }), "Assert failure: (m_numEntries < m_maxEntries)");
  // The notepad is already full with five entries, yet the message is the one for the index: the
  // sign is checked before the room.
  EXPECT_EQ(QyFatalTextOf([&] { Nico().AddEntry(-1); }), "Assert failure: (textIndex >= 0)");
  EXPECT_EQ(Entries(Nico()), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  // A notepad without a text object takes nothing (not -1 entries).
  Notepads().CreateNotepad("ghost");
  ZORNotepad& ghost = *Notepads().FindNotepad("ghost");
  EXPECT_EQ(ghost.GetMaxEntries(), 0);
  EXPECT_EQ(QyFatalTextOf([&] { ghost.AddEntry(1); }), "Assert failure: (m_numEntries < m_maxEntries)");
  EXPECT_EQ(ghost.GetNumEntries(), 0);
}

TEST_F(ZORNotepadTest, TheTextJoinsTheEntriesByABlankLine) {
  const struct {
    std::vector<std::int32_t> entries;
    std::u16string text;
  } cases[] = {{{}, u""}, {{1}, u"A"}, {{1, 2}, u"A\n\nB"}, {{3, 1, 2}, u"C\n\nA\n\nB"}};
  for (const auto& c : cases) {
    // Made outside the manager, so each case starts from an empty notepad while still taking its
    // maximum of five from the data of "nico".
    ZORNotepad notepad(&w.Logic(), "nico");
    for (const std::int32_t entry : c.entries) notepad.AddEntry(entry);
    // The old content shows that BuildText replaces the string and does not append to it.
    std::u16string text = u"old";
    notepad.BuildText(text);
    EXPECT_EQ(text, c.text) << c.entries.size();
  }
  Nico().AddExternalEntry(1, "ext0");
  Nico().AddExternalEntry(2, "ext1");
  std::u16string text;
  EXPECT_TRUE(Nico().BuildExternalText(text, "ext1"));
  EXPECT_EQ(text, u"B");
  // The string still holds "B" from the call before, so the empty result proves that a failed
  // search clears it.
  EXPECT_FALSE(Nico().BuildExternalText(text, "ext2"));
  EXPECT_EQ(text, u"");
}

TEST_F(ZORNotepadTest, TenExternalNotepadsFitAndAKnownNameIsReused) {
  // The tag "x" of "ext" + i has the value i + 1, and the records are taken in order, so record 3
  // is "ext3" with text 4.
  for (int i = 0; i < 10; ++i) Nico().DiscoverExternalEntry("x", ("ext" + std::to_string(i)).c_str());
  Nico().AddExternalEntry(4, "ext3");    // the same record: its one entry is there
  Nico().AddExternalEntry(-4, "ext10");  // a negative index adds nothing
  EXPECT_EQ(Nico().CountExternalNotepads(), 10);
  EXPECT_STREQ(Nico().GetExternalName(3), "ext3");
  EXPECT_EQ(Nico().GetExternalEntryTextIndex(3, 0), 4);
  // Each external notepad here has room for one entry. Text 4 passed above because it was already
  // there; text 5 is new and meets the limit, so presence is tested before room.
  EXPECT_EQ(QyFatalTextOf([&] { Nico().AddExternalEntry(5, "ext3"); }),
            "Assert failure: (pNotepad->m_numEntries < pNotepad->m_maxEntries)");
  EXPECT_EQ(QyFatalTextOf([&] { Nico().AddExternalEntry(11, "ext10"); }),
            "Too many external notepads used, maximum is 10 trying to add Notepad, ext10");
  EXPECT_EQ(Nico().CountExternalNotepads(), 10);
  EXPECT_EQ(Nico().GetExternalNumEntries(3), 1);
  EXPECT_EQ(QyFatalTextOf([&] { Nico().GetExternalName(10); }),
            "Assert failure: (i<GetNumExternalNotepads())");
}

// The restore calls must report nothing: a fatal error would throw out of the test, so each plain
// false also proves a quiet refusal. Restoring entry 3 again is true although the notepad is full,
// because an entry already there needs no room.
TEST_F(ZORNotepadTest, TheRestoreRefusesWhatTheDataCannotTakeWithoutEndingTheGame) {
  for (std::int32_t i = 1; i <= 5; ++i) EXPECT_TRUE(Nico().RestoreEntry(i));
  EXPECT_TRUE(Nico().RestoreEntry(3));  // already there
  EXPECT_FALSE(Nico().RestoreEntry(6));
  EXPECT_FALSE(Notepads().FindNotepad("mia")->RestoreEntry(-2));
  for (int i = 0; i < 10; ++i)
    EXPECT_TRUE(Nico().RestoreExternalEntry(i + 1, ("ext" + std::to_string(i)).c_str()));
  EXPECT_FALSE(Nico().RestoreExternalEntry(11, "ext10"));
  EXPECT_FALSE(Nico().RestoreExternalEntry(-1, "ext0"));
  EXPECT_FALSE(Nico().RestoreExternalEntry(7, "ext0"));  // past its one entry
  EXPECT_EQ(Entries(Nico()), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(ZORNotepadTest, AFourthNotepadIsFatalAndChangesNothing) {
  Notepads().CreateNotepad("nico");  // there already
  Notepads().CreateNotepad("george");
  Notepads().SetCurrentNotepad("mia");
  EXPECT_EQ(QyFatalTextOf([&] { Notepads().CreateNotepad("fourth"); }),
            "Cannot create Notepad 'fourth' because we already have 3, which is the maximum");
  // The count and the last notepad show that the refused one took no slot; the current notepad
  // must also outlive both errors.
  ASSERT_EQ(Notepads().GetNumNotepads(), 3u);
  EXPECT_STREQ(Notepads().GetNotepad(2)->GetName(), "george");
  EXPECT_STREQ(Notepads().GetCurrentNotepad()->GetName(), "mia");
  EXPECT_EQ(QyFatalTextOf([&] { Notepads().SetCurrentNotepad("fourth"); }),
            "Cannot find Notepad 'fourth' setting current (3 in list)");
  EXPECT_STREQ(Notepads().GetCurrentNotepad()->GetName(), "mia");
  EXPECT_EQ(QyFatalTextOf([&] { Notepads().GetNotepad(3); }), "Assert failure: (index<GetNumNotepads())");
  // The throw leaves the constructor, so no destructor runs for the second manager and the logic
  // pointer set by the first one is kept.
  EXPECT_EQ(QyFatalTextOf([&] { ZORNotepadManager second(&w.Logic()); }),
            "Assert failure: (!ms_ptrLogicModule)");
}

TEST_F(ZORNotepadTest, NamesAreCheckedWhereTheyEnterTheNotepads) {
  // 64 characters is the shortest length refused; 63 would still pass.
  const std::string longName(64, 'n');
  const struct {
    std::function<void()> call;
    const char* fault;
  } cases[] = {
      {[&] { Notepads().FindNotepad(""); }, "Assert failure: (strlen( notepadName ) > 0)"},
      {[&] { Notepads().CreateNotepad(nullptr); }, "Assert failure: (notepadName)"},
      {[&] { ZORNotepad notepad(&w.Logic(), longName.c_str()); },
       "Assert failure: (strlen( notepadName ) < XQ_STRLEN_MEDIUM)"},
      {[&] { Notepads().WriteBackEntries("nico", ""); }, "Assert failure: (strlen( notepadObjectName ) > 0)"},
      {[&] { Notepads().WriteBackEntriesForRefresh("george", "pad"); },
       "Cannot find Notepad 'george' writing back entries"},
  };
  for (const auto& c : cases) EXPECT_EQ(QyFatalTextOf(c.call), c.fault);
  Notepads().WriteBackEntries("nico", "pad");  // a held notepad: nothing changes
  EXPECT_EQ(Nico().GetNumEntries(), 0);
}

// Through the save code: the notepads' chunk as the save writes it, and the
// saves the restore refuses (result 2) without ending the game.
class ZORNotepadSaveTest : public ::testing::Test {
 protected:
  std::int32_t Restore(const std::vector<std::uint8_t>& body) {
    // The old world goes before the new one is made. Assigning directly would build the second
    // while the first still lives, and only one notepad manager may exist at a time.
    world.reset();
    world = std::make_unique<SaveGameWorld>();
    world->ForgetSavedState();
    XQSaveGameImage image(body.data(), static_cast<std::uint32_t>(body.size()));
    ZORSaveGameServices services;
    services.musicSystem = &world->Music();
    return ZORRestoreSaveGame(image, world->Logic(), 0, services);
  }
  // The played body with the notepads' chunk made of these words over the
  // names "diary" (0), "ghost" (6), "letters" (12) and "clues" (20).
  std::vector<std::uint8_t> WithNotepads(const std::vector<std::int32_t>& words) {
    // Needs a body in played first; everything in it except the notepads' chunk is kept as it was
    // saved.
    SaveImageBuilder builder = SaveImageBuilder::Parse(played);
    std::vector<std::uint8_t>& data = *builder.Data("NOTEPADS");
    data.clear();
    for (const std::int32_t word : words) {
      // The cast keeps the bit pattern, so a negative word such as -5 is read back as -5 by code
      // that takes it as signed.
      const std::vector<std::uint8_t> bytes = SaveImageBuilder::U32(static_cast<std::uint32_t>(word));
      data.insert(data.end(), bytes.begin(), bytes.end());
    }
    // The length is given because the names contain zero characters; without it the string would
    // end after "diary". With their zeros the names take 6 + 6 + 8 + 6 = 26 bytes, which puts them
    // at 0, 6, 12 and 20.
    const std::string names("diary\0ghost\0letters\0clues\0", 26);
    builder.Strings("NOTEPADS")->assign(names.begin(), names.end());
    return builder.Build();
  }

  ScopedThrowingFatalReporter reporter;
  std::unique_ptr<SaveGameWorld> world = std::make_unique<SaveGameWorld>();
  std::vector<std::uint8_t> played;
};

TEST_F(ZORNotepadSaveTest, TheChunkHoldsEachNotepadWithItsExternalNotepads) {
  world->Play();  // the diary: 7, 3; "letters": 11
  world->Logic().GetNotepadManager()->FindNotepad("diary")->AddEntry(20);
  played = world->SaveBody();
  const XQSaveGameImage image(played.data(), static_cast<std::uint32_t>(played.size()));
  const XQSaveGameChunkHeader* chunk = image.FindChunk(nullptr, XQSaveGameChunkId("NOTEPADS", 0, 0), 0);
  ASSERT_NE(chunk, nullptr);
  const std::vector<std::uint8_t> bytes(chunk->GetData(), chunk->GetData() + chunk->GetDataSize());
  std::vector<std::uint32_t> words;
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4)
    words.push_back(SaveImageBuilder::GetU32(bytes, at));
  // Must hold before the words at 2, 8 and 11 are read below.
  ASSERT_EQ(words.size(), 13u);
  const std::uint32_t diary = words[2];
  const std::uint32_t letters = words[8];
  const std::uint32_t clues = words[11];
  // The layout is the number of notepads, then for each its entry count, name offset, entries and
  // number of external notepads, each of those again as count, name offset and entries. Here: 2
  // notepads; the diary with 3 entries (7, 3, 20) and 1 external, "letters", with 1 entry (11);
  // then "clues" with no entries and no externals. The offsets are taken from the chunk itself and
  // checked through its strings.
  EXPECT_EQ(words, (std::vector<std::uint32_t>{2, 3, diary, 7, 3, 20, 1, 1, letters, 11, 0, clues, 0}));
  EXPECT_STREQ(chunk->GetString(diary), "diary");
  EXPECT_STREQ(chunk->GetString(letters), "letters");
  EXPECT_STREQ(chunk->GetString(clues), "clues");

  ASSERT_EQ(Restore(played), 0);
  const ZORNotepad& restored = *world->Logic().GetNotepadManager()->FindNotepad("diary");
  // The notepad comes from the new world that Restore built, so these values can only stem from
  // the saved body.
  ASSERT_EQ(restored.GetNumEntries(), 3);
  EXPECT_EQ(restored.GetEntryTextIndex(2), 20);
  ASSERT_EQ(restored.CountExternalNotepads(), 1);
  EXPECT_EQ(restored.GetExternalEntryTextIndex(0, 0), 11);
}

TEST_F(ZORNotepadSaveTest, SavesFromOtherNotepadDataAreRefused) {
  world->Play();
  played = world->SaveBody();
  // The words follow the layout above. "As written" is one notepad, two entries, name 0 (the
  // diary), texts 7 and 3, then one external with one entry, name 12, text 11. The unknown notepad
  // is "ghost" (6): its nine entries are passed over and the save is still accepted. As an
  // external notepad, "ghost" has no text object, so it has room for none and its entry 4 is
  // refused. The eleven externals all repeat "letters" with no entries, so it is their number
  // alone that is refused.
  const struct {
    const char* what;
    std::vector<std::int32_t> words;
    std::int32_t result;
  } cases[] = {
      {"as written", {1, 2, 0, 7, 3, 1, 1, 12, 11}, 0},
      {"an unknown notepad skipped", {1, 9, 6, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 0},
      {"six entries for five", {1, 6, 0, 7, 3, 20, 21, 22, 23, 0}, 2},
      {"a negative index", {1, 1, 0, -5, 0}, 2},
      {"a missing text object", {1, 0, 0, 1, 1, 6, 4}, 2},
      {"eleven external notepads",
       {1, 0, 0, 11, 0, 12, 0, 12, 0, 12, 0, 12, 0, 12, 0, 12, 0, 12, 0, 12, 0, 12, 0, 12, 0, 12},
       2},
      {"a negative external index", {1, 0, 0, 1, 1, 12, -1}, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Restore(WithNotepads(c.words)), c.result) << c.what;
  }
}

}  // namespace
