#pragma once
// Birds of the game logic over a floor, for the birds' tests, benchmarks and
// save seeds: bird objects with their settings, walking characters that
// scare them, the set's interesting positions and a flight graph loaded into
// the game's path finder, and a random generator the test scripts.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/characters/ZORActorBird.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORLogicObjectActorBird.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/PathFileBuilder.h"
#include "tests/support/TriangleSoupWorld.h"
#include "xq/util/XQRandom.h"

/// Answers queued numbers first (each clamped into the range asked), then
/// the low end of every range; records the ranges asked.
class ScriptedBirdRandom : public XQRandom {
 public:
  std::int32_t IRandom(std::int32_t min, std::int32_t max) override;
  std::deque<std::int32_t> answers;
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
};

/// The state variables of one bird.
struct BirdSettings {
  float flyOffDistance = 1.0f;
  float walkOffDistance = 3.0f;
  float walkSpeed = 0.5f;
  float flySpeed = 4.0f;
  float creepSpeed = 0.25f;
  std::int32_t minTimeInOnePlace = 5;
  std::int32_t maxTimeInOnePlace = 10;
  float averagePeckMoveDist = 0.3f;
  bool ignoringActors = false;
  std::string animations;
};

/// Named-data text of a bird's block (with the model "bird"), and of the
/// bird's own variables alone.
std::string BirdVariables(const std::string& name, const BirdSettings& settings = {});
std::string BirdVariableLines(const BirdSettings& settings = {});

/// The game logic (a `GameLogicWorld`) with birds named "bird0", "bird1",
/// ... (ids 10 on) followed by walking characters "walker0", ... (type
/// 0xF0006). The birds' bodies stand on a floor of y = 0 from -50 to 50 in
/// x and z (a `TriangleSoupWorld` they are registered with). The interesting
/// positions come from a flight graph's block (`LoadFlight`); until then the
/// bird manager has none. The birds draw from `random` while the world
/// lives.
class BirdWorld {
 public:
  BirdWorld(const std::vector<BirdSettings>& birds, std::uint32_t walkers = 0);
  ~BirdWorld();
  BirdWorld(const BirdWorld&) = delete;
  BirdWorld& operator=(const BirdWorld&) = delete;

  /// Loads a flight file into the game's path finder with the bird manager.
  void LoadFlight(const PathFileBuilder& file);
  /// A flight graph: a straight line of nodes from `from` to `to`, `count`
  /// nodes (no node radius), each linked to its neighbours, with the
  /// interesting positions given.
  static PathFileBuilder Line(const XQVector3& from, const XQVector3& to, std::uint32_t count,
                              const std::vector<PathFileBuilder::InterestingPosition>& positions);

  ZORLogicObjectActorBird& Bird(std::uint32_t i);
  ZORActorBird& Body(std::uint32_t i) { return *Bird(i).GetBirdActor(); }
  /// Puts bird i (or walker i) at the position facing `pan` degrees.
  void PlaceBird(std::uint32_t i, const XQVector3& at, float pan = 0.0f);
  void PlaceWalker(std::uint32_t i, const XQVector3& at);
  /// The bird manager's actor positions taken from the walkers again.
  void RefreshActors();
  ZORBirdManager& Birds() { return world.Objects().GetBirdManager(); }
  /// One frame of a bird: its logic step, then its body's update.
  void Frame(std::uint32_t i, float dt);

  ScriptedBirdRandom random;
  TriangleSoupWorld soup;
  GameLogicWorld world;

 private:
  std::uint32_t m_birds;
};
