// Save codes of the box-puzzle boxes.

#include "game/frontend/ZORGetSpecificSaveCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/puzzles/ZORBoxObject.h"
#include "game/puzzles/ZORBoxPuzzleManager.h"
#include "xq/objectmanager/XQObjectForSets.h"

namespace {

// A puzzle of one cell with `boxes` plain boxes.
std::unique_ptr<ZORBoxPuzzleInstance> Puzzle(const char* name, int boxes) {
  auto puzzle =
      std::make_unique<ZORBoxPuzzleInstance>(name, 1u, 1u, std::vector<ZORBoxPuzzleInstance::Cell>{});
  // Each box is given its puzzle's address, which GetCode later uses to find the puzzle's place.
  for (int i = 0; i < boxes; ++i) puzzle->AddBox(std::make_unique<ZORBoxObject>(puzzle.get()), 0.0f);
  return puzzle;
}

}  // namespace

TEST(ZORGetSpecificSaveCodesTest, ABoxIsCodedByItsPuzzleAndItsPlaceAndFoundAgain) {
  ZORBoxPuzzleManager puzzles;
  puzzles.AddPuzzle(Puzzle("GRID_a", 1));
  const ZORBoxPuzzleInstance* second = puzzles.AddPuzzle(Puzzle("GRID_b", 3));
  ZORGetSpecificSaveCodes codes(&puzzles);
  for (std::uint32_t b = 0; b < 3; ++b) {
    ZORBoxObject* box = second->GetBox(b);
    const std::int32_t code = codes.GetCode(box);
    // For the last box this is 4096 + 2 = 4098.
    EXPECT_EQ(code, static_cast<std::int32_t>(1u << 12 | b));
    EXPECT_EQ(codes.GetObject(code), box);
  }
  // 0 is a real code, the first box of the first puzzle, so it cannot stand for "no object".
  EXPECT_EQ(codes.GetObject(0), puzzles.GetPuzzle(0)->GetBox(0));
}

TEST(ZORGetSpecificSaveCodesTest, OtherObjectsHaveNoCodeAndCodesOutsideTheListsNameNothing) {
  ZORBoxPuzzleManager puzzles;
  puzzles.AddPuzzle(Puzzle("GRID_a", 2));
  ZORGetSpecificSaveCodes codes(&puzzles);
  XQObjectForSets plain;
  EXPECT_EQ(codes.GetCode(&plain), -1);
  plain.m_type = ZORBoxObject::kType;  // the type alone does not make a box
  EXPECT_EQ(codes.GetCode(&plain), -1);
  EXPECT_EQ(codes.GetCode(nullptr), -1);
  // A box of a puzzle the manager does not hold.
  const auto stray = Puzzle("GRID_stray", 1);
  EXPECT_EQ(codes.GetCode(stray->GetBox(0)), -1);
  // The manager holds one puzzle with boxes 0 and 1. Code 2 is one box too far, 1 << 12 asks for a
  // second puzzle, and 0xfff for box 4095 of the first. The next names puzzle 4095, -1 is refused
  // for its sign, and 0x7fffffff masks to 4095 in both places.
  for (const std::int32_t code : {2, 1 << 12, 0xfff, 0xfff << 12 | 1, -1, 0x7fffffff}) {
    EXPECT_EQ(codes.GetObject(code), nullptr) << code;
  }
  // No manager is given and no logic runs in this test, so Puzzles finds nothing.
  ZORGetSpecificSaveCodes noPuzzles;
  EXPECT_EQ(noPuzzles.GetObject(0), nullptr);
}

TEST(ZORGetSpecificSaveCodesTest, APlaceThatTwelveBitsCannotHoldHasNoCode) {
  ZORBoxPuzzleManager puzzles;
  // 4097 boxes take the places 0 to 4096, just one more than 12 bits can hold.
  const ZORBoxPuzzleInstance* puzzle = puzzles.AddPuzzle(Puzzle("GRID_big", 4097));
  ZORGetSpecificSaveCodes codes(&puzzles);
  EXPECT_EQ(codes.GetCode(puzzle->GetBox(4095)), 4095);
  // 4096 would read back as box 0 of the next puzzle.
  EXPECT_EQ(codes.GetCode(puzzle->GetBox(4096)), -1);
}
