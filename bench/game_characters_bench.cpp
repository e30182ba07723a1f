// The characters' hot paths against plain baselines in the same run.
//
// Walking: ZORActor::Update of an actor walking on foot (a request every
// frame, turning slowly) over a 2,000-triangle soup, against the same
// collision queries issued directly on the soup at the actor's place: one
// floor line and the sphere queries of the wall contacts. Before timing, one
// frame of the actor is checked to make exactly the queries the baseline
// makes.
//
// Agile walking: ZORActorAgile::Update of an agile actor following a
// planned path (planned again whenever it arrives) over the same soup,
// against ZORActor::Update above.
//
// Paths: ZORPathFinder::FindPath across a 500-node grid (no collision)
// against AStar::Search::FindPath between the same nodes with plain
// distances as costs; before timing, the finder's path is checked to pass
// through a subsequence of the search's nodes from start to goal. Nearest
// nodes: FindNearestNodesIn (n = 10) over 1,000 nodes against the 1,000
// DistanceFrom values alone; both are checked to agree on the nearest.
//
// Interaction scan: ZORLogicObjectActorPlayer::UpdateInteractables over 300
// positioned objects within reach (a scripted button map), a third of them
// approached within their interaction angle, against one
// XQStateVariables::FindVariable of "interact_angle" per object over the
// same objects, the lookup the scan cannot cache. Before timing, the scan is
// checked to add exactly the hundred approached.
//
// Faces: ZORFacialAnimationControllerQy::Update with one lip-sync entry
// against the framework's controller update alone over the same file.
// Before timing, both are checked to sample the same weights.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchCheck.h"
#include "game/characters/ZORAStarMarker.h"
#include "game/characters/ZORActor.h"
#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORFacialAnimationControllerQy.h"
#include "game/characters/ZORObjectAnimatorActor.h"
#include "game/characters/ZORPath.h"
#include "game/characters/ZORPathFinder.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/LipSyncWriter.h"
#include "tests/support/PathFileBuilder.h"
#include "tests/support/TriangleSoupWorld.h"
#include "xq/animation/XQAnimationControllerDMorph.h"
#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationInstanceKeyed.h"
#include "xq/astar/ASCost.h"
#include "xq/astar/ASPathBuilder.h"
#include "xq/astar/ASSearch.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionReport.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQCollisionModel.h"

namespace {

constexpr std::size_t kTriangles = 2000;
constexpr float kStep = 1.0f / 30.0f;

bool Floors(const XQVector3& normal, std::int32_t /*flags*/) {
  return normal.y >= 0.6946584f;
}
bool Walls(const XQVector3& normal, std::int32_t /*flags*/) {
  return normal.y < 0.6946584f;
}

struct WalkSetup {
  AnimationTestPlatform platform;
  TriangleSoupWorld world;
  FakeBoneModel model;
  XQCollisionModel collision;
  ZORActor actor;
  float pan = 0.0f;

  WalkSetup() {
    world.AddClutter(kTriangles);
    model.AddBone(6000, XQVector3(0.0f, 1.7f, 0.0f));
    world.AddActor(actor, model, collision);
    XQMatrix4 place;
    place.SetIdentity();
    // Inside the floor: its circles stay on it (from its edge the walk
    // leaves it, and every frame then adds the 50 m fallback probe).
    place.pos = XQVector3(0.5f, 0.0f, 5.5f);
    actor.SetLocalTransform(place, 0);
  }
  ~WalkSetup() { world.RemoveActor(actor); }
  void Frame() {
    pan += 1.0f;
    actor.m_targetPan = pan;
    actor.RequestMove(1.0f, 0.0f);
    actor.Update(kStep);
  }
  // The queries of one frame, issued directly.
  void Queries(int spheres) {
    XQCollisionReport& report = XQCollisionReport::GetShared();
    const XQVector3 at = actor.m_workingPosition;
    report.Clear();
    world.QueryLine(XQVector3(at.x, at.y + 0.5f, at.z), XQVector3(at.x, at.y - 0.15f, at.z),
                    POLYGONAL_COLLISION_LEVEL(0), &report, &Floors);
    for (int i = 0; i < spheres; ++i) {
      report.Clear();
      world.QueryObjectLevel(&actor, 0, POLYGONAL_COLLISION_LEVEL(0), &report, &Walls);
    }
  }
};

// The number of sphere queries the actor's next frame makes, checked to
// come with exactly one line query.
int CheckedSphereQueries(WalkSetup& setup) {
  const int lines = setup.world.lineQueries;
  const int spheres = setup.world.sphereQueries;
  setup.Frame();
  BenchCheckEqual(setup.world.lineQueries - lines, 1, "floor lines of a frame");
  const int actorSpheres = setup.world.sphereQueries - spheres;
  const int before = setup.world.sphereQueries;
  setup.Queries(actorSpheres);
  BenchCheckEqual(setup.world.sphereQueries - before, actorSpheres, "sphere queries of the baseline");
  return actorSpheres;
}

void BM_ActorUpdateOnFoot(benchmark::State& state) {
  WalkSetup setup;
  for (int i = 0; i < 10; ++i) setup.Frame();
  CheckedSphereQueries(setup);
  for (auto _ : state) {
    setup.Frame();
    benchmark::DoNotOptimize(setup.actor.m_workingPosition);
  }
}
BENCHMARK(BM_ActorUpdateOnFoot);

void BM_ActorQueriesDirect(benchmark::State& state) {
  WalkSetup setup;
  for (int i = 0; i < 10; ++i) setup.Frame();
  const int spheres = CheckedSphereQueries(setup);
  for (auto _ : state) {
    setup.Queries(spheres);
    benchmark::DoNotOptimize(XQCollisionReport::GetShared().GetNumItems());
  }
}
BENCHMARK(BM_ActorQueriesDirect);

struct AgileWalkSetup {
  AnimationTestPlatform platform;
  TriangleSoupWorld world;
  FakeBoneModel model;
  XQCollisionModel collision;
  ZORActorAgile actor;
  bool out = true;

  AgileWalkSetup() {
    world.AddClutter(kTriangles);
    model.AddBone(6000, XQVector3(0.0f, 1.7f, 0.0f));
    model.AddBone(ZOR_BONE_LEFT_TOE, XQVector3(0.1f, 0.0f, 0.1f));
    model.AddBone(ZOR_BONE_RIGHT_TOE, XQVector3(-0.1f, 0.0f, 0.1f));
    world.AddActor(actor, model, collision);
    ZORPathFinder::Instance().ClearNodes();
    XQMatrix4 place;
    place.SetIdentity();
    place.pos = XQVector3(0.5f, 0.0f, -9.5f);
    actor.SetLocalTransform(place, 0);
  }
  ~AgileWalkSetup() { world.RemoveActor(actor); }
  void Frame() {
    if (!actor.HasPath()) {
      actor.RouteTo(out ? XQVector3(8.5f, 0.0f, -9.5f) : XQVector3(0.5f, 0.0f, -9.5f), ZOR_ROUTE_PLAN_PATH,
                    0.1f);
      out = !out;
    }
    actor.Update(kStep);
  }
};

void BM_AgileActorUpdateFollowingPath(benchmark::State& state) {
  AgileWalkSetup setup;
  for (int i = 0; i < 10; ++i) setup.Frame();
  BenchCheck(setup.actor.HasPath(), "the agile actor follows a path");
  for (auto _ : state) {
    setup.Frame();
    benchmark::DoNotOptimize(setup.actor.m_workingPosition);
  }
}
BENCHMARK(BM_AgileActorUpdateFollowingPath);

// The path finder over a grid of 25 x 20 nodes, and the same search with
// plain distances.
class PathGrid : public AStar::Cost, public AStar::PathBuilder {
 public:
  static constexpr std::uint32_t kColumns = 25;
  static constexpr std::uint32_t kRows = 20;

  PathGrid() {
    const std::vector<std::uint8_t> bytes = PathFileBuilder::Grid(kColumns, kRows).Bytes();
    finder.LoadWalkPathsFromMemory(bytes.data(), bytes.size(), ZORPathFinder::kWalkHeightOffset);
    graph = &const_cast<AStar::Connections&>(finder.GetWalkGraph());
    search = std::make_unique<AStar::Search>(*this, *graph, *this);
  }
  float GetEstimate(std::int32_t fromId, std::int32_t toId) override { return GetCost(fromId, toId); }
  float GetCost(std::int32_t fromId, std::int32_t toId) override {
    const XQVector3& a = finder.GetNode(static_cast<std::uint32_t>(fromId))->GetPosition();
    const XQVector3& b = finder.GetNode(static_cast<std::uint32_t>(toId))->GetPosition();
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
  }
  void AddNode(std::int32_t id) override { nodes.push_back(id); }

  const std::vector<std::int32_t>& Plain() {
    nodes.clear();
    search->FindPath(kStart, kGoal);
    return nodes;
  }
  void Walk(ZORPath& path) {
    path.Clear();
    finder.FindPath(From(), To(), path, ZORPathFinder::kIgnoreCosts);
  }
  static XQVector3 From() { return XQVector3(0.0f, 0.0f, 0.0f); }
  static XQVector3 To() { return XQVector3(kColumns - 1.0f, 0.0f, kRows - 1.0f); }

  static constexpr std::int32_t kStart = 0;
  static constexpr std::int32_t kGoal = static_cast<std::int32_t>(kColumns * kRows - 1);
  ZORPathFinder finder;
  AStar::Connections* graph = nullptr;
  std::unique_ptr<AStar::Search> search;
  std::vector<std::int32_t> nodes;
};

PathGrid& SharedPathGrid() {
  static PathGrid grid;
  static const bool checked = [] {
    const std::vector<std::int32_t> plain = grid.Plain();
    BenchCheck(!plain.empty() && plain.front() == PathGrid::kGoal && plain.back() == PathGrid::kStart,
               "the search finds the path from start to goal");
    ZORPath path;
    grid.Walk(path);
    BenchCheck(path.GetPointPosition(0) == PathGrid::From(), "the walk starts at the start");
    BenchCheck(path.GetPointPosition(path.GetNumPoints() - 1) == PathGrid::To(), "the walk ends at the goal");
    // The walk's nodes, start to goal, pass through the search's nodes in order.
    std::size_t at = plain.size();
    for (std::int32_t i = 0; i < path.GetNumPoints(); ++i) {
      const std::int32_t node = path.GetPoint(i)->m_nodeIndex;
      if (node < 0) continue;
      while (at > 0 && plain[at - 1] != node) --at;
      BenchCheck(at > 0, "a node of the walk is on the search's path, in order");
      --at;
    }
    return true;
  }();
  (void)checked;
  return grid;
}

void BM_PathFinderFindPath500(benchmark::State& state) {
  PathGrid& grid = SharedPathGrid();
  ZORPath path;
  for (auto _ : state) {
    grid.Walk(path);
    benchmark::DoNotOptimize(path.GetNumPoints());
  }
}
BENCHMARK(BM_PathFinderFindPath500)->Unit(benchmark::kMicrosecond);

void BM_AStarSearchSameNodes500(benchmark::State& state) {
  PathGrid& grid = SharedPathGrid();
  for (auto _ : state) benchmark::DoNotOptimize(grid.Plain().size());
}
BENCHMARK(BM_AStarSearchSameNodes500)->Unit(benchmark::kMicrosecond);

struct NearestSetup {
  ZORPathFinder finder;
  XQVector3 at{13.3f, 0.0f, 17.8f};

  NearestSetup() {
    const std::vector<std::uint8_t> bytes = PathFileBuilder::Grid(40, 25).Bytes();
    finder.LoadWalkPathsFromMemory(bytes.data(), bytes.size(), ZORPathFinder::kWalkHeightOffset);
    BenchCheckEqual(finder.GetNumNodes(), 1000u, "nodes");
    Gui::GuiArray<ZORPathFinder::DistIndex> nearest;
    finder.FindNearestNodes(at, nearest, 10);
    BenchCheckEqual(nearest.GetCount(), 10u, "nearest count");
    BenchCheckEqual(nearest[0].m_distance, Smallest(), "the nearest distance");
  }
  float Smallest() const {
    float best = 1e30f;
    for (std::uint32_t i = 0; i < finder.GetNumNodes(); ++i) {
      const ZORAStarMarker* node = finder.GetNode(i);
      best = std::min(best, node->DistanceFrom(XQVector3(at.x, node->GetPosition().y, at.z)));
    }
    return best;
  }
};

void BM_FindNearestNodesIn10Of1000(benchmark::State& state) {
  NearestSetup setup;
  Gui::GuiArray<ZORPathFinder::DistIndex> nearest;
  for (auto _ : state) {
    setup.finder.FindNearestNodesIn(setup.at, nearest, setup.finder.GetWalkGraph(), 10);
    benchmark::DoNotOptimize(nearest[0].m_index);
  }
}
BENCHMARK(BM_FindNearestNodesIn10Of1000);

void BM_DistanceFrom1000(benchmark::State& state) {
  NearestSetup setup;
  for (auto _ : state) benchmark::DoNotOptimize(setup.Smallest());
}
BENCHMARK(BM_DistanceFrom1000);

struct FaceSetup {
  AnimationFilePlatform platform;
  FakeBoneModel model;
  ZORFacialAnimationControllerQy face{&model};
  XQAnimationControllerDMorph plain{&model, 2};

  FaceSetup() {
    platform.AddFile("talk.JOVLIP", LipSyncWriter(23).PatternKeys(2500).Bytes());
    face.AddAnimation("talk.JOVLIP", 0.0f, true);
    plain.AddAnimation("talk.JOVLIP", 0.0f, true);
    face.Update(0.5f);
    plain.Update(0.5f);
    const auto* a =
        dynamic_cast<const XQAnimationInstanceKeyed*>(face.GetNewestEntryWithInstance()->GetInstance());
    const auto* b =
        dynamic_cast<const XQAnimationInstanceKeyed*>(plain.GetNewestEntryWithInstance()->GetInstance());
    BenchCheck(a && b, "both controllers play the file");
    for (int k = 0; k < 23; ++k) BenchCheckEqual(a->GetWeights()[k], b->GetWeights()[k], "sampled weight");
    BenchCheckEqual(face.GetChannelWeights()[4], a->GetWeights()[0], "aaa from the animation");
  }
};

void BM_FacialUpdate(benchmark::State& state) {
  FaceSetup setup;
  for (auto _ : state) {
    setup.face.Update(0.001f);
    benchmark::DoNotOptimize(setup.face.GetChannelWeights()[0]);
  }
}
BENCHMARK(BM_FacialUpdate);

void BM_DMorphUpdateAlone(benchmark::State& state) {
  FaceSetup setup;
  for (auto _ : state) {
    setup.plain.Update(0.001f);
    benchmark::DoNotOptimize(setup.plain.GetNewestEntryWithInstance());
  }
}
BENCHMARK(BM_DMorphUpdateAlone);

constexpr int kScanObjects = 300;

// The player at the origin facing z and 300 crates within reach facing z:
// the first 100 behind it (approached within 45 degrees), the others ahead.
struct ScanSetup {
  std::unique_ptr<GameLogicWorld> world;
  ScriptedButtonMap* map = nullptr;
  float clock = 1.0f;

  ScanSetup() {
    std::string variables = GameObjectBlock("hero", "\tS:\tloading_name_model = \"hero\"\r\n");
    std::vector<std::pair<std::string, std::int32_t>> objects = {{"hero", ZOR_LOBTYPE_PLAYER}};
    for (int i = 0; i < kScanObjects; ++i) {
      const std::string name = "crate" + std::to_string(i);
      variables += GameObjectBlock(name,
                                   "\tF:\tinteract_distance = 5.0\r\n\tF:\tinteract_height = 2.0\r\n"
                                   "\tI:\tauto_route = 0\r\n\tF:\tinteract_angle = 90.0\r\n");
      objects.emplace_back(name, 0x21000C);
    }
    world = std::make_unique<GameLogicWorld>(variables, objects);
    map = &world->Logic().UseScriptedButtonMap();
    for (int i = 0; i < kScanObjects; ++i) {
      ZORLogicObject& crate = world->Object(11 + static_cast<std::uint32_t>(i));
      crate.SetActiveInSet(true);
      XQMatrix4 m;
      m.SetIdentity();
      const float across = static_cast<float>(i % 100) * 0.016f - 0.8f;
      m.pos = XQVector3(across, 0.0f, i < 100 ? -1.5f : 2.5f);
      crate.SetTransform(m);
    }
    world->Core().RunGameProcesses();
    Scan();
    BenchCheckEqual(map->GetNumInteractables(), 100, "objects the scan adds");
  }
  ~ScanSetup() { XQLogic::SetLogicClock(0.0f); }
  void Scan() {
    clock += 1.0f;
    XQLogic::SetLogicClock(clock);
    Player().UpdateInteractables();
  }
  ZORLogicObjectActorPlayer& Player() {
    return *dynamic_cast<ZORLogicObjectActorPlayer*>(world->Object(10).GetTypedObject());
  }
};

void BM_UpdateInteractables300(benchmark::State& state) {
  ScanSetup setup;
  for (auto _ : state) {
    setup.Scan();
    benchmark::DoNotOptimize(setup.map->GetNumInteractables());
  }
}
BENCHMARK(BM_UpdateInteractables300);

void BM_FindInteractAngle300(benchmark::State& state) {
  ScanSetup setup;
  XQStateVariables& vars = *setup.world->Core().GetStateVariables();
  for (auto _ : state) {
    int found = 0;
    for (int i = 0; i < kScanObjects; ++i) {
      std::int32_t count = 0;
      std::int32_t type = 0;
      XQStateVariables::CacheEntry* entry = nullptr;
      found += vars.FindVariable(setup.world->Object(11 + static_cast<std::uint32_t>(i)).GetName(),
                                 "interact_angle", count, type, &entry)
                   ? 1
                   : 0;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindInteractAngle300);

}  // namespace

BENCHMARK_MAIN();
