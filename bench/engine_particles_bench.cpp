// Particle pools against plain baselines in the same run:
// - Allocate + Kill pairs on a warmed static pool (no allocation), against
//   push_back / pop_back of the same record on a reserved std::vector;
// - one update of 10,000 live static particles, against the same alive step
//   over a plain std::vector of the records;
// - drawing 10,000 static quads through the primitive manager, against
//   writing the same vertices and indices into preallocated arrays;
// - spawning 10,000 particles in one emitter call (a figure, no baseline);
// - one update of 10,000 live basic particles without affectors, against
//   the same alive step over a plain std::vector of the records;
// - the affector pass over 10,000 basic particles with 4 local forces, 2
//   collisions and 1 anti-collision volume, against the same arithmetic as
//   one loop over plain arrays, with the engine's vector operations and
//   with the particle code's inline ones;
// - sphere and plane ray tests through the shapes, against plain functions
//   on the same inputs; the cylinder (one matrix inverse per call) as a
//   figure.
// - drawing 1,000 tracer ribbons through the primitive manager, against
//   writing the same 16 vertices per particle into preallocated arrays;
// - drawing 500 refraction lenses (two stages, the screen copy's
//   coordinates in the second stream), against writing the same vertices
//   and screen coordinates into preallocated arrays;
// - drawing 1,000 lit particles under 8 point lights, against writing the
//   same strips without lighting into preallocated arrays (the positions
//   must agree; the colours differ by the lighting);
// - one update of 1,000 orientated particles, each turning and carrying a
//   spawned node (a figure, no baseline);
// - one update of 10,000 rain drops, against the same subtraction and wrap
//   test over a std::vector of four floats per drop;
// - drawing 1,200 visible rain drops as streaks, and 10,000 single-material
//   particles as joined strips, each against writing the same vertices and
//   indices into preallocated arrays;
// - 1,000 death-trigger removals per frame with five names resolved and
//   cached, against the same removals without names; and the unresolved
//   case (five names matching none of 5,000 runtime nodes, looked up at
//   every removal) as a figure.
// Before timing, both sides must give the same answer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "engine/common/QyRand.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/particles/QyDefBasicParticleNode.h"
#include "engine/particles/QyDefBasicSingleMatParticleNode.h"
#include "engine/particles/QyDefDeathTriggerParticleNode.h"
#include "engine/particles/QyDefLitParticleNode.h"
#include "engine/particles/QyDefOrientatedParticleNode.h"
#include "engine/particles/QyDefParticleAntiCollisionSphere.h"
#include "engine/particles/QyDefParticleCollPlaneNode.h"
#include "engine/particles/QyDefParticleCollSphereNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefParticleForceDirectionalNode.h"
#include "engine/particles/QyDefParticleForcePointNode.h"
#include "engine/particles/QyDefParticleForceTwistNode.h"
#include "engine/particles/QyDefRain.h"
#include "engine/particles/QyDefRefractionParticleNode.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyDefTracerParticleNode.h"
#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QyParticleContainerBasicSingleMat.h"
#include "engine/particles/QyParticleContainerDeathTrigger.h"
#include "engine/particles/QyParticleContainerLit.h"
#include "engine/particles/QyParticleContainerOrientated.h"
#include "engine/particles/QyParticleContainerRefraction.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QyParticleContainerTracer.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleMaths.h"
#include "engine/particles/QySgBasicParticleNode.h"
#include "engine/particles/QySgBasicSingleMatParticleNode.h"
#include "engine/particles/QySgDeathTriggerParticleNode.h"
#include "engine/particles/QySgLitParticleNode.h"
#include "engine/particles/QySgOrientatedParticleNode.h"
#include "engine/particles/QySgParticleAntiCollisionSphere.h"
#include "engine/particles/QySgParticleCollPlaneNode.h"
#include "engine/particles/QySgParticleCollSphereNode.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleForceDirectionalNode.h"
#include "engine/particles/QySgParticleForcePointNode.h"
#include "engine/particles/QySgParticleForceTwistNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgRain.h"
#include "engine/particles/QySgRefractionParticleNode.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "engine/particles/QySgTracerParticleNode.h"
#include "engine/particles/QyShapeCylinder.h"
#include "engine/particles/QyShapePlane.h"
#include "engine/particles/QyShapeSphere.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/LightWorld.h"

namespace {

// Times the particle engine against hand-written loops. A world struct wires a definition, a type
// node, a system and an emitter by hand, and the emitter's Spawn fills the pool that the system
// hands out by container index. An engine benchmark that has a baseline first runs both sides once
// or more and compares the results with exact ==, so the plain code must keep the engine's order
// of arithmetic, of list walking and of random draws. Only then does the timed loop start.
// Prototype() comes before any CreatePools() here, and the frame delta is static state that the
// worlds set to the same 1/60.
constexpr std::uint32_t kParticles = 10000;
// One timed iteration makes this many pairs, and SetItemsProcessed multiplies by it, so the
// reported rate is per pair and not per iteration.
constexpr int kPairs = 256;

// A particle system with one static particle type fed by one emitter, wired
// by hand (no engine), and its static pool.
struct World {
  // Every node made with new goes straight into a QyNodePtr member, and the raw pointers used
  // below rely on that member holding it. Equal minimum and maximum life leaves the life no range
  // to vary in, and 1.0e9 is far beyond what steps of 1/60 add up to in a run, so the pool keeps
  // its size while it is timed.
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
    // The pools must exist before the emitter spawns anything or Pool() is called, because Pool()
    // dereferences what GetPool returns without testing it.
    System()->CreatePools();
    emitterDef.Reset(new QyDefParticleEmitterNode);
    auto* emitterNode = new QySgParticleEmitterNode;
    emitter.Reset(emitterNode);
    emitterNode->SetDefinition(static_cast<QyDefNode*>(emitterDef.Get()));
    emitterNode->SetSystem(System());
    emitterNode->GetParticleTypes().Add(node);
  }
  // Takes the records and the emitter's type list apart while the system, the type node and the
  // definitions are still held. The QyNodePtr members let go only after this body has run.
  ~World() {
    Pool().Free();
    Emitter()->GetParticleTypes().Destroy();
  }
  QySgParticleSystemNode* System() const { return static_cast<QySgParticleSystemNode*>(system.Get()); }
  QySgParticleEmitterNode* Emitter() const { return static_cast<QySgParticleEmitterNode*>(emitter.Get()); }
  QySgStaticParticleNode* Type() const { return static_cast<QySgStaticParticleNode*>(type.Get()); }
  // The cast is right only because the index comes from the same container class. Pairing another
  // container's index with this cast would read the records as the wrong type.
  QyParticleContainerStatic& Pool() const {
    return *static_cast<QyParticleContainerStatic*>(
        System()->GetPool(QyParticleContainerStatic::GetStaticIndex()));
  }
  // Empties the pool without freeing its storage.
  void KillAll() const {
    while (Pool().GetCount() > 0) Pool().Kill(Pool().GetCount() - 1);
    // The type node keeps a live count of its own beside the pool's. It is set to zero by hand, so
    // that the next Spawn finds both counts at zero, as in a new world.
    Type()->SetLiveCount(0);
  }

  // Members are destroyed in reverse order: emitter, its definition, system, type node, and the
  // type's definition last. Each node therefore goes before the definition it was given.
  QyNodePtr typeDef, type, system, emitterDef, emitter;
};

// The container prototypes, made once for the program (static, basic,
// tracer, refraction, lit, orientated, single-material, then death
// trigger).
QyParticleContainerStatic& Prototype() {
  // Function-local statics are constructed on the first call, in this order, and stay until the
  // program ends. Later calls only return the first one, so a benchmark can call this whether or
  // not another has run before it.
  static QyParticleContainerStatic prototype;
  static QyParticleContainerBasic basic;
  static QyParticleContainerTracer tracer;
  static QyParticleContainerRefraction refraction;
  static QyParticleContainerLit lit;
  static QyParticleContainerOrientated orientated;
  static QyParticleContainerBasicSingleMat singleMat;
  static QyParticleContainerDeathTrigger deathTrigger;
  return prototype;
}

// --- Allocate + Kill ---------------------------------------------------------------------------------

std::uint64_t AllocateKill(QyParticleContainerStatic& pool, int pairs) {
  // Adds up index + 1 for each record handed out. On an empty pool each pair gets index 0 again,
  // so 256 pairs give 256, the same as PushPop's sum of sizes. A record left behind by Kill would
  // raise the index and so the sum.
  std::uint64_t sum = 0;
  for (int i = 0; i < pairs; ++i) {
    QySgStaticParticle* record = pool.AllocateRecord();
    // Makes the pointer count as used, so the compiler can't drop or merge the pairs.
    benchmark::DoNotOptimize(record);
    sum += record->GetIndex() + 1;
    pool.Kill(record->GetIndex());
  }
  return sum;
}

// The vector's counterpart of AllocateKill: the size after a push matches index + 1 in the pool.
// The caller reserves room beforehand. Without that the first push would allocate, and the
// baseline would time the heap as well.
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

// The order matters here. The first AllocateKill may allocate the pool's storage, the second runs
// between two readings of the global allocation counter and must add nothing to it, and the vector
// is only made afterwards so that its reserve stays out of the count.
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

// Only one record is in the vector at a time, so room for 16 is more than enough to keep
// reallocation out of the timing.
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
  // Copies the records by value right after spawning, in live order, so both sides start from the
  // same state and index i means the same particle in each. From then on they are separate: to
  // compare them, step both the same number of times.
  Filled() {
    Emitter()->Spawn(kParticles);
    BenchCheckEqual(Pool().GetCount(), kParticles, "particles spawned");
    for (std::uint32_t i = 0; i < kParticles; ++i) plain.push_back(*Pool().GetLive(i));
  }
  // Sums in live order, which is the order the copies were made in. PlainAges adds the same floats
  // in the same sequence, so the two doubles can be compared with == although the sums are
  // rounded.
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
  // Calls the engine's own step for a living particle, so the arithmetic is the same on both
  // sides. What the two timings can differ in is the pool's handling around that step.
  void UpdatePlain() {
    for (QySgStaticParticle& record : plain) {
      if (record.GetState() == QY_PARTICLE_ALIVE) QyUpdateStaticParticleAlive(record, *System());
    }
  }
  std::vector<QySgStaticParticle> plain;
};

// One step on each side is enough for the check. After it only the pool goes on, so the plain
// copies are out of date and must not be compared again.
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
    // Nothing reads the plain records after the loop. ClobberMemory makes their stores count as
    // visible, so the compiler has to carry out every update.
    world.UpdatePlain();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}

// --- Drawing ----------------------------------------------------------------------------------------

// The baseline: the quads' vertices and indices written into arrays.
struct PlainQuads {
  // Four vertices and four indices per particle, 40,000 of each, sized once so that Write never
  // allocates. Write indexes without a bounds test, so the pool must not hold more than
  // kParticles. The pool is held by reference and must outlive this object.
  explicit PlainQuads(const QyParticleContainerStatic& pool) : source(pool) {
    vertices.resize(kParticles * 4);
    indices.resize(kParticles * 4);
  }
  std::uint32_t Write() {
    // Rows 0 and 1 of the camera matrix serve as the quad's sideways and upward axes. The size is
    // a half extent, since corners lie at plus and minus r and u: with axes of length one, a size
    // of 0.1 gives a quad 0.2 wide.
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
      // The sums are written in the order that gives the engine's floats bit for bit. Regrouping
      // them, for instance adding r + u first, can change the last bit and fail the check in
      // BM_PoolDraw.
      const QyVector3 v0 = p.m_vPosition + r + u;
      const QyVector3 v1 = p.m_vPosition - r + u;
      const QyVector3 v2 = p.m_vPosition + r - u;
      const QyVector3 v3 = p.m_vPosition - r - u;
      QyPrimVertex* out = &vertices[written];
      // Corners run in zigzag order, as a triangle strip needs: (+r+u), (-r+u), (+r-u), (-r-u).
      // The +r side takes t[0] and the -r side t[2], while the upper edge takes t[3] and the lower
      // edge t[1].
      out[0] = {v0.x, v0.y, v0.z, p.m_uiColour, t[0], t[3]};
      out[1] = {v1.x, v1.y, v1.z, p.m_uiColour, t[2], t[3]};
      out[2] = {v2.x, v2.y, v2.z, p.m_uiColour, t[0], t[1]};
      out[3] = {v3.x, v3.y, v3.z, p.m_uiColour, t[2], t[1]};
      // Indices are 16 bits wide, hence the mask. With 40,000 vertices the highest index is
      // 39,999, so nothing wraps at this size. Above 16,384 quads the numbers would start again at
      // 0.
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
template <class Pool>
std::uint32_t DrawPoolFrame(QyPrimManager& prims, Pool& pool) {
  // Works for anything with a Render() method, which is how the rain node can be drawn through it
  // too. The first BeginWindow clears what an earlier frame left open, so the count covers this
  // Render alone. The batches must be counted before the second BeginWindow drops them.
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
template <class Pool>
std::vector<QyPrimVertex> DrawnPoolVertices(QyPrimManager& prims, Pool& pool) {
  prims.BeginWindow();
  pool.Render();
  std::vector<QyPrimVertex> drawn;
  const QyPrimChunk* previous = nullptr;
  for (std::uint32_t i = 0; i < prims.GetOpenBatchCount(); ++i) {
    QyPrimChunk* chunk = prims.GetOpenBatch(i).GetChunk();
    // Neighbouring batches can share one chunk, and its vertices must be copied only once. Only
    // the chunk just before is remembered, so this relies on batches with the same chunk standing
    // next to each other.
    if (!chunk || chunk == previous) continue;
    previous = chunk;
    const float* positions = chunk->Positions();
    const float* uv = chunk->TexCoords(0);
    // Positions take four floats per vertex, of which the fourth is left out, and texture
    // coordinates take two. Vertex 3 therefore starts at positions[12] and uv[6].
    for (std::uint32_t v = 0; v < chunk->GetVerticesUsed(); ++v) {
      drawn.push_back(QyPrimVertex{positions[v * 4], positions[v * 4 + 1], positions[v * 4 + 2],
                                   chunk->Colours()[v], uv[v * 2], uv[v * 2 + 1]});
    }
  }
  prims.BeginWindow();
  prims.Update();
  return drawn;
}

// Compares exactly, with no tolerance, and the sizes must match too. A caller whose baseline array
// is larger than what was written has to cut it to the written count first.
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

// Times one frame of a pool's drawing per iteration, after four frames that
// warm the chunk pools.
template <class Pool>
void TimePoolDrawing(benchmark::State& state, QyPrimManager& prims, Pool& pool, std::uint32_t items) {
  // The warm-up runs outside the state loop, so the first frames' growth of the chunk pools is not
  // in the figure.
  for (int i = 0; i < 4; ++i) DrawPoolFrame(prims, pool);
  for (auto _ : state) benchmark::DoNotOptimize(DrawPoolFrame(prims, pool));
  state.SetItemsProcessed(state.iterations() * items);
}

// Times a plain baseline's writing of the same vertices per iteration.
template <class Plain>
void TimeBaselineWrites(benchmark::State& state, Plain& plain, std::uint32_t items) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(plain.Write());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * items);
}

void BM_PoolDraw(benchmark::State& state) {
  Prototype();
  QyPrimManager prims;
  Filled world;
  // Strips of one run: 2 primitives per quad and 4 to join each to the next.
  const std::uint32_t primitives = DrawPoolFrame(prims, world.Pool());
  PlainQuads plain(world.Pool());
  // All 40,000 slots are filled, which is why the whole vertices array can be compared below
  // without cutting it.
  BenchCheckEqual(plain.Write(), kParticles * 4, "vertices written by the baseline");
  // Only a lower bound, because joining quads adds primitives of its own. Fewer than two per quad
  // would mean that some quads were not drawn.
  BenchCheck(primitives >= kParticles * 2, "every quad drawn");
  BenchCheck(SameVertices(DrawnPoolVertices(prims, world.Pool()), plain.vertices),
             "the drawn vertices are the baseline's");
  TimePoolDrawing(state, prims, world.Pool(), kParticles);
}

void BM_PoolDrawBaseline(benchmark::State& state) {
  Prototype();
  Filled world;
  PlainQuads plain(world.Pool());
  TimeBaselineWrites(state, plain, kParticles);
}

// --- Spawning ---------------------------------------------------------------------------------------

void BM_Spawn10000(benchmark::State& state) {
  // The checked Spawn also grows the pool to 10,000 records, and KillAll keeps that storage. The
  // timed calls therefore measure filling a pool that already has its memory.
  Prototype();
  World world;
  world.Emitter()->Spawn(kParticles);
  BenchCheckEqual(world.Pool().GetCount(), kParticles, "particles spawned");
  world.KillAll();
  for (auto _ : state) {
    world.Emitter()->Spawn(kParticles);
    // Emptying the pool is needed before the next Spawn but is not what is measured, so the clock
    // stands still for it.
    state.PauseTiming();
    world.KillAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}

// --- Basic particles ---------------------------------------------------------------------------------

// A system with one basic particle type fed by one emitter (by hand, no
// engine) and 10,000 live, moving particles; optionally 4 local forces, 2
// collisions and 1 anti-collision volume.
struct BasicWorld {
  // The definitions give every particle some spin, acceleration and speed, so the update has real
  // work to do. The affectors are added before the particles are spawned. The spawn box of plus
  // and minus 5 around the origin also matters to the affector check, which needs all particles to
  // start far from the collision shapes.
  explicit BasicWorld(bool withAffectors) {
    Prototype();
    QyWindowManagerBase::SetFrameDelta(1.0f / 60.0f);
    auto* definition = new QyDefBasicParticleNode;
    typeDef.Reset(definition);
    definition->m_fMinLife = definition->m_fMaxLife = 1.0e9f;
    definition->m_fZRotMin = -1.0f;
    definition->m_fZrotMax = 1.0f;
    definition->m_fAccMin = -0.1f;
    definition->m_fAccMax = 0.1f;
    auto* node = new QySgBasicParticleNode;
    type.Reset(node);
    node->SetDefinition(definition);
    system.Reset(new QySgParticleSystemNode);
    System()->CreatePools();
    auto* emitterDefinition = new QyDefParticleEmitterNode;
    emitterDef.Reset(emitterDefinition);
    emitterDefinition->m_vPosMin = QyVector3(-5.0f, -5.0f, -5.0f);
    emitterDefinition->m_vPosMax = QyVector3(5.0f, 5.0f, 5.0f);
    emitterDefinition->m_vDirMin = QyVector3(-1.0f, -1.0f, -1.0f);
    emitterDefinition->m_vDirMax = QyVector3(1.0f, 1.0f, 1.0f);
    emitterDefinition->m_fVelMin = 0.5f;
    emitterDefinition->m_fVelMax = 2.0f;
    auto* emitterNode = new QySgParticleEmitterNode;
    emitter.Reset(emitterNode);
    emitterNode->SetDefinition(emitterDefinition);
    emitterNode->SetSystem(System());
    emitterNode->GetParticleTypes().Add(node);
    if (withAffectors) AddAffectors();
    emitterNode->Spawn(kParticles);
    BenchCheckEqual(Pool().GetCount(), kParticles, "basic particles spawned");
  }
  // The lists are destroyed here, while the nodes in them are still held by the affectors member.
  // The records go first, before anything they might refer to.
  ~BasicWorld() {
    Pool().Free();
    System()->GetLocalForces().Destroy();
    System()->GetLocalCollisions().Destroy();
    System()->GetLocalAntiCollisions().Destroy();
    static_cast<QySgParticleEmitterNode*>(emitter.Get())->GetParticleTypes().Destroy();
  }
  QySgParticleSystemNode* System() const { return static_cast<QySgParticleSystemNode*>(system.Get()); }
  QyParticleContainerBasic& Pool() const {
    return *static_cast<QyParticleContainerBasic*>(
        System()->GetPool(QyParticleContainerBasic::GetBasicIndex()));
  }

  // An enabled node of `definition` at `position`, owned by the system.
  template <class Node>
  Node* Affector(QyDefNode* definition, const QyVector3& position) {
    // Both the definition and the node are stored in the world's vectors at once, because the
    // system's lists are filled with raw pointers. Without these holders the lists would have
    // nothing to keep the nodes alive.
    definitions.emplace_back(definition);
    auto* node = new Node;
    affectors.emplace_back(node);
    node->SetDefinition(definition);
    // Ors the flag in, so the flags that the node set for itself stay.
    node->SetBaseFlags(node->GetBaseFlags() | QY_BASEFLAG_ENABLED);
    // Row 3 of the matrix is the translation. Writing the local matrix is only half the job:
    // UpdateWorldMatrix has to follow, so that the world matrix carries the position before the
    // affector is used.
    QyMatrix44* local = node->GetLocalMatrixForWrite();
    local->m[3][0] = position.x;
    local->m[3][1] = position.y;
    local->m[3][2] = position.z;
    node->UpdateWorldMatrix();
    node->SetOwnerSystem(System());
    return node;
  }
  // The order of the Add calls is part of the check. PlainAffectors::Pass walks the lists from
  // last to first, so it applies the second point force, the twist, the directional force and then
  // the first point force. The positions, strengths and radii here are repeated there as
  // constants, so a change has to be made in both places.
  void AddAffectors() {
    auto* point = new QyDefParticleForcePointNode;
    point->m_uiFalloffType = 0;
    System()->GetLocalForces().Add(Affector<QySgParticleForcePointNode>(point, QyVector3(1.0f, 2.0f, 3.0f)));
    auto* directional = new QyDefParticleForceDirectionalNode;
    directional->m_uiFalloffType = 0;
    directional->m_fForce = -9.8f;
    System()->GetLocalForces().Add(
        Affector<QySgParticleForceDirectionalNode>(directional, QyVector3(0.0f, 0.0f, 0.0f)));
    auto* twist = new QyDefParticleForceTwistNode;
    twist->m_uiFalloffType = 0;
    System()->GetLocalForces().Add(Affector<QySgParticleForceTwistNode>(twist, QyVector3(0.0f, 0.0f, 0.0f)));
    auto* second = new QyDefParticleForcePointNode;
    second->m_uiFalloffType = 0;
    second->m_fForce = 0.5f;
    System()->GetLocalForces().Add(
        Affector<QySgParticleForcePointNode>(second, QyVector3(-3.0f, 0.0f, 1.0f)));
    // Collisions far enough that no particle reaches them in the first
    // steps: the pass tests every one. Their response changes nothing, so
    // the particles stay as they are however long the run.
    auto* planeDef = new QyDefParticleCollPlaneNode;
    // The plane stands at z = -50 and the plain pass takes its normal as +z. A particle starts at
    // z = -5 or above, at least 45 units away, while a speed of 2 covers only about 0.033 units in
    // a step.
    planeDef->m_uiType = 6;
    auto* plane = Affector<QySgParticleCollPlaneNode>(planeDef, QyVector3(0, 0, -50));
    plane->SetShape(std::make_unique<QyShapePlane>());
    plane->Update();
    System()->GetLocalCollisions().Add(plane);
    auto* sphereDef = new QyDefParticleCollSphereNode;
    // The sphere's surface reaches down to x = 17 (20 - 3), and particles start at x = 5 or below.
    // That leaves a gap of 12 units or more, so the first pass tests the sphere for the unshielded
    // particles without a hit.
    sphereDef->m_fRadius = 3.0f;
    sphereDef->m_uiType = 6;
    auto* sphere = Affector<QySgParticleCollSphereNode>(sphereDef, QyVector3(20.0f, 0.0f, 0.0f));
    // The shape is made with radius 0, while the plain pass tests against 3, the definition's
    // radius. Keep SetShape before Update, which is the last step before the node goes into the
    // list.
    sphere->SetShape(std::make_unique<QyShapeSphere>(0.0f));
    sphere->Update();
    System()->GetLocalCollisions().Add(sphere);
    auto* shieldDef = new QyDefParticleAntiCollisionSphere;
    // Radius 2 around the origin, where the particles are spawned, so some of them are shielded
    // and others are not. The plain pass skips the collision tests for those inside.
    shieldDef->m_fRadius = 2.0f;
    auto* shield = Affector<QySgParticleAntiCollisionSphere>(shieldDef, QyVector3(0.0f, 0.0f, 0.0f));
    shield->SetShape(std::make_unique<QyShapeSphere>(0.0f));
    shield->Update();
    System()->GetLocalAntiCollisions().Add(shield);
  }

  QyNodePtr typeDef, type, system, emitterDef, emitter;
  // Declared after the system, so destroyed before it. Within this line the affector nodes go
  // first and their definitions second.
  std::vector<QyNodePtr> definitions, affectors;
};

// The affector pass of the pool's particles, as one batch.
void PoolAffectorPass(BasicWorld& world) {
  // Switches on the local forces and the local collisions, then hands all live records to the
  // system in one call. Nothing here ages or moves the particles, so repeated passes see the same
  // positions while the forces keep adding to the velocities.
  QyParticleAffectorUse use;
  use.m_bLocalAffectors = use.m_bLocalColls = true;
  QyParticleContainerBasic& pool = world.Pool();
  world.System()->ApplyAffectors(pool.GetLiveRecords(), pool.GetCount(), use);
}

// The vector operations of the plain passes: the engine's QyVector3 ones
// (out of line), or the particle code's inline ones; both give the same
// values.
struct EngineVectorOps {
  // Takes its argument by value because Normalise works in place. The caller's vector must stay as
  // it is, since Pass still needs it.
  static QyVector3 Unit(QyVector3 v) {
    v.Normalise();
    return v;
  }
  static QyVector3 Scale(float s, const QyVector3& v) { return QyVector3::Scale(s, v); }
  static float Dot(const QyVector3& a, const QyVector3& b) { return QyVector3::Dot(a, b); }
  static QyVector3 Cross(const QyVector3& a, const QyVector3& b) { return QyVector3::Cross(a, b); }
  static float Length(const QyVector3& v) { return QyVector3::Length(v); }
};
struct InlineVectorOps {
  static QyVector3 Unit(const QyVector3& v) { return QyParticleUnit(v); }
  static QyVector3 Scale(float s, const QyVector3& v) { return QyParticleScale(s, v); }
  static float Dot(const QyVector3& a, const QyVector3& b) { return QyParticleDot(a, b); }
  static QyVector3 Cross(const QyVector3& a, const QyVector3& b) { return QyParticleCross(a, b); }
  static float Length(const QyVector3& v) { return QyParticleLength(v); }
};

// The same pass as one loop over plain arrays: the forces' and shapes'
// arithmetic written out in the pass's order (lists walked last to first),
// with the vector operations of `Ops`.
template <class Ops>
struct PlainAffectors {
  // Takes a snapshot of the fields the pass reads. It must be made before the pool's own pass
  // runs, because that pass changes the velocities which both sides have to start from.
  explicit PlainAffectors(const QyParticleContainerBasic& pool) {
    for (std::uint32_t i = 0; i < pool.GetCount(); ++i) {
      position.push_back(pool.GetLive(i)->m_vPosition);
      velocity.push_back(pool.GetLive(i)->m_vVelocity);
      multiplier.push_back(pool.GetLive(i)->m_fForceMultiplier);
    }
  }
  static QyVector3 Unit(const QyVector3& v) { return Ops::Unit(v); }
  // Multiplies s by w before scaling, then adds to the velocity. Each force's push is added on its
  // own, because summing the pushes first would round differently.
  static void Push(QyVector3& v, float s, float w, const QyVector3& u) { v = v + Ops::Scale(s * w, u); }
  void Pass(float dt) {
    const QyVector3 secondAt(-3.0f, 0.0f, 1.0f);
    const QyVector3 pointAt(1.0f, 2.0f, 3.0f);
    const QyVector3 z(0.0f, 0.0f, 1.0f);
    const QyVector3 planeAt(0.0f, 0.0f, -50.0f);
    const QyVector3 sphereAt(20.0f, 0.0f, 0.0f);
    const std::size_t n = position.size();
    for (std::size_t i = 0; i < n; ++i) {
      const QyVector3 p = position[i];
      QyVector3& v = velocity[i];
      const float m = multiplier[i];
      // Each strength is written as force * 1 * (multiplier * 1) * dt, to keep the shape of the
      // engine's product. For a multiplier of 1 and a step of 1/60 the directional force adds -9.8
      // / 60, about -0.163, to v.z. The weight of 1 stands for no falloff, matching the falloff
      // type 0 set in AddAffectors.
      Push(v, 0.5f * 1.0f * (m * 1.0f) * dt, 1.0f, Unit(p - secondAt));
      Push(v, 1.0f * 1.0f * (m * 1.0f) * dt, 1.0f, Unit(Ops::Cross(p, z)));
      Push(v, -9.8f * 1.0f * (m * 1.0f) * dt, 1.0f, Unit(z));
      Push(v, 1.0f * 1.0f * (m * 1.0f) * dt, 1.0f, Unit(p - pointAt));
      // Tested after the forces, so a shielded particle is still pushed and only skips the
      // collisions. A particle at (1, 1, 1) is 1.73 from the origin, inside the radius of 2. One
      // at (2, 2, 0) is 2.83 away and goes on.
      if (Ops::Length(p) - 2.0f < 0.0f) continue;  // shielded
      // Uses the velocity after the forces. travel is the squared length of this step, so it can
      // be compared with t * t without a square root. At speed 2 and a step of 1/60 it is about
      // 0.0011: a surface at t = 0.02 (0.0004) is reached, one at t = 0.05 (0.0025) is not.
      const QyVector3 step = Ops::Scale(dt, v);
      const float travel = Ops::Dot(step, step);
      const QyVector3 u = Unit(v);
      // The sphere (last in the list) first.
      if (Ops::Length(p - sphereAt) - 3.0f >= 0.0f) {
        // Solves |r + t * u| = 3 as a quadratic, where 9 is the squared radius. Only particles on
        // or outside the surface get here.
        const QyVector3 r = p - sphereAt;
        const float a = Ops::Dot(u, u);
        // A particle at rest may have no direction to test. Skipping a = 0 avoids dividing by zero
        // below.
        if (a != 0.0f) {
          const float b = 2.0f * Ops::Dot(u, r);
          const float q = b * b - 4.0f * a * (Ops::Dot(r, r) - 9.0f);
          if (q >= 0.0f) {
            // The smaller root is where the ray enters the sphere. It has to be positive, since a
            // negative one lies behind the particle.
            const float t = (-b - std::sqrt(q)) / (2.0f * a);
            if (t > 0.0f && !(travel < t * t)) {
              ++hits;
              // A hit on the sphere ends this particle's turn, so the plane is not tested and a
              // particle counts at most one hit per pass.
              continue;
            }
          }
        }
      }
      // Only the front side of the plane counts. den is how directly the particle heads for the
      // plane: moving straight down gives 1, and a value below 1e-10 means it runs along the plane
      // or away from it, so no division is made. From z = 0 straight down, t is 50 / 1 = 50.
      if (Ops::Dot(z, p - planeAt) >= 0.0f) {
        const float den = Ops::Dot(z, -u);
        if (!(den < 1e-10f)) {
          const float t = Ops::Dot(z, p - planeAt) / den;
          if (t > 0.0f && !(travel < t * t)) ++hits;
        }
      }
    }
  }
  std::vector<QyVector3> position, velocity;
  std::vector<float> multiplier;
  // Adds up over all passes and is never set back. It is compared with zero only after the first
  // pass in BM_AffectorPass.
  std::uint32_t hits = 0;
};

template <class Ops>
bool SameVelocities(const QyParticleContainerBasic& pool, const PlainAffectors<Ops>& plain) {
  for (std::uint32_t i = 0; i < pool.GetCount(); ++i) {
    const QyVector3& a = pool.GetLive(i)->m_vVelocity;
    const QyVector3& b = plain.velocity[i];
    if (a.x != b.x || a.y != b.y || a.z != b.z) return false;
  }
  return true;
}

// Both plain copies are taken before the pool's pass, then each side makes exactly one pass with
// the system's step. Checking the engine's and the inline vector operations against the pool shows
// that all three give equal velocities, so the timings compare the same work.
void BM_AffectorPass(benchmark::State& state) {
  BasicWorld world(true);
  PlainAffectors<EngineVectorOps> plain(world.Pool());
  PlainAffectors<InlineVectorOps> inlined(world.Pool());
  PoolAffectorPass(world);
  plain.Pass(world.System()->GetStep());
  inlined.Pass(world.System()->GetStep());
  BenchCheckEqual(plain.hits, 0u, "particles reaching a collision");
  BenchCheck(SameVelocities(world.Pool(), plain), "velocities after one pass");
  BenchCheck(SameVelocities(world.Pool(), inlined), "velocities after one inlined pass");
  for (auto _ : state) PoolAffectorPass(world);
  state.SetItemsProcessed(state.iterations() * kParticles);
}

// From the world it takes only the particles and the step. The forces and shapes are constants
// inside Pass. The velocities go on growing from one iteration to the next, as they do in the
// pool's benchmark.
template <class Ops>
void AffectorPassBaseline(benchmark::State& state) {
  BasicWorld world(true);
  PlainAffectors<Ops> plain(world.Pool());
  const float dt = world.System()->GetStep();
  for (auto _ : state) {
    plain.Pass(dt);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_AffectorPassBaseline(benchmark::State& state) {
  AffectorPassBaseline<EngineVectorOps>(state);
}

void BM_AffectorPassInlinedBaseline(benchmark::State& state) {
  AffectorPassBaseline<InlineVectorOps>(state);
}

// The basic pool update without affectors, against the same alive step over
// a std::vector of the records.
struct BasicFilled : BasicWorld {
  // Built without affectors, then copied record by record in live order, as Filled does for static
  // particles. The copies are taken after Spawn, so they hold the same random positions and
  // speeds.
  BasicFilled() : BasicWorld(false) {
    for (std::uint32_t i = 0; i < Pool().GetCount(); ++i) plain.push_back(*Pool().GetLive(i));
  }
  void UpdatePlain() {
    for (QySgBasicParticle& record : plain) {
      if (record.GetState() == QY_PARTICLE_ALIVE) QyUpdateBasicParticleAlive(record, *System());
    }
  }
  // Only the x coordinates are summed. Both sums run in the same order, which makes the == in
  // BM_BasicPoolUpdate meaningful.
  double PoolSum() const {
    double sum = 0;
    for (std::uint32_t i = 0; i < Pool().GetCount(); ++i) sum += Pool().GetLive(i)->m_vPosition.x;
    return sum;
  }
  double PlainSum() const {
    double sum = 0;
    for (const QySgBasicParticle& record : plain) sum += record.m_vPosition.x;
    return sum;
  }
  std::vector<QySgBasicParticle> plain;
};

void BM_BasicPoolUpdate(benchmark::State& state) {
  BasicFilled world;
  world.Pool().UpdateAll(world.System());
  world.UpdatePlain();
  BenchCheck(world.PoolSum() == world.PlainSum(), "positions after one update");
  for (auto _ : state) world.Pool().UpdateAll(world.System());
  state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_BasicPoolUpdateBaseline(benchmark::State& state) {
  BasicFilled world;
  for (auto _ : state) {
    world.UpdatePlain();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}

// --- Shapes -------------------------------------------------------------------------------------------

constexpr int kRays = 1024;

// Rays from a ring of points towards (and past) the origin.
struct Rays {
  // The angle step is 2 * pi / 1024, so the rays go once round the ring. The sine terms vary
  // height and direction to avoid testing one ray over and over. Ray 0 starts at (5, 0, 3) and
  // heads along (-1, 0, -0.5), which brings it to z = 0.5 above the origin. The fourth component
  // is 1 for points and 0 for directions.
  Rays() {
    for (int i = 0; i < kRays; ++i) {
      const float a = 0.0061359233f * static_cast<float>(i);
      points.emplace_back(5.0f * std::cos(a), 5.0f * std::sin(a), 3.0f + std::sin(3.0f * a), 1.0f);
      QyVector3 d(-std::cos(a) + 0.1f * std::sin(5.0f * a), -std::sin(a), -0.5f);
      d.Normalise();
      directions.emplace_back(d.x, d.y, d.z, 0.0f);
    }
    // Moves the shape a little off the origin, so a test that ignored the matrix's translation
    // would give other sphere results.
    matrix.m[3][0] = 0.25f;
  }
  std::vector<QyVector4> points, directions;
  QyMatrix44 matrix;
};

// Returns 1 and sets t on a hit. On a miss it returns 0 and leaves t alone. The direction is
// normalised first, which makes t a distance. t may be negative when the sphere lies behind the
// point or the point is inside it, because only the discriminant is tested.
float PlainSphere(float& t, const QyVector4& point, const QyVector4& direction, const QyMatrix44& m,
                  float radius) {
  const QyVector3 r(point.x - m.m[3][0], point.y - m.m[3][1], point.z - m.m[3][2]);
  QyVector3 d(direction.x, direction.y, direction.z);
  d.Normalise();
  const float a = QyVector3::Dot(d, d);
  if (a == 0.0f) return 0;
  const float b = 2.0f * QyVector3::Dot(d, r);
  const float q = b * b - 4.0f * a * (QyVector3::Dot(r, r) - radius * radius);
  if (q < 0.0f) return 0;
  t = (-b - std::sqrt(q)) / (2.0f * a);
  return 1;
}

// Row 2 of the matrix is the plane's normal, and a ray hits only when it runs against it. For a
// normal of +z through z = 0, the point (5, 0, 3) and the direction (-0.894, 0, -0.447), den is
// 0.447 and t is 3 / 0.447, about 6.71. Parallel rays and rays from behind fall under 1e-10 and
// miss.
float PlainPlane(float& t, const QyVector4& point, const QyVector4& direction, const QyMatrix44& m) {
  const QyVector3 z(m.m[2][0], m.m[2][1], m.m[2][2]);
  const float den = QyVector3::Dot(z, -QyVector3(direction.x, direction.y, direction.z));
  if (den < 1e-10f) return 0;
  t = QyVector3::Dot(z, QyVector3(point.x - m.m[3][0], point.y - m.m[3][1], point.z - m.m[3][2])) / den;
  return 1;
}

// The test's return value decides whether t is added, so a miss adds nothing. t starts at 0 for
// each ray and can't carry a value over from the one before.
template <class Test>
double SumRays(const Rays& rays, Test&& test) {
  double sum = 0;
  for (int i = 0; i < kRays; ++i) {
    float t = 0.0f;
    if (test(t, rays.points[i], rays.directions[i])) sum += t;
  }
  return sum;
}

// Both the engine run and the baseline run make the comparison, so either can be run alone. The
// shape gets a pointer to the matrix inside rays, which stays in place for the whole function. The
// choice between the two sides is made once per 1,024 rays, too seldom to weigh on the figure.
template <class Shape, class Plain>
void ShapeBench(benchmark::State& state, Shape& shape, Plain&& plain, bool baseline) {
  const Rays rays;
  shape.SetMatrix(&rays.matrix);
  const auto viaShape = [&](float& t, const QyVector4& p, const QyVector4& d) {
    return shape.RayIntersect(t, p, d);
  };
  const auto viaPlain = [&](float& t, const QyVector4& p, const QyVector4& d) {
    return plain(t, p, d, rays.matrix);
  };
  BenchCheck(SumRays(rays, viaShape) == SumRays(rays, viaPlain), "ray parameters");
  for (auto _ : state) {
    benchmark::DoNotOptimize(baseline ? SumRays(rays, viaPlain) : SumRays(rays, viaShape));
  }
  state.SetItemsProcessed(state.iterations() * kRays);
}

// The shapes are reached through their base, as the collisions reach them.
QyShapeBase& Opaque(QyShapeBase& shape) {
  // After DoNotOptimize has seen the address, the compiler can no longer assume which shape it
  // points to. RayIntersect then stays a real call through the base instead of being resolved and
  // inlined.
  benchmark::DoNotOptimize(&shape);
  return shape;
}

// The radius stands twice, in the shape and in the lambda. The two have to be the same or the
// check in ShapeBench fails.
void BM_SphereRay(benchmark::State& state) {
  QyShapeSphere sphere(2.0f);
  ShapeBench(
      state, Opaque(sphere),
      [](float& t, const QyVector4& p, const QyVector4& d, const QyMatrix44& m) {
        return PlainSphere(t, p, d, m, 2.0f);
      },
      false);
}
void BM_SphereRayBaseline(benchmark::State& state) {
  QyShapeSphere sphere(2.0f);
  ShapeBench(
      state, Opaque(sphere),
      [](float& t, const QyVector4& p, const QyVector4& d, const QyMatrix44& m) {
        return PlainSphere(t, p, d, m, 2.0f);
      },
      true);
}
void BM_PlaneRay(benchmark::State& state) {
  QyShapePlane plane;
  ShapeBench(state, Opaque(plane), PlainPlane, false);
}
void BM_PlaneRayBaseline(benchmark::State& state) {
  QyShapePlane plane;
  ShapeBench(state, Opaque(plane), PlainPlane, true);
}
void BM_CylinderRay(benchmark::State& state) {
  const Rays rays;
  QyShapeCylinder cylinder(1.0f, 2.0f);
  cylinder.SetMatrix(&rays.matrix);
  QyShapeBase& shape = Opaque(cylinder);
  for (auto _ : state) {
    benchmark::DoNotOptimize(SumRays(
        rays, [&](float& t, const QyVector4& p, const QyVector4& d) { return shape.RayIntersect(t, p, d); }));
  }
  state.SetItemsProcessed(state.iterations() * kRays);
}

// --- Tracer ribbons ---------------------------------------------------------------------------------

constexpr std::uint32_t kTracers = 1000;

// A system of 1,000 tracer particles with bent histories, wired by hand.
struct TracerWorld {
  // After spawning, every field that the drawing reads is set by hand, because no update runs to
  // fill the histories. The taper and texture modes of 1 are the ones whose widths and v
  // coordinates PlainRibbons writes out, so changing them here calls for a new baseline.
  TracerWorld() {
    QyWindowManagerBase::SetFrameDelta(1.0f / 60.0f);
    auto* definition = new QyDefTracerParticleNode;
    typeDef.Reset(definition);
    definition->m_fMinLife = definition->m_fMaxLife = 1.0e9f;
    definition->m_uiTracerTaper = 1;
    definition->m_uiTracerUvMode = 1;
    auto* node = new QySgTracerParticleNode;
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
    emitterNode->Spawn(kTracers);
    BenchCheckEqual(Pool().GetCount(), kTracers, "tracers spawned");
    for (std::uint32_t i = 0; i < kTracers; ++i) {
      QySgTracerParticle& p = *Pool().GetLive(i);
      const auto f = static_cast<float>(i);
      p.m_vPosition = QyVector3(f * 0.01f, 0.0f, 10.0f);
      for (int k = 0; k < QySgTracerParticle::HISTORY_POINTS; ++k) {
        const auto back = static_cast<float>(k + 1);
        // The y offset grows with the square of the distance back, so the trail bends and each
        // segment gets its own side vector. The first point lies (0.1, 0.02, 0.01) behind the
        // particle and the fifth (0.5, 0.5, 0.05).
        p.m_avHistory[k] = p.m_vPosition - QyVector3(0.1f * back, 0.02f * back * back, 0.01f * back);
      }
      p.m_vSize = QyVector3(0.05f, 0.05f, 0.05f);
      p.m_uiColour = 0x80808080u;
      p.SetDrawFlag(true);
      p.SetFlips(0);
    }
  }
  ~TracerWorld() {
    Pool().Free();
    static_cast<QySgParticleEmitterNode*>(emitter.Get())->GetParticleTypes().Destroy();
  }
  QySgParticleSystemNode* System() const { return static_cast<QySgParticleSystemNode*>(system.Get()); }
  QyParticleContainerTracer& Pool() const {
    return *static_cast<QyParticleContainerTracer*>(
        System()->GetPool(QyParticleContainerTracer::GetTracerIndex()));
  }
  QyNodePtr typeDef, type, system, emitterDef, emitter;
};

// The baseline: the same ribbons written into arrays.
struct PlainRibbons {
  // A ribbon has eight cross-sections of two vertices, hence 16 per particle and 16,000 in all.
  explicit PlainRibbons(const QyParticleContainerTracer& pool) : source(pool) {
    vertices.resize(kTracers * 16);
    indices.resize(kTracers * 16);
  }
  // The side is at right angles both to the segment and to the line from the eye, which turns the
  // ribbon's flat face towards the viewer. Every section uses the e of the particle's own position
  // and not one of its own.
  static QyVector3 Side(const QyVector3& a, const QyVector3& b, const QyVector3& e) {
    QyVector3 s = QyVector3::Cross(b - a, e);
    s.Normalise();
    return s;
  }
  std::uint32_t Write() {
    const QyVector3 eye = QyTranslationOf(QyParticleCameraMatrix());
    // Share of the half width at each cross-section: full at the cap and the particle, then an
    // eighth less at each history point, and nothing at the tip. With a size of 0.05 the fourth
    // section reaches 0.0375 to each side, and the last one's two vertices fall together.
    static constexpr float kWidth[8] = {1.0f, 1.0f, 0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.0f};
    std::uint32_t written = 0;
    for (std::uint32_t i = 0; i < source.GetCount(); ++i) {
      const QySgTracerParticle& p = *source.GetLive(i);
      const float w = p.m_vSize.x;
      const QyVector3* h = p.m_avHistory;
      const QyVector3 e = p.m_vPosition - eye;
      QyVector3 d0 = h[0] - p.m_vPosition;
      d0.Normalise();
      QyVector3 dE = h[4] - h[3];
      dE.Normalise();
      const QyVector3 sE = Side(h[3], h[4], e);
      const QyVector3 s0 = Side(p.m_vPosition, h[0], e);
      // The line runs through the particle and its five history points. One more section is added
      // at each end, a full w beyond the head and beyond the oldest point, along the direction of
      // the end segments.
      const QyVector3 centres[8] = {
          p.m_vPosition - QyVector3::Scale(w, d0), p.m_vPosition, h[0], h[1], h[2], h[3], h[4],
          h[4] + QyVector3::Scale(w, dE)};
      // A point takes the side of the segment that leads on from it. The head's cap shares the
      // head's side, and the oldest point and the tail cap reuse that of the last segment, as no
      // segment follows them.
      const QyVector3 sides[8] = {s0, s0, Side(h[0], h[1], e), Side(h[1], h[2], e), Side(h[2], h[3], e), sE,
                                  sE, sE};
      const float* t = p.m_afTexRect;
      // The first half of the texture's height covers the cap, the trail uses sixteenths from the
      // middle on, and the tail cap jumps to the end. For t[1] = 0 and t[3] = 1 the v values are
      // 0, 0.5, 0.5625, 0.625, 0.6875, 0.75, 0.8125 and 1.
      const float hh = t[3] > t[1] ? t[3] - t[1] : t[1] - t[3];
      const float vm = t[1] + hh / 2.0f;
      const float v[8] = {t[1],
                          vm,
                          vm + hh / 16.0f,
                          vm + 2.0f * hh / 16.0f,
                          vm + 3.0f * hh / 16.0f,
                          vm + 4.0f * hh / 16.0f,
                          vm + 5.0f * hh / 16.0f,
                          t[3]};
      QyPrimVertex* out = &vertices[written];
      for (int c = 0; c < 8; ++c) {
        const QyVector3 offset = QyVector3::Scale(kWidth[c] * w, sides[c]);
        const QyVector3 minus = centres[c] - offset;
        const QyVector3 plus = centres[c] + offset;
        out[2 * c] = {minus.x, minus.y, minus.z, p.m_uiColour, t[0], v[c]};
        out[2 * c + 1] = {plus.x, plus.y, plus.z, p.m_uiColour, t[2], v[c]};
      }
      // Indices start at 0 again for each ribbon, unlike the running numbers in PlainQuads, so
      // they never go beyond 15.
      for (std::uint32_t k = 0; k < 16; ++k) indices[written + k] = static_cast<std::uint16_t>(k);
      written += 16;
    }
    return written;
  }
  const QyParticleContainerTracer& source;
  std::vector<QyPrimVertex> vertices;
  std::vector<std::uint16_t> indices;
};

void BM_TracerDraw(benchmark::State& state) {
  Prototype();
  QyPrimManager prims;
  TracerWorld world;
  const std::uint32_t primitives = DrawPoolFrame(prims, world.Pool());
  PlainRibbons plain(world.Pool());
  BenchCheckEqual(plain.Write(), kTracers * 16, "vertices written by the baseline");
  // A strip of 16 vertices has 14 triangles. The count may be higher if strips are joined, so this
  // is a lower bound.
  BenchCheck(primitives >= kTracers * 14, "every ribbon drawn");
  BenchCheck(SameVertices(DrawnPoolVertices(prims, world.Pool()), plain.vertices),
             "the drawn vertices are the baseline's");
  TimePoolDrawing(state, prims, world.Pool(), kTracers);
}

void BM_TracerDrawBaseline(benchmark::State& state) {
  Prototype();
  TracerWorld world;
  PlainRibbons plain(world.Pool());
  TimeBaselineWrites(state, plain, kTracers);
}

// --- Refraction and lit strips ---------------------------------------------------------------------

// A system of `count` particles of one type (definition `Def`, node `Node`),
// wired by hand, in the pool at registry index `index`: each particle at
// rest in a row 10 in front of the origin, size (0.1, 0.1, 0.5), colour
// 0x80808080.
template <class Def, class Node, class Container>
struct TypeWorld {
  // A null material leaves the definition without one. If there is one, it is linked before the
  // type node gets the definition. count may be 0, as in the death-trigger benchmark, which spawns
  // its particles later. The values set in the loop replace whatever Spawn chose, so the baselines
  // work from known input.
  TypeWorld(std::uint32_t count, std::uint32_t poolIndex, QyNodeBase* material) : index(poolIndex) {
    QyWindowManagerBase::SetFrameDelta(1.0f / 60.0f);
    auto* definition = new Def;
    typeDef.Reset(definition);
    definition->m_fMinLife = definition->m_fMaxLife = 1.0e9f;
    if (material) definition->LinkNode(material);
    auto* node = new Node;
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
    emitterNode->Spawn(count);
    BenchCheckEqual(Pool().GetCount(), count, "particles spawned");
    for (std::uint32_t i = 0; i < count; ++i) {
      // The reference to QySgBasicParticle means that a container used here must hold that record
      // type or one derived from it. Particles stand 40 to a row, 0.1 apart: number 45 is in
      // column 5 of row 1, at x = -1.5 and y = -0.9.
      QySgBasicParticle& p = *Pool().GetLive(i);
      p.m_vPosition = QyVector3(static_cast<float>(i % 40) * 0.1f - 2.0f,
                                static_cast<float>(i / 40) * 0.1f - 1.0f, 10.0f);
      p.m_vSize = QyVector3(0.1f, 0.1f, 0.5f);
      p.m_fAngle = 0.0f;
      p.m_uiColour = 0x80808080u;
      p.SetDrawFlag(true);
      p.SetFlips(0);
    }
  }
  ~TypeWorld() {
    Pool().Free();
    static_cast<QySgParticleEmitterNode*>(emitter.Get())->GetParticleTypes().Destroy();
  }
  QySgParticleSystemNode* System() const { return static_cast<QySgParticleSystemNode*>(system.Get()); }
  // The index given to the constructor must be that of Container, because the cast does not test
  // it.
  Container& Pool() const { return *static_cast<Container*>(System()->GetPool(index)); }

  // Set in the initialiser list, since the constructor's body already calls Pool().
  std::uint32_t index;
  QyNodePtr typeDef, type, system, emitterDef, emitter;
};

// The lens material: two stages, the second showing the screen copy.
QyNodePtr LensMaterial() {
  // The material is put into held at once and returned through it, so it has an owner while the
  // stages are added. The caller must keep the returned pointer.
  auto* material = new QyDefMaterialNode;
  QyNodePtr held(material);
  for (int s = 0; s < 2; ++s) {
    QyMaterialTextureStage stage;
    stage.Init();
    auto* texture = new QyDefTextureNode;
    if (s == 1) texture->SetResourceFlags(QY_TEXFLAG_SCREEN);
    stage.m_pTexture.Reset(texture);
    material->AddStage(stage);
  }
  return held;
}

constexpr std::uint32_t kLenses = 500;
using RefractionWorld =
    TypeWorld<QyDefRefractionParticleNode, QySgRefractionParticleNode, QyParticleContainerRefraction>;

// The baseline: the lenses' joined strip written into arrays, the screen
// coordinates of the corners pulled towards the centre by size z in a
// second array.
struct PlainLenses {
  // Six vertices per lens is the most the joined strip can need: four corners and two repeats. The
  // first lens has no repeat before it and the last none after it, so 500 lenses use 2,998 of the
  // 3,000 places.
  explicit PlainLenses(const QyParticleContainerRefraction& pool) : source(pool) {
    vertices.resize(6 * kLenses);
    screen.resize(2 * 6 * kLenses);
    indices.resize(6 * kLenses);
  }
  std::uint32_t Write() {
    const QyMatrix44 camera = QyParticleCameraMatrix();
    const QyMatrix44 viewProjection = QyParticleCameraViewProjection();
    const QyVector3 x = QyMatrixRow(camera, 0);
    const QyVector3 y = QyMatrixRow(camera, 1);
    const std::uint32_t n = source.GetCount();
    std::uint32_t v = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      const QySgBasicParticle& p = *source.GetLive(i);
      const float c = std::cos(p.m_fAngle);
      const float s = std::sin(p.m_fAngle);
      // Turns the camera's axes by the particle's angle. At angle 0, r runs along x and u along y.
      // At 90 degrees r runs along -y and u along x.
      const QyVector3 r = QyVector3::Scale(p.m_vSize.x, QyVector3::Scale(c, x) - QyVector3::Scale(s, y));
      const QyVector3 u = QyVector3::Scale(p.m_vSize.y, QyVector3::Scale(s, x) + QyVector3::Scale(c, y));
      const QyVector3 centre = p.m_vPosition;
      const QyVector3 corners[4] = {centre + r + u, centre - r + u, centre + r - u, centre - r - u};
      const float* t = p.m_afTexRect;
      // Here the upper corners take t[1] and the lower ones t[3], the other way up from the quads
      // in PlainQuads.
      const float tex[4][2] = {{t[0], t[1]}, {t[2], t[1]}, {t[0], t[3]}, {t[2], t[3]}};
      float uv[4][2];
      for (int j = 0; j < 4; ++j) {
        // Size z says how far a corner's screen position is drawn to the centre: 0 leaves it at
        // the corner, 1 puts it on the centre, and the 0.5 set in TypeWorld goes half way. After
        // the projection, -1 to 1 becomes 0 to 1, with y turned over: a ratio of 0.2 gives 0.6
        // across and 0.4 down.
        const QyVector3 pulled = corners[j] + QyVector3::Scale(p.m_vSize.z, centre - corners[j]);
        const QyVector3 q = QyVector3::TransformPoint(pulled, viewProjection);
        uv[j][0] = (q.x / q.z + 1.0f) * 0.5f;
        uv[j][1] = 1.0f - (q.y / q.z + 1.0f) * 0.5f;
      }
      const auto write = [&](int j) {
        vertices[v] = {corners[j].x, corners[j].y, corners[j].z, p.m_uiColour, tex[j][0], tex[j][1]};
        screen[2 * v] = uv[j][0];
        screen[2 * v + 1] = uv[j][1];
        ++v;
      };
      // Repeating the first corner before a lens and the last corner after it makes triangles with
      // no area, which join the lenses into one strip without anything visible between them. Three
      // lenses give 5 + 6 + 5 = 16 vertices, or 6 * 3 - 2.
      if (i > 0) write(0);
      for (int j = 0; j < 4; ++j) write(j);
      if (i + 1 < n) write(3);
    }
    for (std::uint32_t k = 0; k < v; ++k) indices[k] = static_cast<std::uint16_t>(k);
    return v;
  }
  const QyParticleContainerRefraction& source;
  std::vector<QyPrimVertex> vertices;
  std::vector<float> screen;
  std::vector<std::uint16_t> indices;
};

void BM_RefractionDraw(benchmark::State& state) {
  Prototype();
  QyPrimManager prims;
  // Declared before the world, so it is destroyed after the world that links to it.
  const QyNodePtr material = LensMaterial();
  RefractionWorld world(kLenses, QyParticleContainerRefraction::GetRefractionIndex(), material.Get());
  PlainLenses plain(world.Pool());
  BenchCheckEqual(plain.Write(), 6 * kLenses - 2, "vertices written by the baseline");
  const std::vector<QyPrimVertex> drawn = DrawnPoolVertices(prims, world.Pool());
  // The baseline's array has two unused places at the end. They are cut off, because SameVertices
  // compares the sizes as well.
  std::vector<QyPrimVertex> expected(plain.vertices.begin(), plain.vertices.begin() + (6 * kLenses - 2));
  BenchCheck(SameVertices(drawn, expected), "the drawn vertices are the baseline's");
  // DrawnPoolVertices has already closed its window, so the lenses are rendered once more to read
  // the second texture stream from an open batch. The window left open here is cleared by the
  // first BeginWindow in TimePoolDrawing.
  prims.BeginWindow();
  world.Pool().Render();
  BenchCheck(prims.GetOpenBatchCount() == 1, "one strip");
  const float* second = prims.GetOpenBatch(0).GetChunk()->TexCoords(1);
  bool same = second != nullptr;
  // The test of same in the loop condition stops at the first difference, and it also keeps a null
  // stream from being read.
  for (std::uint32_t k = 0; same && k < 2 * (6 * kLenses - 2); ++k) same = second[k] == plain.screen[k];
  BenchCheck(same, "the screen coordinates are the baseline's");
  TimePoolDrawing(state, prims, world.Pool(), kLenses);
}

void BM_RefractionDrawBaseline(benchmark::State& state) {
  Prototype();
  const QyNodePtr material = LensMaterial();
  RefractionWorld world(kLenses, QyParticleContainerRefraction::GetRefractionIndex(), material.Get());
  PlainLenses plain(world.Pool());
  TimeBaselineWrites(state, plain, kLenses);
}

constexpr std::uint32_t kLit = 1000;
constexpr int kLights = 8;
using LitWorld = TypeWorld<QyDefLitParticleNode, QySgLitParticleNode, QyParticleContainerLit>;

// Eight point lights with falloff power 2 around the particles, pushed onto
// the active list.
struct EightLights {
  // The lights stand 45 degrees apart on a ring of radius 3 at z = 9, one unit nearer than the
  // particles at z = 10. Push comes after all eight have been made. The object has to stay alive
  // for as long as lit particles are drawn.
  EightLights() {
    for (int i = 0; i < kLights; ++i) {
      const float a = static_cast<float>(i) * 0.785398f;
      lights.Light(2, QyVector3(3.0f * std::cos(a), 3.0f * std::sin(a), 9.0f), 0.5f, 20.0f, 2u << 9);
    }
    lights.Push();
  }
  LightWorld lights;
};

// The baseline: the same joined strips of camera-facing quads written into
// arrays, each particle's own colour.
struct PlainLitStrips {
  // Uses the same layout as the lens strip: four corners per particle, with the first and last
  // corner repeated where strips join, 5,998 vertices for 1,000 particles.
  explicit PlainLitStrips(const QyParticleContainerLit& pool) : source(pool) {
    vertices.resize(6 * kLit);
    indices.resize(6 * kLit);
  }
  std::uint32_t Write() {
    const QyMatrix44 camera = QyParticleCameraMatrix();
    const QyVector3 x = QyMatrixRow(camera, 0);
    const QyVector3 y = QyMatrixRow(camera, 1);
    const std::uint32_t n = source.GetCount();
    std::uint32_t v = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      const QySgBasicParticle& p = *source.GetLive(i);
      const float c = std::cos(p.m_fAngle);
      const float s = std::sin(p.m_fAngle);
      const QyVector3 r = QyVector3::Scale(p.m_vSize.x, QyVector3::Scale(c, x) - QyVector3::Scale(s, y));
      const QyVector3 u = QyVector3::Scale(p.m_vSize.y, QyVector3::Scale(s, x) + QyVector3::Scale(c, y));
      const QyVector3 m = p.m_vPosition;
      const QyVector3 v0 = m + r + u;
      const QyVector3 v1 = m - r + u;
      const QyVector3 v2 = m + r - u;
      const QyVector3 v3 = m - r - u;
      const float* t = p.m_afTexRect;
      const QyPrimVertex first{v0.x, v0.y, v0.z, p.m_uiColour, t[0], t[3]};
      const QyPrimVertex last{v3.x, v3.y, v3.z, p.m_uiColour, t[2], t[1]};
      // The repeats depend on the position in the list: nothing is joined before the first
      // particle or after the last.
      if (i > 0) vertices[v++] = first;
      vertices[v++] = first;
      vertices[v++] = QyPrimVertex{v1.x, v1.y, v1.z, p.m_uiColour, t[2], t[3]};
      vertices[v++] = QyPrimVertex{v2.x, v2.y, v2.z, p.m_uiColour, t[0], t[1]};
      vertices[v++] = last;
      if (i + 1 < n) vertices[v++] = last;
    }
    for (std::uint32_t k = 0; k < v; ++k) indices[k] = static_cast<std::uint16_t>(k);
    return v;
  }
  const QyParticleContainerLit& source;
  std::vector<QyPrimVertex> vertices;
  std::vector<std::uint16_t> indices;
};

void BM_LitDraw(benchmark::State& state) {
  Prototype();
  QyPrimManager prims;
  EightLights lights;
  LitWorld world(kLit, QyParticleContainerLit::GetLitIndex(), nullptr);
  PlainLitStrips plain(world.Pool());
  BenchCheckEqual(plain.Write(), 6 * kLit - 2, "vertices written by the baseline");
  const std::vector<QyPrimVertex> drawn = DrawnPoolVertices(prims, world.Pool());
  // The size is compared first, and the loop only runs if it fits, so b never reads beyond what
  // the baseline wrote.
  bool samePlaces = drawn.size() == 6 * kLit - 2;
  bool lit = false;
  for (std::size_t k = 0; samePlaces && k < drawn.size(); ++k) {
    const QyPrimVertex& a = drawn[k];
    const QyPrimVertex& b = plain.vertices[k];
    samePlaces = a.x == b.x && a.y == b.y && a.z == b.z && a.u == b.u && a.v == b.v;
    // One differing colour is enough. The check shows that lighting took place, not that its
    // values are right.
    lit = lit || a.colour != b.colour;
  }
  BenchCheck(samePlaces, "the drawn strips are the baseline's");
  BenchCheck(lit, "the lights change the colours");
  TimePoolDrawing(state, prims, world.Pool(), kLit);
}

void BM_LitDrawBaseline(benchmark::State& state) {
  Prototype();
  LitWorld world(kLit, QyParticleContainerLit::GetLitIndex(), nullptr);
  PlainLitStrips plain(world.Pool());
  TimeBaselineWrites(state, plain, kLit);
}

constexpr std::uint32_t kOrientated = 1000;
using OrientatedWorld =
    TypeWorld<QyDefOrientatedParticleNode, QySgOrientatedParticleNode, QyParticleContainerOrientated>;

void BM_OrientatedUpdate(benchmark::State& state) {
  Prototype();
  OrientatedWorld world(kOrientated, QyParticleContainerOrientated::GetOrientatedIndex(), nullptr);
  auto* definition = static_cast<QyDefOrientatedParticleNode*>(world.typeDef.Get());
  // The constructor of the world has already spawned the particles, so this range comes too late
  // for them. That is why the loop below also gives each record its angular velocity directly. The
  // quaternion (0, 0.7071, 0, 0.7071) is a turn of 90 degrees about y.
  definition->m_vAngVelMin = definition->m_vAngVelMax = QyVector4(0.0f, 1.0f, 0.0f, 90.0f);
  for (std::uint32_t i = 0; i < kOrientated; ++i) {
    QySgOrientatedParticle& p = *world.Pool().GetLive(i);
    p.m_qAngularVelocity = QyQuaternion(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    p.m_fSpinRate = 0.5f;
    auto* node = new QySgRenderNode;
    node->SetBaseFlags(node->GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
    // The particle's pointer takes over the new node, so nothing else here has to free it.
    p.m_ptrSpawned.Reset(node);
  }
  const float before = world.Pool().GetLive(0)->m_qOrientation.y;
  world.Pool().UpdateAll(world.System());
  // Both checks read the state after a single update. Row 3 of the spawned node's local matrix
  // must carry the particle's own z.
  BenchCheck(world.Pool().GetLive(0)->m_qOrientation.y != before, "the particles turn");
  BenchCheck(static_cast<QySgNode*>(world.Pool().GetLive(0)->m_ptrSpawned.Get())->GetLocalMatrix().m[3][2] ==
                 world.Pool().GetLive(0)->m_vPosition.z,
             "the spawned nodes follow");
  // Letting go of the queue is part of the timed work. Without it, the queue would gather another
  // 1,000 entries with each iteration and keep their nodes.
  for (auto _ : state) {
    world.Pool().UpdateAll(world.System());
    // The frame's end lets go of the nodes the update queued.
    QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_MAIN).ReleaseAll();
  }
  state.SetItemsProcessed(state.iterations() * kOrientated);
}

// --- Rain ---------------------------------------------------------------------------------------

constexpr std::uint32_t kDrops = 10000;
// Chosen against a strip length of 500, this gives two full strips and one of 200, so the drawing
// has to cope with a strip that is not full.
constexpr std::uint32_t kVisibleDrops = 1200;

// A rain node of `drops` drops 10 units up, falling at 4 units a second,
// past its warm-up; a debug camera at the origin sees every drop.
struct RainWorld {
  // The world matrix is updated before PostCreate, so the rain is set up at its final height.
  // Three updates then bring the warm-up count to zero, and the check guards this, because the
  // baselines model only what the rain does afterwards.
  explicit RainWorld(std::uint32_t drops) {
    QyWindowManagerBase::SetFrameDelta(1.0f / 60.0f);
    auto* definition = new QyDefRain;
    rainDef.Reset(definition);
    definition->m_uiNumParticles = drops;
    definition->m_fSpeed = 4.0f;
    definition->m_fFalloffDistance = 1000.0f;
    definition->m_fScaleX = 0.02f;
    definition->m_fScaleY = 0.3f;
    auto* node = new QySgRain;
    rain.Reset(node);
    node->SetDefinition(definition);
    QyMatrix44* local = node->GetLocalMatrixForWrite();
    local->m[3][1] = 10.0f;
    node->UpdateWorldMatrix();
    node->PostCreate();
    for (int i = 0; i < 3; ++i) node->Update();
    BenchCheckEqual(Rain().GetWarmUp(), std::uint8_t{0}, "the warm-up is over");
    camera.Reset(new QySgCameraNode);
    cameras.SetDebugCamera(static_cast<QySgCameraNode*>(camera.Get()));
  }
  // The manager gets a plain pointer to the camera, and the camera member is released before the
  // manager is. Clearing the pointer first keeps the manager from being left with one to a node
  // that is gone.
  ~RainWorld() { cameras.SetDebugCamera(nullptr); }
  QySgRain& Rain() const { return *static_cast<QySgRain*>(rain.Get()); }

  QyCameraManager cameras;
  QyNodePtr rainDef, rain, camera;
};

// The baseline update: each drop, last to first, falls by `fall` and wraps
// below the ground `g` as the rain does, over plain records.
void PlainRainUpdate(std::vector<QyVector4>& drops, float fall, const QyMatrix44& w, float g) {
  // The fall height above the ground, stretched by the matrix's y scale. With a scale of 1, the
  // node at 10 and the ground at 0 it is 10.
  const float height = w.m[1][1] * (w.m[3][1] - g);
  // The order from last to first decides which drop gets which random numbers. A loop from the
  // front would give the same drops other values and fail the comparison. The decrement in the
  // condition ends the loop at 0 without the unsigned index going below it.
  for (std::size_t i = drops.size(); i-- > 0;) {
    QyVector4& d = drops[i];
    d.y -= fall;
    if (d.y < g) {
      // Draws exactly three random numbers, for x, y and z in that order, and only for a drop that
      // wraps. The y keeps the overshoot: a drop at 0.05 that falls by 0.067 is at -0.017, and
      // with a random 0.5 and a height of 10 it comes back at about 10.48.
      d.x = w.m[0][0] * (QyParticleRandom() - 0.5f) * 10.0f + w.m[3][0];
      d.y = d.y + QyParticleRandom() + height;
      d.z = w.m[2][2] * (QyParticleRandom() - 0.5f) * 10.0f + w.m[3][2];
    }
  }
}

bool SameDrops(const std::vector<QyVector4>& a, const std::vector<QyVector4>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z || a[i].w != b[i].w) return false;
  }
  return true;
}

void BM_RainUpdate(benchmark::State& state) {
  RainWorld world(kDrops);
  // Copied after the warm-up in RainWorld, so both sides start from the same drops.
  std::vector<QyVector4> plain = world.Rain().GetDrops();
  const float fall =
      static_cast<const QyDefRain*>(world.rainDef.Get())->m_fSpeed * world.Rain().GetLocalDelta();
  // At 4 units a second and steps of 1/60, 200 updates fall about 13.3 units, more than the height
  // of 10.
  for (int frame = 0; frame < 200; ++frame) {  // long enough for drops to wrap
    // The generator is shared by both sides, so it is set to the same seed before each of them.
    // With one seeding only, the baseline would go on with the numbers after those the engine
    // used.
    QySRand(static_cast<std::uint32_t>(frame));
    world.Rain().Update();
    QySRand(static_cast<std::uint32_t>(frame));
    PlainRainUpdate(plain, fall, world.Rain().GetWorldMatrix(), world.Rain().m_fGroundHeight);
  }
  BenchCheck(SameDrops(world.Rain().GetDrops(), plain), "the drops after 200 updates are the baseline's");
  for (auto _ : state) world.Rain().Update();
  state.SetItemsProcessed(state.iterations() * kDrops);
}

void BM_RainUpdateBaseline(benchmark::State& state) {
  RainWorld world(kDrops);
  std::vector<QyVector4> plain = world.Rain().GetDrops();
  const float fall =
      static_cast<const QyDefRain*>(world.rainDef.Get())->m_fSpeed * world.Rain().GetLocalDelta();
  const QyMatrix44 w = world.Rain().GetWorldMatrix();
  for (auto _ : state) {
    // The ground is passed as a constant 0 and the matrix was copied before the loop, so each
    // iteration touches little more than the plain drops.
    PlainRainUpdate(plain, fall, w, 0.0f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kDrops);
}

// The baseline: the streaks of every drop, in strips of 500 joined by
// repeated vertices, written into arrays.
struct PlainStreaks {
  explicit PlainStreaks(const RainWorld& world) : source(world.Rain()) {
    vertices.resize(6 * kVisibleDrops);
    indices.resize(6 * kVisibleDrops);
  }
  std::uint32_t Write() {
    const auto* definition = static_cast<const QyDefRain*>(source.GetDefinition());
    // The streaks lie along the world's x and y axes and don't turn to the camera. As the scales
    // are half extents, a streak is 0.04 wide and 0.6 high.
    const QyVector3 r(definition->m_fScaleX, 0.0f, 0.0f);
    const QyVector3 u(0.0f, definition->m_fScaleY, 0.0f);
    const std::uint32_t colour = 0x80808080u;
    const std::vector<QyVector4>& drops = source.GetDrops();
    const auto n = static_cast<std::uint32_t>(drops.size());
    std::uint32_t v = 0;
    // Cuts the drops into strips: 1,200 drops start strips at 0, 500 and 1,000 with 500, 500 and
    // 200 drops. Each strip leaves out two repeats, so the total is 2,998 + 2,998 + 1,198 = 7,194
    // vertices.
    for (std::uint32_t start = 0; start < n; start += QySgRain::BATCH_DROPS) {
      const std::uint32_t k = std::min(n - start, QySgRain::BATCH_DROPS);
      const std::uint32_t first = v;
      for (std::uint32_t q = 0; q < k; ++q) {
        const QyVector4& d = drops[start + q];
        const QyVector3 p(d.x, d.y, d.z);
        const QyVector3 a = p + r + u;
        const QyVector3 e = p - r - u;
        const QyPrimVertex front{a.x, a.y, a.z, colour, 1.0f, 1.0f};
        const QyPrimVertex back{e.x, e.y, e.z, colour, 0.0f, 0.0f};
        const QyVector3 b = p - r + u;
        const QyVector3 c = p + r - u;
        if (q > 0) vertices[v++] = front;
        vertices[v++] = front;
        vertices[v++] = QyPrimVertex{b.x, b.y, b.z, colour, 0.0f, 1.0f};
        vertices[v++] = QyPrimVertex{c.x, c.y, c.z, colour, 1.0f, 0.0f};
        vertices[v++] = back;
        if (q + 1 < k) vertices[v++] = back;
      }
      // Numbers the vertices from 0 within each strip, by subtracting the strip's first position.
      for (std::uint32_t i = first; i < v; ++i) indices[i] = static_cast<std::uint16_t>(i - first);
    }
    return v;
  }
  const QySgRain& source;
  std::vector<QyPrimVertex> vertices;
  std::vector<std::uint16_t> indices;
};

void BM_RainDraw(benchmark::State& state) {
  QyPrimManager prims;
  RainWorld world(kVisibleDrops);
  PlainStreaks plain(world);
  const std::uint32_t written = plain.Write();
  BenchCheckEqual(written, 6 * kVisibleDrops - 6, "vertices written by the baseline (three strips)");
  std::vector<QyPrimVertex> expected(plain.vertices.begin(), plain.vertices.begin() + written);
  BenchCheck(SameVertices(DrawnPoolVertices(prims, world.Rain()), expected),
             "the drawn streaks are the baseline's");
  // Read after the rain has been drawn, since this is the list that belongs to the drawing. A
  // hidden drop would leave the timed drawing with less work than the baseline, which writes every
  // drop.
  BenchCheckEqual(static_cast<std::uint32_t>(world.Rain().GetVisibleDrops().size()), kVisibleDrops,
                  "every drop is visible");
  TimePoolDrawing(state, prims, world.Rain(), kVisibleDrops);
}

void BM_RainDrawBaseline(benchmark::State& state) {
  RainWorld world(kVisibleDrops);
  PlainStreaks plain(world);
  TimeBaselineWrites(state, plain, kVisibleDrops);
}

// --- Single-material strips -------------------------------------------------------------------------

using SingleMatWorld = TypeWorld<QyDefBasicSingleMatParticleNode, QySgBasicSingleMatParticleNode,
                                 QyParticleContainerBasicSingleMat>;

// The baseline: the same basic quads in strips of 1,666 joined by repeated
// vertices, written into arrays.
struct PlainSingleMatStrips {
  explicit PlainSingleMatStrips(const QyParticleContainerBasicSingleMat& pool) : source(pool) {
    vertices.resize(6 * kParticles);
    indices.resize(6 * kParticles);
  }
  std::uint32_t Write() {
    const QyMatrix44 camera = QyParticleCameraMatrix();
    const std::uint32_t n = source.GetCount();
    const std::uint32_t batch = QyParticleContainerBasicSingleMat::BATCH_PARTICLES;
    std::uint32_t v = 0;
    // 10,000 particles make six strips of 1,666 and a last one of 4. A full strip has 9,994
    // vertices and the last one 22.
    for (std::uint32_t start = 0; start < n; start += batch) {
      const std::uint32_t k = std::min(n - start, batch);
      const std::uint32_t first = v;
      for (std::uint32_t q = 0; q < k; ++q) {
        const QySgBasicParticle& p = *source.GetLive(start + q);
        QyVector3 r;
        QyVector3 u;
        // The axes come from the engine's own function, so the comparison tests the corners,
        // texture coordinates and joins but not the axes themselves.
        QyBasicParticleAxes(p, 0, camera, p.m_vPosition, r, u);
        const QyVector3 m = p.m_vPosition;
        const QyVector3 v0 = m + r + u;
        const QyVector3 v1 = m - r + u;
        const QyVector3 v2 = m + r - u;
        const QyVector3 v3 = m - r - u;
        const float* t = p.m_afTexRect;
        const QyPrimVertex front{v0.x, v0.y, v0.z, p.m_uiColour, t[0], t[3]};
        const QyPrimVertex back{v3.x, v3.y, v3.z, p.m_uiColour, t[2], t[1]};
        if (q > 0) vertices[v++] = front;
        vertices[v++] = front;
        vertices[v++] = QyPrimVertex{v1.x, v1.y, v1.z, p.m_uiColour, t[2], t[3]};
        vertices[v++] = QyPrimVertex{v2.x, v2.y, v2.z, p.m_uiColour, t[0], t[1]};
        vertices[v++] = back;
        if (q + 1 < k) vertices[v++] = back;
      }
      for (std::uint32_t i = first; i < v; ++i) indices[i] = static_cast<std::uint16_t>(i - first);
    }
    return v;
  }
  const QyParticleContainerBasicSingleMat& source;
  std::vector<QyPrimVertex> vertices;
  std::vector<std::uint16_t> indices;
};

void BM_SingleMatDraw(benchmark::State& state) {
  Prototype();
  QyPrimManager prims;
  SingleMatWorld world(kParticles, QyParticleContainerBasicSingleMat::GetSingleMatIndex(), nullptr);
  PlainSingleMatStrips plain(world.Pool());
  const std::uint32_t written = plain.Write();
  // Each strip saves two repeats, so seven strips give 60,000 - 14 = 59,986 vertices. A change to
  // BATCH_PARTICLES changes the number of strips and so this figure.
  BenchCheckEqual(written, 6 * kParticles - 2 * 7, "vertices written by the baseline (seven strips)");
  std::vector<QyPrimVertex> expected(plain.vertices.begin(), plain.vertices.begin() + written);
  BenchCheck(SameVertices(DrawnPoolVertices(prims, world.Pool()), expected),
             "the drawn strips are the baseline's");
  TimePoolDrawing(state, prims, world.Pool(), kParticles);
}

void BM_SingleMatDrawBaseline(benchmark::State& state) {
  Prototype();
  SingleMatWorld world(kParticles, QyParticleContainerBasicSingleMat::GetSingleMatIndex(), nullptr);
  PlainSingleMatStrips plain(world.Pool());
  TimeBaselineWrites(state, plain, kParticles);
}

// --- Death-trigger removals -------------------------------------------------------------------------

constexpr std::uint32_t kRemovals = 1000;
using DeathTriggerWorld =
    TypeWorld<QyDefDeathTriggerParticleNode, QySgDeathTriggerParticleNode, QyParticleContainerDeathTrigger>;

// A transform node that counts its triggers.
class CountingTarget : public QySgTransformNode {
 public:
  // Counts and then passes the call on, so the node still does all that a transform node does when
  // triggered, and that work is in the timing.
  int Trigger() override {
    ++triggers;
    return QySgTransformNode::Trigger();
  }
  std::uint32_t triggers = 0;
};

// A manager (in the application's list from its construction) whose
// runtime nodes are five trigger targets ("Target0".."Target4") after
// `others` unrelated transform nodes.
struct TriggerTargets {
  // The unrelated nodes are added first, so they stand before the targets in the manager. The five
  // targets are made in every case, even when no name refers to them, because the check also wants
  // to see that they stay at zero.
  explicit TriggerTargets(std::uint32_t others) {
    char name[32];
    for (std::uint32_t i = 0; i < others; ++i) {
      std::snprintf(name, sizeof name, "Other%u", i);
      Add(name);
    }
    for (int i = 0; i < QySgDeathTriggerParticleNode::TRIGGERS; ++i) {
      std::snprintf(name, sizeof name, "Target%d", i);
      targets.push_back(Add(name));
    }
  }
  // Takes each node out of the manager while the nodes vector still holds it. The manager itself
  // is destroyed last, as it is declared first.
  ~TriggerTargets() {
    for (QyNodePtr& node : nodes) manager.RemoveSgNode(static_cast<QySgNode*>(node.Get()));
  }
  CountingTarget* Add(const char* name) {
    auto* node = new CountingTarget;
    nodes.emplace_back(node);
    // Named before it is handed to the manager, so the manager never holds a target without its
    // name.
    node->SetName(name);
    manager.AppendSgNode(node);
    return node;
  }
  QyManagerBase manager;
  std::vector<QyNodePtr> nodes;
  std::vector<CountingTarget*> targets;
};

// Kinds of trigger names: the five targets, none, or five names no node has.
enum class TriggerNames { Cached, None, Unresolved };

// Spawns `kRemovals` particles marked for removal.
void MarkRemovals(DeathTriggerWorld& world) {
  // Expects an empty pool, so that exactly kRemovals records are live afterwards. The loop marks
  // everything in the pool and would include older records too.
  static_cast<QySgParticleEmitterNode*>(world.emitter.Get())->Spawn(kRemovals);
  for (std::uint32_t i = 0; i < world.Pool().GetCount(); ++i)
    world.Pool().GetLive(i)->SetState(QY_PARTICLE_REMOVE);
}

// Updates the pool until its marked records are gone; the passes made.
int RemoveAll(DeathTriggerWorld& world) {
  // One update does not clear the pool, so it is repeated. The loop ends only if every live record
  // is marked: with a life of 1.0e9, one that is not marked would keep it going practically for
  // good.
  int passes = 0;
  while (world.Pool().GetCount() > 0) {
    world.Pool().UpdateAll(world.System());
    ++passes;
  }
  return passes;
}

void DeathTriggerRemovals(benchmark::State& state, TriggerNames names) {
  Prototype();
  // Made before the world, so the manager and its nodes are there when Reset looks up the names,
  // and destroyed after it, so they outlast the type node that refers to them.
  TriggerTargets targets(names == TriggerNames::Unresolved ? 5000 : 0);
  DeathTriggerWorld world(0, QyParticleContainerDeathTrigger::GetDeathTriggerIndex(), nullptr);
  auto* type = static_cast<QySgDeathTriggerParticleNode*>(world.type.Get());
  type->m_uiPlaceTriggerNode = 1;
  for (int i = 0; i < QySgDeathTriggerParticleNode::TRIGGERS; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, names == TriggerNames::Unresolved ? "Missing%d" : "Target%d", i);
    // For None the names are left as the new node has them. "Missing0" to "Missing4" match neither
    // the "Other" nor the "Target" nodes, so those lookups find nothing.
    if (names != TriggerNames::None) type->m_strTriggerNodes[i] = name;
  }
  type->Reset();  // resolves the names
  MarkRemovals(world);
  const int passes = RemoveAll(world);
  BenchCheck(passes > 1 && world.Pool().GetCount() == 0, "every marked record removed");
  // Holds for the checked round only: 1,000 removals fire each of the five targets 1,000 times,
  // and in the other two cases not at all. The counters go on rising in the timed loop and are not
  // looked at again.
  const std::uint32_t triggers = names == TriggerNames::Cached ? kRemovals : 0u;
  for (const CountingTarget* target : targets.targets)
    BenchCheckEqual(target->triggers, triggers, "each named target fires once per removal");
  for (auto _ : state) {
    // Spawning and marking are left out of the time, so the figure covers only the updates that
    // remove the records and fire the triggers.
    state.PauseTiming();
    MarkRemovals(world);
    state.ResumeTiming();
    benchmark::DoNotOptimize(RemoveAll(world));
  }
  state.SetItemsProcessed(state.iterations() * kRemovals);
}

void BM_DeathTriggerRemovals(benchmark::State& state) {
  DeathTriggerRemovals(state, TriggerNames::Cached);
}
void BM_DeathTriggerRemovalsBaseline(benchmark::State& state) {
  DeathTriggerRemovals(state, TriggerNames::None);
}
void BM_DeathTriggerRemovalsUnresolved(benchmark::State& state) {
  DeathTriggerRemovals(state, TriggerNames::Unresolved);
}

}  // namespace

// Each engine benchmark is registered next to its baselines, so the figures to compare stand
// together in the report. Each one builds its own world, so they can also be run singly through
// the library's filter.
BENCHMARK(BM_PoolAllocateKill);
BENCHMARK(BM_PoolAllocateKillBaseline);
BENCHMARK(BM_PoolUpdate);
BENCHMARK(BM_PoolUpdateBaseline);
BENCHMARK(BM_PoolDraw);
BENCHMARK(BM_PoolDrawBaseline);
BENCHMARK(BM_Spawn10000);
BENCHMARK(BM_BasicPoolUpdate);
BENCHMARK(BM_BasicPoolUpdateBaseline);
BENCHMARK(BM_AffectorPass);
BENCHMARK(BM_AffectorPassBaseline);
BENCHMARK(BM_AffectorPassInlinedBaseline);
BENCHMARK(BM_SphereRay);
BENCHMARK(BM_SphereRayBaseline);
BENCHMARK(BM_PlaneRay);
BENCHMARK(BM_PlaneRayBaseline);
BENCHMARK(BM_CylinderRay);
BENCHMARK(BM_TracerDraw);
BENCHMARK(BM_TracerDrawBaseline);
BENCHMARK(BM_RefractionDraw);
BENCHMARK(BM_RefractionDrawBaseline);
BENCHMARK(BM_LitDraw);
BENCHMARK(BM_LitDrawBaseline);
BENCHMARK(BM_OrientatedUpdate);
BENCHMARK(BM_RainUpdate);
BENCHMARK(BM_RainUpdateBaseline);
BENCHMARK(BM_RainDraw);
BENCHMARK(BM_RainDrawBaseline);
BENCHMARK(BM_SingleMatDraw);
BENCHMARK(BM_SingleMatDrawBaseline);
BENCHMARK(BM_DeathTriggerRemovals);
BENCHMARK(BM_DeathTriggerRemovalsBaseline);
BENCHMARK(BM_DeathTriggerRemovalsUnresolved);

BENCHMARK_MAIN();
