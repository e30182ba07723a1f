#pragma once
// The bird handler.

#include <cstdint>
#include <vector>

#include "game/characters/ZORAIBase.h"
#include "xq/maths/XQVector3.h"

class ZORLogic;
class ZORLogicObjectActorBird;

/// The bird handler: once per logic step and bird it decides, from the
/// bird's move state, the walking actors nearby, the time spent at its
/// interesting position and the bird actor's requests, whether the bird
/// walks off, flies away, goes back or makes a short move. One of the game
/// logic's AI objects: owned by it and made afresh for every game. Main
/// thread only.
class ZORAIBirdHandler : public ZORAIBase {
 public:
  explicit ZORAIBirdHandler(ZORLogic* logicModule) : ZORAIBase(logicModule) {}
  ~ZORAIBirdHandler() override;
  ZORAIBirdHandler(const ZORAIBirdHandler&) = delete;
  ZORAIBirdHandler& operator=(const ZORAIBirdHandler&) = delete;

  /// One decision for the bird (asserts "m_currentBirdLob"); the bird
  /// actor's request is answered and cleared.
  void Update(ZORLogicObjectActorBird* bird);

  /// The index of a new interesting position for the current bird: a safe
  /// enabled one ahead (within 1.35 rad of its facing) more than 4 m away,
  /// else one behind, else any safe one, else 0.
  std::uint32_t ChooseNewInterestingPosition();
  /// Whether no walking actor is nearer `point` than the inner radius of
  /// the current bird's position.
  bool IsSafeFromActors(const XQVector3& point) const;

 private:
  bool CheckScared();
  void UpdateIdleBird();
  void UpdateWalkingOffBird();
  void PeckMove();
  void GoBackToInterestingPosition();
  // Shuffles `list` with 10 swaps of the engine's rand() and takes the first
  // entry farther than 4 m from the bird; false when there is none.
  bool TakeFarEntry(std::vector<std::uint32_t>& list, std::uint32_t& out) const;

  ZORLogicObjectActorBird* m_currentBirdLob = nullptr;
  std::vector<std::uint32_t> m_ahead;
  std::vector<std::uint32_t> m_behind;
};
