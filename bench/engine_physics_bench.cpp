// The physics manager's ray query against plain baselines in the same run:
// 500 sphere bodies, nine in ten of which the mask rejects, queried with one
// ray keeping every hit, against a plain loop over 500 records applying the
// same mask test, the move of the ray into the body's space and the
// ray-sphere formula. Before timing, both must find the same hits at the
// same distances.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"

namespace {

constexpr int kBodies = 500;
constexpr std::uint32_t kMask = 0xA0000;

// Every tenth body is collidable; the others only interactable.
std::uint32_t FlagsOf(int i) {
  return i % 10 == 0 ? QY_BODY_DEFAULT_GROUP : QY_BODY_INTERACTABLE | QY_BODY_ENABLED;
}

QyVector3 CentreOf(int i) {
  // Along the ray, some a little off it and missed.
  return QyVector3(i % 3 == 0 ? 3.0f : 0.25f, 0.0f, static_cast<float>(i));
}

const QyVector3 kOrigin(0.0f, 0.0f, -10.0f);
const QyVector3 kDirection(0.0f, 0.0f, 1.0f);
constexpr float kLength = 1000.0f;

struct World {
  World() {
    for (int i = 0; i < kBodies; ++i) {
      QySgRigidBodyNode* body = physics.CreateSphereBody(CentreOf(i), 1.0f, 1.0f);
      body->SetBodyFlags(FlagsOf(i));
      body->UpdateWorldMatrix();
      bodies.emplace_back(body);
    }
    query.m_pHits = hits.data();
    query.m_uiMaxHits = kBodies;
  }
  ~World() {
    bodies.clear();
    physics.Shutdown();
  }
  QyPhysicsManager physics;
  std::vector<QyNodePtr> bodies;
  std::vector<QyCollHit> hits = std::vector<QyCollHit>(kBodies);
  QyCollQuery query;
};

// Baseline records: flags, world matrix, centre and radius of each body.
struct PlainBody {
  std::uint32_t flags;
  QyMatrix44 world;
  QyVector3 centre;
  float radius;
};

int PlainQuery(const std::vector<PlainBody>& bodies, std::vector<float>& distances) {
  int count = 0;
  for (const PlainBody& b : bodies) {
    if ((kMask & b.flags) != kMask) continue;
    QyMatrix44 inverse = b.world;
    inverse.InverseAffine();
    const QyVector3 start = QyVector3::TransformPoint(kOrigin, inverse);
    const QyVector3 end = QyVector3::TransformPoint(kOrigin + QyVector3::Scale(kLength, kDirection), inverse);
    QyVector3 u = end - start;
    u.Normalise();
    const QyVector3 toOrigin = start - b.centre;
    const float m = QyVector3::Dot(toOrigin, u);
    const QyVector3 across = toOrigin - QyVector3::Scale(m, u);
    const float q = b.radius * b.radius - QyVector3::Dot(across, across);
    if (q < 0.0f) continue;
    const QyVector3 x = start + QyVector3::Scale(std::sqrt(q) - m, u);
    distances[count++] = QyVector3::Length(x - start);
  }
  return count;
}

std::vector<PlainBody> PlainBodies() {
  std::vector<PlainBody> bodies;
  bodies.reserve(kBodies);
  for (int i = 0; i < kBodies; ++i) bodies.push_back({FlagsOf(i), QyMatrix44(), CentreOf(i), 1.0f});
  return bodies;
}

void CheckSameHits(World& world) {
  world.physics.RayQuery(kOrigin, kDirection, kLength, &world.query, kMask, 0);
  std::vector<float> distances(kBodies);
  const int plain = PlainQuery(PlainBodies(), distances);
  BenchCheckEqual(world.query.m_uiHitCount, static_cast<std::uint32_t>(plain), "hits");
  BenchCheck(plain > 0, "the ray hits something");
  for (int i = 0; i < plain; ++i) BenchCheckEqual(world.hits[i].m_fDistance, distances[i], "hit distance");
}

void BM_RayQuerySphereBodies(benchmark::State& state) {
  World world;
  CheckSameHits(world);
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.physics.RayQuery(kOrigin, kDirection, kLength, &world.query, kMask, 0));
  }
  state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(BM_RayQuerySphereBodies);

void BM_RayQueryPlainBaseline(benchmark::State& state) {
  const std::vector<PlainBody> bodies = PlainBodies();
  std::vector<float> distances(kBodies);
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlainQuery(bodies, distances));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(BM_RayQueryPlainBaseline);

}  // namespace

BENCHMARK_MAIN();
