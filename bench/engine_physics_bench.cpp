// The physics manager's queries against plain baselines in the same run:
// - 500 sphere bodies, nine in ten of which the mask rejects, queried with
//   one ray keeping every hit, against a plain loop over 500 records
//   applying the same mask test, the move of the ray into the body's space
//   and the ray-sphere formula;
// - a ray (nearest hit) and a sphere of radius 0.5 (every contact) against a
//   body carrying a 20,000-triangle collision mesh with its box tree,
//   against the same mesh stored without its tree, whose tests then take
//   every triangle.
// Before timing, both sides must find the same hits at the same distances,
// and a warm query must allocate nothing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollObject_Sphere.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "tests/support/CollisionMeshBuilder.h"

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

// --- A ray and a sphere against a 20,000-triangle mesh ---------------------------------------

constexpr std::uint32_t kCells = 100;  // 100 x 100 cells, two triangles each

float Height(float x, float z) {
  return 2.0f * std::sin(x * 0.3f) * std::cos(z * 0.2f);
}

// A rolling height field of 20,000 triangles over x, z in [0, 100].
std::vector<std::uint8_t> TerrainImage(bool tree) {
  CollisionMeshBuilder builder;
  for (std::uint32_t z = 0; z <= kCells; ++z) {
    for (std::uint32_t x = 0; x <= kCells; ++x) {
      const auto fx = static_cast<float>(x);
      const auto fz = static_cast<float>(z);
      builder.Vertex(QyVector3(fx, Height(fx, fz), fz));
    }
  }
  const std::uint32_t row = kCells + 1;
  for (std::uint32_t z = 0; z < kCells; ++z) {
    for (std::uint32_t x = 0; x < kCells; ++x) {
      const std::uint32_t a = z * row + x;
      builder.Triangle(a, a + row, a + 1);
      builder.Triangle(a + 1, a + row, a + row + 1);
    }
  }
  return builder.WithTree(tree).Build();
}

// One body at (5, 0, -3) carrying the terrain, with or without its tree.
struct Terrain {
  explicit Terrain(bool tree) : mesh(LoadCollisionMesh(TerrainImage(tree))) {
    BenchCheck(AsMesh(mesh) && AsMesh(mesh)->GetTriangleCount() == 2 * kCells * kCells, "the terrain loads");
    BenchCheck((AsMesh(mesh)->GetTreeNodeCount() != 0) == tree, "the tree is there when asked for");
    auto* body = new QySgRigidBodyNode;
    holder.Reset(body);
    body->Setup(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 0.0f), AsMesh(mesh), 0.0f, 0.5f, 0.5f);
    QyMatrix44 place;
    place.m[3][0] = 5.0f;
    place.m[3][2] = -3.0f;
    *body->GetWorldMatrixForWrite() = place;
    physics.AddRigidBody(body);
    query.m_pHits = hits.data();
    query.m_uiMaxHits = static_cast<std::uint32_t>(hits.size());
  }
  ~Terrain() {
    for (QyCollHit& hit : hits) hit = QyCollHit();
    holder.Release();
    physics.Shutdown();
  }
  // A slanting ray across a few cells: the nearest hit.
  int Ray() {
    query.m_uiFlags = QY_COLLQUERY_NEAREST;
    return physics.RayQuery(QyVector3(40.3f, 6.0f, 37.1f), kRayDirection, 20.0f, &query, 0xA0000, 0);
  }
  // A sphere of radius 0.5 resting on the surface: every contact.
  int Sphere() {
    query.m_uiFlags = 0;
    return physics.LineQuery(&probe, &query, 0xA0000, 0);
  }
  static inline const QyVector3 kRayDirection = [] {
    QyVector3 d(0.6f, -0.7f, 0.38f);
    d.Normalise();
    return d;
  }();
  QyPhysicsManager physics;
  QyNodePtr mesh;
  QyNodePtr holder;
  std::vector<QyCollHit> hits = std::vector<QyCollHit>(QyCollObject_Mesh::kMaxHits);
  QyCollQuery query;
  // World (52.2, 47.6) is mesh (47.2, 50.6): a little above the surface.
  QyCollObject_Sphere probe{0.5f, QyVector3(52.2f, Height(47.2f, 50.6f) + 0.3f, 47.6f)};
};

// Both terrains give the same answers, and a warm query allocates nothing.
void CheckSameTerrainHits(Terrain& indexed, Terrain& plain) {
  BenchCheck(indexed.Ray() == 1 && plain.Ray() == 1, "the ray hits the terrain");
  BenchCheckEqual(indexed.hits[0].m_fDistance, plain.hits[0].m_fDistance, "ray hit distance");
  BenchCheckEqual(indexed.hits[0].m_pTriangle->m_uiIndex, plain.hits[0].m_pTriangle->m_uiIndex,
                  "ray hit triangle");
  BenchCheck(indexed.Sphere() == 1 && plain.Sphere() == 1, "the sphere touches the terrain");
  BenchCheckEqual(indexed.query.m_uiHitCount, plain.query.m_uiHitCount, "sphere contacts");
  // The tree gives the candidates in its own order: compare the contacts as sets.
  std::vector<float> a, b;
  for (std::uint32_t i = 0; i < indexed.query.m_uiHitCount; ++i) {
    a.push_back(indexed.hits[i].m_fDistance);
    b.push_back(plain.hits[i].m_fDistance);
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  for (std::size_t i = 0; i < a.size(); ++i) BenchCheckEqual(a[i], b[i], "sphere contact distance");
  const std::size_t before = g_allocations.load();
  indexed.Ray();
  indexed.Sphere();
  plain.Ray();
  plain.Sphere();
  BenchCheckEqual(g_allocations.load() - before, std::size_t{0}, "allocations of warm queries");
}

void BM_RayQueryMeshWithTree(benchmark::State& state) {
  Terrain indexed(true), plain(false);
  CheckSameTerrainHits(indexed, plain);
  for (auto _ : state) benchmark::DoNotOptimize(indexed.Ray());
}
BENCHMARK(BM_RayQueryMeshWithTree);

void BM_RayQueryMeshWithoutTree(benchmark::State& state) {
  Terrain plain(false);
  for (auto _ : state) benchmark::DoNotOptimize(plain.Ray());
}
BENCHMARK(BM_RayQueryMeshWithoutTree);

void BM_SphereQueryMeshWithTree(benchmark::State& state) {
  Terrain indexed(true), plain(false);
  CheckSameTerrainHits(indexed, plain);
  for (auto _ : state) benchmark::DoNotOptimize(indexed.Sphere());
}
BENCHMARK(BM_SphereQueryMeshWithTree);

void BM_SphereQueryMeshWithoutTree(benchmark::State& state) {
  Terrain plain(false);
  for (auto _ : state) benchmark::DoNotOptimize(plain.Sphere());
}
BENCHMARK(BM_SphereQueryMeshWithoutTree);

}  // namespace

BENCHMARK_MAIN();
