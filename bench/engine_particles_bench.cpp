// Particle pools against plain baselines in the same run:
// - Allocate + Kill pairs on a warmed static pool (no allocation), against
//   push_back / pop_back of the same record on a reserved std::vector;
// - one update of 10,000 live static particles, against the same alive step
//   over a plain std::vector of the records;
// - drawing 10,000 static quads through the primitive manager, against
//   writing the same vertices and indices into preallocated arrays;
// - spawning 10,000 particles in one emitter call (a figure, no baseline).
// Before timing, both sides must give the same answer.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "engine/core/QyNodePtr.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManagerBase.h"

namespace {

constexpr std::uint32_t kParticles = 10000;
constexpr int kPairs = 256;

// A particle system with one static particle type fed by one emitter, wired
// by hand (no engine), and its static pool.
struct World {
  World() {
    QyWindowManagerBase::SetFrameDelta(1.0f / 60.0f);
    auto* definition = new QyDefStaticParticleNode;
    typeDef.Reset(definition);
    definition->m_fMinLife = definition->m_fMaxLife = 1.0e9f;
    definition->m_uiAlphaStrategy = 1;
    definition->m_uiScaleStrategy = 1;
    definition->m_uiAnimTexDim = 4;
    auto* node = new QySgStaticParticleNode;
    type.Reset(node);
    node->SetDefinition(definition);
    system.Reset(new QySgParticleSystemNode);
    System()->CreatePools();
    emitterDef.Reset(new QyDefParticleEmitterNode);
    auto* emitterNode = new QySgParticleEmitterNode;
    emitter.Reset(emitterNode);
    emitterNode->SetDefinition(static_cast<QyDefNode*>(emitterDef.Get()));
    emitterNode->SetSystem(System());
    emitterNode->GetParticleTypes().Add(node);
  }
  ~World() {
    Pool().Free();
    Emitter()->GetParticleTypes().Destroy();
  }
  QySgParticleSystemNode* System() const { return static_cast<QySgParticleSystemNode*>(system.Get()); }
  QySgParticleEmitterNode* Emitter() const { return static_cast<QySgParticleEmitterNode*>(emitter.Get()); }
  QySgStaticParticleNode* Type() const { return static_cast<QySgStaticParticleNode*>(type.Get()); }
  QyParticleContainerStatic& Pool() const {
    return *static_cast<QyParticleContainerStatic*>(
        System()->GetPool(QyParticleContainerStatic::GetStaticIndex()));
  }
  // Empties the pool without freeing its storage.
  void KillAll() const {
    while (Pool().GetCount() > 0) Pool().Kill(Pool().GetCount() - 1);
    Type()->SetLiveCount(0);
  }

  QyNodePtr typeDef, type, system, emitterDef, emitter;
};

// The container prototypes, made once for the program.
QyParticleContainerStatic& Prototype() {
  static QyParticleContainerStatic prototype;
  return prototype;
}

// --- Allocate + Kill ---------------------------------------------------------------------------------

std::uint64_t AllocateKill(QyParticleContainerStatic& pool, int pairs) {
  std::uint64_t sum = 0;
  for (int i = 0; i < pairs; ++i) {
    QySgStaticParticle* record = pool.AllocateRecord();
    benchmark::DoNotOptimize(record);
    sum += record->GetIndex() + 1;
    pool.Kill(record->GetIndex());
  }
  return sum;
}

std::uint64_t PushPop(std::vector<QySgStaticParticle>& records, const QySgStaticParticle& record, int pairs) {
  std::uint64_t sum = 0;
  for (int i = 0; i < pairs; ++i) {
    records.push_back(record);
    benchmark::DoNotOptimize(records.back());
    sum += records.size();
    records.pop_back();
  }
  return sum;
}

void BM_PoolAllocateKill(benchmark::State& state) {
  Prototype();
  World world;
  AllocateKill(world.Pool(), kPairs);  // warm: the storage exists
  const std::uint64_t before = g_allocations.load();
  const std::uint64_t sum = AllocateKill(world.Pool(), kPairs);
  BenchCheckEqual(g_allocations.load() - before, std::uint64_t{0}, "allocations of a warm pool");
  std::vector<QySgStaticParticle> records;
  records.reserve(16);
  BenchCheckEqual(sum, PushPop(records, QySgStaticParticle{}, kPairs), "records handed out");
  for (auto _ : state) benchmark::DoNotOptimize(AllocateKill(world.Pool(), kPairs));
  state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_PoolAllocateKillBaseline(benchmark::State& state) {
  std::vector<QySgStaticParticle> records;
  records.reserve(16);
  const QySgStaticParticle record{};
  for (auto _ : state) benchmark::DoNotOptimize(PushPop(records, record, kPairs));
  state.SetItemsProcessed(state.iterations() * kPairs);
}

// --- Update ------------------------------------------------------------------------------------------

// A world with 10,000 live particles.
struct Filled : World {
  Filled() {
    Emitter()->Spawn(kParticles);
    BenchCheckEqual(Pool().GetCount(), kParticles, "particles spawned");
    for (std::uint32_t i = 0; i < kParticles; ++i) plain.push_back(*Pool().GetLive(i));
  }
  double PoolAges() const {
    double sum = 0;
    for (std::uint32_t i = 0; i < Pool().GetCount(); ++i) sum += Pool().GetLive(i)->m_fAge;
    return sum;
  }
  double PlainAges() const {
    double sum = 0;
    for (const QySgStaticParticle& record : plain) sum += record.m_fAge;
    return sum;
  }
  void UpdatePlain() {
    for (QySgStaticParticle& record : plain) {
      if (record.GetState() == QY_PARTICLE_ALIVE) QyUpdateStaticParticleAlive(record, *System());
    }
  }
  std::vector<QySgStaticParticle> plain;
};

void BM_PoolUpdate(benchmark::State& state) {
  Prototype();
  Filled world;
  world.Pool().UpdateAll(world.System());
  world.UpdatePlain();
  BenchCheck(world.PoolAges() == world.PlainAges(), "ages after one update");
  for (auto _ : state) world.Pool().UpdateAll(world.System());
  state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_PoolUpdateBaseline(benchmark::State& state) {
  Prototype();
  Filled world;
  for (auto _ : state) {
    world.UpdatePlain();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}

// --- Drawing ----------------------------------------------------------------------------------------

// The baseline: the quads' vertices and indices written into arrays.
struct PlainQuads {
  explicit PlainQuads(const QyParticleContainerStatic& pool) : source(pool) {
    vertices.resize(kParticles * 4);
    indices.resize(kParticles * 4);
  }
  std::uint32_t Write() {
    const QyMatrix44 camera = QyParticleCameraMatrix();
    const QyVector3 x(camera.m[0][0], camera.m[0][1], camera.m[0][2]);
    const QyVector3 y(camera.m[1][0], camera.m[1][1], camera.m[1][2]);
    std::uint32_t written = 0;
    for (std::uint32_t i = 0; i < source.GetCount(); ++i) {
      const QySgStaticParticle& p = *source.GetLive(i);
      const float sx = p.m_vSize.x;
      const float sy = p.m_vSize.y;
      const QyVector3 r(sx * x.x, sx * x.y, sx * x.z);
      const QyVector3 u(sy * y.x, sy * y.y, sy * y.z);
      const float* t = p.m_afTexRect;
      const QyVector3 v0 = p.m_vPosition + r + u;
      const QyVector3 v1 = p.m_vPosition - r + u;
      const QyVector3 v2 = p.m_vPosition + r - u;
      const QyVector3 v3 = p.m_vPosition - r - u;
      QyPrimVertex* out = &vertices[written];
      out[0] = {v0.x, v0.y, v0.z, p.m_uiColour, t[0], t[3]};
      out[1] = {v1.x, v1.y, v1.z, p.m_uiColour, t[2], t[3]};
      out[2] = {v2.x, v2.y, v2.z, p.m_uiColour, t[0], t[1]};
      out[3] = {v3.x, v3.y, v3.z, p.m_uiColour, t[2], t[1]};
      for (std::uint32_t k = 0; k < 4; ++k)
        indices[written + k] = static_cast<std::uint16_t>((written + k) & 0xFFFF);
      written += 4;
    }
    return written;
  }
  const QyParticleContainerStatic& source;
  std::vector<QyPrimVertex> vertices;
  std::vector<std::uint16_t> indices;
};

// One frame of drawing: the pool's quads, then the frame's requests dropped
// and the manager's pools stepped; the primitives drawn.
std::uint32_t DrawFrame(QyPrimManager& prims, QyParticleContainerStatic& pool) {
  prims.BeginWindow();
  pool.Render();
  std::uint32_t primitives = 0;
  for (std::uint32_t i = 0; i < prims.GetOpenBatchCount(); ++i) {
    primitives += prims.GetOpenBatch(i).GetPrimitiveCount();
  }
  prims.BeginWindow();
  prims.Update();
  return primitives;
}

// The vertices one frame of drawing wrote, chunk after chunk, as the
// baseline lays them out.
std::vector<QyPrimVertex> DrawnVertices(QyPrimManager& prims, QyParticleContainerStatic& pool) {
  prims.BeginWindow();
  pool.Render();
  std::vector<QyPrimVertex> drawn;
  const QyPrimChunk* previous = nullptr;
  for (std::uint32_t i = 0; i < prims.GetOpenBatchCount(); ++i) {
    QyPrimChunk* chunk = prims.GetOpenBatch(i).GetChunk();
    if (!chunk || chunk == previous) continue;
    previous = chunk;
    const float* positions = chunk->Positions();
    const float* uv = chunk->TexCoords(0);
    for (std::uint32_t v = 0; v < chunk->GetVerticesUsed(); ++v) {
      drawn.push_back(QyPrimVertex{positions[v * 4], positions[v * 4 + 1], positions[v * 4 + 2],
                                   chunk->Colours()[v], uv[v * 2], uv[v * 2 + 1]});
    }
  }
  prims.BeginWindow();
  prims.Update();
  return drawn;
}

bool SameVertices(const std::vector<QyPrimVertex>& a, const std::vector<QyPrimVertex>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z || a[i].colour != b[i].colour ||
        a[i].u != b[i].u || a[i].v != b[i].v) {
      return false;
    }
  }
  return true;
}

void BM_PoolDraw(benchmark::State& state) {
  Prototype();
  QyPrimManager prims;
  Filled world;
  // Strips of one run: 2 primitives per quad and 4 to join each to the next.
  const std::uint32_t primitives = DrawFrame(prims, world.Pool());
  PlainQuads plain(world.Pool());
  BenchCheckEqual(plain.Write(), kParticles * 4, "vertices written by the baseline");
  BenchCheck(primitives >= kParticles * 2, "every quad drawn");
  BenchCheck(SameVertices(DrawnVertices(prims, world.Pool()), plain.vertices),
             "the drawn vertices are the baseline's");
  for (int i = 0; i < 4; ++i) DrawFrame(prims, world.Pool());  // warm the chunk pools
  for (auto _ : state) benchmark::DoNotOptimize(DrawFrame(prims, world.Pool()));
  state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_PoolDrawBaseline(benchmark::State& state) {
  Prototype();
  Filled world;
  PlainQuads plain(world.Pool());
  for (auto _ : state) {
    benchmark::DoNotOptimize(plain.Write());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}

// --- Spawning ---------------------------------------------------------------------------------------

void BM_Spawn10000(benchmark::State& state) {
  Prototype();
  World world;
  world.Emitter()->Spawn(kParticles);
  BenchCheckEqual(world.Pool().GetCount(), kParticles, "particles spawned");
  world.KillAll();
  for (auto _ : state) {
    world.Emitter()->Spawn(kParticles);
    state.PauseTiming();
    world.KillAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}

}  // namespace

BENCHMARK(BM_PoolAllocateKill);
BENCHMARK(BM_PoolAllocateKillBaseline);
BENCHMARK(BM_PoolUpdate);
BENCHMARK(BM_PoolUpdateBaseline);
BENCHMARK(BM_PoolDraw);
BENCHMARK(BM_PoolDrawBaseline);
BENCHMARK(BM_Spawn10000);

BENCHMARK_MAIN();
