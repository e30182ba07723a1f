// The game core's saved parts: the "LOGICCOR" record, the game's keys of the
// save header (safe locator, override poses, box puzzles, completion), the
// box puzzles across set changes, sync groups and music definitions.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "game/audio/ZORAudioGainEvaluatorAlwaysOn.h"
#include "game/audio/ZORAudioGainEvaluatorManager.h"
#include "game/audio/ZORAudioGainEvaluatorProximityToLogicObject.h"
#include "game/characters/ZORActor.h"
#include "game/characters/ZORObjectAnimatorActor.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicTestHelpers.h"
#include "game/puzzles/ZORBoxObject.h"
#include "game/puzzles/ZORBoxPuzzleManager.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/FakeXQAudioManager.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/MusicCatalogueText.h"
#include "tests/support/MusicStateBuilder.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQSceneManager.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkId.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

// The order matters: it numbers the game processes from 0, and the test of process ids relies on
// "hero" being 0 and "gate" being 4.
std::vector<std::pair<std::string, std::int32_t>> SaveObjects() {
  return {{"hero", 0x1F000B}, {"ally", 0xF000A}, {"crates", 32}, {"lever", 0}, {"gate", 32}};
}

using ZORLogicTestHelpers::ModelLine;

// The blocks serve several tests. "hero" and "ally" are sync group 3 and both ready, and "lever"
// is group 5 without a ready flag. "crates" names the puzzle "yard", found as "GRID_yard", and
// "gate" names "none", which would be "GRID_none" and is absent unless a test adds it.
std::string SaveVariables() {
  std::string actors;
  // The bound is inclusive, so this makes 21 blocks, "actor_0" to "actor_20". The pose tests may
  // ask for at most that many actors.
  for (int i = 0; i <= 20; ++i) actors += GameObjectBlock("actor_" + std::to_string(i), ModelLine("actor"));
  return actors +
         GameObjectBlock("hero",
                         ModelLine("hero") + "\tI:\tseq_sync_grp_id = 3\r\n\tB:\tseq_sync_ready = TRUE\r\n") +
         GameObjectBlock("ally",
                         ModelLine("ally") + "\tI:\tseq_sync_grp_id = 3\r\n\tB:\tseq_sync_ready = TRUE\r\n") +
         GameObjectBlock("crates", "\tS:\tbox_puzzle_name = \"yard\"\r\n\tM:\tbox_state = \"0000\"\r\n") +
         GameObjectBlock("lever", "\tI:\tseq_sync_grp_id = 5\r\n") +
         GameObjectBlock("gate", "\tS:\tbox_puzzle_name = \"none\"\r\n\tM:\tbox_state = \"1\"\r\n");
}

// A 2 x 2 grid with two boxes on its first cell and a fixed block on its
// last, with twelve box objects to place.
std::unique_ptr<ZORBoxPuzzleInstance> Yard(const char* name = "GRID_yard") {
  // The fixed block does not count as a box in the grid state: a puzzle fresh from here reads 2,
  // 0, 0, 0 and is saved as "2000".
  auto yard = std::make_unique<ZORBoxPuzzleInstance>(
      name, 2u, 2u, std::vector<ZORBoxPuzzleInstance::Cell>{{2, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 1}});
  // Twelve boxes are just enough for a state such as "0183" (0 + 1 + 8 + 3 = 12), while "8860"
  // asks for 22 and is too many. Each box is handed over to the puzzle.
  for (int i = 0; i < 12; ++i) yard->AddBox(std::make_unique<ZORBoxObject>(yard.get()), 0.0f);
  // The reset comes after the boxes are added, so that there are boxes to stand on the first cell.
  yard->Reset();
  return yard;
}

}  // namespace

class ZORLogicCoreSaveTest : public ::testing::Test {
 protected:
  ZORLogicCore& Core() { return w.Core(); }
  XQStateVariables& Vars() { return *w.Core().GetStateVariables(); }
  ZORBoxPuzzleManager& Puzzles() { return w.Objects().GetBoxPuzzleManager(); }
  // This puts the given keys into the logic's save header as if a saved game had been opened.
  // Opening it again drops the earlier keys, which the tables of cases depend on. Calls that take
  // no header, such as RestoreBoxPuzzles, then read the keys from there.
  XQNamedDataStore& Header(const std::string& text) {
    XQNamedDataStore& header = w.Logic().OpenSaveHeader();
    const std::string block = "{header}\r\n" + text + "{\\header}\r\n";
    // The stream is given the string's own bytes, so the string is a named local that lasts until
    // the reading is done.
    XQStreamMemory stream(block.data(), static_cast<std::uint32_t>(block.size()));
    header.TextRead(stream);
    return header;
  }
  // Writing the whole header out as text lets a test compare names, types, values and order of the
  // keys in a single expectation.
  static std::string Text(XQNamedDataStore& header) {
    XQStreamGrowableMemory stream;
    header.TextWrite(stream);
    // The size is passed along with the buffer, so the text need not end in a null character.
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetSize());
  }

  // Members are destroyed in reverse order, so the reporter, being first, is in place while the
  // world is built and until it is gone.
  ScopedThrowingFatalReporter reporter;
  // Made before the world, so that the objects let go of them first.
  std::vector<std::unique_ptr<FakeBoneModel>> models;
  // Declared last so that it is destroyed first, while the models its actors point to still exist.
  GameLogicWorld w{SaveVariables(), SaveObjects()};
};

// --- The "LOGICCOR" record ----------------------------------------------------------------------

class ZORLogicCoreChunkTest : public ZORLogicCoreSaveTest {
 protected:
  // The record begins with a digest of the script array. Setting the scripts here gives writing
  // and reading the same digest, so a record is stale only where a test changes its bytes.
  ZORLogicCoreChunkTest() {
    const unsigned char scripts[] = {1, 2, 3, 4, 5, 6, 7, 8};
    Core().SetScriptArray(scripts, sizeof scripts);
  }
  // The record takes the full way through a save game and its image before its bytes are copied
  // out, so the tests see what a reader of the save would find.
  std::vector<std::uint8_t> Written(std::uint32_t* version = nullptr) {
    XQSaveGame save(20);
    Core().WriteSaveChunk(save);
    XQSaveGameImage written(save);
    const XQSaveGameChunkHeader* chunk = written.FindChunk(nullptr, XQSaveGameChunkId("LOGICCOR", 0, 1), 0);
    EXPECT_NE(chunk, nullptr);
    // ASSERT macros cannot be used in a function that returns a value, so the failure is noted
    // above and an empty record returned.
    if (!chunk) return {};
    if (version) *version = chunk->GetVersion();
    return {chunk->GetData(), chunk->GetData() + chunk->GetDataSize()};
  }
  // The bytes are wrapped in a new image under the wanted version, and the core's own result code
  // is returned. Here 0 means the record was taken.
  std::int32_t Read(const std::vector<std::uint8_t>& data, std::uint32_t version = 1) {
    image = SaveImageBuilder().Add("LOGICCOR", data, {}, 0, version).Build();
    // The bytes and the image over them are both members, so they last beyond the call. Each call
    // replaces them, so a chunk pointer from an earlier call must not be kept.
    saveImage = std::make_unique<XQSaveGameImage>(image.data(), static_cast<std::uint32_t>(image.size()));
    const XQSaveGameChunkHeader* chunk =
        saveImage->FindChunk(nullptr, XQSaveGameChunkId("LOGICCOR", 0, version), 0);
    EXPECT_NE(chunk, nullptr);
    // The -1 for a missing chunk differs from the codes the tests expect, 0, 2 and 3, so it cannot
    // pass for a result of the core.
    return chunk ? Core().ReadSaveChunk(*chunk) : -1;
  }
  std::vector<std::uint8_t> image;
  std::unique_ptr<XQSaveGameImage> saveImage;
};

TEST_F(ZORLogicCoreChunkTest, TheRecordHoldsTheDigestScenesAndCount) {
  std::uint32_t version = 0;
  const std::vector<std::uint8_t> data = Written(&version);
  // The 980 bytes are 16 of digest, 960 of the scene manager's record up to offset 976, and 4 for
  // the count. The ASSERT guards the reads at fixed offsets below.
  ASSERT_EQ(data.size(), 980u);
  EXPECT_EQ(version, 1u);
  std::uint8_t digest[16];
  Core().GetScriptsChecksum(digest);
  EXPECT_TRUE(std::equal(digest, digest + 16, data.begin()));
  // The scene manager's record follows the digest, its count last.
  EXPECT_EQ(SaveImageBuilder::GetU32(data, 976), Core().GetSceneManager()->GetNumSceneEntriesInitialised());
  // A record just written by the same core with the same scripts must be accepted, which sets the
  // baseline for the refusals in the next test.
  EXPECT_EQ(Read(data), 0);
}

TEST_F(ZORLogicCoreChunkTest, ForeignRecordsAreRefusedWithTheirCodes) {
  const std::vector<std::uint8_t> good = Written();
  std::vector<std::uint8_t> stale = good;
  // Byte 3 lies within the 16 digest bytes, and flipping all its bits makes sure that it differs
  // from the right value.
  stale[3] ^= 0xFF;  // made with other scripts
  std::vector<std::uint8_t> nineScenes = good;
  // Offset 976 holds the count of initialised scene entries. The rest of the record stays valid,
  // so only the count can cause the refusal.
  SaveImageBuilder::PutU32(nineScenes, 976, 9);
  // An unknown version gives code 3, and a record of the right version with wrong contents gives
  // 2.
  const struct {
    const char* what;
    std::vector<std::uint8_t> data;
    std::uint32_t version;
    std::int32_t result;
  } cases[] = {
      {"another version", good, 2, 3},
      {"short", std::vector<std::uint8_t>(good.begin(), good.end() - 4), 1, 2},
      {"long",
       [&] {
         // The size must match exactly: four bytes too many are refused just as four too few are,
         // although all the data needed would be there.
         auto d = good;
         d.resize(984);
         return d;
       }(),
       1, 2},
      {"stale scripts", stale, 1, 2},
      {"nine scenes", nineScenes, 1, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.data, c.version), c.result) << c.what;
}

// --- Header keys ----------------------------------------------------------------------------------

TEST_F(ZORLogicCoreSaveTest, TheGameKeysFollowInOrderAndComeBack) {
  // The name is given without its prefix and comes back as "LOCT_bridge", both in the header and
  // from the core.
  Core().SetSafeLocator("bridge", false);
  w.Logic().SetGameCompleted(true);
  w.Logic().SetSpecialCompletedSave(true);
  ZORBoxPuzzleInstance* yard = Puzzles().AddPuzzle(Yard());
  // Yard is frozen and enabled, dock neither, so both flag arrays hold a TRUE and a FALSE. A
  // swapped order of puzzles or a flag taken from the wrong one would show.
  yard->m_isFrozen = 1;
  Puzzles().AddPuzzle(Yard("GRID_dock"))->SetEnabled(false);
  XQNamedDataStore& header = w.Logic().OpenSaveHeader();
  Core().SaveGameHeaderKeys(header);
  // The whole text is compared, so the order of the keys counts too. No pose keys appear, because
  // no object here holds an override pose.
  EXPECT_EQ(Text(header),
            "{header}\r\n"
            "\tS:\tmemory_save_safe_locator = \"LOCT_bridge\"\r\n"
            "\tI:\tnum_box_puzzles = 2\r\n"
            "\tS[2]:\tbox_puzzle_names\r\n\t\t[0] = \"GRID_yard\"\r\n\t\t[1] = \"GRID_dock\"\r\n"
            "\tB[2]:\tbox_puzzle_enabled_flags\r\n\t\t[0] = TRUE\r\n\t\t[1] = FALSE\r\n"
            "\tB[2]:\tbox_puzzle_frozen_flags\r\n\t\t[0] = TRUE\r\n\t\t[1] = FALSE\r\n"
            "\tS[2]:\tbox_puzzle_states\r\n\t\t[0] = \"2000\"\r\n\t\t[1] = \"2000\"\r\n"
            "\tB:\tgame_was_completed = TRUE\r\n"
            "\tB:\tis_special_game_completed_save = TRUE\r\n"
            "{\\header}\r\n");
  // The special flag is taken by the save.
  EXPECT_FALSE(w.Logic().TakeSpecialCompletedSaveFlag());

  // The state is changed before the restore, so the values checked afterwards can only have come
  // from the header. The special flag needs no change, as it was taken above.
  Core().SetSafeLocator("", false);
  w.Logic().SetGameCompleted(false);
  Core().RestoreGameHeaderKeys(header);
  EXPECT_STREQ(Core().GetSafeLocatorName(), "LOCT_bridge");
  EXPECT_TRUE(w.Logic().WasGameCompleted());
  // Taking the flag clears it, so this reads it and leaves it unset again.
  EXPECT_TRUE(w.Logic().TakeSpecialCompletedSaveFlag());
}

TEST_F(ZORLogicCoreSaveTest, AStoredLocatorTooLongIsRefusedWhole) {
  Core().SetSafeLocator("bridge", false);
  // A name of 300 characters is over the limit. It must be refused, not cut short, and the locator
  // set before must still be there.
  XQNamedDataStore& header = Header("\tS:\tmemory_save_safe_locator = \"" + std::string(300, 'x') + "\"\r\n");
  EXPECT_EQ(QyFatalTextOf([&] { Core().RestoreGameHeaderKeys(header); }),
            "Assert failure: (strlen( recordString ) < XQ_STRLEN_LARGE)");
  EXPECT_STREQ(Core().GetSafeLocatorName(), "LOCT_bridge");
  // Without the locator key the restore stops before it reaches game_was_completed. The flag is
  // TRUE in the header, yet it stays false in the logic.
  XQNamedDataStore& missing = Header("\tB:\tgame_was_completed = TRUE\r\n");
  EXPECT_EQ(QyFatalTextOf([&] { Core().RestoreGameHeaderKeys(missing); }),
            "Assert failure: (ptrSafeLocatorRecord)");
  EXPECT_FALSE(w.Logic().WasGameCompleted());
}

// --- Box puzzles ----------------------------------------------------------------------------------

TEST_F(ZORLogicCoreSaveTest, SavedPuzzlesComeBackWithFlagsAndCells) {
  // The saved flags and cells all differ from those of a fresh puzzle, so each check below shows a
  // value that really came from the save.
  ZORBoxPuzzleInstance* yard = Puzzles().AddPuzzle(Yard());
  Core().RestoreGameHeaderKeys(
      Header("\tS:\tmemory_save_safe_locator = \"\"\r\n\tI:\tnum_box_puzzles = 1\r\n"
             "\tS[1]:\tbox_puzzle_names\r\n\t\t[0] = \"GRID_yard\"\r\n"
             "\tB[1]:\tbox_puzzle_enabled_flags\r\n\t\t[0] = FALSE\r\n"
             "\tB[1]:\tbox_puzzle_frozen_flags\r\n\t\t[0] = TRUE\r\n"
             "\tS[1]:\tbox_puzzle_states\r\n\t\t[0] = \"0183\"\r\n"));
  // The puzzle arrays are read from the open header by this call, and the result is true when they
  // fit the puzzles of the set.
  EXPECT_TRUE(Core().RestoreBoxPuzzles());
  EXPECT_FALSE(yard->IsEnabled());
  EXPECT_EQ(yard->m_isFrozen, 1);
  const std::vector<std::uint8_t> cells(yard->GetGridState(), yard->GetGridState() + 4);
  // The digits of "0183" are the number of boxes on each cell in order, so they become 0, 1, 8 and
  // 3.
  EXPECT_EQ(cells, (std::vector<std::uint8_t>{0, 1, 8, 3}));
  // The last box stands third on the fixed block, one level high.
  const XQVector3 last = yard->GetBox(11)->GetLocalTransform().pos;
  EXPECT_TRUE(last == XQVector3(1.0f, 3.0f, 1.0f)) << last.x << " " << last.y << " " << last.z;
}

// Every array is checked before a puzzle changes.
TEST_F(ZORLogicCoreSaveTest, DamagedPuzzleArraysStopBeforeAnythingChanges) {
  // These pieces form a valid header, and each case leaves one out or spoils one. The enabled and
  // frozen values are the opposite of a fresh puzzle's, so a partly applied restore would be seen.
  const std::string names =
      "\tS[2]:\tbox_puzzle_names\r\n\t\t[0] = \"GRID_yard\"\r\n\t\t[1] = \"GRID_dock\"\r\n";
  const std::string enabled = "\tB[2]:\tbox_puzzle_enabled_flags\r\n\t\t[0] = FALSE\r\n\t\t[1] = FALSE\r\n";
  const std::string frozen = "\tB[2]:\tbox_puzzle_frozen_flags\r\n\t\t[0] = TRUE\r\n\t\t[1] = TRUE\r\n";
  // A helper for the states alone, since they are what the last few cases vary for each puzzle.
  auto states = [](const char* a, const char* b) {
    return std::string("\tS[2]:\tbox_puzzle_states\r\n\t\t[0] = \"") + a + "\"\r\n\t\t[1] = \"" + b +
           "\"\r\n";
  };
  const std::string count = "\tI:\tnum_box_puzzles = 2\r\n";
  // A missing array, a wrong length, a wrong type and a single value in place of an array all
  // count as no usable record, so they lead to the same kind of assertion. In the states, digits
  // above 8, letters and 1024 characters are refused.
  const struct {
    const char* what;
    std::string header;
    const char* message;
  } cases[] = {
      {"no names", count + enabled + frozen + states("1111", "1111"), "Assert failure: (ptrNames)"},
      {"short names",
       count + "\tS[1]:\tbox_puzzle_names\r\n\t\t[0] = \"GRID_yard\"\r\n" + enabled + frozen +
           states("1111", "1111"),
       "Assert failure: (ptrNames)"},
      {"enabled as integers",
       count + names + "\tI[2]:\tbox_puzzle_enabled_flags\r\n\t\t[0] = 0\r\n\t\t[1] = 0\r\n" + frozen +
           states("1111", "1111"),
       "Assert failure: (ptrEnabledRecord)"},
      {"frozen single",
       count + names + enabled + "\tB:\tbox_puzzle_frozen_flags = TRUE\r\n" + states("1111", "1111"),
       "Assert failure: (ptrFrozenRecord)"},
      {"a nine", count + names + enabled + frozen + states("1111", "1911"),
       "Assert failure: (numCells < XQ_STRLEN_XLARGE) in 'box_puzzle_states'"},
      {"a letter", count + names + enabled + frozen + states("1a11", "1111"),
       "Assert failure: (numCells < XQ_STRLEN_XLARGE) in 'box_puzzle_states'"},
      {"a long state", count + names + enabled + frozen + states(std::string(1024, '1').c_str(), "1111"),
       "Assert failure: (numCells < XQ_STRLEN_XLARGE) in 'box_puzzle_states'"},
      {"no count", names + enabled + frozen + states("1111", "1111"),
       "Assert failure: (ptrNumPuzzlesRecord)"},
  };
  for (const auto& c : cases) {
    // The puzzles of the case before are removed, so each case starts with exactly one yard and
    // one dock in their first layout.
    Puzzles().DeleteSet();
    ZORBoxPuzzleInstance* yard = Puzzles().AddPuzzle(Yard());
    ZORBoxPuzzleInstance* dock = Puzzles().AddPuzzle(Yard("GRID_dock"));
    Header(c.header);
    // In the case "a nine" only the second puzzle's state is bad. The first puzzle must still be
    // untouched, which needs all the states checked before one is applied.
    EXPECT_EQ(QyFatalTextOf([&] { Core().RestoreBoxPuzzles(); }), c.message) << c.what;
    for (const ZORBoxPuzzleInstance* puzzle : {yard, dock}) {
      EXPECT_TRUE(puzzle->IsEnabled()) << c.what;
      EXPECT_EQ(puzzle->m_isFrozen, 0) << c.what;
      // The fresh layout has two boxes here, whereas "1111" would have left one.
      EXPECT_EQ(puzzle->GetGridState()[0], 2) << c.what;
    }
  }
}

// A saved puzzle that is not the set's (another name, another number of
// cells, more boxes than it has: a damaged save, or one of another version
// of the set) refuses the puzzles' restore without a fatal report: no
// puzzle changes, and the core tells the restore once. Fewer boxes are
// placed, and the spare ones stay where they stand.
TEST_F(ZORLogicCoreSaveTest, SavedPuzzlesThatDoNotFitTheSetAreRefusedWithNothingChanged) {
  ZORBoxPuzzleInstance* yard = Puzzles().AddPuzzle(Yard());
  ZORBoxPuzzleInstance* dock = Puzzles().AddPuzzle(Yard("GRID_dock"));
  // The flags are again the opposite of a fresh puzzle's. Only the second puzzle's name and the
  // two states vary.
  auto header = [](const char* dockName, const char* yardState, const char* dockState) {
    return std::string(
               "\tS:\tmemory_save_safe_locator = \"\"\r\n\tI:\tnum_box_puzzles = 2\r\n"
               "\tS[2]:\tbox_puzzle_names\r\n\t\t[0] = \"GRID_yard\"\r\n\t\t[1] = \"") +
           dockName +
           "\"\r\n"
           "\tB[2]:\tbox_puzzle_enabled_flags\r\n\t\t[0] = FALSE\r\n\t\t[1] = FALSE\r\n"
           "\tB[2]:\tbox_puzzle_frozen_flags\r\n\t\t[0] = TRUE\r\n\t\t[1] = TRUE\r\n"
           "\tS[2]:\tbox_puzzle_states\r\n\t\t[0] = \"" +
           yardState + "\"\r\n\t\t[1] = \"" + dockState + "\"\r\n";
  };
  // Yard has four cells and twelve boxes, and so does dock. "111" and "11111" miss the number of
  // cells by one either way, and "8860" needs 8 + 8 + 6 = 22 boxes.
  const struct {
    const char* what;
    const char* dockName;
    const char* dockState;
  } cases[] = {
      {"a puzzle the set lacks", "GRID_lake", "1000"},
      {"fewer cells", "GRID_dock", "111"},
      {"more cells", "GRID_dock", "11111"},
      {"more boxes than the puzzle has", "GRID_dock", "8860"},
  };
  // Nothing has been refused yet, so a refusal seen in the loop comes from the restore of that
  // case.
  EXPECT_FALSE(Core().TakeBoxPuzzleRefusal());
  for (const auto& c : cases) {
    // Yard's own state "1000" is valid and would leave one box on its first cell. The two boxes
    // still found there show that the first puzzle was not changed before the second was refused.
    Header(header(c.dockName, "1000", c.dockState));
    EXPECT_FALSE(Core().RestoreBoxPuzzles()) << c.what;
    EXPECT_TRUE(Core().TakeBoxPuzzleRefusal()) << c.what;
    // The first call hands the refusal over and clears it, so the restore is told only once.
    EXPECT_FALSE(Core().TakeBoxPuzzleRefusal()) << c.what;
    for (const ZORBoxPuzzleInstance* puzzle : {yard, dock}) {
      EXPECT_TRUE(puzzle->IsEnabled()) << c.what;
      EXPECT_EQ(puzzle->m_isFrozen, 0) << c.what;
      EXPECT_EQ(std::vector<std::uint8_t>(puzzle->GetGridState(), puzzle->GetGridState() + 4),
                (std::vector<std::uint8_t>{2, 0, 0, 0}))
          << c.what;
    }
  }

  // Box 1 is one of the two on the first cell. Its place is noted now, to compare once the restore
  // has used only box 0.
  const XQVector3 spare = yard->GetBox(1)->GetLocalTransform().pos;
  // Yard gets one box of its twelve, and dock gets 8 + 4 = 12, exactly as many as it has. Both are
  // allowed.
  Header(header("GRID_dock", "0100", "8400"));
  EXPECT_TRUE(Core().RestoreBoxPuzzles());
  EXPECT_FALSE(Core().TakeBoxPuzzleRefusal());
  EXPECT_EQ(std::vector<std::uint8_t>(yard->GetGridState(), yard->GetGridState() + 4),
            (std::vector<std::uint8_t>{0, 1, 0, 0}));
  // Box 0 is the first to be dealt out and goes to the second cell, which lies at z 1.
  EXPECT_EQ(yard->GetBox(0)->GetLocalTransform().pos.z, 1.0f);
  EXPECT_TRUE(yard->GetBox(1)->GetLocalTransform().pos == spare);
  EXPECT_EQ(dock->GetGridState()[0], 8);

  // A logic object's state on a set change is the game's own data: one
  // with more boxes than its puzzle is asserted.
  yard->Reset();
  // The digits ask for 8 + 8 + 1 + 5 = 22 boxes against twelve. Outside a restore that is an error
  // in the game's data, so it is reported and not turned into a refusal.
  Vars().SetValue("crates", "box_state", XQ_NDT_MUTABLE_STRING, "8815", XQNDS_NOT_AN_ARRAY, nullptr, true);
  EXPECT_EQ(QyFatalTextOf([&] { Core().ApplyBoxPuzzleStates(); }),
            "Assert failure: (numBoxes <= puzzle->GetNumBoxes()) in 'GRID_yard'");
  EXPECT_EQ(yard->GetGridState()[0], 2);
}

TEST_F(ZORLogicCoreSaveTest, LogicObjectsKeepTheirPuzzlesAcrossSetChanges) {
  ZORBoxPuzzleInstance* yard = Puzzles().AddPuzzle(Yard());
  // The grid is changed directly to 2, 3, 0, 0, which the store must write as "2300" into the
  // object that names this puzzle.
  yard->GetGridState()[1] = 3;
  Core().StoreBoxPuzzleStates();
  EXPECT_STREQ(Vars().GetMutableString("crates", "box_state"), "2300");

  // A state of only "0" and "2" digits is not applied; one with a "1" is.
  const struct {
    // "0202" is the telling case: had it been applied, the cells would read 0, 2, 0, 2 and not the
    // first layout. "0120" holds a 1 and so replaces the layout.
    const char* state;
    std::vector<std::uint8_t> cells;
  } cases[] = {{"0202", {2, 0, 0, 0}}, {"2000", {2, 0, 0, 0}}, {"0120", {0, 1, 2, 0}}};
  for (const auto& c : cases) {
    // The layout is put back before each case, so cells left by the case before cannot be taken
    // for a result.
    yard->Reset();
    Vars().SetValue("crates", "box_state", XQ_NDT_MUTABLE_STRING, c.state, XQNDS_NOT_AN_ARRAY, nullptr, true);
    Core().ApplyBoxPuzzleStates();
    EXPECT_EQ(std::vector<std::uint8_t>(yard->GetGridState(), yard->GetGridState() + 4), c.cells) << c.state;
  }
  // The digit 9 is more than a cell may hold, so the state is rejected while it is read and the
  // puzzle keeps its two boxes.
  Vars().SetValue("crates", "box_state", XQ_NDT_MUTABLE_STRING, "1901", XQNDS_NOT_AN_ARRAY, nullptr, true);
  yard->Reset();
  EXPECT_EQ(QyFatalTextOf([&] { Core().ApplyBoxPuzzleStates(); }),
            "Assert failure: (numCells < XQ_STRLEN_XLARGE) in 'box_state'");
  EXPECT_EQ(yard->GetGridState()[0], 2);
  // These three digits are all valid, so the reading succeeds and the stop comes from comparing
  // them with the puzzle's four cells.
  Vars().SetValue("crates", "box_state", XQ_NDT_MUTABLE_STRING, "111", XQNDS_NOT_AN_ARRAY, nullptr, true);
  EXPECT_EQ(QyFatalTextOf([&] { Core().ApplyBoxPuzzleStates(); }),
            "Box Puzzle 'GRID_yard' has 4 cells but the Logic Object has 3");
}

// During a restore the same faults that are asserted elsewhere come from a damaged save. They must
// end in a refusal that the caller can act on.
TEST_F(ZORLogicCoreSaveTest, RestoredStatesThatDoNotFitTheirPuzzleRefuseTheRestoreWithoutAReport) {
  ZORBoxPuzzleInstance* yard = Puzzles().AddPuzzle(Yard());
  auto cells = [yard] { return std::vector<std::uint8_t>(yard->GetGridState(), yard->GetGridState() + 4); };
  auto setState = [this](const char* object, const char* state) {
    Vars().SetValue(object, "box_state", XQ_NDT_MUTABLE_STRING, state, XQNDS_NOT_AN_ARRAY, nullptr, true);
  };
  // This mode is what separates the test from the one before it. It keeps the stored states from
  // being overwritten and turns reports on misfitting states into refusals.
  w.Logic().SetRestoring(true);

  // The saved states are kept: the puzzles being left write nothing over them.
  yard->GetGridState()[1] = 3;
  // The grid now reads 2300, yet the object's "0000" must survive. Writing here would replace the
  // state just loaded with that of the set being left.
  Core().StoreBoxPuzzleStates();
  EXPECT_STREQ(Vars().GetMutableString("crates", "box_state"), "0000");
  yard->Reset();

  // Each damaged state is refused whole: no report, no puzzle changes, even
  // when an earlier object's state would fit.
  const struct {
    const char* what;
    const char* crates;
    const char* gate;
  } cases[] = {
      {"more boxes than the puzzle has", "8815", "1"},
      {"a digit past 8", "1901", "1"},
      {"another number of cells", "111", "1"},
      {"empty", "", "1"},
      {"a letter in a puzzle of another set", "0120", "1x"},
      {"1024 digits in a puzzle of another set", "0120", nullptr},
  };
  // The limit for a state lies below 1024 digits, so this one is too long although all its digits
  // are valid.
  const std::string tooLong(1024, '0');
  for (const auto& c : cases) {
    setState("crates", c.crates);
    // A null in the table selects the long state, which is built at run time.
    setState("gate", c.gate ? c.gate : tooLong.c_str());
    EXPECT_EQ(QyFatalTextOf([&] { Core().ApplyBoxPuzzleStates(); }), "") << c.what;
    // Taking the refusal in each round also clears it, so the next case has to raise its own.
    EXPECT_TRUE(Core().TakeBoxPuzzleRefusal()) << c.what;
    // In the "gate" cases the state for "crates" is a valid "0120". It must not have been applied
    // before the other one was refused.
    EXPECT_EQ(cells(), (std::vector<std::uint8_t>{2, 0, 0, 0})) << c.what;
  }
  // States that fit are applied, and refuse nothing.
  setState("crates", "0120");
  setState("gate", "1");
  Core().ApplyBoxPuzzleStates();
  // The restore mode is still on here, which shows that it does not refuse by itself.
  EXPECT_FALSE(Core().TakeBoxPuzzleRefusal());
  EXPECT_EQ(cells(), (std::vector<std::uint8_t>{0, 1, 2, 0}));
}

TEST_F(ZORLogicCoreSaveTest, ARestoredStateOfAnotherSetsPuzzleThatDoesNotFitItIsDroppedWhenTheSetIsEntered) {
  Puzzles().AddPuzzle(Yard());
  auto setState = [this](const char* object, const char* state) {
    Vars().SetValue(object, "box_state", XQ_NDT_MUTABLE_STRING, state, XQNDS_NOT_AN_ARRAY, nullptr, true);
  };
  // "gate" names "GRID_none", which the set being restored does not have.
  w.Logic().SetRestoring(true);
  setState("crates", "0000");
  // Two valid digits pass the check during the restore. Whether two is the right number of cells
  // cannot be known until the puzzle itself is there.
  setState("gate", "11");
  Core().ApplyBoxPuzzleStates();
  // If the restore were refused already, the steps below would not be testing the later entry into
  // the set.
  ASSERT_FALSE(Core().TakeBoxPuzzleRefusal());
  // The restore ends before the other set is entered, so the leniency below has to come from
  // remembering that the state was restored.
  w.Logic().SetRestoring(false);

  // Entering the set that has it: two cells against four are the save's
  // fault, so the puzzle keeps its layout and the object takes it.
  ZORBoxPuzzleInstance* none = Puzzles().AddPuzzle(Yard("GRID_none"));
  EXPECT_EQ(QyFatalTextOf([&] { Core().ApplyBoxPuzzleStates(); }), "");
  EXPECT_EQ(std::vector<std::uint8_t>(none->GetGridState(), none->GetGridState() + 4),
            (std::vector<std::uint8_t>{2, 0, 0, 0}));
  // The object now holds the puzzle's real layout, four digits long, so its state fits from here
  // on.
  EXPECT_STREQ(Vars().GetMutableString("gate", "box_state"), "2000");
  EXPECT_EQ(QyFatalTextOf([&] { Core().StoreBoxPuzzleStates(); }), "");

  // From then on the state is the game's own: one that does not fit is reported.
  setState("gate", "11");
  EXPECT_EQ(QyFatalTextOf([&] { Core().ApplyBoxPuzzleStates(); }),
            "Box Puzzle 'GRID_none' has 4 cells but the Logic Object has 2");
}

// --- Override poses -------------------------------------------------------------------------------

class ZORLogicCorePoseTest : public ZORLogicCoreSaveTest {
 protected:
  // `count` actors holding a pose each ("pose_<i>"), running, with a model.
  void MakeActors(int count) {
    // The object names must have variable blocks, so count may be at most 21. "lamp" is added at
    // the end as an object that is not an actor.
    std::vector<std::pair<std::string, std::int32_t>> objects;
    objects.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) objects.emplace_back("actor_" + std::to_string(i), 0xF0006);
    objects.emplace_back("lamp", 0);
    // The world is made anew with these objects, so this must come before objects are fetched from
    // it.
    w.Remake(objects);
    // The models belong to the fixture and not to the actors, because they have to outlast the
    // world.
    for (int i = 0; i < count; ++i) models.push_back(std::make_unique<FakeBoneModel>());
    for (int i = 0; i < count; ++i) {
      ZORLogicObject& lob = w.Object(GameLogicWorld::kFirstObjectId + static_cast<std::uint32_t>(i));
      // Only objects that run have their pose saved, so the status is set explicitly.
      lob.GetOwnerProcess()->SetStatus(RS_RUNNING);
      auto* actor = dynamic_cast<ZORActor*>(lob.GetGraphicsObject());
      // A failed ASSERT returns from this helper alone. The test that called it goes on, but is
      // marked as failed.
      ASSERT_NE(actor, nullptr);
      // Naming the base class calls its SetModel directly, past any override in the actor classes,
      // so only the plain setting of the model takes place.
      actor->XQObject::SetModel(models[static_cast<std::size_t>(i)].get());
      // The old animator is deleted before its pointer is overwritten, as it would leak otherwise.
      // Deleting a null pointer does nothing.
      delete actor->m_objectAnimator;
      actor->m_objectAnimator = new ZORObjectAnimatorActor(actor);
      actor->GetActorAnimator()->UseOverriddenPoseAnimation(("pose_" + std::to_string(i)).c_str());
    }
  }
  // The cast is not checked, so the index must be that of an actor made by MakeActors, not of
  // "lamp".
  const char* PoseOf(int i) {
    ZORLogicObject& lob = w.Object(GameLogicWorld::kFirstObjectId + static_cast<std::uint32_t>(i));
    return dynamic_cast<ZORActor*>(lob.GetGraphicsObject())->GetActorAnimator()->GetOverriddenPose();
  }
};

TEST_F(ZORLogicCorePoseTest, EveryPoseIsSavedAndComesBack) {
  // With 21 actors, the lists and the checks of the last index show that the number of poses is
  // not cut off at some smaller size.
  MakeActors(21);
  XQNamedDataStore& header = w.Logic().OpenSaveHeader();
  Core().SaveGameHeaderKeys(header);
  const XQNamedDataValue* names = header.GetVar("header", "object_names", XQ_NDT_STRING);
  const XQNamedDataValue* poses = header.GetVar("header", "override_poses", XQ_NDT_STRING);
  ASSERT_NE(names, nullptr);
  ASSERT_NE(poses, nullptr);
  ASSERT_EQ(names->GetNumElements(), 21);
  ASSERT_EQ(poses->GetNumElements(), 21);
  EXPECT_STREQ(names->GetString(20), "actor_20");
  EXPECT_STREQ(poses->GetString(20), "pose_20");

  // All poses are overwritten first, so finding "pose_0" to "pose_20" again proves that they were
  // read from the header.
  for (int i = 0; i < 21; ++i) {
    ZORLogicObject& lob = w.Object(GameLogicWorld::kFirstObjectId + static_cast<std::uint32_t>(i));
    dynamic_cast<ZORActor*>(lob.GetGraphicsObject())->GetActorAnimator()->UseOverriddenPoseAnimation("other");
  }
  // The restore uses the header that is still open in the logic and pairs the two arrays by index.
  Core().RestoreOverridePoses();
  for (int i = 0; i < 21; ++i) EXPECT_EQ(std::string(PoseOf(i)), "pose_" + std::to_string(i));
}

TEST_F(ZORLogicCorePoseTest, StoppedObjectsAndBadListsAreLeftAlone) {
  MakeActors(2);
  // The first object is "actor_0". With it stopped, "actor_1" is the only one saved, which gives
  // the single element expected below.
  w.Object(GameLogicWorld::kFirstObjectId).GetOwnerProcess()->SetStatus(RS_STOPPED);
  XQNamedDataStore& header = w.Logic().OpenSaveHeader();
  Core().SaveGameHeaderKeys(header);
  ASSERT_EQ(header.GetVar("header", "object_names", XQ_NDT_STRING)->GetNumElements(), 1);

  // The names are checked first, for being an array of strings, and then the poses, for being
  // present, being strings and having the same length. All of these are reports, unlike the
  // refusals in the next test.
  const struct {
    std::string header;
    const char* message;
  } cases[] = {
      {"\tS:\tobject_names = \"actor_0\"\r\n\tS:\toverride_poses = \"x\"\r\n",
       "Assert failure: (ptrObjectNames->GetNumElements() != XQNDS_NOT_AN_ARRAY)"},
      {"\tI[1]:\tobject_names\r\n\t\t[0] = 1\r\n",
       "Assert failure: (ptrObjectNames->GetNumElements() != XQNDS_NOT_AN_ARRAY)"},
      {"\tS[1]:\tobject_names\r\n\t\t[0] = \"actor_0\"\r\n", "Assert failure: (ptrAnimNames)"},
      {"\tS[1]:\tobject_names\r\n\t\t[0] = \"actor_0\"\r\n\tS[2]:\toverride_poses\r\n\t\t[0] = \"x\"\r\n"
       "\t\t[1] = \"y\"\r\n",
       "Assert failure: (ptrAnimNames->GetNumElements() == numOverridePosesSaved)"},
      {"\tS[1]:\tobject_names\r\n\t\t[0] = \"actor_0\"\r\n\tI[1]:\toverride_poses\r\n\t\t[0] = 1\r\n",
       "Assert failure: (ptrAnimNames->GetNumElements() == numOverridePosesSaved)"},
  };
  for (const auto& c : cases) {
    Header(c.header);
    EXPECT_EQ(QyFatalTextOf([&] { Core().RestoreOverridePoses(); }), c.message) << c.header;
    // "actor_0" still holds its first pose, which a restore of any of these lists would have
    // changed to another.
    EXPECT_STREQ(PoseOf(0), "pose_0");
  }
  // Poses and puzzles share one refusal flag. A damaged list ends in a report and must not leave a
  // refusal behind for the restore to find.
  EXPECT_FALSE(Core().TakeBoxPuzzleRefusal());
}

TEST_F(ZORLogicCorePoseTest, ASaveNamingAMissingObjectOrANonActorIsRefusedWithNoPoseChanged) {
  MakeActors(2);
  // The first name is an actor of the set: its pose must not change either.
  const std::string first = "\t\t[0] = \"actor_1\"\r\n";
  // These are a name that no object has, an object that is not an actor, and an empty name. All
  // three must be found out before the valid first entry is applied.
  for (const char* name : {"ghost", "lamp", ""}) {
    SCOPED_TRACE(name);
    Header("\tS[2]:\tobject_names\r\n" + first + "\t\t[1] = \"" + name +
           "\"\r\n\tS[2]:\toverride_poses\r\n\t\t[0] = \"x\"\r\n\t\t[1] = \"y\"\r\n");
    EXPECT_EQ(QyFatalTextOf([&] { Core().RestoreOverridePoses(); }), "");
    // The same flag that tells of refused puzzles serves for refused poses, so a restore needs to
    // ask only once for both.
    EXPECT_TRUE(Core().TakeBoxPuzzleRefusal());
    EXPECT_FALSE(Core().TakeBoxPuzzleRefusal());
    EXPECT_STREQ(PoseOf(1), "pose_1");
  }
}

// --- Sync groups, game processes, music -----------------------------------------------------------

TEST_F(ZORLogicCoreSaveTest, ASyncGroupIsReadyOnceAllItsObjectsAre) {
  // Group 0 is not a valid group to ask about, so the call is asserted and gives no answer.
  EXPECT_EQ(QyFatalTextOf([&] { Core().IsSyncGroupReady(0); }), "Assert failure: (grpId != 0)");
  // Every member ready: true, and each is not ready any more.
  EXPECT_TRUE(Core().IsSyncGroupReady(3));
  EXPECT_FALSE(Vars().GetBoolean("hero", "seq_sync_ready"));
  EXPECT_FALSE(Vars().GetBoolean("ally", "seq_sync_ready"));
  // One not ready: false, nothing changed.
  const std::int32_t yes = 1;
  Vars().SetValue("hero", "seq_sync_ready", XQ_NDT_BOOLEAN, &yes, XQNDS_NOT_AN_ARRAY, nullptr, true);
  // Only "hero" is ready again, as the call above cleared "ally" too. On failure the flags must
  // stay, or a member that became ready early would be forgotten.
  EXPECT_FALSE(Core().IsSyncGroupReady(3));
  EXPECT_TRUE(Vars().GetBoolean("hero", "seq_sync_ready"));
  // A member without the flag counts as ready; a group without members is.
  EXPECT_TRUE(Core().IsSyncGroupReady(5));
  EXPECT_TRUE(Core().IsSyncGroupReady(9));
}

TEST_F(ZORLogicCoreSaveTest, GameProcessIdsAreComparedUnsigned) {
  EXPECT_STREQ(Core().GetGameProcessLob(0)->GetName(), "hero");
  EXPECT_STREQ(Core().GetGameProcessLob(4)->GetName(), "gate");
  // There are five processes, so 5 is the first id out of range. As signed numbers the other two
  // are negative and would pass a check for being less than 5, reading before the array.
  for (const std::uint32_t id : {5u, 0xFFFFFFFFu, 0x80000000u}) {
    EXPECT_EQ(QyFatalTextOf([&] { Core().GetGameProcessLob(id); }), "Assert failure: (id < m_numGameProcs)");
  }
}

class ZORLogicCoreMusicTest : public ZORLogicCoreSaveTest {
 protected:
  // This replaces the music catalogue, so one test can go through several. The text is read into a
  // store of its own, which is then put into the "music" scope.
  void Music(const std::string& variables) {
    const std::string text = "{music}\r\n" + variables + "{\\music}\r\n";
    auto store = std::make_unique<XQNamedDataStore>();
    XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
    store->TextRead(stream);
    // The scope of an earlier call is removed first, so that old and new arrays are not mixed.
    if (Vars().ScopeExists("music")) Vars().RemoveScope("music");
    Vars().OpenScope("music", "music");
    // The store is added while the scope is open, and release ends the test's ownership of it.
    Vars().AddDataStore(store.release());
    Vars().CloseScope();
  }
  ZORLogicCore::MusicRequest Request(const char* tag) {
    ZORLogicCore::MusicRequest request;
    request.tagHash = XQHashStr::Hash(tag);
    // A first value of -1 marks a descriptor as unused. It has to be set for all of them, since a
    // 0 there would ask for an evaluator of kind 0.
    for (auto& layer : request.descriptors)
      for (auto& descriptor : layer) descriptor[0] = -1;
    return request;
  }
};

TEST_F(ZORLogicCoreMusicTest, TheTagsTrackPlaysAndDamagedListsAreRefused) {
  // The three arrays belong together by index: "chase" is entry 1 and so has the file "chase.mp3"
  // and 3 layers.
  const std::string tags = "\tS[2]:\tmusic_tags\r\n\t\t[0] = \"calm\"\r\n\t\t[1] = \"chase\"\r\n";
  const std::string files =
      "\tS[2]:\tmusic_filenames\r\n\t\t[0] = \"calm.mp3\"\r\n\t\t[1] = \"chase.mp3\"\r\n";
  const std::string layers = "\tI[2]:\tmusic_num_layers\r\n\t\t[0] = 1\r\n\t\t[1] = 3\r\n";
  Music(tags + files + layers);
  EXPECT_TRUE(Core().PlayMusic(Request("chase")));
  EXPECT_EQ(Core().GetPlayingMusicTag(), "chase");
  EXPECT_EQ(Core().GetPlayingMusicFile(), "chase.mp3");
  EXPECT_EQ(Core().GetPlayingMusicLayers(), 3);
  // No tag of that name: nothing plays, and that is no failure.
  EXPECT_TRUE(Core().PlayMusic(Request("silence")));
  EXPECT_EQ(Core().GetPlayingMusicTag(), "chase");
  // A descriptor type from a save that no evaluator has fails.
  ZORLogicCore::MusicRequest bad = Request("calm");
  // The bad value is in the tenth descriptor of the fourth layer, beyond the one layer that "calm"
  // has, so the whole table has to be looked at and not just the track's own part.
  bad.descriptors[3][9][0] = 4;
  EXPECT_FALSE(Core().PlayMusic(bad));
  // The refused request must leave the music that was playing as it was.
  EXPECT_EQ(Core().GetPlayingMusicTag(), "chase");

  // A missing tag list, a plain string in place of an array, and lists shorter than the tags are
  // all caught before an index from one array is used in another.
  const struct {
    std::string variables;
    const char* message;
  } cases[] = {
      {files + layers, "Assert failure: (ptrTagNames)"},
      {tags + "\tS:\tmusic_filenames = \"calm.mp3\"\r\n" + layers, "Assert failure: (ptrFileNames)"},
      {tags + "\tS[1]:\tmusic_filenames\r\n\t\t[0] = \"calm.mp3\"\r\n" + layers,
       "Assert failure: (ptrFileNames)"},
      {tags + files + "\tI[1]:\tmusic_num_layers\r\n\t\t[0] = 1\r\n", "Assert failure: (ptrNumLayers)"},
  };
  for (const auto& c : cases) {
    Music(c.variables);
    EXPECT_EQ(QyFatalTextOf([&] { Core().PlayMusic(Request("chase")); }), c.message) << c.variables;
  }
}

// The music of a saved game: the music system's record of the cue that
// played comes back as the same cue with the same evaluators.
class ZORLogicCoreSavedMusicTest : public ZORLogicCoreMusicTest {
 protected:
  // The evaluators must exist before music is requested, as a request takes them from the pools.
  // The audio system is given pointers to this fixture's own members, which the destructor has to
  // take back.
  ZORLogicCoreSavedMusicTest() {
    Music(NamedDataTexts("music_tags", {"calm", "chase"}) +
          NamedDataTexts("music_filenames", {"calm.mp3", "chase.mp3"}) +
          NamedDataNumbers("I", "music_num_layers", {"1", "2"}));
    evaluators.CreateEvaluators(&w.Logic());
    w.Platform().GetAudioSystem()->SetAudioManager(&audio);
    w.Platform().GetAudioSystem()->SetMusicSystem(&music);
  }
  ~ZORLogicCoreSavedMusicTest() override {
    // The music is shut down while the evaluators and the audio manager still exist. Both pointers
    // are then cleared, because the world belongs to the base class and outlives the members
    // below.
    music.Shutdown();
    w.Platform().GetAudioSystem()->SetMusicSystem(nullptr);
    w.Platform().GetAudioSystem()->SetAudioManager(nullptr);
  }
  // Each kind has 40 evaluators with ids in a row, so kind 2 covers ids 80 to 119. A count under
  // 40 shows that one was not given back.
  std::int32_t FreeOfType(std::int32_t type) const {
    std::int32_t free = 0;
    for (std::int32_t i = 0; i < 40; ++i) free += evaluators.IsFree(type * 40 + i) ? 1 : 0;
    return free;
  }
  bool Restore(const std::vector<std::uint8_t>& record) {
    return Core().RestoreMusic(record.data(), static_cast<std::uint32_t>(record.size()));
  }

  // Members go in reverse order, the evaluators first and the audio manager last, so the music
  // must have let go of its evaluators by then.
  FakeXQAudioManager audio;
  XQAudioMusicSystem music{8};
  ZORAudioGainEvaluatorManager evaluators;
};

TEST_F(ZORLogicCoreSavedMusicTest, TheSavedCuePlaysAgainWithItsEvaluators) {
  // The music plays with two evaluators, and is saved.
  ZORLogicCore::MusicRequest request = Request("chase");
  request.startParameter = 1;
  request.descriptors[1][4][0] = ZOR_GAIN_EVALUATOR_ALWAYS_ON;
  // The descriptors are arrays of integers, so a float is stored by its bits. Converting the value
  // would turn 0.3 into 0.
  request.descriptors[1][4][1] = static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(0.3f));
  // Two kinds of evaluator at far apart places, layer 0 slot 0 and layer 1 slot 4, show that the
  // restore keeps the position of each.
  request.descriptors[0][0][0] = ZOR_GAIN_EVALUATOR_PROXIMITY_TO_LOGIC_OBJECT;
  request.descriptors[0][0][5] = static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(6.0f));
  request.descriptors[0][0][6] = static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(2.0f));
  // The object is referred to by the hash of its name, so the world must have a "lever" for the
  // restore to find again.
  request.descriptors[0][0][7] = static_cast<std::int32_t>(XQHashStr::Hash("lever"));
  ASSERT_TRUE(Core().PlayMusic(request));
  unsigned char saved[XQAudioMusicSystem::kMusicStateSize] = {};
  // The state is taken while the cue plays. It is both what is restored and what the final
  // comparison is made with.
  ASSERT_TRUE(music.GetCurrentMusicState(saved));

  // A new game: nothing plays; the restore plays the saved cue again.
  Core().ResetMusicAndSpeech();
  // The cue is not gone at once after the reset. The music gets a few updates, and the next line
  // makes sure that the restore does not find the old cue still there.
  for (int i = 0; i < 3; ++i) music.Update(0.5f);
  ASSERT_EQ(music.FindCue("chase"), nullptr);
  ASSERT_TRUE(Restore({saved, saved + sizeof saved}));
  XQAudioCue* cue = music.FindCue("chase");
  ASSERT_NE(cue, nullptr);
  EXPECT_EQ(cue->GetType(), 1);
  // "chase" has 2 layers in this fixture's catalogue, and the cue gets one substream for each.
  EXPECT_EQ(cue->GetNumSubstreams(), 2);
  // The cast checks the kind of evaluator as well as its place, and gives null if either is wrong.
  auto* constant = dynamic_cast<ZORAudioGainEvaluatorAlwaysOn*>(cue->GetEvaluator(1, 4));
  ASSERT_NE(constant, nullptr);
  EXPECT_FLOAT_EQ(constant->GetStoredGain(), 0.3f);
  auto* lever = dynamic_cast<ZORAudioGainEvaluatorProximityToLogicObject*>(cue->GetEvaluator(0, 0));
  ASSERT_NE(lever, nullptr);
  EXPECT_FLOAT_EQ(lever->GetRadius(), 6.0f);
  // A slot that was unused when the music was saved stays empty after the restore.
  EXPECT_EQ(cue->GetEvaluator(0, 1), nullptr);
  unsigned char again[XQAudioMusicSystem::kMusicStateSize] = {};
  ASSERT_TRUE(music.GetCurrentMusicState(again));
  // Saving the restored music must give the same bytes, which also covers the values not checked
  // one by one above.
  EXPECT_TRUE(std::equal(saved, saved + sizeof saved, again));
}

TEST_F(ZORLogicCoreSavedMusicTest, RecordsTheMusicCannotTakeAreRefused) {
  // A track the game does not have: nothing to play, and no failure.
  EXPECT_TRUE(Restore(MusicStateBuilder("storm", 0).Bytes()));
  EXPECT_EQ(music.FindCue("storm"), nullptr);

  // Every evaluator of a kind taken: the music cannot be as it was saved.
  for (std::int32_t i = 0; i < 40; ++i) ASSERT_NE(evaluators.AllocateEvaluator(3), nullptr);
  // The usable kinds are 0 to 3 and "chase" has the layers 0 and 1, so kind 4 and layer 2 are each
  // one too many. No object is called "anvil". A record has 1448 bytes, and one byte less or more
  // is refused.
  const struct {
    const char* what;
    std::vector<std::uint8_t> record;
  } cases[] = {
      {"a kind no pool has", MusicStateBuilder("chase", 0).Evaluator(0, 0, 4, 0.5f).Bytes()},
      {"an exhausted pool", MusicStateBuilder("chase", 0).Evaluator(0, 0, 3, 0.5f).Bytes()},
      {"a layer the track lacks", MusicStateBuilder("chase", 0).Evaluator(2, 0, 2, 0.5f).Bytes()},
      {"an object that is gone",
       MusicStateBuilder("chase", 0).Evaluator(0, 0, 0, 0.5f, "anvil", 1, 0.0f, 4.0f).Bytes()},
      {"a short record", MusicStateBuilder("chase", 0).Resize(1447).Bytes()},
      {"a long record", MusicStateBuilder("chase", 0).Resize(1449).Bytes()},
  };
  for (const auto& c : cases) {
    // Kind 3 is left out of the count, since this test holds all of that pool itself.
    EXPECT_FALSE(Restore(c.record)) << c.what;
    // An evaluator the music could not take went back to its pool.
    for (const std::int32_t type : {0, 1, 2}) EXPECT_EQ(FreeOfType(type), 40) << c.what << " " << type;
  }
  // The size is right here, so only the null pointer can be the reason for the refusal.
  EXPECT_FALSE(Core().RestoreMusic(nullptr, XQAudioMusicSystem::kMusicStateSize));
}

// A saved game whose game keys would stop the restore is refused before
// anything is read from it.
TEST_F(ZORLogicCoreSaveTest, HeadersTheRestoreWouldStopOnAreRefusedFirst) {
  const std::string base = "\tS:\tsection_name = \"paris\"\r\n\tS:\tchapter_name = \"c1\"\r\n";
  const std::string locator = "\tS:\tmemory_save_safe_locator = \"\"\r\n";
  // The arrays have one entry each, so they match a puzzle count of 1 and no other. The states are
  // added by the cases, as some of them need a bad one.
  const std::string puzzles =
      "\tS[1]:\tbox_puzzle_names\r\n\t\t[0] = \"GRID_yard\"\r\n"
      "\tB[1]:\tbox_puzzle_enabled_flags\r\n\t\t[0] = TRUE\r\n"
      "\tB[1]:\tbox_puzzle_frozen_flags\r\n\t\t[0] = FALSE\r\n";
  // This check looks at the header alone, not at the set: "with puzzles" is accepted although no
  // puzzle was added, and "with poses" although no object is called "a". Whether the names fit is
  // found out later, by the restore itself.
  const struct {
    const char* what;
    std::string header;
    bool restorable;
  } cases[] = {
      {"plain", base + locator + "\tI:\tnum_box_puzzles = 0\r\n", true},
      {"no puzzle count", base + locator, false},
      {"a negative puzzle count", base + locator + "\tI:\tnum_box_puzzles = -1\r\n", false},
      {"with puzzles",
       base + locator + "\tI:\tnum_box_puzzles = 1\r\n" + puzzles +
           "\tS[1]:\tbox_puzzle_states\r\n\t\t[0] = \"0120\"\r\n",
       true},
      {"with poses",
       base + locator + "\tI:\tnum_box_puzzles = 0\r\n" +
           "\tS[1]:\tobject_names\r\n\t\t[0] = \"a\"\r\n"
           "\tS[1]:\toverride_poses\r\n\t\t[0] = \"p\"\r\n",
       true},
      {"no locator", base, false},
      {"long locator", base + "\tS:\tmemory_save_safe_locator = \"" + std::string(256, 'l') + "\"\r\n",
       false},
      {"completion as integer", base + locator + "\tI:\tgame_was_completed = 1\r\n", false},
      {"a nine",
       base + locator + "\tI:\tnum_box_puzzles = 1\r\n" + puzzles +
           "\tS[1]:\tbox_puzzle_states\r\n\t\t[0] = \"0920\"\r\n",
       false},
      {"puzzles short",
       base + locator + "\tI:\tnum_box_puzzles = 2\r\n" + puzzles +
           "\tS[1]:\tbox_puzzle_states\r\n\t\t[0] = \"0120\"\r\n",
       false},
      {"poses uneven",
       base + locator + "\tI:\tnum_box_puzzles = 0\r\n\tS[1]:\tobject_names\r\n\t\t[0] = \"a\"\r\n", false},
  };
  // The answer is a plain true or false with no fatal report, so a bad save can be turned down
  // while the running game is still whole.
  for (const auto& c : cases) EXPECT_EQ(Core().IsRestorableHeader(Header(c.header)), c.restorable) << c.what;
}
