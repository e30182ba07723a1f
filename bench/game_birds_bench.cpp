// The birds' hot paths in the same run.
//
// Flight planning: ZORActorBird::FlyTo across a 200-node flight graph (a 20
// x 10 grid, 2 m apart) against ZORPathFinder::FindFlyPath between the same
// ends. Before timing, both are checked to reach the goal node and the
// bird's path to end on its target.
//
// Flight step: ZORActorBird::UpdateLocomotion while flying a 60-point route
// (smoothed into the 524 points, about 0.11 m apart, that the bird follows),
// against a plain loop moving a point along those same points by the same
// distances, step by step, as the bird flew them. Before timing, the two are
// checked to be at the same place after every step of a whole flight.
//
// A frame of birds: the actor positions of 10 walking characters, the bird
// handler of 30 idle birds and the birds' check against each other (no
// plain baseline).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchCheck.h"
#include "game/characters/ZORActorBird.h"
#include "game/characters/ZORLogicObjectActorBird.h"
#include "game/characters/ZORPath.h"
#include "game/characters/ZORPathFinder.h"
#include "tests/support/BirdWorld.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;

PathFileBuilder Grid(std::uint32_t columns, std::uint32_t rows, float spacing) {
  PathFileBuilder file;
  for (std::uint32_t r = 0; r < rows; ++r) {
    for (std::uint32_t c = 0; c < columns; ++c) {
      std::vector<std::uint32_t> links;
      const std::uint32_t i = r * columns + c;
      if (c > 0) links.push_back(i - 1);
      if (c + 1 < columns) links.push_back(i + 1);
      if (r > 0) links.push_back(i - columns);
      if (r + 1 < rows) links.push_back(i + columns);
      file.AddNode(static_cast<float>(c) * spacing, 2.0f, static_cast<float>(r) * spacing,
                   "g" + std::to_string(i), links);
      file.Last().extentA = 0.0f;
      file.Last().extentB = 0.0f;
    }
  }
  file.FlyBlock({{0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 1}}, 1);
  return file;
}

bool Near(const XQVector3& a, const XQVector3& b) {
  return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
}

struct FlightWorld {
  FlightWorld() {
    world.LoadFlight(Grid(20, 10, 2.0f));
    world.PlaceBird(0, from);
    world.Bird(0).m_moveState = ZOR_BIRD_MOVE_FLY;
  }
  BirdWorld world{{BirdSettings{}}};
  XQVector3 from{0.0f, 0.0f, 0.0f};
  XQVector3 to{38.0f, 2.0f, 18.0f};
};

void BM_BirdFlyTo200Nodes(benchmark::State& state) {
  FlightWorld w;
  ZORActorBird& bird = w.world.Body(0);
  BenchCheck(bird.FlyTo(w.to, true), "the flight is planned");
  const ZORPath& path = *bird.GetPath();
  BenchCheck(Near(path.GetPointPosition(path.GetNumPoints() - 1), w.to), "the flight ends on its target");
  for (auto _ : state) {
    benchmark::DoNotOptimize(bird.FlyTo(w.to, true));
  }
}
BENCHMARK(BM_BirdFlyTo200Nodes)->Unit(benchmark::kMicrosecond);

void BM_FindFlyPath200Nodes(benchmark::State& state) {
  FlightWorld w;
  ZORPath path;
  ZORPathFinder::Instance().FindFlyPath(w.from, w.to, path);
  BenchCheck(path.GetNumPoints() > 1, "the search finds a way");
  BenchCheck(Near(path.GetPointPosition(path.GetNumPoints() - 1), XQVector3(38.0f, 2.0f, 18.0f)),
             "the search reaches the goal node");
  for (auto _ : state) {
    ZORPath found;
    ZORPathFinder::Instance().FindFlyPath(w.from, w.to, found);
    benchmark::DoNotOptimize(found.GetNumPoints());
  }
}
BENCHMARK(BM_FindFlyPath200Nodes)->Unit(benchmark::kMicrosecond);

// Birds that fly the same flight one after the other: the timed loop pauses
// to plan their flights again once they have all landed, as a pause of the
// clock costs about as much as a few hundred steps.
constexpr std::uint32_t kFlights = 8;

// A line of 60 nodes 1 m apart with a bend every 10: the points a flight
// follows.
struct LineFlight {
  LineFlight() {
    PathFileBuilder file;
    for (std::uint32_t i = 0; i < 60; ++i) {
      std::vector<std::uint32_t> links;
      if (i > 0) links.push_back(i - 1);
      if (i + 1 < 60) links.push_back(i + 1);
      const float z = (i / 10) % 2 == 0 ? 0.0f : 0.5f;
      file.AddNode(static_cast<float>(i), 2.0f, z, "l" + std::to_string(i), links);
      file.Last().extentA = 0.0f;
      file.Last().extentB = 0.0f;
    }
    file.FlyBlock({{0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 1}}, 1);
    world.LoadFlight(file);
    for (std::uint32_t i = 0; i < kFlights; ++i) world.Bird(i).m_moveState = ZOR_BIRD_MOVE_FLY;
  }
  // Bird i's flight from the start of the line.
  void Start(std::uint32_t i = 0) {
    world.PlaceBird(i, XQVector3(0.0f, 2.0f, 0.0f));
    ZORActorBird& bird = world.Body(i);
    bird.FlyTo(target, true);
    bird.m_currentFlySpeed = 4.0f;
  }
  BirdWorld world{std::vector<BirdSettings>(kFlights)};
  XQVector3 target{59.0f, 2.0f, 0.5f};
};

void BM_BirdFlightStep60Points(benchmark::State& state) {
  LineFlight w;
  w.Start();
  ZORActorBird& bird = w.world.Body(0);
  while (bird.GetPath()) bird.UpdateLocomotion(kStep);
  BenchCheck(Near(bird.m_workingPosition, w.target), "the bird ends on the last point");
  std::vector<ZORActorBird*> birds;
  for (std::uint32_t i = 0; i < kFlights; ++i) {
    w.Start(i);
    birds.push_back(&w.world.Body(i));
  }
  std::uint32_t flying = 0;
  for (auto _ : state) {
    if (!birds[flying]->GetPath() && ++flying == kFlights) {
      state.PauseTiming();
      for (std::uint32_t i = 0; i < kFlights; ++i) w.Start(i);
      flying = 0;
      state.ResumeTiming();
    }
    birds[flying]->UpdateLocomotion(kStep);
    benchmark::DoNotOptimize(birds[flying]->m_workingPosition);
  }
}
BENCHMARK(BM_BirdFlightStep60Points);

void BM_PlainPointAlong60Points(benchmark::State& state) {
  LineFlight w;
  w.Start();
  ZORActorBird& bird = w.world.Body(0);
  std::vector<XQVector3> points;
  const ZORPath& path = *bird.GetPath();
  points.reserve(static_cast<std::size_t>(path.GetNumPoints()));
  for (std::int32_t i = 0; i < path.GetNumPoints(); ++i) points.push_back(path.GetPointPosition(i));
  // One flight: the distance flown and the place after each step but the
  // last, which lands.
  std::vector<float> flown;
  std::vector<XQVector3> places;
  for (bird.UpdateLocomotion(kStep); bird.GetPath(); bird.UpdateLocomotion(kStep)) {
    flown.push_back(bird.m_currentFlyPathPosition);
    places.push_back(bird.m_workingPosition);
  }
  BenchCheck(points.size() == 524u && flown.size() > 400u, "a flight of many steps along 524 points");
  struct Walker {
    std::size_t step = 0;
    std::size_t next = 1;
    float covered = 0.0f;
    XQVector3 at;
  };
  auto step = [&](Walker& walker) {
    if (walker.step == flown.size()) {
      walker.at = points.back();
      return false;
    }
    const float s = flown[walker.step++];
    while (walker.next < points.size()) {
      const XQVector3& a = points[walker.next - 1];
      const XQVector3& b = points[walker.next];
      const XQVector3 d(b.x - a.x, b.y - a.y, b.z - a.z);
      const float len = d.Length();
      if (s <= walker.covered + len && len > 1e-6f) {
        const float f = (s - walker.covered) / len;
        walker.at = XQVector3(a.x + d.x * f, a.y + d.y * f, a.z + d.z * f);
        return true;
      }
      walker.covered += len;
      ++walker.next;
    }
    walker.at = points.back();
    return false;
  };
  Walker check;
  bool same = true;
  for (std::size_t i = 0; step(check); ++i) same = same && i < places.size() && Near(check.at, places[i]);
  BenchCheck(same && check.step == flown.size(), "the point is where the bird is after every step");
  BenchCheck(Near(check.at, w.target), "the point ends on the last point");
  Walker walker;
  for (auto _ : state) {
    if (!step(walker)) walker = Walker{};
    benchmark::DoNotOptimize(walker.at);
  }
}
BENCHMARK(BM_PlainPointAlong60Points);

void BM_FrameOf30BirdsAnd10Walkers(benchmark::State& state) {
  BirdSettings settings;
  settings.minTimeInOnePlace = 1000;
  settings.maxTimeInOnePlace = 1000;
  BirdWorld w(std::vector<BirdSettings>(30, settings), 10);
  w.LoadFlight(Grid(20, 10, 2.0f));
  for (std::uint32_t i = 0; i < 30; ++i)
    w.PlaceBird(i, XQVector3(static_cast<float>(i % 6) * 0.3f, 0.0f, static_cast<float>(i / 6) * 0.3f));
  for (std::uint32_t i = 0; i < 10; ++i)
    w.PlaceWalker(i, XQVector3(30.0f + static_cast<float>(i), 0.0f, 30.0f));
  for (auto _ : state) {
    w.RefreshActors();
    for (std::uint32_t i = 0; i < 30; ++i) {
      w.Bird(i).PerFrame();
      ZORActorBird& body = w.Body(i);
      body.m_updateCollTimer = 1.0f;
      body.ReactToPlayer();
      body.m_flags = 0;
    }
  }
  BenchCheck(w.Bird(0).m_moveState == ZOR_BIRD_MOVE_IDLE, "the birds stay idle");
}
BENCHMARK(BM_FrameOf30BirdsAnd10Walkers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
