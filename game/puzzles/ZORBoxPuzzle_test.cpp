// Box puzzles built from set data: moves, heights, cells, placing and the
// refusal of malformed grid records.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/puzzles/ZORBoxObject.h"
#include "game/puzzles/ZORBoxPuzzleInstance.h"
#include "game/puzzles/ZORBoxPuzzleManager.h"
#include "game/puzzles/ZORPuzzleAngles.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionUnitPolygonalQyDynamic.h"
#include "xq/maths/XQFrustum.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQSetImage.h"

namespace {

using ZORPuzzleAngles::kPi;

/// A box model that logs its flags, drawing and deletion.
class BoxModel : public XQModel {
 public:
  // The log is held by reference and written up to the destructor, so it must outlive the model.
  explicit BoxModel(std::vector<std::string>& log) : m_log(log) {}
  ~BoxModel() override { m_log.push_back("delete"); }
  QyNodePtr GetEntity() override { return {}; }
  QyNodePtr GetSecondNode() override { return {}; }
  void SetLocalTransform(const XQMatrix4& /*transform*/, int /*flag*/) override {}
  void Render(XQRenderer* /*renderer*/) override { m_log.push_back("render"); }
  // Sets or clears just the bits in `mask` and keeps the rest, so a test can check one group of
  // flags after several calls.
  void SetFlags(std::uint32_t mask, bool on) override { flags = on ? flags | mask : flags & ~mask; }
  std::uint32_t flags = 0;

 private:
  std::vector<std::string>& m_log;
};

/// The manager with the loader's two calls logged ("model FILE",
/// "collision FILE") and answered by `BoxModel`s and plain units.
class LoggedBoxPuzzles : public ZORBoxPuzzleManager {
 public:
  // The boxes' models log into `log` as they go.
  ~LoggedBoxPuzzles() override { DeleteSet(); }
  // `LoadSet` reaches this override through the virtual call, so no model file is read. The new
  // model passes to the caller, which deletes it with its box.
  XQModel* LoadBoxModel(const char* file) override {
    log.push_back(std::string("model ") + file);
    return new BoxModel(log);
  }
  XQCollisionUnitPolygonalQyDynamic* LoadBoxCollisionModel(const char* file) override {
    // The manager passes the model file here; logging the derived name lets a test check the `_c0`
    // rule along with the call.
    log.push_back("collision " + CollisionFileOf(file));
    return new XQCollisionUnitPolygonalQyDynamic;
  }
  // As a member of the derived class this vector is destroyed before the base destructor runs.
  // Leaving the puzzles to the base would have the models write "delete" into a dead vector.
  std::vector<std::string> log;
};

/// Cells of a grid from (amount, floor, type) triples.
std::vector<std::int32_t> Cells(std::initializer_list<std::int32_t> values) {
  return values;
}

/// Ordinary cells holding `amounts` boxes (floor 0), row-major.
std::vector<std::int32_t> Amounts(const std::vector<std::int32_t>& amounts) {
  std::vector<std::int32_t> cells;
  // Each amount becomes one (amount, floor, type) triple: {2, 1} gives {2, 0, 0, 1, 0, 0}.
  for (const std::int32_t a : amounts) cells.insert(cells.end(), {a, 0, 0});
  return cells;
}

// Fixture with one image and one manager per test. Loading again replaces the puzzles, so a table
// test can call `Grid` for each case, but a reference from an earlier call is dead after the next
// one.
class ZORBoxPuzzleTest : public ::testing::Test {
 protected:
  /// Loads a set of these grids; the first puzzle.
  ZORBoxPuzzleInstance& Load(std::vector<SetImageBuilder::Grid> grids) {
    SetImageBuilder b;
    b.grids = std::move(grids);
    // A null answer means the image was accepted; otherwise it is the reason, which is printed
    // with the failure.
    const char* why = m_image.Load(b.Build());
    EXPECT_EQ(why, nullptr) << why;
    EXPECT_TRUE(m_puzzles.LoadSet(m_image, nullptr, "set", "set.dat"));
    // Needs at least one grid in the set, since `GetPuzzle` answers null outside the list.
    return *m_puzzles.GetPuzzle(0);
  }
  /// One grid of `rows` x `columns` with these cells at the origin.
  ZORBoxPuzzleInstance& Grid(std::uint32_t rows, std::uint32_t columns, std::vector<std::int32_t> cells) {
    SetImageBuilder::Grid grid;
    grid.rows = rows;
    grid.columns = columns;
    // Three numbers per cell, row by row, so `cells` must hold 3 * rows * columns values.
    grid.cells = std::move(cells);
    return Load({grid});
  }
  static std::vector<std::uint8_t> State(const ZORBoxPuzzleInstance& puzzle) {
    // Copies one byte per cell, so the result compares by value and does not follow later moves.
    return {puzzle.GetGridState(), puzzle.GetGridState() + puzzle.GetNumCells()};
  }

  ScopedThrowingFatalReporter m_fatal;
  // Declared before the manager and so destroyed after it: the manager keeps a pointer to this
  // set.
  XQSetImage m_image;
  LoggedBoxPuzzles m_puzzles;
};

// Packs a cell number into the low 28 bits and the direction above them: cell 3 with direction 2
// is 0x20000003. Directions 0 to 3 leave the sign bit clear, so no such word equals the -1 that
// `GetCellAt` gives for "no cell".
std::int32_t Word(std::uint32_t cell, std::uint32_t direction) {
  return static_cast<std::int32_t>(cell | direction << 28);
}

// --- Building ----------------------------------------------------------------------------------

TEST_F(ZORBoxPuzzleTest, EachBoxOfEachOrdinaryCellIsBuiltWithItsModelAndCollision) {
  SetImageBuilder::Grid grid;
  grid.rows = 1;
  grid.columns = 3;
  grid.model = 3;
  grid.y = 10.0f;
  // Two boxes on floor 3, a fixed block of height 5 (no boxes), one box.
  grid.cells = Cells({2, 3, 0, 5, 0, 1, 1, 0, 0});
  SetImageBuilder::Grid second;
  second.name = "GRID_second";
  const ZORBoxPuzzleInstance& puzzle = Load({grid, second});

  // Stops the test here on a wrong count, because the next line dereferences the second puzzle.
  ASSERT_EQ(m_puzzles.GetNumPuzzles(), 2);
  EXPECT_EQ(m_puzzles.GetPuzzle(1)->GetName(), "GRID_second");
  // 2 + 0 + 1: the fixed block's amount of 5 is a height and adds no boxes.
  ASSERT_EQ(puzzle.GetNumBoxes(), 3u);
  const std::string model = "Data/Global/Graphics/Objects/box_3_metal_crate/box_3_metal_crate.qpc";
  const std::string collision = "Data/Global/Graphics/Objects/box_3_metal_crate/box_3_metal_crate_c0.qpc";
  // A box's model is loaded before its collision, so the first two entries both belong to box 0.
  EXPECT_EQ(m_puzzles.log[0], "model " + model);
  EXPECT_EQ(m_puzzles.log[1], "collision " + collision);
  const ZORBoxObject& box = *puzzle.GetBox(0);
  EXPECT_EQ(box.m_type, 108);
  EXPECT_EQ(box.GetPuzzle(), &puzzle);
  ASSERT_NE(box.GetCollisionModel(), nullptr);
  EXPECT_NE(box.GetCollisionModel()->GetLevel(XQCollisionModel::kPolygonalBit | 0), nullptr);
  // Masking first requires the whole set of colliding bits while ignoring other flags the box may
  // have set.
  EXPECT_EQ(static_cast<BoxModel*>(box.GetModel())->flags & ZORBoxObject::kCollidingFlags,
            ZORBoxObject::kCollidingFlags);
  // The boxes stand from floor 3 up, and the third on its own cell.
  EXPECT_EQ(puzzle.GetBox(1)->GetLocalTransform().pos.y, 14.0f);
  // Columns run along z: column 2 at spacing 1 puts the box at z = 2.
  EXPECT_EQ(puzzle.GetBox(2)->GetLocalTransform().pos.z, 2.0f);
  // The state counts boxes, not heights, so the fixed block of height 5 is 0 here.
  EXPECT_EQ(State(puzzle), (std::vector<std::uint8_t>{2, 0, 1}));
  // Heights of the boxes (10 + 3 and 10 + 4, 10), then 1 below and 2 above.
  EXPECT_EQ(puzzle.GetLowerBound(), -1.0f);
  // The highest box stands at 10 + 4 = 14, and 14 + 2 = 16. The lower bound stays 1 below world
  // height 0 because no box stands under that.
  EXPECT_EQ(puzzle.GetUpperBound(), 16.0f);
  // The sphere spans (0, -1, 0) to (1, 16, 3).
  EXPECT_NEAR(puzzle.GetBoundingSphere().m_centre.y, 7.5f, 1e-5f);
  // Half the diagonal of a volume measuring 1 x 17 x 3: sqrt(1 + 289 + 9) / 2, about 8.65.
  EXPECT_NEAR(puzzle.GetBoundingSphere().m_radius, std::sqrt(1.0f + 289.0f + 9.0f) / 2.0f, 1e-5f);
}

TEST_F(ZORBoxPuzzleTest, FileNamesOfTheLoaderCallsComeFromTheModelFile) {
  EXPECT_EQ(ZORBoxPuzzleManager::CollisionFileOf("a/b/box.qpc"), "a/b/box_c0.qpc");
  // A dot in a folder name does not start an extension, so the suffix goes at the very end here.
  EXPECT_EQ(ZORBoxPuzzleManager::CollisionFileOf("a.b/box"), "a.b/box_c0");
  EXPECT_EQ(ZORBoxPuzzleManager::TextureFolderOf("a/b/box.qpc"), "a/b/textures/");
  EXPECT_EQ(ZORBoxPuzzleManager::TextureFolderOf("box.qpc"), "textures/");
}

// Each case spoils the second of two grids. The first stays good, so an empty log afterwards shows
// that the records are all checked before the first box is loaded, not one by one while building.
TEST_F(ZORBoxPuzzleTest, MalformedGridRecordsAreRefusedBeforeAnyBoxIsBuilt) {
  const struct {
    const char* what;
    void (*change)(SetImageBuilder::Grid&);
    // Bytes dropped from the end of the built image. One byte takes the terminator of the last
    // grid's name; 20 reach on into that grid's cells.
    std::size_t cut;
    const char* check;
  } cases[] = {
      {"cut cells", [](SetImageBuilder::Grid&) {}, 20, "a box-puzzle grid's cells reach past the set data"},
      {"unterminated name", [](SetImageBuilder::Grid&) {}, 1,
       "a box-puzzle grid's name does not end inside the set data"},
      {"model 6", [](SetImageBuilder::Grid& g) { g.model = 6; }, 0,
       "a box-puzzle grid's model index is outside 0..5"},
      {"model -1", [](SetImageBuilder::Grid& g) { g.model = -1; }, 0,
       "a box-puzzle grid's model index is outside 0..5"},
      {"amount 256",
       [](SetImageBuilder::Grid& g) {
         // 256 is the first amount that does not fit the one byte per cell of the grid state.
         g.cells = Cells({1, 0, 0, 256, 0, 0});
       },
       0, "a box-puzzle cell's amount is outside 0..255"},
      {"amount -1",
       [](SetImageBuilder::Grid& g) {
         // Type 2 is held to 0..255 as type 0 is; only the fixed blocks of type 1 may go beyond,
         // as the test with height 300 shows.
         g.cells = Cells({1, 0, 0, -1, 0, 2});
       },
       0, "a box-puzzle cell's amount is outside 0..255"},
      {"row spacing 0", [](SetImageBuilder::Grid& g) { g.rowSpacing = 0.0f; }, 0,
       "a box-puzzle grid's spacing is 0 or not finite"},
      {"column spacing NaN", [](SetImageBuilder::Grid& g) { g.columnSpacing = std::nanf(""); }, 0,
       "a box-puzzle grid's spacing is 0 or not finite"},
      {"rows x columns past 32 bits",
       [](SetImageBuilder::Grid& g) {
         // 0x10000 * 0x10001 is 2^32 + 0x10000, which wraps to 0x10000 in 32 bits. A check on the
         // wrapped product would take this for a modest grid.
         g.rows = 0x10000;
         g.columns = 0x10001;
       },
       0, "a box-puzzle grid has 2^28 cells or more"},
      {"2^28 cells",
       [](SetImageBuilder::Grid& g) {
         // Exactly 2^28 cells, the smallest count refused: cell numbers share a word with the
         // direction and have 28 bits.
         g.rows = 0x4000;
         g.columns = 0x4000;
       },
       0, "a box-puzzle grid has 2^28 cells or more"},
      {"more cells than the data",
       [](SetImageBuilder::Grid& g) {
         // 2^24 cells pass the count limit, so this case reaches the check against the length of
         // the data.
         g.rows = 0x1000;
         g.columns = 0x1000;
       },
       0, "a box-puzzle grid's cells reach past the set data"},
  };
  for (const auto& c : cases) {
    SetImageBuilder b;
    SetImageBuilder::Grid good;
    good.name = "GRID_good";
    SetImageBuilder::Grid bad;
    bad.rows = 1;
    bad.columns = 2;
    bad.cells = Cells({1, 0, 0, 1, 0, 0});
    c.change(bad);
    b.grids = {good, bad};
    std::vector<std::uint8_t> bytes = b.Build();
    // The cut is made on the finished bytes, so the record's counts still promise the full data.
    bytes.resize(bytes.size() - c.cut);
    XQSetImage image;
    // The image itself loads even with a bad grid record; it is `LoadSet` that must notice.
    ASSERT_EQ(image.Load(std::move(bytes)), nullptr) << c.what;
    // A fresh manager per case, so its count and log can only come from this load.
    LoggedBoxPuzzles puzzles;
    EXPECT_EQ(QyFatalTextOf([&] { puzzles.LoadSet(image, nullptr, "set", "set.dat"); }),
              std::string("LoadSet(\"set\",\"set.dat\"): \"set.dat\" is malformed (") + c.check + ").")
        << c.what;
    EXPECT_EQ(puzzles.GetNumPuzzles(), 0) << c.what;
    EXPECT_TRUE(puzzles.log.empty()) << c.what;
  }
}

TEST_F(ZORBoxPuzzleTest, AFixedBlockMayBeTallerThanAByte) {
  const ZORBoxPuzzleInstance& puzzle = Grid(1, 2, Cells({300, 0, 1, 0, 0, 0}));
  // Starts as true so that the check below proves the call writes false.
  bool boxes = true;
  EXPECT_EQ(puzzle.GetCellHeight(Word(0, 0), boxes), 300.0f);
  EXPECT_FALSE(boxes);
}

TEST_F(ZORBoxPuzzleTest, PuzzlesAreFoundByTheirExactName) {
  SetImageBuilder::Grid a;
  a.name = "GRID_yard";
  SetImageBuilder::Grid b;
  b.name = "GRID_Dock";
  Load({a, b});
  EXPECT_EQ(m_puzzles.FindPuzzle("GRID_Dock"), m_puzzles.GetPuzzle(1));
  // Differs from the stored name in case only; the next line tries a mere prefix of "GRID_yard".
  EXPECT_EQ(m_puzzles.FindPuzzle("GRID_dock"), nullptr);
  EXPECT_EQ(m_puzzles.FindPuzzle("GRID_yar"), nullptr);
  EXPECT_EQ(QyFatalTextOf([&] { m_puzzles.FindPuzzle(""); }), "Assert failure: (strlen(name) > 0)");
  // The null check comes before the length check, so `strlen` is not reached with null.
  EXPECT_EQ(QyFatalTextOf([&] { m_puzzles.FindPuzzle(nullptr); }), "Assert failure: (name)");
}

TEST_F(ZORBoxPuzzleTest, OnlyEnabledPuzzlesDrawTheirBoxesAndDisabledBoxesStopColliding) {
  ZORBoxPuzzleInstance& puzzle = Grid(1, 1, Amounts({2}));
  // Loading has already logged the model and collision calls; clearing leaves just the drawing to
  // compare.
  m_puzzles.log.clear();
  // Without a renderer there is no camera to test the bounding sphere against, so the enabled
  // puzzle is drawn whole.
  m_puzzles.Render(nullptr);
  EXPECT_EQ(m_puzzles.log, (std::vector<std::string>{"render", "render"}));
  puzzle.SetEnabled(false);
  m_puzzles.log.clear();
  m_puzzles.Render(nullptr);
  m_puzzles.Update(0.1f);
  EXPECT_TRUE(m_puzzles.log.empty());
  const ZORBoxObject& box = *puzzle.GetBox(0);
  EXPECT_FALSE(box.GetModel()->IsVisible());
  EXPECT_FALSE(box.IsCollisionModelEnabled());
  EXPECT_EQ(static_cast<BoxModel*>(box.GetModel())->flags & 0x20000u, 0u);
  puzzle.SetEnabled(true);
  EXPECT_TRUE(box.GetModel()->IsVisible());
  EXPECT_TRUE(box.IsCollisionModelEnabled());
  // Deleting the set deletes the boxes and their models.
  m_puzzles.log.clear();
  m_puzzles.DeleteSet();
  // Two entries for two boxes: each box's model is deleted exactly once.
  EXPECT_EQ(m_puzzles.log, (std::vector<std::string>{"delete", "delete"}));
  EXPECT_EQ(m_puzzles.GetNumPuzzles(), 0);
}

// --- Moves -------------------------------------------------------------------------------------

// A row of four cells, pushed and pulled along the columns (direction 0
// pushes towards column + 1).
TEST_F(ZORBoxPuzzleTest, PushMovesTheTopBoxOnWhenTheNeighbourIsLevelWithIt) {
  // A box moves only if the neighbour's top is level with its underside; it neither climbs nor
  // drops. With {0, 2, 1, 0} the top box's underside is at 1 and so is column 2, giving {0, 1, 2,
  // 0}. The character's level affects reach: with {0, 3, 2, 0} the levels match, but the top is 3
  // above the character and nothing moves.
  const struct {
    const char* what;
    std::vector<std::int32_t> cells;
    std::uint32_t cell;
    std::uint32_t direction;
    float height;
    // 1: moved, and the stack's top was one level above the character. 3: moved from another
    // height, as when a character at 0 pushes a stack of two. 2: not moved, top one level up. 4:
    // not moved, top at another height or the word off the grid.
    std::int32_t answer;
    // The cell expected in the word afterwards. It follows the box only for answer 1; for answer 3
    // the box goes on but the word stays on the old cell.
    std::uint32_t wordCell;
    std::vector<std::uint8_t> after;
  } cases[] = {
      {"flat push", Amounts({0, 1, 0, 0}), 1, 0, 0.0f, 1, 2, {0, 0, 1, 0}},
      {"push the other way", Amounts({0, 1, 0, 0}), 1, 2, 0.0f, 1, 0, {1, 0, 0, 0}},
      {"onto a neighbour one level up", Amounts({0, 2, 1, 0}), 1, 0, 0.0f, 3, 1, {0, 1, 2, 0}},
      {"at the edge, top one level up", Amounts({0, 0, 0, 1}), 3, 0, 0.0f, 2, 3, {0, 0, 0, 1}},
      {"at the edge, top higher", Amounts({0, 0, 0, 2}), 3, 0, 0.0f, 4, 3, {0, 0, 0, 2}},
      {"at the edge of the other side", Amounts({1, 0, 0, 0}), 0, 2, 0.0f, 2, 0, {1, 0, 0, 0}},
      {"neighbour higher", Amounts({0, 1, 1, 0}), 1, 0, 0.0f, 2, 1, {0, 1, 1, 0}},
      {"top out of reach", Amounts({0, 3, 2, 0}), 1, 0, 0.0f, 4, 1, {0, 3, 2, 0}},
      {"standing on a box", Amounts({1, 2, 1, 0}), 1, 0, 1.0f, 1, 2, {1, 1, 2, 0}},
      {"heights round half away from zero", Amounts({0, 1, 0, 0}), 1, 0, 0.49f, 1, 2, {0, 0, 1, 0}},
      {"half a level rounds up: the box goes on from below",
       Amounts({0, 1, 0, 0}),
       1,
       0,
       0.5f,
       3,
       1,
       {0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    // Builds the puzzle anew for each case, so no move carries over into the next.
    ZORBoxPuzzleInstance& puzzle = Grid(1, 4, c.cells);
    std::int32_t word = Word(c.cell, c.direction);
    EXPECT_EQ(puzzle.Push(word, c.height), c.answer) << c.what;
    // `Push` rewrites the word through its reference; the direction must survive even when the
    // cell changes.
    EXPECT_EQ(word, Word(c.wordCell, c.direction)) << c.what;
    EXPECT_EQ(State(puzzle), c.after) << c.what;
  }
}

TEST_F(ZORBoxPuzzleTest, PushingAFixedBlockWithoutBoxesMovesNothing) {
  // A block one level high beside empty ground: its "top box" would be a
  // box that is not there.
  ZORBoxPuzzleInstance& puzzle = Grid(1, 3, Cells({1, 0, 1, 0, -1, 0, 0, 0, 0}));
  std::int32_t word = Word(0, 0);
  // The block's top is one level above the character, so the refusal gives 2, as for a box of that
  // height.
  EXPECT_EQ(puzzle.Push(word, 0.0f), 2);
  // Taking a box from a cell that counts none would wrap its byte from 0 to 255.
  EXPECT_EQ(State(puzzle), (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST_F(ZORBoxPuzzleTest, PullMovesTheTopBoxBackWhenTheCharacterCanStepBack) {
  // The character stands on the side the box is pulled towards, so a pull needs two cells: one for
  // the box and one behind for the character. In {1, 0, 1, 0}, pulling column 2 with direction 0
  // has room for the box in column 1, but column 0 is one level up and blocks the step back.
  // Stepping back off the grid works at level 0 only.
  const struct {
    const char* what;
    std::vector<std::int32_t> cells;
    std::uint32_t cell;
    std::uint32_t direction;
    float height;
    // 1: pulled. 2: there is a box at the character's level but it stays. 0: nothing to take hold
    // of there, as with one box seen from level 4.
    std::int32_t answer;
    std::uint32_t wordCell;
    std::vector<std::uint8_t> after;
  } cases[] = {
      {"from column 1 at level 0, stepping off", Amounts({0, 1, 0, 0}), 1, 0, 0.0f, 1, 0, {1, 0, 0, 0}},
      {"from column 1 above level 0", Amounts({1, 2, 0, 0}), 1, 0, 1.0f, 2, 1, {1, 2, 0, 0}},
      {"from column 0", Amounts({1, 0, 0, 0}), 0, 0, 0.0f, 2, 0, {1, 0, 0, 0}},
      {"with room behind", Amounts({0, 0, 1, 0}), 2, 0, 0.0f, 1, 1, {0, 1, 0, 0}},
      {"the step back blocked", Amounts({1, 0, 1, 0}), 2, 0, 0.0f, 2, 2, {1, 0, 1, 0}},
      {"the way blocked", Amounts({0, 1, 1, 0}), 2, 0, 0.0f, 2, 2, {0, 1, 1, 0}},
      {"the other way", Amounts({0, 1, 0, 0}), 1, 2, 0.0f, 1, 2, {0, 0, 1, 0}},
      {"a box at the character's level", Amounts({0, 0, 3, 0}), 2, 0, 0.0f, 2, 2, {0, 0, 3, 0}},
      {"nothing at the character's level", Amounts({0, 0, 1, 0}), 2, 0, 4.0f, 0, 2, {0, 0, 1, 0}},
      {"nothing on the cell", Amounts({0, 0, 0, 0}), 2, 0, 0.0f, 0, 2, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    ZORBoxPuzzleInstance& puzzle = Grid(1, 4, c.cells);
    std::int32_t word = Word(c.cell, c.direction);
    EXPECT_EQ(puzzle.Pull(word, c.height), c.answer) << c.what;
    // After a pull the word names the cell the box came to, one step against its direction; after
    // a refusal it is unchanged.
    EXPECT_EQ(word, Word(c.wordCell, c.direction)) << c.what;
    EXPECT_EQ(State(puzzle), c.after) << c.what;
  }
}

TEST_F(ZORBoxPuzzleTest, RowsArePushedAndPulledAcrossTheGrid) {
  // 4 rows x 1 column: direction 3 pushes to row + 1, direction 1 to row - 1.
  ZORBoxPuzzleInstance& puzzle = Grid(4, 1, Amounts({0, 1, 0, 0}));
  std::int32_t word = Word(1, 3);
  EXPECT_EQ(puzzle.Push(word, 0.0f), 1);
  EXPECT_EQ(word, Word(2, 3));
  // The opposite of the push: the box returns from row 2 to row 1, while the character steps back
  // to row 0.
  EXPECT_EQ(puzzle.Pull(word, 0.0f), 1);
  EXPECT_EQ(word, Word(1, 3));
  // Same cell, now pushed from the other side, towards row 0.
  word = Word(1, 1);
  EXPECT_EQ(puzzle.Push(word, 0.0f), 1);
  EXPECT_EQ(word, Word(0, 1));
  EXPECT_EQ(State(puzzle), (std::vector<std::uint8_t>{1, 0, 0, 0}));
}

TEST_F(ZORBoxPuzzleTest, AFrozenPuzzleMovesNothing) {
  ZORBoxPuzzleInstance& puzzle = Grid(1, 4, Amounts({0, 1, 0, 2}));
  puzzle.m_isFrozen = 1;
  std::int32_t word = Word(1, 0);
  // The box could move here if the puzzle were not frozen; the answer is the ordinary one for a
  // blocked box one level high.
  EXPECT_EQ(puzzle.Push(word, 0.0f), 2);
  word = Word(3, 2);
  EXPECT_EQ(puzzle.Push(word, 0.0f), 4);
  word = Word(1, 0);
  // Unfrozen, this pull would succeed by stepping off the grid at level 0, so the 2 comes from the
  // freeze.
  EXPECT_EQ(puzzle.Pull(word, 0.0f), 2);
  EXPECT_EQ(word, Word(1, 0));
  EXPECT_EQ(State(puzzle), (std::vector<std::uint8_t>{0, 1, 0, 2}));
}

TEST_F(ZORBoxPuzzleTest, WordsOffTheGridMoveNothing) {
  ZORBoxPuzzleInstance& puzzle = Grid(1, 2, Amounts({1, 0}));
  // -1 has all cell bits set, `Word(2, 0)` is the first cell past the end, and the last word holds
  // the highest 28-bit cell number.
  for (const std::int32_t word : {-1, Word(2, 0), Word(0x0fffffff, 3)}) {
    // `Push` and `Pull` take the word by reference, so they need a copy that can be changed.
    std::int32_t w = word;
    EXPECT_EQ(puzzle.Push(w, 0.0f), 4);
    EXPECT_EQ(puzzle.Pull(w, 0.0f), 0);
    EXPECT_EQ(puzzle.GetTopBox(w), nullptr);
    bool boxes = true;
    EXPECT_EQ(puzzle.GetCellHeight(w, boxes), 0.0f);
    EXPECT_FALSE(boxes);
  }
  EXPECT_EQ(State(puzzle), (std::vector<std::uint8_t>{1, 0}));
}

// --- Cells, heights and boxes ---------------------------------------------------------------------

TEST_F(ZORBoxPuzzleTest, GetCellAtTurnsTheFacingIntoADirectionStrictlyWithinEachQuarter) {
  // A 3 x 3 grid at the origin: the character stands on cell (1, 1).
  ZORBoxPuzzleInstance& puzzle = Grid(3, 3, Amounts({0, 0, 0, 0, 1, 0, 0, 0, 0}));
  // Quarter limits belong to neither direction, so the cases stay this far to either side of them.
  const float e = 0.001f;
  // Boxes extend from their cell's corner, so four cells meet at position (1, 1) and the facing
  // picks one. Heading 0 looks along +z to row 0, column 1, which is cell 0 * 3 + 1 = 1; heading
  // pi/2 looks along +x to cell 1 * 3 + 1 = 4.
  const struct {
    float heading;
    std::int32_t word;
  } cases[] = {
      {0.0f, Word(1, 0)},                    // row - 1: cell (0, 1)
      {kPi / 4 - e, Word(1, 0)},             //
      {kPi / 4 + e, Word(4, 3)},             // cell (1, 1)
      {3 * kPi / 4 - e, Word(4, 3)},         //
      {3 * kPi / 4 + e, Word(3, 2)},         // column - 1: cell (1, 0)
      {kPi, Word(3, 2)},                     //
      {-3 * kPi / 4 - e, Word(3, 2)},        //
      {-3 * kPi / 4 + e, Word(0, 1)},        // row - 1, column - 1: cell (0, 0)
      {-kPi / 4 - e, Word(0, 1)},            //
      {-kPi / 4 + e, Word(1, 0)},            //
      {2 * kPi + kPi / 2, Word(4, 3)},       // brought into [-pi, pi]
      {-4 * kPi - kPi / 2 + e, Word(0, 1)},  //
  };
  for (const auto& c : cases) {
    EXPECT_EQ(puzzle.GetCellAt(XQVector3(1.0f, 0.0f, 1.0f), c.heading), c.word) << c.heading;
  }
  // Positions round half away from zero; cells off the grid give -1.
  EXPECT_EQ(puzzle.GetCellAt(XQVector3(1.5f, 0.0f, 0.49f), kPi / 2), Word(2 * 3 + 0, 3));
  // -0.5 rounds away from zero to row -1, which is off the grid.
  EXPECT_EQ(puzzle.GetCellAt(XQVector3(-0.5f, 0.0f, 1.0f), kPi / 2), -1);
  // Facing along the columns takes the row before the position's, and there is none before row 0.
  EXPECT_EQ(puzzle.GetCellAt(XQVector3(0.0f, 0.0f, 0.0f), 0.0f), -1);
  // Comparisons with NaN are false, so such a heading lies in no quarter.
  EXPECT_EQ(puzzle.GetCellAt(XQVector3(1.0f, 0.0f, 1.0f), std::nanf("")), -1);
}

TEST_F(ZORBoxPuzzleTest, GetCellAtAnswersOnlyBetweenTheHeightBounds) {
  // Without boxes the bounds are -1 and 2, from world height 0.
  SetImageBuilder::Grid grid;
  grid.rows = 2;
  grid.columns = 2;
  // With no box standing on it, the grid's own height does not enter the bounds.
  grid.y = 5.0f;
  grid.cells = Amounts({0, 0, 0, 0});
  const ZORBoxPuzzleInstance& puzzle = Load({grid});
  EXPECT_EQ(puzzle.GetLowerBound(), -1.0f);
  EXPECT_EQ(puzzle.GetUpperBound(), 2.0f);
  // Both limits are included: exactly 2 and exactly -1 still find cell 1 * 2 + 1 = 3, while 0.01
  // beyond either gives -1.
  EXPECT_EQ(puzzle.GetCellAt(XQVector3(1.0f, 2.0f, 1.0f), kPi / 2), Word(3, 3));
  EXPECT_EQ(puzzle.GetCellAt(XQVector3(1.0f, -1.0f, 1.0f), kPi / 2), Word(3, 3));
  EXPECT_EQ(puzzle.GetCellAt(XQVector3(1.0f, 2.01f, 1.0f), kPi / 2), -1);
  EXPECT_EQ(puzzle.GetCellAt(XQVector3(1.0f, -1.01f, 1.0f), kPi / 2), -1);
}

TEST_F(ZORBoxPuzzleTest, ARotatedGridFindsTheCellsWhereItPlacesItsBoxes) {
  SetImageBuilder::Grid grid;
  grid.rows = 3;
  grid.columns = 4;
  grid.x = 10.0f;
  grid.z = -2.0f;
  grid.rotation = 0.6f;
  grid.rowSpacing = 1.5f;
  grid.columnSpacing = 0.75f;
  // The single box is in cell 6, which is row 1, column 2 of four columns.
  grid.cells = Amounts({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
  const ZORBoxPuzzleInstance& puzzle = Load({grid});
  const XQVector3 at = puzzle.GetBox(0)->GetLocalTransform().pos;
  // A column step goes along (sin, cos) in x and z, a row step along (cos, -sin). Here both
  // offsets are 1.5 long: 2 * 0.75 for the columns and 1 * 1.5 for the row, giving x of about
  // 12.085 and z of about -1.609.
  EXPECT_NEAR(at.x, 10.0f + 2 * 0.75f * std::sin(0.6f) + 1.5f * std::cos(0.6f), 1e-5f);
  EXPECT_NEAR(at.z, -2.0f + 2 * 0.75f * std::cos(0.6f) - 1.5f * std::sin(0.6f), 1e-5f);
  // Facing along the grid's rows (direction 3) addresses the cell itself.
  EXPECT_EQ(puzzle.GetCellAt(at, 0.6f + kPi / 2), Word(6, 3));
  // The box is turned with the grid.
  EXPECT_NEAR(puzzle.GetBox(0)->GetLocalTransform().right.x, std::cos(0.6f), 1e-5f);
}

TEST_F(ZORBoxPuzzleTest, TheTopBoxIsTheOneStandingAtTheTopOfTheStack) {
  ZORBoxPuzzleInstance& puzzle = Grid(1, 3, Cells({2, 0, 0, 1, 0, 1, 0, 0, 0}));
  // Stacks are built from the bottom up, so box 1 stands on box 0.
  EXPECT_EQ(puzzle.GetTopBox(Word(0, 0)), puzzle.GetBox(1));
  EXPECT_EQ(puzzle.GetTopBox(Word(1, 0)), nullptr);
  EXPECT_EQ(puzzle.GetTopBox(Word(2, 0)), nullptr);
  // Within 0.05 on each axis.
  ZORBoxObject& top = *puzzle.GetBox(1);
  XQMatrix4 moved = top.GetLocalTransform();
  moved.pos.x += 0.04f;
  top.SetLocalTransform(moved, 0);
  EXPECT_EQ(puzzle.GetTopBox(Word(0, 0)), &top);
  moved.pos.y += 0.06f;
  top.SetLocalTransform(moved, 0);
  // The state still counts two boxes, but the lookup goes by where boxes stand: 0.06 off in height
  // is enough to find none.
  EXPECT_EQ(puzzle.GetTopBox(Word(0, 0)), nullptr);

  bool boxes = false;
  // The direction part of the word makes no difference to the height.
  EXPECT_EQ(puzzle.GetCellHeight(Word(0, 2), boxes), 2.0f);
  EXPECT_TRUE(boxes);
  EXPECT_EQ(puzzle.GetCellHeight(Word(1, 2), boxes), 1.0f);
  EXPECT_FALSE(boxes);
}

TEST_F(ZORBoxPuzzleTest, ResetPutsTheDefinitionBackAndPlaceBoxesFollowsTheState) {
  ZORBoxPuzzleInstance& puzzle = Grid(1, 4, Cells({0, 0, 0, 2, 0, 0, 1, 0, 1, 0, 0, 0}));
  std::int32_t word = Word(1, 2);
  // The stack's top is two levels up and column 0 lies below the top box's underside, so this push
  // is refused and leaves the state for the next one.
  ASSERT_EQ(puzzle.Push(word, 0.0f), 4);
  word = Word(1, 0);
  ASSERT_EQ(puzzle.Push(word, 1.0f), 1);  // onto the block, one level high
  ASSERT_EQ(State(puzzle), (std::vector<std::uint8_t>{0, 1, 1, 0}));
  // Held on purpose, to show that `Reset` lets go of boxes as well as placing them.
  puzzle.GetBox(0)->SetHeld(true);
  puzzle.Reset();
  EXPECT_EQ(State(puzzle), (std::vector<std::uint8_t>{0, 2, 0, 0}));
  EXPECT_EQ(puzzle.GetBox(1)->GetLocalTransform().pos.y, 1.0f);
  EXPECT_FALSE(puzzle.GetBox(0)->IsHeld());

  // A restored state: the boxes stand on the block's top.
  puzzle.GetGridState()[1] = 0;
  puzzle.GetGridState()[2] = 2;
  // Writing the state moves no box by itself; this call brings the boxes to it.
  puzzle.PlaceBoxes();
  EXPECT_EQ(puzzle.GetBox(0)->GetLocalTransform().pos.y, 1.0f);
  EXPECT_EQ(puzzle.GetBox(1)->GetLocalTransform().pos.y, 2.0f);
  EXPECT_EQ(puzzle.GetBox(1)->GetLocalTransform().pos.z, 2.0f);
  // A state with more boxes than there are places only the boxes there are.
  puzzle.GetGridState()[3] = 5;
  puzzle.PlaceBoxes();
  // Column 2 has used both boxes by the time column 3 asks for five, so box 1 stays where it was.
  EXPECT_EQ(puzzle.GetBox(1)->GetLocalTransform().pos.z, 2.0f);
}

TEST_F(ZORBoxPuzzleTest, BoxesInAVolumeAreFoundByTheirCentres) {
  ZORBoxPuzzleInstance& puzzle = Grid(1, 3, Amounts({1, 0, 1}));
  // The volume z in [1.9, 2.6], x and y anything: the second box's centre
  // (0.5, 0.5, 2.5).
  XQFrustum volume;
  // A point is inside where normal * point + distance is negative for all six planes. The centre z
  // = 2.5 gives -0.6 and -0.1 on the first two; the first box's 0.5 gives 1.4 on the first and is
  // outside.
  const float planes[6][4] = {{0, 0, -1, 1.9f}, {0, 0, 1, -2.6f}, {0, 1, 0, -100},
                              {0, -1, 0, -100}, {1, 0, 0, -100},  {-1, 0, 0, -100}};
  for (int i = 0; i < 6; ++i) {
    volume.m_planes[i].m_normal = XQVector3(planes[i][0], planes[i][1], planes[i][2]);
    volume.m_planes[i].m_distance = planes[i][3];
  }
  EXPECT_TRUE(puzzle.IsAnyBoxInVolume(volume, false));
  puzzle.GetBox(1)->SetHeld(true);
  EXPECT_TRUE(puzzle.IsAnyBoxInVolume(volume, false));
  // Passing true leaves held boxes out, and the only other box is outside the volume.
  EXPECT_FALSE(puzzle.IsAnyBoxInVolume(volume, true));
  // The centre lies half a unit from the box's position on each axis: 2 + 0.5.
  EXPECT_EQ(puzzle.GetBox(1)->GetCentre().z, 2.5f);
  EXPECT_EQ(puzzle.GetBox(1)->GetCentre().y, 0.5f);
  // Carried out of the volume, it is found where it now stands.
  puzzle.GetBox(1)->SetHeld(false);
  XQMatrix4 carried = puzzle.GetBox(1)->GetLocalTransform();
  carried.pos.z = 7.0f;
  puzzle.GetBox(1)->SetLocalTransform(carried, 1);
  // The centre follows the new transform at once: 7 + 0.5, well past the volume's end at 2.6.
  EXPECT_EQ(puzzle.GetBox(1)->GetCentre().z, 7.5f);
  EXPECT_FALSE(puzzle.IsAnyBoxInVolume(volume, false));
}

}  // namespace
