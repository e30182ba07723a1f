/*
 * Answers a box puzzle's queries from preset fields and logs the moves asked for, without moving a
 * box.
 */
#include "tests/support/FakeBoxGrid.h"

#include <cstdio>

std::int32_t FakeBoxGrid::GetCellAt(const XQVector3& position, float heading) const {
  // The fields are mutable so that this const query can record them.
  askedAt = position;
  askedHeading = heading;
  return cell;
}

float FakeBoxGrid::GetCellHeight(std::int32_t /*moveWord*/, bool& onCell) const {
  onCell = boxesOnCell;
  return top;
}

ZORBoxObject* FakeBoxGrid::GetTopBox(std::int32_t /*moveWord*/) const {
  return topBox;
}

std::int32_t FakeBoxGrid::Push(std::int32_t& moveWord, float actorHeight) {
  char text[64];
  // Word 3 and height 1.5 give "push 3 1.5"; `moveWord` itself is left unchanged.
  std::snprintf(text, sizeof text, "push %d %g", moveWord, static_cast<double>(actorHeight));
  moves.emplace_back(text);
  return pushAnswer;
}

std::int32_t FakeBoxGrid::Pull(std::int32_t& moveWord, float actorHeight) {
  char text[64];
  std::snprintf(text, sizeof text, "pull %d %g", moveWord, static_cast<double>(actorHeight));
  moves.emplace_back(text);
  return pullAnswer;
}
