// The path finder's two files: the input is loaded as a set's walking paths
// and as its flight paths, then walks and flights are planned between a few
// places and the nearest nodes asked for. A refused file leaves an empty
// graph; nothing here may report a fatal error, every walk keeps its two
// ends and the birds always get at least one interesting position.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORPath.h"
#include "game/characters/ZORPathFinder.h"
#include "tests/support/PathFileBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  ZORPathFinder& finder = ZORPathFinder::Instance();
  ZORBirdManager birds;
  finder.LoadWalkPathsFromMemory(data, size, ZORPathFinder::kWalkHeightOffset);
  finder.LoadFlightPathsFromMemory(data, size, birds);
  FuzzCheck(birds.GetNumInterestingPositions() >= 1);

  const XQVector3 places[] = {{0.0f, 0.0f, 0.0f}, {5.0f, 0.15f, 5.0f}, {-3.0f, 2.0f, 1.0f}};
  for (const XQVector3& from : places) {
    for (const XQVector3& to : places) {
      for (const std::uint32_t flags : {0u, 10u}) {
        ZORPath path;
        finder.FindPath(from, to, path, flags);
        FuzzCheck(path.GetNumPoints() >= 2);
        FuzzCheck(path.IsValid());
      }
      ZORPath flight;
      finder.FindFlyPath(from, to, flight);
    }
  }
  Gui::GuiArray<ZORPathFinder::DistIndex> nearest;
  finder.FindNearestNodes(places[1], nearest, 10);
  FuzzCheck(nearest.GetCount() <= 10 && nearest.GetCount() <= finder.GetNumNodes());
  for (std::uint32_t i = 0; i < finder.GetNumNodes(); ++i) {
    finder.SetNodeEnabled(false, finder.GetNodeName(i));
    FuzzCheck(finder.GetNodeCostScale(i) == ZORPathFinder::kDisabledCostScale);
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  using Entry = PathFileBuilder::InterestingPosition;
  const std::vector<Entry> entries = {{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 7}, {6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 8}};
  PathFileBuilder boxes;
  boxes.AddNode(0.0f, 0.0f, 0.0f, "a", {1}).AddNode(3.0f, 0.0f, 3.0f, "b", {0, 2});
  boxes.Last().extentA = 2.0f;
  boxes.AddNode(6.0f, 0.0f, 0.0f, "c", {1});
  return {
      {"grid", PathFileBuilder::Grid(6, 6).Bytes()},
      {"grid_fly_plain", PathFileBuilder::Grid(4, 3).FlyBlock(entries).Bytes()},
      {"grid_fly_v0", PathFileBuilder::Grid(3, 3).FlyBlock(entries, 0).Bytes()},
      {"grid_fly_v1", PathFileBuilder::Grid(3, 3).FlyBlock(entries, 1).Bytes()},
      {"boxes_fly_v1", boxes.FlyBlock(entries, 1).Bytes()},
      {"fly_cut", PathFileBuilder::Grid(2, 2).FlyBlock(entries, 1).CutShort(3).Bytes()},
      {"fly_huge_count", PathFileBuilder::Grid(2, 2).FlyBlock(entries, 1, 0x7FFFFFFF).Bytes()},
      {"version3", PathFileBuilder(3).AddNode(1.0f, 0.0f, 1.0f, "old").Bytes()},
  };
}
