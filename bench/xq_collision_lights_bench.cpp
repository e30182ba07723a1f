// Collision models and set lights, against plain code doing the same work.
//
// - `XQCollisionModel::Update` of a model with 4 frame links (each frame 3
//   deep) and 2 levels of 8 spheres, against a plain loop doing the same
//   matrix products and point transforms over arrays (goal: within 1.5x).
// - `XQSinCos` against `sinf` plus `cosf` of the same angles (goal: at least
//   3x faster).
// - `XQLightManagerForSets::UpdateReceiver`, forced, over 200 light records
//   of all four types with a recording receiver: no plain baseline exists,
//   the figure is absolute (goal: at most 50 us per receiver, no
//   allocation).

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "tests/support/RecordingLightReceiver.h"
#include "tests/support/SetImageBuilder.h"
#include "xq/application/XQFrameworkBootstrap.h"
#include "xq/collision/XQCollisionLevelMathematical.h"
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"
#include "xq/graphics/XQFrame.h"
#include "xq/lights/XQLightManagerForSets.h"
#include "xq/lights/XQSinCos.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQSetImage.h"

namespace {

// --- Collision model ---------------------------------------------------------------------------

class BenchFrame : public XQFrame {
 public:
  // Keeps one matrix and returns it for both transform getters, so the frame shows the same
  // transform whichever getter is called.
  explicit BenchFrame(const XQMatrix4& local) : m_local(local) {}
  void SetLocalTransform(const XQMatrix4& transform) override { m_local = transform; }
  const XQMatrix4& GetLocalTransform() const override { return m_local; }
  const XQMatrix4& GetSecondTransform() const override { return m_local; }

 private:
  XQMatrix4 m_local;
};

// Level l is tied to link l in both worlds, so kLevels must not exceed kLinks. Links 2 and 3 carry
// no level here: they add matrix products but place no spheres.
constexpr int kLinks = 4;
constexpr int kDepth = 3;
constexpr int kLevels = 2;
constexpr int kUnits = 8;

// Both sides build their matrices here, which gives them identical inputs. Link 3 at depth 2, for
// example, turns by 0.4 radians about Y and sits at (2, 1.5, 1).
XQMatrix4 Local(int link, int depth) {
  XQMatrix4 m;
  m.SetRotationY(0.1f * static_cast<float>(link + 1));
  m.pos = XQVector3(static_cast<float>(depth), 0.5f * static_cast<float>(link), 1.0f);
  return m;
}

// Unit 7 of level 1, for example, is centred at (0.7, 1, -1.4) before its link's matrix moves it.
XQVector3 Centre(int level, int unit) {
  return XQVector3(0.1f * static_cast<float>(unit), static_cast<float>(level),
                   -0.2f * static_cast<float>(unit));
}

// Frames 3 deep per link, the model with its 4 links and 2 levels (level l
// follows link l) of 8 spheres.
struct CollisionWorld {
  CollisionWorld() {
    for (int link = 0; link < kLinks; ++link) {
      for (int depth = 0; depth < kDepth; ++depth) {
        frames.push_back(std::make_unique<BenchFrame>(Local(link, depth)));
        // The parent is the frame pushed just before this one. Depth 0 skips the step and so
        // starts a new chain. For link 1 at depth 1 the new frame is at index 4 and its parent at
        // index 3.
        if (depth > 0) frames[frames.size() - 2]->AddChild(frames.back().get());
      }
      // The last frame pushed is the deepest of its chain, and the link is made to that one, so
      // the model has all three transforms to combine.
      leaves[link] = frames.back().get();
      model.FindOrAddFrameLink(leaves[link]);
    }
    for (int level = 0; level < kLevels; ++level) {
      auto* made = new XQCollisionLevelMathematical;
      for (int unit = 0; unit < kUnits; ++unit) {
        auto* sphere = new XQCollisionUnitMathematicalSphere;
        sphere->m_localCentre = Centre(level, unit);
        sphere->m_localRadius = 0.25f;
        made->AddUnit(sphere);
        spheres[level][unit] = sphere;
      }
      model.SetLevel(made, static_cast<std::uint32_t>(level));
      model.SetLevelTransform(static_cast<std::uint32_t>(level), leaves[level], 0);
    }
  }
  // Frames were pushed from root to leaf, so removing them from the back reaches a child before
  // its parent. Leaving it to the vector's own destructor would not do, as the order in which that
  // destroys its elements is not specified.
  ~CollisionWorld() {
    // Children before their parents.
    while (!frames.empty()) frames.pop_back();
  }

  std::vector<std::unique_ptr<BenchFrame>> frames;
  std::array<XQFrame*, kLinks> leaves{};
  XQCollisionModel model;
  // Plain pointers kept for reading the placed centres; this struct does not delete through them.
  std::array<std::array<XQCollisionUnitMathematicalSphere*, kUnits>, kLevels> spheres{};
};

// The same work on plain arrays: each link's product leaf first up to its
// root, then each level's spheres placed by its link's matrix.
struct PlainCollision {
  PlainCollision() {
    for (int link = 0; link < kLinks; ++link)
      for (int depth = 0; depth < kDepth; ++depth) locals[link][depth] = Local(link, depth);
    for (int level = 0; level < kLevels; ++level)
      for (int unit = 0; unit < kUnits; ++unit) centres[level][unit] = Centre(level, unit);
  }
  // One call makes 4 x 3 = 12 matrix products and 2 x 8 = 16 point transforms. Results go to
  // worlds and placed while locals and centres stay untouched, so a repeated call does the same
  // work on the same input.
  void Update() {
    for (int link = 0; link < kLinks; ++link) {
      XQMatrix4 m = XQMatrix4::GetIdentity();
      // m is both the target and the right operand, which needs a Multiply that allows the two to
      // be the same matrix. The order is local 2, then 1, then 0, with the first product taken
      // against the identity.
      for (int depth = kDepth - 1; depth >= 0; --depth) m.Multiply(locals[link][depth], m);
      worlds[link] = m;
    }
    for (int level = 0; level < kLevels; ++level) {
      const XQMatrix4 placement = worlds[level];
      for (int unit = 0; unit < kUnits; ++unit)
        centres[level][unit].Transform(placement, placed[level][unit]);
    }
  }

  std::array<std::array<XQMatrix4, kDepth>, kLinks> locals{};
  std::array<XQMatrix4, kLinks> worlds{};
  std::array<std::array<XQVector3, kUnits>, kLevels> centres{};
  std::array<std::array<XQVector3, kUnits>, kLevels> placed{};
};

// Uses worlds of its own, so the timed ones start fresh. The centres are compared with ==, not
// with a tolerance set here, so a change to the order of the plain products could fail the check
// through rounding alone.
void CheckCollisionAgrees() {
  CollisionWorld world;
  PlainCollision plain;
  world.model.Update();
  plain.Update();
  for (int level = 0; level < kLevels; ++level)
    for (int unit = 0; unit < kUnits; ++unit)
      BenchCheck(world.spheres[level][unit]->m_worldCentre == plain.placed[level][unit],
                 "the model and the plain loop place the spheres alike");
}

void BM_CollisionModelUpdate(benchmark::State& state) {
  CheckCollisionAgrees();
  CollisionWorld world;
  for (auto _ : state) {
    world.model.Update();
    // Indices 1 and 7 are the last level and the last unit; they must change with kLevels and
    // kUnits.
    benchmark::DoNotOptimize(world.spheres[1][7]->m_worldCentre);
  }
}
BENCHMARK(BM_CollisionModelUpdate);

void BM_CollisionModelUpdatePlainBaseline(benchmark::State& state) {
  CheckCollisionAgrees();
  PlainCollision plain;
  for (auto _ : state) {
    plain.Update();
    benchmark::DoNotOptimize(plain.placed[1][7]);
  }
}
BENCHMARK(BM_CollisionModelUpdatePlainBaseline);

// --- Table sine ------------------------------------------------------------------------------------

constexpr int kAngles = 1024;

// Runs evenly from -20 to about 20 radians (-20 + 0.0391 x 1023 = 19.9993), which covers negative
// angles and more than six full turns.
std::vector<float> Angles() {
  std::vector<float> angles(kAngles);
  for (int i = 0; i < kAngles; ++i)
    angles[static_cast<std::size_t>(i)] = -20.0f + 0.0391f * static_cast<float>(i);
  return angles;
}

// The table is within half a step (plus rounding) of the library's answer.
void CheckSinCosAgrees(const std::vector<float>& angles) {
  // The table has to be filled before the first lookup. Both benchmarks come through here, so
  // either can be run alone.
  XQFillSineTable();
  // Half a step is pi / 256, about 0.0123, for 256 steps a turn. Sine and cosine change no faster
  // than their angle, so an angle off by half a step puts either value off by at most that much.
  constexpr float kHalfStep = 3.14159265f / 256.0f + 1e-4f;
  for (const float angle : angles) {
    float sine = 0.0f;
    float cosine = 0.0f;
    XQSinCos(angle, sine, cosine);
    BenchCheck(
        std::fabs(sine - std::sin(angle)) <= kHalfStep && std::fabs(cosine - std::cos(angle)) <= kHalfStep,
        "the table's sine and cosine are the library's to half a step");
  }
}

void BM_SinCosTable(benchmark::State& state) {
  const std::vector<float> angles = Angles();
  CheckSinCosAgrees(angles);
  for (auto _ : state) {
    float sum = 0.0f;
    for (const float angle : angles) {
      float sine = 0.0f;
      float cosine = 0.0f;
      XQSinCos(angle, sine, cosine);
      // Adding both results to the sum keeps either from being dropped as unused; the library loop
      // sums the same way.
      sum += sine + cosine;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kAngles);
}
BENCHMARK(BM_SinCosTable);

void BM_SinCosLibraryBaseline(benchmark::State& state) {
  const std::vector<float> angles = Angles();
  CheckSinCosAgrees(angles);
  for (auto _ : state) {
    float sum = 0.0f;
    for (const float angle : angles) sum += sinf(angle) + cosf(angle);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kAngles);
}
BENCHMARK(BM_SinCosLibraryBaseline);

// --- Set lights ------------------------------------------------------------------------------------

constexpr int kRecords = 200;

// Lays the lights on a 20 x 10 grid, x from -10 to 9 and z from -5 to 4, with 50 of each type.
// Light 137, for example, has type 2 and stands at x = 7, z = 1.
std::vector<std::uint8_t> LitSet() {
  SetImageBuilder b;
  for (int i = 0; i < kRecords; ++i) {
    SetImageBuilder::Light g;
    g.type = static_cast<std::uint32_t>(1 + i % 4);
    g.x = static_cast<float>(i % 20) - 10.0f;
    g.z = static_cast<float>(i / 20) - 5.0f;
    g.range = 12.0f;
    g.decayRate = 1;
    g.coneAngle = 1.5f;
    g.penumbra = 0.2f;
    g.angles[0] = 3.14159265f;
    b.lights.push_back(g);
  }
  return b.Build();
}

void BM_UpdateReceiverForced(benchmark::State& state) {
  XQFrameworkBootstrap::Startup();
  XQSetImage set;
  // Load returns null on success.
  BenchCheck(set.Load(LitSet()) == nullptr, "the set image loads");
  XQLightManagerForSets manager(&set);
  RecordingLightReceiver receiver(256);
  const XQVector3 at(0.5f, 1.0f, 0.5f);
  bool force = true;
  // This first update runs before the allocation count is read, so anything allocated on first use
  // is not counted.
  manager.UpdateReceiver(&receiver, at, force);
  BenchCheck(receiver.GetLightCount() > 50 && receiver.GetLightCount() < kRecords,
             "some but not all lights reach the receiver");
  const std::uint64_t before = g_allocations.load();
  for (auto _ : state) {
    receiver.ClearRecords();
    // Set again before each call, so that every pass is forced even if the update changes the
    // flag.
    force = true;
    manager.UpdateReceiver(&receiver, at, force);
    benchmark::DoNotOptimize(receiver.GetLightCount());
  }
  // The difference is taken before the counter below is stored, since adding to state.counters can
  // itself allocate. It spans the whole loop, ClearRecords included, so the receiver must also
  // reuse its storage for the check to pass.
  const std::uint64_t allocations = g_allocations.load() - before;
  BenchCheck(allocations == 0, "a forced update allocates nothing");
  state.counters["allocations"] = static_cast<double>(allocations);
  XQFrameworkBootstrap::Teardown();
}
BENCHMARK(BM_UpdateReceiverForced)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
