#pragma once
// A box puzzle whose grid answers as a test sets it, recording the moves
// the agile characters ask for.

#include <cstdint>
#include <string>
#include <vector>

#include "game/puzzles/ZORBoxPuzzleInstance.h"

/// One box puzzle of one cell in front of any wall: `GetCellAt` answers
/// `cell`, `GetCellHeight` answers `top` and `boxesOnCell`,
/// `GetTopBox` answers `topBox`; `Push` and `Pull` record
/// "push WORD HEIGHT" / "pull WORD HEIGHT" and answer `pushAnswer` and
/// `pullAnswer`.
class FakeBoxGrid : public ZORBoxPuzzleInstance {
 public:
  FakeBoxGrid() : ZORBoxPuzzleInstance("GRID_fake", 1u, 1u, {}) {}

  std::int32_t GetCellAt(const XQVector3& position, float heading) const override;
  float GetCellHeight(std::int32_t moveWord, bool& boxesOnCell) const override;
  ZORBoxObject* GetTopBox(std::int32_t moveWord) const override;
  std::int32_t Push(std::int32_t& moveWord, float actorHeight) override;
  std::int32_t Pull(std::int32_t& moveWord, float actorHeight) override;

  std::int32_t cell = 0;
  float top = 1.0f;
  bool boxesOnCell = true;
  ZORBoxObject* topBox = nullptr;
  std::int32_t pushAnswer = 1;
  std::int32_t pullAnswer = 1;
  std::vector<std::string> moves;
  /// Where and facing which way the last `GetCellAt` asked.
  mutable XQVector3 askedAt{0.0f, 0.0f, 0.0f};
  mutable float askedHeading = 0.0f;
};
