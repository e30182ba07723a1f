/*
 * Checks reading and writing of hacking layouts against a real grid and files on disk.
 * HackingLayoutWriter builds the bytes, Read feeds them to a grid it has just reset, and the tests
 * compare the fatal text, item count, cells and time limit. The later tests go through the puzzle
 * and the layout folder, and look for refusals in the log. Each test has its own world, made by
 * the fixture before the body runs.
 */
#include "game/puzzles/ZORHackingFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/puzzles/ZORHackingGridEntryHolder.h"
#include "tests/support/HackingPuzzleWorld.h"
#include "tests/support/ReturningFatalReporter.h"

namespace {

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty text.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ZORHackingFileTest : public ::testing::Test {
 protected:
  ZORHackingFileTest() { world.Make(); }

  // Reads the layout into a freshly reset grid; the fatal message, if any.
  std::string Read(const HackingLayoutWriter& layout) {
    // Reset keeps the time limit, so one set before the read is still there if the layout brings
    // none.
    world.Grid().Reset();
    const std::vector<std::uint8_t> bytes = layout.Bytes();
    return QyFatalTextOf([&] { ReadHackingPuzzle(world.Grid(), bytes.data(), bytes.size()); });
  }
  // The type and direction at (x, y), or (0, -2) for an empty holder.
  std::pair<std::int32_t, std::int32_t> At(std::int32_t x, std::int32_t y) {
    // The position must lie inside the grid, since GetHolder gives null outside it. A rotation can
    // itself be -1, hence -2 for an empty holder.
    const ZORHackingGridEntry* entry = world.Grid().GetHolder(x, y)->GetEntry();
    if (!entry) return {0, -2};
    return {entry->GetType(), entry->GetRotation().Get()};
  }

  // The debug output is the GUI log recorder's platform, current while the world lives.
  HackingPuzzleWorld world;
};

// Items are counted after a failure too, because the cells placed before it stay: the duplicate at
// (2, 2) leaves one, the second being refused before it is counted. Column 10 and row -5 give
// different texts, as AddEntry tests only the upper bounds itself and leaves other negatives to
// GetIndex.
TEST_F(ZORHackingFileTest, ReadsRecordsAndRefusesWhatDoesNotFit) {
  struct Case {
    const char* name;
    HackingLayoutWriter layout;
    const char* fatal;
    std::int32_t items;
  } cases[] = {
      {"no records: 12 bytes", HackingLayoutWriter().TimeLimit(45), "", 0},
      {"version 2 with more", HackingLayoutWriter().Version(2).TimeLimit(45),
       "Assert failure: (filesize == index)", 0},
      {"a skipped record still counts", HackingLayoutWriter().Record(5, 5, -1, 0).Cell(1, 1, 4, 0), "", 1},
      {"a duplicate", HackingLayoutWriter().Cell(2, 2, 4, 0).Cell(2, 2, 5, 0), "Assert failure: (IsEmpty())",
       1},
      {"a count past the end", HackingLayoutWriter().Cell(0, 0, 1, 2).Count(1000000),
       "Assert failure: (filesize == index)", 1},
      {"a count past the records by one", HackingLayoutWriter().Cell(0, 0, 1, 2).Count(2),
       "Assert failure: (filesize == index)", 1},
      {"a negative count reads no record", HackingLayoutWriter().Count(-3), "", 0},
      {"code 13", HackingLayoutWriter().Record(0, 0, 13, 0), "Assert failure: (result!=NONE)", 0},
      {"code -2", HackingLayoutWriter().Record(0, 0, -2, 0), "Assert failure: (result!=NONE)", 0},
      {"column 10", HackingLayoutWriter().Cell(10, 0, 4, 0), "Assert failure: (FALSE)", 0},
      {"row -5", HackingLayoutWriter().Cell(0, -5, 4, 0),
       "Assert failure: (x >= 0 && x < m_width && y >= 0 && y < m_height)", 0},
      {"no time limit word", HackingLayoutWriter().NoTimeLimit(), "Assert failure: (filesize == index)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.layout), c.fatal);
    EXPECT_EQ(world.Grid().GetNumItems(), c.items);
  }
}

// Read is not used, as its reset would hide whether the grid was touched. The version alone passes
// in silence, while the table above has the same version with more bytes fail the size check.
TEST_F(ZORHackingFileTest, AnotherVersionReadsNothingAndFitsOnlyInFourBytes) {
  world.Grid().AdjustTimeLimit(30);
  world.Grid().AddEntry(ZORHackingGridEntry::WALL, 1, 1, 0);
  const std::vector<std::uint8_t> version2 = {2, 0, 0, 0};
  EXPECT_EQ(QyFatalTextOf([&] { ReadHackingPuzzle(world.Grid(), version2.data(), version2.size()); }), "");
  EXPECT_EQ(world.Grid().GetNumItems(), 1) << "the grid stays as it was";
  EXPECT_EQ(world.Grid().GetTimeLimit(), 30);
}

TEST_F(ZORHackingFileTest, ShortBuffersNeverReadPastTheirEnd) {
  const std::vector<std::uint8_t> whole = HackingLayoutWriter::EveryKind().Bytes();
  // Steps of 3 cut both inside and between the four-byte words: 0, 3, 6, 9, 12 and on. The full
  // size is left out, so every cut must fail.
  for (std::size_t size = 0; size < whole.size(); size += 3) {
    SCOPED_TRACE(size);
    world.Grid().Reset();
    // A copy of exactly `size` bytes, so that the sanitizer sees any read beyond it.
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(QyFatalTextOf([&] { ReadHackingPuzzle(world.Grid(), cut.data(), cut.size()); }),
              "Assert failure: (filesize == index)");
  }
}

TEST_F(ZORHackingFileTest, DirectionsClampAndFreeCellsFillInRowOrder) {
  HackingLayoutWriter layout;
  // Directions are held to -1..7. A -1 in either coordinate drops the other too: (-1, 3) leaves
  // row 3 and takes index 2, the first free one after the two cells before it, and (4, -1) takes
  // index 3. The last cell has index 9 + 11 x 10 = 119.
  layout.Cell(0, 0, 5, 9).Cell(1, 0, 5, -5).Cell(-1, 3, 4, 2).Cell(4, -1, 4, 2).Cell(9, 11, 5, 2147483647);
  ASSERT_EQ(Read(layout.TimeLimit(30)), "");
  EXPECT_EQ(At(0, 0), std::make_pair(5, 7));
  EXPECT_EQ(At(1, 0), std::make_pair(5, -1));
  EXPECT_EQ(At(2, 0), std::make_pair(4, 2)) << "x = -1: the first free holder of row 0";
  EXPECT_EQ(At(3, 0), std::make_pair(4, 2)) << "y = -1 too";
  EXPECT_EQ(At(9, 11), std::make_pair(5, 7));
  EXPECT_EQ(world.Grid().GetNumItems(), 5);
  EXPECT_EQ(world.Grid().GetTimeLimit(), 30);
}

TEST_F(ZORHackingFileTest, ATimeLimitOfZeroOrLessIsNoLimit) {
  for (const std::int32_t limit : {0, -7, -1}) {
    SCOPED_TRACE(limit);
    // The limit is set before each read, so a -1 afterwards comes from the layout and not from the
    // round before.
    world.Grid().AdjustTimeLimit(40);
    ASSERT_EQ(Read(HackingLayoutWriter::StraightShot(limit)), "");
    EXPECT_EQ(world.Grid().GetTimeLimit(), -1);
    world.puzzle->Update(0.5f);
    EXPECT_FLOAT_EQ(world.puzzle->GetTimeLeft()->GetValue(), 1.0f) << "no division by zero";
  }
}

TEST_F(ZORHackingFileTest, CodesMapTypesBothWays) {
  for (std::int32_t type = 1; type <= 13; ++type) {
    const auto entryType = static_cast<ZORHackingGridEntry::EntryType>(type);
    EXPECT_EQ(EntryTypeToFileCode(entryType), type - 1);
    EXPECT_EQ(FileCodeToEntryType(type - 1), entryType);
  }
  EXPECT_EQ(QyFatalTextOf([] { EntryTypeToFileCode(ZORHackingGridEntry::NONE); }),
            "Assert failure: (result!=-1)");
  EXPECT_EQ(QyFatalTextOf([] { FileCodeToEntryType(-1); }), "Assert failure: (result!=NONE)");
}

TEST_F(ZORHackingFileTest, LoadingThenSavingGivesTheSameBytes) {
  HackingLayoutWriter layout;
  // The cells are listed by rising index (3, 7, 20, 59, 112), as the comparison is byte for byte
  // and record order counts.
  layout.Cell(3, 0, 1, 4)
      .Cell(7, 0, 8, 1)
      .Cell(0, 2, 11, 6)
      .Cell(9, 5, 13, 0)
      .Cell(2, 11, 9, 3)
      .TimeLimit(75);
  world.WriteLayout("vault", layout);
  world.puzzle->LoadPuzzle("vault");
  ASSERT_EQ(world.Grid().GetNumItems(), 5);
  EXPECT_EQ(world.puzzle->GetFileName(), "vault.hp");
  // With the source removed, the bytes compared below can only come from the save.
  std::filesystem::remove(world.LayoutPath("vault.hp"));
  ASSERT_TRUE(WriteHackingPuzzleFile(world.Grid(), "vault.hp"));
  EXPECT_EQ(ReadAll(world.LayoutPath("vault.hp")), layout.Text());
  EXPECT_FALSE(std::filesystem::exists(world.LayoutPath("vault.hp.tmp")));
}

TEST_F(ZORHackingFileTest, MissingAndRefusedNamesLoadNothing) {
  world.Grid().AdjustTimeLimit(20);
  // This layout exists, so the path through ".." would reach it if the name were accepted;
  // "absent" is a plain name without a file.
  world.WriteLayout("secret", HackingLayoutWriter::StraightShot(60));
  for (const char* name : {"absent", "../HackGame/secret", "..", "C:secret", ""}) {
    SCOPED_TRACE(name);
    world.puzzle->LoadPuzzle(name);
    EXPECT_EQ(world.Grid().GetNumItems(), 0);
    EXPECT_EQ(world.Grid().GetTimeLimit(), 20) << "the previous limit stays";
  }
  EXPECT_NE(world.world.log.Text().find("refused the layout name \"../HackGame/secret.hp\""),
            std::string::npos);
}

TEST_F(ZORHackingFileTest, SavingWithoutANameWritesNothing) {
  world.WriteLayout("vault", HackingLayoutWriter::StraightShot(60));
  world.puzzle->LoadPuzzle("vault");
  // Hiding drops the file name, so the save has no target. The folder must still hold just the one
  // file written above.
  world.puzzle->Hide(true);
  EXPECT_EQ(world.puzzle->GetFileName(), "");
  ASSERT_TRUE(world.Signal("hc", "save"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(world.LayoutPath("")),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_NE(world.world.log.Text().find("nothing written"), std::string::npos);
}

TEST_F(ZORHackingFileTest, AFailedWriteKeepsTheOldLayout) {
  const HackingLayoutWriter old = HackingLayoutWriter::StraightShot(60);
  world.WriteLayout("vault", old);
  world.puzzle->LoadPuzzle("vault");
  // The extra wall makes the grid differ from the stored layout, so an unchanged file shows that
  // nothing was written.
  world.Grid().AddEntry(ZORHackingGridEntry::WALL, 5, 5, 0);
  // The temporary file cannot be made: a folder stands in its place.
  std::filesystem::create_directories(world.LayoutPath("vault.hp.tmp"));
  EXPECT_FALSE(WriteHackingPuzzleFile(world.Grid(), "vault.hp"));
  EXPECT_EQ(ReadAll(world.LayoutPath("vault.hp")), old.Text());
  EXPECT_NE(world.world.log.Text().find("the layout is unchanged"), std::string::npos);
}

TEST_F(ZORHackingFileTest, ACountMismatchIsReportedBeforeTheFileIsTouched) {
  const HackingLayoutWriter old = HackingLayoutWriter::StraightShot(60);
  world.WriteLayout("vault", old);
  world.puzzle->LoadPuzzle("vault");
  // This lowers the count while the cell stays in its holder, so the two no longer agree.
  world.Grid().ForgetItem();
  ScopedReturningReporter returning;
  EXPECT_FALSE(WriteHackingPuzzleFile(world.Grid(), "vault.hp"));
  EXPECT_EQ(ScopedReturningReporter::Messages(),
            std::vector<std::string>{"Assert failure: (entryNum == grid.GetNumItems())"});
  EXPECT_EQ(ReadAll(world.LayoutPath("vault.hp")), old.Text());
}

}  // namespace
