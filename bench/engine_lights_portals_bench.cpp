// The light selection, the area lookup and the portal walk against plain
// baselines in the same run:
// - the light selection of an entity with 20 point lights in reach and no
//   ray tests, against a plain loop over 20 records doing the same reach
//   test, strength, sort and choice;
// - the same selection with its ray tests against a 5,000-triangle mesh
//   body, against the plain selection making the same ray queries directly
//   (one per candidate: the first ten of the 20 lights);
// - the area lookup over 100 areas against a plain loop over the same 100
//   boxes in a std::vector;
// - a visibility pass over 60 areas and 150 portals against a plain
//   breadth-first walk over the same openings (which marks the same areas,
//   every opening being in view), with no allocation once its lists grew.
// Before timing, both sides must give the same answer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyPortal.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgLightNode.h"
#include "tests/support/AreaWorld.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/LightWorld.h"

namespace {

constexpr int kLights = 20;

// --- Light selection ------------------------------------------------------------------------------

// 20 point lights around the entity (all in reach), of differing strength.
struct Lights {
  Lights() {
    for (int i = 0; i < kLights; ++i) {
      const float angle = 0.3f * static_cast<float>(i);
      positions.emplace_back(3.0f * std::cos(angle), 1.0f + 0.1f * static_cast<float>(i),
                             3.0f * std::sin(angle));
      levels.push_back(0.2f + 0.04f * static_cast<float>(i % 7));
      lights.push_back(world.Light(QY_LIGHTTYPE_POINT, positions.back(), levels.back(), 8.0f));
    }
    world.Push();
    world.lights.SetSelectionFlag(1);
  }
  // A wall of 5,000 triangles in the plane y = 6 over the lights (the rays
  // of length 2 stop short of it, so every light stays visible).
  void AddCeiling() {
    CollisionMeshBuilder builder;
    constexpr int kCells = 50;
    for (int z = 0; z < kCells; ++z) {
      for (int x = 0; x < kCells; ++x) {
        const auto fx = static_cast<float>(x) - 25.0f;
        const auto fz = static_cast<float>(z) - 25.0f;
        builder.Triangle(QyVector3(fx, 6, fz), QyVector3(fx + 1, 6, fz), QyVector3(fx, 6, fz + 1));
        builder.Triangle(QyVector3(fx + 1, 6, fz), QyVector3(fx + 1, 6, fz + 1), QyVector3(fx, 6, fz + 1));
      }
    }
    mesh = LoadCollisionMesh(builder.Build());
    auto* body = new QySgRigidBodyNode;
    holder.Reset(body);
    body->Setup(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 0.0f), AsMesh(mesh), 0.0f, 0.5f, 0.5f);
    world.Physics()->AddRigidBody(body);
  }
  ~Lights() {
    if (holder) world.Physics()->RemoveRigidBody(static_cast<QySgRigidBodyNode*>(holder.Get()));
  }
  LightWorld world;
  std::vector<QyVector3> positions;
  std::vector<float> levels;
  std::vector<const QySgLightNode*> lights;
  QyNodePtr mesh;
  QyNodePtr holder;
};

// The plain selection: reach, the first ten lights in reach as candidates
// (the manager's candidate limit), strength, strongest first, the first three.
struct PlainLight {
  QyVector3 position;
  float level = 0.0f;
  float radius = 0.0f;
  int index = 0;
};
// With `physics`, each candidate also casts the ray the manager casts: from
// the entity's centre (the origin) towards the light, 2 long; a light whose
// ray hits something is hidden. `rays` counts the rays cast.
int PlainSelect(const std::vector<PlainLight>& lights, std::vector<std::pair<float, int>>& chosen,
                QyPhysicsManager* physics = nullptr, int* rays = nullptr) {
  chosen.clear();
  std::uint32_t candidates = 0;
  for (const PlainLight& light : lights) {
    const float distance2 = QyVector3::Dot(light.position, light.position);
    const float reach = light.radius + 0.5f;
    if (distance2 > reach * reach || std::fabs(light.level) < 1.0f / 1024.0f) continue;
    if (candidates == QyLightManager::MAX_CANDIDATES) break;
    ++candidates;
    const float distance = std::sqrt(distance2);
    if (physics) {
      QyVector3 direction = light.position;
      direction.Normalise();
      QyCollQuery query;
      if (rays) ++*rays;
      if (physics->RayQuery(QyVector3(0, 0, 0), direction, 2.0f, &query, 0, 0) != 0 &&
          query.m_uiHitCount != 0) {
        continue;
      }
    }
    chosen.emplace_back(distance > 1.0f ? light.level / distance : light.level, light.index);
  }
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  if (chosen.size() > 3) chosen.resize(3);
  return static_cast<int>(chosen.size());
}

std::vector<PlainLight> PlainLights(const Lights& setup) {
  std::vector<PlainLight> plain;
  plain.reserve(kLights);
  for (int i = 0; i < kLights; ++i) plain.push_back({setup.positions[i], setup.levels[i], 8.0f, i});
  return plain;
}

void CheckSameChoice(Lights& setup) {
  std::vector<std::pair<float, int>> chosen;
  PlainSelect(PlainLights(setup), chosen);
  setup.world.lights.SelectLightsForEntity(setup.world.Entity());
  BenchCheckEqual(setup.world.lights.GetSelectionCount(), static_cast<std::uint32_t>(chosen.size()),
                  "lights chosen");
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    BenchCheck(setup.world.lights.GetSelection()[i].m_pLight == setup.lights[chosen[i].second],
               "the same lights, strongest first");
  }
}

void BM_SelectLights(benchmark::State& state) {
  Lights setup;
  setup.world.lights.SetSwitchWord(0);  // no ray tests
  CheckSameChoice(setup);
  for (auto _ : state) {
    setup.world.lights.SelectLightsForEntity(setup.world.Entity());
    benchmark::DoNotOptimize(setup.world.lights.GetSelectionCount());
  }
}
BENCHMARK(BM_SelectLights);

void BM_PlainSelectLights(benchmark::State& state) {
  Lights setup;
  const std::vector<PlainLight> plain = PlainLights(setup);
  std::vector<std::pair<float, int>> chosen;
  chosen.reserve(kLights);
  for (auto _ : state) benchmark::DoNotOptimize(PlainSelect(plain, chosen));
}
BENCHMARK(BM_PlainSelectLights);

void BM_SelectLightsWithRays(benchmark::State& state) {
  Lights setup;
  setup.AddCeiling();
  CheckSameChoice(setup);
  for (auto _ : state) {
    setup.world.lights.SelectLightsForEntity(setup.world.Entity());
    benchmark::DoNotOptimize(setup.world.lights.GetSelectionCount());
  }
}
BENCHMARK(BM_SelectLightsWithRays);

// The plain selection with the rays the manager casts: one per candidate,
// the first ten of the 20 lights in reach (the manager's candidate limit).
void BM_PlainSelectLightsWithRays(benchmark::State& state) {
  Lights setup;
  setup.AddCeiling();
  const std::vector<PlainLight> plain = PlainLights(setup);
  std::vector<std::pair<float, int>> chosen;
  chosen.reserve(kLights);
  int rays = 0;
  PlainSelect(plain, chosen, setup.world.Physics(), &rays);
  BenchCheckEqual(rays, static_cast<int>(QyLightManager::MAX_CANDIDATES), "a ray per candidate");
  setup.world.lights.SelectLightsForEntity(setup.world.Entity());
  BenchCheckEqual(setup.world.lights.GetSelectionCount(), static_cast<std::uint32_t>(chosen.size()),
                  "lights chosen with rays");
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    BenchCheck(setup.world.lights.GetSelection()[i].m_pLight == setup.lights[chosen[i].second],
               "the same lights with rays, strongest first");
  }
  for (auto _ : state) benchmark::DoNotOptimize(PlainSelect(plain, chosen, setup.world.Physics()));
}
BENCHMARK(BM_PlainSelectLightsWithRays);

// --- Area lookup ----------------------------------------------------------------------------------

constexpr int kAreas = 100;

// The plain boxes are kept in the order of the area manager's runtime list
// (the newest area first), and the point lies in the area made first, so
// both sides test all 100 boxes.
struct Boxes {
  Boxes() {
    for (int i = 0; i < kAreas; ++i) {
      const auto x = static_cast<float>(10 * i);
      world.Room("R", x, x + 10.0f, {});
    }
    for (QySgNode* node = world.areas.GetFirstSgNode(); node; node = node->GetNextNode()) {
      const QyBounds& bounds = world.Definition(static_cast<QySgAreaNode*>(node))->GetBounds();
      low.push_back(bounds.GetWorldMin());
      high.push_back(bounds.GetWorldMax());
    }
  }
  const QyVector3 point{5.0f, 2.5f, 0.0f};  // in the first room made
  AreaWorld world;
  std::vector<QyVector3> low, high;
};

int PlainFind(const Boxes& boxes, const QyVector3& p) {
  for (int i = 0; i < kAreas; ++i) {
    const QyVector3& a = boxes.low[i];
    const QyVector3& b = boxes.high[i];
    if (p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z) return i;
  }
  return -1;
}

void BM_FindAreaAtPoint(benchmark::State& state) {
  Boxes boxes;
  const QyNodePtr found = boxes.world.areas.FindAreaAtPoint(boxes.point);
  int index = -1;
  int i = 0;
  for (QySgNode* node = boxes.world.areas.GetFirstSgNode(); node; node = node->GetNextNode(), ++i)
    if (node == found.Get()) index = i;
  BenchCheckEqual(index, PlainFind(boxes, boxes.point), "the same area");
  BenchCheckEqual(index, kAreas - 1, "the last area of the list");
  for (auto _ : state) benchmark::DoNotOptimize(boxes.world.areas.FindAreaAtPoint(boxes.point));
}
BENCHMARK(BM_FindAreaAtPoint);

void BM_PlainFindArea(benchmark::State& state) {
  Boxes boxes;
  for (auto _ : state) benchmark::DoNotOptimize(PlainFind(boxes, boxes.point));
}
BENCHMARK(BM_PlainFindArea);

// --- Visibility pass --------------------------------------------------------------------------------

constexpr int kRooms = 60;
constexpr int kExtraPortals = 150 - 2 * (kRooms - 1);

// 60 rooms in a row along x joined by openings (118 portals), and 32 more
// portals that match nothing, spread over the rooms.
struct Rooms {
  Rooms() {
    for (int i = 0; i < kRooms; ++i) {
      const auto x = static_cast<float>(10 * i);
      std::vector<AreaWorldPortal> walls;
      if (i > 0) walls.push_back(AreaWorld::WallAbove(x));
      if (i + 1 < kRooms) walls.push_back(AreaWorld::WallBelow(x + 10.0f));
      if (i < kExtraPortals) walls.push_back({x + 5.0f, 1.0f, 2.0f, -4.0f, -3.0f, 1.0f});
      rooms.push_back(world.Room("R", x, x + 10.0f, walls));
      portals += static_cast<int>(walls.size());
    }
    world.PlaceCamera(QyVector3(5.0f, 2.5f, 0.0f));
  }
  AreaWorld world;
  std::vector<QySgAreaNode*> rooms;
  int portals = 0;
};

// Marks every room reachable from room 0 through linked openings.
int PlainReach(const std::vector<std::vector<int>>& neighbours, std::vector<char>& seen,
               std::vector<int>& queue) {
  std::fill(seen.begin(), seen.end(), 0);
  queue.clear();
  queue.push_back(0);
  seen[0] = 1;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    for (int next : neighbours[queue[head]]) {
      if (!seen[next]) {
        seen[next] = 1;
        queue.push_back(next);
      }
    }
  }
  return static_cast<int>(queue.size());
}

void BM_ProcessScene(benchmark::State& state) {
  Rooms rooms;
  BenchCheckEqual(rooms.portals, 150, "portals");
  rooms.world.Process();
  int marked = 0;
  for (QySgAreaNode* room : rooms.rooms) marked += (room->GetBaseFlags() & 0x600u) == 0x600u ? 1 : 0;
  std::vector<std::vector<int>> neighbours(kRooms);
  for (int i = 0; i + 1 < kRooms; ++i) neighbours[i].push_back(i + 1);
  std::vector<char> seen(kRooms);
  std::vector<int> queue;
  queue.reserve(kRooms);
  BenchCheckEqual(marked, PlainReach(neighbours, seen, queue), "rooms marked");
  const std::uint64_t before = g_allocations.load();
  rooms.world.Process();
  BenchCheckEqual(g_allocations.load() - before, std::uint64_t{0}, "allocations of a warm pass");
  for (auto _ : state) rooms.world.Process();
}
BENCHMARK(BM_ProcessScene)->Unit(benchmark::kMicrosecond);

void BM_PlainReach(benchmark::State& state) {
  std::vector<std::vector<int>> neighbours(kRooms);
  for (int i = 0; i + 1 < kRooms; ++i) neighbours[i].push_back(i + 1);
  std::vector<char> seen(kRooms);
  std::vector<int> queue;
  queue.reserve(kRooms);
  for (auto _ : state) benchmark::DoNotOptimize(PlainReach(neighbours, seen, queue));
}
BENCHMARK(BM_PlainReach)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
