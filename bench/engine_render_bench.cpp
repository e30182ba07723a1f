// Benchmarks of the renderer's recording path against plain baselines in the
// same run: adding a deferred section to a window's bucket against copying it
// into a reserved array; sorting a bucket of 2,000 random sort values against
// the bubble sort that defines the drawing order; requesting, writing and
// committing a 64-vertex textured strip of the primitive manager against
// writing the same vertices and indices into preallocated arrays; and
// flushing 100 open primitive batches into sections against 100 additions of
// a ready section; adding a section then offering it to the projector
// manager (a mesh without the receiving flag) against the addition alone;
// shadow submissions against one addition; and the entity draw path's offer
// of a plain mesh's section to both copy managers against the addition
// alone. Before timing, each checks that
// both sides agree (records kept, drawing order, vertices and indices written, sections made) and that the
// steady state allocates nothing.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyRenderBucket.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyProjectorManager.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyShadowManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "tests/support/ShadowTestWorld.h"
#include "tests/support/TestPlatform.h"

namespace {

constexpr int kSections = 1000;
constexpr int kSortValues = 2000;

QyDeferredSection MakeSection() {
  QyDeferredSection section;
  section.m_RenderParams.Init();
  section.m_fSortValue = 1.5f;
  section.m_matWVP.m[1][1] = 2.0f;
  return section;
}

// --- Recording ----------------------------------------------------------------------------

void AddToWindow(QySgWindowBaseNode& window, const QyDeferredSection& section, int count = kSections) {
  for (int i = 0; i < count; ++i) window.AddDeferredSection(0, section);
}

void CopyToArray(std::vector<QyDeferredSection>& array, const QyDeferredSection& section,
                 int count = kSections) {
  for (int i = 0; i < count; ++i) array.push_back(section);
}

void CheckRecording() {
  QyFrameState::SetBufferIndices(0, 1);
  QyNodePtr handle(new QySgWindowNode);
  auto& window = static_cast<QySgWindowBaseNode&>(*handle);
  const QyDeferredSection section = MakeSection();
  std::vector<QyDeferredSection> array;
  array.reserve(kSections);
  // Warm-up: the bucket grows to its size once.
  AddToWindow(window, section);
  window.GetBucket(0, 0).Clear();
  const std::size_t before = g_allocations.load();
  AddToWindow(window, section);
  BenchCheckEqual(g_allocations.load() - before, std::size_t{0}, "allocations while adding after warm-up");
  CopyToArray(array, section);
  BenchCheckEqual(window.GetBucket(0, 0).GetCount(), static_cast<std::uint32_t>(array.size()),
                  "records kept");
  BenchCheck(window.GetBucket(0, 0)[kSections - 1].m_matWVP.m[1][1] == array.back().m_matWVP.m[1][1],
             "the last record's matrix");
  window.GetBucket(0, 0).Clear();
}

// A frame's records for 1,000 and 10,000 objects (the argument): the time
// per record should stay flat.
void BM_AddDeferredSection(benchmark::State& state) {
  CheckRecording();
  const auto count = static_cast<int>(state.range(0));
  QyFrameState::SetBufferIndices(0, 1);
  QyNodePtr handle(new QySgWindowNode);
  auto& window = static_cast<QySgWindowBaseNode&>(*handle);
  window.ReserveBuckets(kSections);
  const QyDeferredSection section = MakeSection();
  for (auto _ : state) {
    AddToWindow(window, section, count);
    benchmark::DoNotOptimize(window.GetBucket(0, 0).GetCount());
    window.GetBucket(0, 0).Clear();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddDeferredSection)->Arg(kSections)->Arg(10 * kSections);

void BM_CopyToReservedArray(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const QyDeferredSection section = MakeSection();
  std::vector<QyDeferredSection> array;
  array.reserve(static_cast<std::size_t>(count));
  for (auto _ : state) {
    CopyToArray(array, section, count);
    benchmark::DoNotOptimize(array.data());
    array.clear();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CopyToReservedArray)->Arg(kSections)->Arg(10 * kSections);

// The records two windows' buckets make at start (each reserving 200 in its
// 46 buckets) before any frame, against none: the figure is the bytes made.
void BM_ReserveBucketsAtStart(benchmark::State& state) {
  QyFrameState::SetBufferIndices(0, 1);
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int w = 0; w < 2; ++w) {
      QyNodePtr handle(new QySgWindowNode);
      auto& window = static_cast<QySgWindowBaseNode&>(*handle);
      window.ReserveBuckets(200);
      for (std::uint32_t frame = 0; frame < 2; ++frame) {
        for (std::uint32_t layer = 0; layer < QySgWindowBaseNode::LAYERS; ++layer)
          bytes += window.GetBucket(frame, layer).GetCapacity() * sizeof(QyDeferredSection);
      }
    }
  }
  state.counters["record_bytes"] = static_cast<double>(bytes);
  state.counters["record_size"] = static_cast<double>(sizeof(QyDeferredSection));
}
BENCHMARK(BM_ReserveBucketsAtStart);

// --- Sorting ------------------------------------------------------------------------------

std::vector<float> RandomValues() {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> value(0.0f, 100.0f);
  std::vector<float> values(kSortValues);
  for (float& each : values) each = value(random);
  return values;
}

// The bubble sort over an index array that defines the order: pass k
// compares neighbours up to count - 1 - k, the first pass filling the index
// array as it goes, until a pass swaps nothing.
void BubbleSort(const std::vector<float>& keys, std::vector<std::uint32_t>& order) {
  const std::size_t count = keys.size();
  order.resize(count);
  if (count == 0) return;
  order[0] = 0;
  for (std::size_t k = 0; k < count; ++k) {
    bool swapped = false;
    for (std::size_t j = 1; j < count - k; ++j) {
      if (k == 0) order[j] = static_cast<std::uint32_t>(j);
      if (keys[order[j - 1]] > keys[order[j]]) {
        std::swap(order[j - 1], order[j]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

void FillBucket(QyRenderBucket& bucket, const std::vector<float>& values) {
  for (float value : values) {
    QyDeferredSection section;
    section.m_fSortValue = value;
    bucket.Add(section);
  }
}

void CheckSorting() {
  const std::vector<float> values = RandomValues();
  QyRenderBucket bucket;
  FillBucket(bucket, values);
  bucket.Sort(true);
  std::vector<std::uint32_t> order;
  BubbleSort(values, order);
  for (std::uint32_t i = 0; i < order.size(); ++i)
    BenchCheck(bucket.GetOrder(i) == order[i], "drawing order");
  bucket.Clear();
}

void BM_SortBucket(benchmark::State& state) {
  CheckSorting();
  QyRenderBucket bucket;
  FillBucket(bucket, RandomValues());
  for (auto _ : state) {
    bucket.Sort(true);
    benchmark::DoNotOptimize(bucket.GetOrder(0));
  }
  bucket.Clear();
}
BENCHMARK(BM_SortBucket);

void BM_BubbleSort(benchmark::State& state) {
  const std::vector<float> values = RandomValues();
  std::vector<std::uint32_t> order;
  for (auto _ : state) {
    BubbleSort(values, order);
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_BubbleSort);

// --- Primitive requests -------------------------------------------------------------------

constexpr std::uint32_t kStripVertices = 64;
constexpr int kStripsPerFrame = 100;

// The strip's vertex `i`: a band of quads along x.
QyPrimVertex StripVertex(std::uint32_t i) {
  const float x = static_cast<float>(i / 2);
  const float y = static_cast<float>(i % 2);
  return {x, y, 0.5f, 0xFF00FF00u | i, x * 0.125f, y};
}

// One strip through the primitive manager.
void RequestStrip(QyPrimManager& prims, QyNodeBase* material) {
  QyPrimReservation room;
  if (!prims.AddPrimitives(material, QY_PRIMITIVE_TRIANGLESTRIP, kStripVertices, kStripVertices, room, 9))
    return;
  for (std::uint32_t i = 0; i < kStripVertices; ++i) {
    room.SetVertex(i, StripVertex(i));
    room.SetIndex(i, i);
  }
  prims.CommitPrimitives(room, kStripVertices, kStripVertices - 2);
}

// The baseline: the same vertices and indices, in the chunk's layout, into
// preallocated arrays.
struct PlainStrips {
  std::vector<float> positions = std::vector<float>(kStripVertices * kStripsPerFrame * 4);
  std::vector<std::uint32_t> colours = std::vector<std::uint32_t>(kStripVertices * kStripsPerFrame);
  std::vector<float> texCoords = std::vector<float>(kStripVertices * kStripsPerFrame * 2);
  std::vector<std::uint16_t> indices = std::vector<std::uint16_t>(kStripVertices * kStripsPerFrame);

  void Write(std::uint32_t strip) {
    const std::uint32_t first = strip * kStripVertices;
    for (std::uint32_t i = 0; i < kStripVertices; ++i) {
      const QyPrimVertex v = StripVertex(i);
      float* p = &positions[(first + i) * 4];
      p[0] = v.x;
      p[1] = v.y;
      p[2] = v.z;
      p[3] = 1.0f;
      colours[first + i] = v.colour;
      texCoords[(first + i) * 2] = v.u;
      texCoords[(first + i) * 2 + 1] = v.v;
      indices[first + i] = static_cast<std::uint16_t>(first + i);
    }
  }
};

// A frame of strips: requests, then the next frame's recycling.
void StripFrame(QyPrimManager& prims, QyNodeBase* material) {
  prims.Update();
  prims.BeginWindow();
  for (int i = 0; i < kStripsPerFrame; ++i) RequestStrip(prims, material);
}

void CheckStrips() {
  QyPrimManager prims;
  QyNodePtr material(new QyDefMaterialNode);
  // Warm-up: the pools grow to a steady frame.
  for (int frame = 0; frame < 4; ++frame) StripFrame(prims, material.Get());
  const std::uint64_t before = g_allocations.load();
  StripFrame(prims, material.Get());
  BenchCheckEqual(g_allocations.load() - before, std::uint64_t{0}, "allocations in a steady frame of strips");
  // The first strip as written by both sides.
  PlainStrips plain;
  plain.Write(0);
  BenchCheckEqual(prims.GetOpenBatchCount(), 1u, "one batch for the strips");
  const QyPrimBatch& batch = prims.GetOpenBatch(0);
  QyPrimChunk& chunk = *batch.GetChunk();
  BenchCheckEqual(batch.GetRunCount(), 1u, "the strips joined into one run");
  BenchCheckEqual(static_cast<std::uint32_t>(batch.GetRun(0).m_usPrimitiveCount),
                  static_cast<std::uint32_t>(kStripsPerFrame * (kStripVertices + 2) - 4),
                  "primitives of the run");
  for (std::uint32_t i = 0; i < kStripVertices; ++i) {
    for (std::uint32_t k = 0; k < 4; ++k)
      BenchCheck(chunk.Positions()[i * 4 + k] == plain.positions[i * 4 + k], "a position written");
    BenchCheckEqual(chunk.Colours()[i], plain.colours[i], "a colour written");
    BenchCheck(chunk.TexCoords(0)[i * 2] == plain.texCoords[i * 2], "a texture coordinate written");
    BenchCheckEqual(chunk.Indices()[i], plain.indices[i], "an index written");
  }
  prims.Shutdown();
}

void BM_PrimStripRequests(benchmark::State& state) {
  CheckStrips();
  QyPrimManager prims;
  QyNodePtr material(new QyDefMaterialNode);
  for (auto _ : state) {
    StripFrame(prims, material.Get());
    benchmark::DoNotOptimize(prims.GetOpenBatchCount());
  }
  prims.Shutdown();
  state.SetItemsProcessed(state.iterations() * kStripsPerFrame);
}
BENCHMARK(BM_PrimStripRequests);

void BM_PlainStripArrays(benchmark::State& state) {
  PlainStrips plain;
  for (auto _ : state) {
    for (int i = 0; i < kStripsPerFrame; ++i) plain.Write(static_cast<std::uint32_t>(i));
    benchmark::DoNotOptimize(plain.positions.data());
    benchmark::DoNotOptimize(plain.indices.data());
  }
  state.SetItemsProcessed(state.iterations() * kStripsPerFrame);
}
BENCHMARK(BM_PlainStripArrays);

// --- Flushing batches ---------------------------------------------------------------------

constexpr int kBatches = 100;

// The engine's pieces the flush reaches: a headless device for the upload,
// a window manager whose current update window takes the sections.
struct FlushWorld {
  FlushWorld() {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 8;
    parameters.backBufferHeight = 8;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    QyDeviceState::Get().SetDevice(&device);
    QyFrameState::SetBufferIndices(0, 1);
    window.Reset(new QySgWindowNode);
    Window().ReserveBuckets(kBatches);
    windows.SetCurrentUpdateWindow(&Window());
  }
  ~FlushWorld() {
    windows.SetCurrentUpdateWindow(nullptr);
    Window().GetBucket(0, 0).Clear();
    prims.Shutdown();
    QyDeviceState::Get().SetDevice(nullptr);
  }
  QySgWindowBaseNode& Window() { return static_cast<QySgWindowBaseNode&>(*window); }

  // 100 open batches in one chunk (each request on another layer than the
  // one before opens a batch), the buckets emptied.
  void Queue() {
    prims.Update();
    prims.BeginWindow();
    for (int i = 0; i < kBatches; ++i) {
      QyPrimReservation room;
      prims.AddColouredPrimitives(material.Get(), QY_PRIM_TRIANGLELIST, 3, 3, room, i % 2);
      for (std::uint32_t v = 0; v < 3; ++v) {
        room.SetVertex(v, StripVertex(v));
        room.SetIndex(v, v);
      }
      prims.CommitPrimitives(room, 3, 1);
    }
    Window().GetBucket(0, 0).Clear();
    Window().GetBucket(0, 1).Clear();
    // The recording device's call log would grow with every frame.
    device.ClearCalls();
  }

  TestGpuDevice device;
  QyWindowManager windows;
  QyPrimManager prims;
  QyNodePtr material{new QyDefMaterialNode};
  QyNodePtr window;
};

void CheckFlush() {
  FlushWorld world;
  for (int frame = 0; frame < 4; ++frame) {
    world.Queue();
    world.prims.EndWindow();
  }
  world.Queue();
  const std::uint64_t before = g_allocations.load();
  world.prims.EndWindow();
  // The headless device logs its calls, which allocates: only the upload's
  // four calls may.
  BenchCheck(g_allocations.load() - before <= 16, "allocations while flushing in a steady frame");
  const std::uint32_t sections =
      world.Window().GetBucket(0, 0).GetCount() + world.Window().GetBucket(0, 1).GetCount();
  BenchCheckEqual(sections, static_cast<std::uint32_t>(kBatches), "one section per open batch");
  BenchCheckEqual(world.prims.GetOpenBatchCount(), 0u, "the open batches emptied");
}

// Both sides time only their work, with the same steady clock: pausing the
// benchmark's own timer around the requests would add two reads of the
// process's processor time (system calls) to every flush.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FlushOpenBatches(benchmark::State& state) {
  CheckFlush();
  FlushWorld world;
  for (auto _ : state) {
    world.Queue();
    const auto start = std::chrono::steady_clock::now();
    world.prims.EndWindow();
    state.SetIterationTime(SecondsSince(start));
  }
  state.SetItemsProcessed(state.iterations() * kBatches);
}
BENCHMARK(BM_FlushOpenBatches)->UseManualTime();

void BM_AddReadySections(benchmark::State& state) {
  FlushWorld world;
  const QyDeferredSection section = MakeSection();
  for (auto _ : state) {
    world.Window().GetBucket(0, 0).Clear();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatches; ++i) world.Window().AddDeferredSection(0, section);
    benchmark::DoNotOptimize(world.Window().GetBucket(0, 0).GetCount());
    state.SetIterationTime(SecondsSince(start));
  }
  state.SetItemsProcessed(state.iterations() * kBatches);
}
BENCHMARK(BM_AddReadySections)->UseManualTime();

// --- Projected copies ------------------------------------------------------------------------
// Offering an entity's section for projection right after it went to its
// bucket, for a mesh without the receiving flag, with no projector in force
// (argument 0) or one stacked (1), against the addition alone
// (BM_AddDeferredSection).

struct ProjectorOfferWorld {
  explicit ProjectorOfferWorld(bool stacked) {
    QyFrameState::SetBufferIndices(0, 1);
    window.Reset(new QySgWindowNode);
    Window().ReserveBuckets(kSections);
    definition.Reset(new QyDefEntityNode);
    resource.Reset(new QyResEntity);
    static_cast<QyDefEntityNode*>(definition.Get())->SetResource(static_cast<QyResEntity*>(resource.Get()));
    static_cast<QyDefEntityNode*>(definition.Get())->CreateInstance(entity, 0, "bench", nullptr);
    holder.Reset(new QySgNode);
    projector.Reset(new QySgNode);
    projector->SetBaseFlags(projector->GetBaseFlags() | QY_BASEFLAG_ENABLED);
    static_cast<QySgNode*>(holder.Get())->GetProjectors().Add(static_cast<QySgNode*>(projector.Get()));
    if (stacked) projectors.PushProjectors(static_cast<QySgNode*>(holder.Get()));
    section = MakeSection();
    section.m_pRenderNode = entity.Get();
  }
  ~ProjectorOfferWorld() {
    projectors.PopProjectors(static_cast<QySgNode*>(holder.Get()));
    Window().ClearFrameBuckets();
    static_cast<QySgNode*>(entity.Get())->Detach();
  }
  QySgWindowBaseNode& Window() { return static_cast<QySgWindowBaseNode&>(*window); }
  void AddAndOffer() {
    for (int i = 0; i < kSections; ++i) {
      Window().AddDeferredSection(0, section);
      projectors.SubmitProjectedSections(section);
    }
  }

  QyProjectorManager projectors;
  QyNodePtr window;
  QyNodePtr definition;
  QyNodePtr resource;
  QyNodePtr entity;
  QyNodePtr holder;
  QyNodePtr projector;
  QyDeferredSection section;
};

void CheckProjectorOffer() {
  ProjectorOfferWorld world(true);
  BenchCheckEqual(world.projectors.GetActiveProjectorCount(), 1u, "a projector stacked");
  world.AddAndOffer();
  std::vector<QyDeferredSection> array;
  array.reserve(kSections);
  CopyToArray(array, world.section);
  BenchCheckEqual(world.Window().GetBucket(0, 0).GetCount(), static_cast<std::uint32_t>(array.size()),
                  "records kept");
  BenchCheckEqual(world.Window().GetBucket(0, QyProjectorManager::PROJECTION_LAYER).GetCount(), 0u,
                  "no projected copies of a mesh that does not receive them");
}

void BM_AddDeferredSectionOfferedToProjectors(benchmark::State& state) {
  CheckProjectorOffer();
  ProjectorOfferWorld world(state.range(0) != 0);
  for (auto _ : state) {
    world.AddAndOffer();
    benchmark::DoNotOptimize(world.Window().GetBucket(0, 0).GetCount());
    world.Window().GetBucket(0, 0).Clear();
  }
  state.SetItemsProcessed(state.iterations() * kSections);
}
BENCHMARK(BM_AddDeferredSectionOfferedToProjectors)->Arg(0)->Arg(1);

// --- Projected shadows --------------------------------------------------------------------
//
// A shadow receiver's section with one projector in force, and a shadow
// caster's section with one shadow light, each submitted for shadows, against
// one addition of the same section to a bucket; a mesh with no shadow flag
// added and offered for shadows against the addition alone; and the caster
// choice among 50 casters (no baseline). Each submission's copies are checked
// before timing.

constexpr int kShadowSections = 100;
constexpr int kShadowCasters = 50;

// The shadow test world with the light and shadow managers, one projector
// above a caster with its shadow texture made, and a receiver, a caster and
// a plain mesh.
struct ShadowWorld : ShadowTestWorld {
  ShadowWorld() {
    shadows.Init();
    Window()->ReserveBuckets(kShadowSections);
    caster = Entity(nullptr, QyVector3(0.0f, 0.0f, 5.0f), QY_RESENTITY_SHADOW_CAST);
    receiver = Entity(nullptr, QyVector3(0.0f, 0.0f, 5.0f), QY_RESENTITY_SHADOW_RECEIVE);
    plain = Entity(nullptr, QyVector3(0.0f, 0.0f, 5.0f));
    QyShadowLightRecord record;
    record.m_pLight = &light;
    record.m_uiType = QY_LIGHTTYPE_POINT;
    record.m_vWorldPosition = QyVector3(0.0f, 9.0f, 5.0f);
    record.m_fShadowRadius = 1.0f;
    record.m_fShadowIntensity = 0.5f;
    record.m_fShadowBlend = 1.0f;
    record.m_fWeight = 1.0f;
    record.m_uiShadowCast = 1;
    caster->GetRenderParams().m_aLights[0] = record;
    caster->GetRenderParams().m_uiLightCounts = 1u << 16;
    shadows.BuildProjectors(caster);
    if (shadows.BeginShadowTarget(0)) shadows.EndShadowTarget(0);
  }
  ~ShadowWorld() { shadows.Shutdown(); }

  // Submits `section` for shadows kShadowSections times (optionally adding
  // it to layer 0 first each time); empties the buckets and recycles the
  // temporary materials afterwards, as the frame would. The sections made.
  std::uint32_t Submit(const QyDeferredSection& section, bool add, bool shadow) {
    return Repeat([&] {
      if (add) Window()->AddDeferredSection(0, section);
      if (shadow) shadows.SubmitShadowSections(section);
    });
  }
  // Runs `each` kShadowSections times, then empties the buckets as Submit
  // does. The sections made.
  template <typename Each>
  std::uint32_t Repeat(const Each& each) {
    for (int i = 0; i < kShadowSections; ++i) each();
    std::uint32_t made = 0;
    for (std::uint32_t layer = 0; layer < QySgWindowBaseNode::LAYERS; ++layer) {
      made += Layer(layer).GetCount();
      Layer(layer).Clear();
    }
    materials.GetPool().Recycle();
    shadows.Update();
    return made;
  }
  void AddCasters() {
    for (int i = 0; i < kShadowCasters; ++i)
      shadows.AddCaster(Entity(nullptr, QyVector3(0.0f, 0.0f, 10.0f + static_cast<float>(i))));
  }

  QyLightManager lights;
  QyShadowManager shadows;
  QySgEntityNode* caster = nullptr;
  QySgEntityNode* receiver = nullptr;
  QySgEntityNode* plain = nullptr;
  int light = 0;
};

void CheckShadows() {
  ShadowWorld world;
  const auto layerCount = [&](const QyDeferredSection& section, std::uint32_t layer) {
    world.shadows.SubmitShadowSections(section);
    const std::uint32_t count = world.Layer(layer).GetCount();
    world.Submit(section, false, false);
    return count;
  };
  BenchCheckEqual(layerCount(ShadowTestWorld::Section(world.receiver), 11), 1u, "one receiver copy");
  BenchCheckEqual(layerCount(ShadowTestWorld::Section(world.caster), 12), 1u, "one caster copy");
  BenchCheckEqual(world.Submit(ShadowTestWorld::Section(world.plain), false, true), 0u,
                  "no copy without flags");
  BenchCheckEqual(world.Submit(ShadowTestWorld::Section(world.plain), true, true),
                  static_cast<std::uint32_t>(kShadowSections), "the plain mesh only in its own bucket");
  world.shadows.Update();
  world.AddCasters();
  world.shadows.SelectCasters();
  BenchCheck(world.shadows.GetProjectorCount() == 0, "the nearest of the 50 casters has no shadow light");
}

void RunShadowSubmissions(benchmark::State& state, QySgEntityNode* ShadowWorld::*which, bool add,
                          bool shadow) {
  CheckShadows();
  ShadowWorld world;
  const QySectionWithLights section = ShadowTestWorld::Section(world.*which);
  // As the entity draw path submits it: while its node is being drawn.
  QyFrameState::GetRenderState().m_pCurrentNode = world.*which;
  world.Submit(section, add, shadow);  // warm-up
  for (auto _ : state) benchmark::DoNotOptimize(world.Submit(section, add, shadow));
  QyFrameState::GetRenderState().m_pCurrentNode = nullptr;
  state.SetItemsProcessed(state.iterations() * kShadowSections);
}

void BM_ShadowReceiverSubmit(benchmark::State& state) {
  RunShadowSubmissions(state, &ShadowWorld::receiver, false, true);
}
BENCHMARK(BM_ShadowReceiverSubmit);

void BM_ShadowCasterSubmit(benchmark::State& state) {
  RunShadowSubmissions(state, &ShadowWorld::caster, false, true);
}
BENCHMARK(BM_ShadowCasterSubmit);

void BM_ShadowSectionAdd(benchmark::State& state) {
  RunShadowSubmissions(state, &ShadowWorld::receiver, true, false);
}
BENCHMARK(BM_ShadowSectionAdd);

void BM_ShadowPlainAddAndSubmit(benchmark::State& state) {
  RunShadowSubmissions(state, &ShadowWorld::plain, true, true);
}
BENCHMARK(BM_ShadowPlainAddAndSubmit);

void BM_ShadowPlainAdd(benchmark::State& state) {
  RunShadowSubmissions(state, &ShadowWorld::plain, true, false);
}
BENCHMARK(BM_ShadowPlainAdd);

// --- Offering a plain mesh's section for copies ------------------------------------------------
// The entity draw path's offer to the projector and shadow managers of a
// section whose mesh has none of their flags, right after its addition to
// its bucket, with one projector stacked and one shadow light in force,
// against the addition alone in the same world (argument 0). The draw
// decides once per part and instance whether its sections are offered
// (`QyResEntityBase::IsOfferedForCopies`) and tests the answer per section:
// argument 1 decides once for the 100 sections (one part of 100 draw
// nodes), argument 2 before each (parts of one draw node each).

// The shadow world with the projector manager and one enabled projector
// stacked.
struct CopyOfferWorld : ShadowWorld {
  CopyOfferWorld() {
    projector->SetBaseFlags(projector->GetBaseFlags() | QY_BASEFLAG_ENABLED);
    static_cast<QySgNode*>(holder.Get())->GetProjectors().Add(static_cast<QySgNode*>(projector.Get()));
    projectors.PushProjectors(static_cast<QySgNode*>(holder.Get()));
    // As the entity draw path offers it: while its node is being drawn.
    QyFrameState::GetRenderState().m_pCurrentNode = plain;
  }
  ~CopyOfferWorld() {
    QyFrameState::GetRenderState().m_pCurrentNode = nullptr;
    projectors.PopProjectors(static_cast<QySgNode*>(holder.Get()));
  }
  enum Offer { kNoOffer, kDecidedOnce, kDecidedEachTime };
  // Adds the plain mesh's section kShadowSections times, offering it as
  // `offer` says; the sections made.
  std::uint32_t AddAndOffer(const QyDeferredSection& section, Offer offer) {
    const QyResEntityBase& mesh = *plain->GetResource();
    const bool offered = offer == kDecidedOnce && mesh.IsOfferedForCopies(section);
    return Repeat([&] {
      Window()->AddDeferredSection(0, section);
      if (offer == kDecidedEachTime ? mesh.IsOfferedForCopies(section) : offered)
        QyResEntityBase::OfferForCopies(section);
    });
  }

  QyProjectorManager projectors;
  QyNodePtr holder{new QySgNode};
  QyNodePtr projector{new QySgNode};
};

void CheckCopyOffer() {
  CopyOfferWorld world;
  BenchCheckEqual(world.projectors.GetActiveProjectorCount(), 1u, "a projector stacked");
  BenchCheckEqual(world.shadows.GetLightRecordCount(), 1u, "a shadow light");
  const QySectionWithLights section = ShadowTestWorld::Section(world.plain);
  const auto sections = static_cast<std::uint32_t>(kShadowSections);
  for (const auto offer : {CopyOfferWorld::kDecidedOnce, CopyOfferWorld::kDecidedEachTime}) {
    BenchCheckEqual(world.AddAndOffer(section, offer), world.AddAndOffer(section, CopyOfferWorld::kNoOffer),
                    "the plain mesh only in its own bucket");
    // The offer reaches the shadow manager once the mesh receives shadows.
    QyResEntityBase& mesh = *world.plain->GetResource();
    mesh.SetResourceFlags(QY_RESENTITY_SHADOW_RECEIVE);
    BenchCheckEqual(world.AddAndOffer(section, offer), 2 * sections, "a receiver copy per offer");
    mesh.SetResourceFlags(0);
  }
  BenchCheckEqual(world.AddAndOffer(section, CopyOfferWorld::kNoOffer), sections, "one record per addition");
}

void BM_PlainMeshOfferedForCopies(benchmark::State& state) {
  CheckCopyOffer();
  CopyOfferWorld world;
  const auto offer = static_cast<CopyOfferWorld::Offer>(state.range(0));
  const QySectionWithLights section = ShadowTestWorld::Section(world.plain);
  world.AddAndOffer(section, offer);  // warm-up
  for (auto _ : state) benchmark::DoNotOptimize(world.AddAndOffer(section, offer));
  state.SetItemsProcessed(state.iterations() * kShadowSections);
}
BENCHMARK(BM_PlainMeshOfferedForCopies)->Arg(0)->Arg(1)->Arg(2);

void BM_SelectCastersAmongFifty(benchmark::State& state) {
  ShadowWorld world;
  world.AddCasters();
  for (auto _ : state) world.shadows.SelectCasters();
  state.SetItemsProcessed(state.iterations() * kShadowCasters);
}
BENCHMARK(BM_SelectCastersAmongFifty);

// --- A whole frame on the recording device -------------------------------------------------
// A frame of 1,000 and of 10,000 entities (the first argument), each one
// triangle of its own mesh under one room node, as the window manager runs
// it: the window's update, its drawing walk recording one section per
// entity, and the draw of its buckets on the headless device, which keeps no
// call log, as in the program run headless (second argument 0), or logs each
// call, as for tests (1; the log is emptied between frames, untimed). The
// goal: 1,000 under 1 ms, 10,000 under ten times that. The entities of a
// frame of 300 fit in a processor's cache, so their cost per entity (items
// per second) is the frame's own work; at 1,000 and 10,000 the first read of
// each entity's memory in each walk adds the wait for memory. The baseline
// copies the same number of sections into a reserved array, the recording
// part of the frame alone.

struct FrameWorld : ShadowTestWorld {
  explicit FrameWorld(int count) : entities(count) {
    materials.PostInit();
    blits.Init();
    windows.SetBackBufferSize(64, 64);
    windows.SetRenderTargetSize(0, 0);
    room.Reset(new QySgRenderNode);
    Keep(room);
    auto* parent = static_cast<QySgRenderNode*>(room.Get());
    const QyVector3 corners[] = {{-0.5f, 0, 0}, {0, 1, 0}, {0.5f, 0, 0}};
    const std::uint16_t faces[] = {0, 1, 2};
    for (int i = 0; i < entities; ++i) {
      // A grid 100 wide in front of the camera, all in view.
      const QyVector3 at(static_cast<float>(i % 100) * 0.1f - 5.0f,
                         static_cast<float>(i / 100 % 100) * 0.1f - 5.0f,
                         20.0f + static_cast<float>(i / 10000));
      MeshEntity(nullptr, at, 0, corners, faces, 0xFFFFFFFFu, nullptr, parent);
    }
    camera->SetAspectRatio(1.0f);
    camera->UpdateWorldMatrix();
    camera->Update();
    QySgWindowNode* window = Window();
    window->SetCamera(camera);
    QyWindowManagerBase::SetDefaultCamera(camera);
    window->AddSceneRoot(parent);
    window->SetWindowFlags(QY_WINDOWWORD_CLEAR_COLOUR | QY_WINDOWWORD_CLEAR_DEPTH);
  }
  ~FrameWorld() {
    Window()->ClearFrameBuckets();
    Window()->ClearSceneRoots();
    QyWindowManagerBase::SetDefaultCamera(nullptr);
    blits.Shutdown();
    shaders.ReleaseAll();
  }
  FrameWorld(const FrameWorld&) = delete;
  FrameWorld& operator=(const FrameWorld&) = delete;

  void Frame() {
    QySgWindowNode* window = Window();
    window->Update();
    window->Render();
    window->ProcessJob(0);
  }

  const int entities;
  QyShaderManager shaders;
  QyBlitManager blits;
  QyNodePtr room;
};

// The world of a run without the call log, kept for the run with it that
// follows (building the entities costs far more than the frames timed on
// them); main empties it before the program ends.
std::unique_ptr<FrameWorld> g_keptWorld;

void BM_HeadlessFrame(benchmark::State& state) {
  const auto entities = static_cast<int>(state.range(0));
  const bool records = state.range(1) != 0;
  std::unique_ptr<FrameWorld> world = std::move(g_keptWorld);
  if (!world || world->entities != entities) {
    world.reset();  // one world at a time
    world = std::make_unique<FrameWorld>(entities);
  }
  // Before timing: a frame records and draws one triangle per entity.
  world->device.SetKeepRecords(true);
  world->Frame();
  world->device.ClearCalls();
  world->Frame();
  BenchCheckEqual(world->device.CountCalls("DrawIndexedPrimitive"), static_cast<std::size_t>(entities),
                  "triangles drawn in a frame");
  world->device.SetKeepRecords(records);
  for (auto _ : state) {
    state.PauseTiming();
    world->device.ClearCalls();
    state.ResumeTiming();
    world->Frame();
  }
  state.counters["ms_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["record_size"] = static_cast<double>(sizeof(QyDeferredSection));
  state.SetItemsProcessed(state.iterations() * entities);
  if (!records) g_keptWorld = std::move(world);
}
BENCHMARK(BM_HeadlessFrame)
    ->Args({300, 0})
    ->Args({kSections, 0})
    ->Args({kSections, 1})
    ->Args({10 * kSections, 0})
    ->Args({10 * kSections, 1})
    ->Unit(benchmark::kMillisecond);

void BM_Baseline_FrameRecordsCopied(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const QyDeferredSection section = MakeSection();
  std::vector<QyDeferredSection> array;
  array.reserve(static_cast<std::size_t>(count));
  for (auto _ : state) {
    CopyToArray(array, section, count);
    benchmark::DoNotOptimize(array.data());
    state.PauseTiming();
    array.clear();
    state.ResumeTiming();
  }
  state.counters["ms_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Baseline_FrameRecordsCopied)->Arg(kSections)->Arg(10 * kSections)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  g_keptWorld.reset();
  benchmark::Shutdown();
  return 0;
}
