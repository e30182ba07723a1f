/*
 * Builds a game logic world from generated named-data text and an object list, then stands its
 * birds on a floor. Both are made in the same order, birds before walkers, and the index
 * arithmetic of the accessors rests on that order. The scripted generator is installed globally
 * before the world exists and removed before the members go. A test then places bodies, loads a
 * flight graph if it needs one, and steps birds with Frame.
 */
#include "tests/support/BirdWorld.h"

#include <algorithm>
#include <cstdio>

#include "game/characters/ZORPathFinder.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"

// The range is recorded even when no answer is queued. A queued 9 asked for 0 to 5 gives 5.
std::int32_t ScriptedBirdRandom::IRandom(std::int32_t min, std::int32_t max) {
  ranges.emplace_back(min, max);
  if (answers.empty()) return min;
  const std::int32_t answer = answers.front();
  answers.pop_front();
  // std::clamp needs its low bound not above its high one, so a reversed range such as 5 to 3
  // collapses to 5.
  return std::clamp(answer, min, std::max(min, max));
}

std::string BirdVariables(const std::string& name, const BirdSettings& settings) {
  return GameObjectBlock(name, "\tS:\tloading_name_model = \"bird\"\r\n" + BirdVariableLines(settings));
}

std::string BirdVariableLines(const BirdSettings& s) {
  char text[768];
  std::snprintf(text, sizeof text,
                "\tF:\tfly_off_distance = %f\r\n\tF:\twalk_off_distance = %f\r\n\tF:\twalk_speed = %f\r\n"
                "\tF:\tfly_speed = %f\r\n\tF:\tcreep_speed = %f\r\n\tI:\tmin_time_in_one_place = %d\r\n"
                "\tI:\tmax_time_in_one_place = %d\r\n\tF:\taverage_peck_move_dist = %f\r\n"
                "\tB:\tis_ignoring_actors = %s\r\n\tS:\tloading_name_animations = \"%s\"\r\n",
                static_cast<double>(s.flyOffDistance), static_cast<double>(s.walkOffDistance),
                static_cast<double>(s.walkSpeed), static_cast<double>(s.flySpeed),
                static_cast<double>(s.creepSpeed), s.minTimeInOnePlace, s.maxTimeInOnePlace,
                static_cast<double>(s.averagePeckMoveDist), s.ignoringActors ? "TRUE" : "FALSE",
                s.animations.c_str());
  return text;
}

namespace {

std::string WorldVariables(const std::vector<BirdSettings>& birds, std::uint32_t walkers) {
  std::string text;
  for (std::size_t i = 0; i < birds.size(); ++i) text += BirdVariables("bird" + std::to_string(i), birds[i]);
  for (std::uint32_t i = 0; i < walkers; ++i)
    text += GameObjectBlock("walker" + std::to_string(i), "\tS:\tloading_name_model = \"walker\"\r\n");
  return text;
}

// The names must match the blocks WorldVariables writes, and the order fixes the ids: all birds,
// then the walkers.
std::vector<std::pair<std::string, std::int32_t>> WorldObjects(std::size_t birds, std::uint32_t walkers) {
  std::vector<std::pair<std::string, std::int32_t>> objects;
  for (std::size_t i = 0; i < birds; ++i) objects.emplace_back("bird" + std::to_string(i), 0x70021);
  for (std::uint32_t i = 0; i < walkers; ++i) objects.emplace_back("walker" + std::to_string(i), 0xF0006);
  return objects;
}

// The random generator is set before the world makes the birds.
ScriptedBirdRandom* UseRandom(ScriptedBirdRandom& random) {
  ZORBirdManager::SetRandomGenerator(&random);
  return &random;
}

}  // namespace

// The comma operator runs UseRandom before the world is constructed. This relies on `random` being
// declared ahead of `world`, since members are built in declaration order.
BirdWorld::BirdWorld(const std::vector<BirdSettings>& birds, std::uint32_t walkers)
    : world((UseRandom(random), WorldVariables(birds, walkers)), WorldObjects(birds.size(), walkers)),
      m_birds(static_cast<std::uint32_t>(birds.size())) {
  soup.AddFloor(-50.0f, -50.0f, 50.0f, 50.0f, 0.0f);
  for (std::uint32_t i = 0; i < m_birds; ++i) Body(i).SetObjectManager(&soup);
}

BirdWorld::~BirdWorld() {
  // Runs before the members are destroyed, so neither global object is left holding a pointer to
  // `random`. The path finder's generator is cleared too, although this class does not set it.
  ZORBirdManager::SetRandomGenerator(nullptr);
  ZORPathFinder::Instance().SetRandomGenerator(nullptr);
}

void BirdWorld::LoadFlight(const PathFileBuilder& file) {
  const std::vector<std::uint8_t> bytes = file.Bytes();
  ZORPathFinder::Instance().LoadFlightPathsFromMemory(bytes.data(), bytes.size(), Birds());
}

PathFileBuilder BirdWorld::Line(const XQVector3& from, const XQVector3& to, std::uint32_t count,
                                const std::vector<PathFileBuilder::InterestingPosition>& positions) {
  PathFileBuilder file;
  for (std::uint32_t i = 0; i < count; ++i) {
    // From x = 0 to 8 with five nodes, t steps by a quarter and the nodes stand at 0, 2, 4, 6 and
    // 8. A single node stays at `from`, which avoids dividing by zero.
    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    std::vector<std::uint32_t> links;
    // Links go both ways; the two end nodes have one link each, and a lone node has none.
    if (i > 0) links.push_back(i - 1);
    if (i + 1 < count) links.push_back(i + 1);
    file.AddNode(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t,
                 "n" + std::to_string(i), links);
    file.Last().extentA = 0.0f;
    file.Last().extentB = 0.0f;
  }
  file.FlyBlock(positions, 1);
  return file;
}

ZORLogicObjectActorBird& BirdWorld::Bird(std::uint32_t i) {
  // The cast's result is dereferenced unchecked, so i must be the index of an existing bird.
  return *dynamic_cast<ZORLogicObjectActorBird*>(
      world.Object(GameLogicWorld::kFirstObjectId + i).GetTypedObject());
}

void BirdWorld::PlaceBird(std::uint32_t i, const XQVector3& at, float pan) {
  XQMatrix4 place;
  place.SetRotationY(pan * 3.14159265f / 180.0f);
  place.pos = at;
  Body(i).SetLocalTransform(place, 0);
}

void BirdWorld::PlaceWalker(std::uint32_t i, const XQVector3& at) {
  XQMatrix4 place;
  place.pos = at;
  // Walkers follow the birds: with two birds, walker 0 is the third object.
  world.Object(GameLogicWorld::kFirstObjectId + m_birds + i).GetGraphicsObject()->SetLocalTransform(place, 0);
}

void BirdWorld::RefreshActors() {
  Birds().RefreshActorPositions(world.Core());
}

void BirdWorld::Frame(std::uint32_t i, float dt) {
  Bird(i).PerFrame();
  Body(i).Update(dt);
}
