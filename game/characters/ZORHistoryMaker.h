#pragma once
// The history maker.

/// The history maker: it records where the player has been, for the partner. Owned by the game logic and made
/// afresh for every game. Main thread only.
class ZORHistoryMaker {
 public:
  ZORHistoryMaker() = default;
  virtual ~ZORHistoryMaker() = default;
  ZORHistoryMaker(const ZORHistoryMaker&) = delete;
  ZORHistoryMaker& operator=(const ZORHistoryMaker&) = delete;
};
