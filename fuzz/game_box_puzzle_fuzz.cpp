// A set's data image with box-puzzle grids: taken as a set image, its grids
// built through the box-puzzle manager as a set load does. A fatal report is
// a clean refusal of the image; the puzzles built must then hold exactly
// their boxes, and moves, cells and heights must answer without a report.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "game/puzzles/ZORBoxObject.h"
#include "game/puzzles/ZORBoxPuzzleDefinition.h"
#include "game/puzzles/ZORBoxPuzzleManager.h"
#include "tests/support/SetImageBuilder.h"
#include "xq/collision/XQCollisionUnitPolygonalQyDynamic.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQSetImage.h"

namespace {

// Boxes built at most per input, so that a run stays quick; a set may well
// hold more.
constexpr std::uint64_t kMaxBoxes = 2048;

class PlainModel : public XQModel {
 public:
  QyNodePtr GetEntity() override { return {}; }
  QyNodePtr GetSecondNode() override { return {}; }
  void SetLocalTransform(const XQMatrix4& /*transform*/, int /*flag*/) override {}
};

class PlainBoxPuzzles : public ZORBoxPuzzleManager {
 public:
  XQModel* LoadBoxModel(const char* /*file*/) override { return new PlainModel; }
  XQCollisionUnitPolygonalQyDynamic* LoadBoxCollisionModel(const char* /*file*/) override {
    return new XQCollisionUnitPolygonalQyDynamic;
  }
};

// The boxes the image's sound grids would build (0 for an unsound grid).
std::uint64_t BoxesOf(const XQSetImage& image) {
  std::uint64_t boxes = 0;
  for (std::uint32_t i = 0; i < image.Count(XQSetList::Grids); ++i) {
    ZORBoxPuzzleDefinition definition;
    if (ZORBoxPuzzleDefinition::Decode(image.Bytes(), image.RecordOffset(XQSetList::Grids, i), definition))
      return 0;
    for (const auto& cell : definition.cells) {
      if (cell.type != 1) boxes += static_cast<std::uint64_t>(cell.amount);
    }
  }
  return boxes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  XQSetImage image;
  if (image.Load(std::vector<std::uint8_t>(data, data + size)) != nullptr) return 0;
  if (BoxesOf(image) > kMaxBoxes) return 0;
  PlainBoxPuzzles puzzles;
  try {
    if (!puzzles.LoadSet(image, nullptr, "fuzz", "fuzz.dat")) return 0;
  } catch (const QyFatalException&) {
    return 0;
  }
  FuzzCheck(puzzles.GetNumPuzzles() == static_cast<std::int32_t>(image.Count(XQSetList::Grids)));
  for (std::int32_t p = 0; p < puzzles.GetNumPuzzles(); ++p) {
    ZORBoxPuzzleInstance& puzzle = *puzzles.GetPuzzle(p);
    std::uint64_t total = 0;
    for (std::uint32_t c = 0; c < puzzle.GetNumCells(); ++c) total += puzzle.GetGridState()[c];
    FuzzCheck(total == puzzle.GetNumBoxes());
    // Moves from every cell a few ways, then the grid still holds its boxes.
    const std::uint32_t cells = puzzle.GetNumCells() < 64 ? puzzle.GetNumCells() : 64;
    for (std::uint32_t c = 0; c < cells; ++c) {
      for (std::uint32_t d = 0; d < 4; ++d) {
        std::int32_t word = static_cast<std::int32_t>(c | d << 28);
        puzzle.Push(word, static_cast<float>(c % 3));
        puzzle.Pull(word, 0.0f);
        bool boxes = false;
        puzzle.GetCellHeight(word, boxes);
        puzzle.GetTopBox(word);
        const XQVector3 at = puzzle.GetBox(0) ? puzzle.GetBox(0)->GetCentre() : XQVector3(0.0f, 0.0f, 0.0f);
        const std::int32_t cell = puzzle.GetCellAt(at, static_cast<float>(d));
        FuzzCheck(cell == -1 || (static_cast<std::uint32_t>(cell) & 0x0fffffffu) < puzzle.GetNumCells());
      }
    }
    total = 0;
    for (std::uint32_t c = 0; c < puzzle.GetNumCells(); ++c) total += puzzle.GetGridState()[c];
    FuzzCheck(total == puzzle.GetNumBoxes());
    puzzle.Reset();
    puzzle.PlaceBoxes();
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  SetImageBuilder one;
  one.grids = {SetImageBuilder::Grid{}};
  one.grids[0].rows = 2;
  one.grids[0].columns = 3;
  one.grids[0].cells = {1, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 3, 0, 0};
  SetImageBuilder turned = one;
  turned.grids[0].rotation = 0.7f;
  turned.grids[0].rowSpacing = -1.5f;
  turned.grids[0].model = 5;
  SetImageBuilder two = one;
  two.grids.push_back(SetImageBuilder::Grid{});
  two.grids[1].name = "GRID_second";
  SetImageBuilder huge;
  huge.grids = {SetImageBuilder::Grid{}};
  huge.grids[0].rows = 0x10000;
  huge.grids[0].columns = 0x10001;
  std::vector<std::uint8_t> unterminated = one.Build();
  unterminated.pop_back();
  return {
      {"one_grid", one.Build()},    {"turned", turned.Build()},     {"two_grids", two.Build()},
      {"huge_count", huge.Build()}, {"unterminated", unterminated},
  };
}
