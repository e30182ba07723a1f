// A hacking puzzle layout (".hp"): the input is the whole file, read into the
// puzzle's grid as a script's load does. A fatal report is a clean refusal
// of the file; a layout that reads is then traced once, where no report may
// happen (every beam's walk ends on its own, well inside its step cap).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "game/puzzles/ZORHackingFile.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "tests/support/HackingLayoutWriter.h"
#include "tests/support/HackingPuzzleWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  HackingPuzzleWorld world;
  SetThrowingFuzzReporter();
  ZORHackingGrid& grid = world.Grid();
  try {
    ReadHackingPuzzle(grid, bytes.data(), bytes.size());
  } catch (const QyFatalException&) {
    // A refused layout.
    return 0;
  }
  FuzzCheck(grid.GetNumItems() >= 0 && grid.GetNumItems() <= grid.GetWidth() * grid.GetHeight());
  FuzzCheck(grid.GetTimeLimit() == -1 || grid.GetTimeLimit() > 0);
  grid.SetRunning();
  grid.Update(0.1f);
  FuzzCheck(!grid.IsDirty());
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {
      {"straight", HackingLayoutWriter::StraightShot(60).Bytes()},
      {"every_kind", HackingLayoutWriter::EveryKind().Bytes()},
      {"split",
       HackingLayoutWriter().Cell(4, 9, 1, 0).Cell(4, 5, 10, 0).Cell(8, 5, 3, 0).Cell(1, 5, 3, 0).Bytes()},
      {"combine",
       HackingLayoutWriter().Cell(3, 3, 1, 3).Cell(7, 3, 1, 5).Cell(5, 5, 11, 0).Cell(5, 8, 3, 0).Bytes()},
      {"empty", HackingLayoutWriter().TimeLimit(0).Bytes()},
      {"free_cells",
       HackingLayoutWriter().Cell(-1, -1, 5, 9).Cell(-1, 2, 13, -5).Record(0, 0, -1, 0).Bytes()},
      {"count_past_end", HackingLayoutWriter().Cell(0, 0, 1, 2).Count(1 << 30).Bytes()},
  };
}
