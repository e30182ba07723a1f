#pragma once
// The game's logic core for tests, with the chapter and set changes that the
// game core does not carry out yet recorded instead.

#include <cstdint>
#include <vector>

#include "game/logic/ZORLogicCore.h"

/// A `ZORLogicCore` that records the changes carried out and requested.
class TestZORLogicCore : public ZORLogicCore {
 public:
  using ZORLogicCore::ZORLogicCore;
  void ChangeChapterOrSet(std::int32_t mode) override { changes.push_back(mode); }
  void RequestChapterOrSetChange(std::int32_t mode) override { requests.push_back(mode); }

  std::vector<std::int32_t> changes;
  std::vector<std::int32_t> requests;
};
