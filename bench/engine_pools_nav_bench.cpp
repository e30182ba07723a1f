// The node pools and the character-event sounds against plain baselines in
// the same run:
// - a frame of four Acquires and one Recycle of the camera-node pool in its
//   steady state (no allocation), against a plain intrusive free list
//   popping and pushing four of the same nodes;
// - a character event that reuses the one idle sound among ten pooled (the
//   nine before it busy), against a plain loop over ten records doing the
//   same test, placement and trigger.
// Before timing, both sides must give the same answer.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyMessage.h"
#include "engine/core/Qy_TResourcePool.h"
#include "engine/scene/QyNavMeshManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "tests/support/RecordingAudioNodes.h"

namespace {

constexpr int kPerFrame = 4;
constexpr int kFrames = 64;

// --- Pools ------------------------------------------------------------------------------------------

using CameraPool = Qy_TResourcePool<QySgCameraNode>;

// `frames` frames of four Acquires and a Recycle; the number of nodes handed out.
std::uint64_t RunPool(CameraPool& pool, int frames) {
  std::uint64_t handed = 0;
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < kPerFrame; ++i) {
      CameraPool::Item* item = pool.Acquire();
      benchmark::DoNotOptimize(item);
      handed += item != nullptr ? 1 : 0;
    }
    pool.Recycle();
  }
  return handed;
}

// The baseline: the same nodes on a plain singly linked free list, four
// popped and pushed back each frame.
struct PlainFreeList {
  explicit PlainFreeList(CameraPool& pool) {
    for (CameraPool::Item* item = pool.m_freeHead; item; item = item->m_poolNext) nodes.push_back(item);
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) links.push_back(i + 1);
    links.push_back(kEnd);
  }
  std::uint64_t Run(int frames) {
    std::uint64_t handed = 0;
    std::size_t taken[kPerFrame];
    for (int f = 0; f < frames; ++f) {
      for (int i = 0; i < kPerFrame; ++i) {
        taken[i] = head;
        head = links[head];
        CameraPool::Item* item = nodes[taken[i]];
        benchmark::DoNotOptimize(item);
        handed += item != nullptr ? 1 : 0;
      }
      for (int i = kPerFrame - 1; i >= 0; --i) {
        links[taken[i]] = head;
        head = taken[i];
      }
    }
    return handed;
  }
  static constexpr std::size_t kEnd = ~std::size_t{0};
  std::vector<CameraPool::Item*> nodes;
  std::vector<std::size_t> links;
  std::size_t head = 0;
};

struct Pools {
  Pools() {
    pool.m_maxIdleFrames = 6000;
    RunPool(pool, 8);  // warm: the pool holds what four passes a frame need
    for (int i = 0; i < 3; ++i) pool.Recycle();
  }
  CameraPool pool;
};

void BM_PoolAcquireRecycle(benchmark::State& state) {
  Pools pools;
  const std::uint64_t before = g_allocations.load();
  const std::uint64_t handed = RunPool(pools.pool, kFrames);
  BenchCheckEqual(g_allocations.load() - before, std::uint64_t{0}, "allocations of warm frames");
  PlainFreeList plain(pools.pool);
  BenchCheck(plain.nodes.size() >= kPerFrame, "the warm pool's free list holds a frame's nodes");
  BenchCheckEqual(handed, plain.Run(kFrames), "nodes handed out");
  for (auto _ : state) benchmark::DoNotOptimize(RunPool(pools.pool, kFrames));
  state.SetItemsProcessed(state.iterations() * kFrames * kPerFrame);
}

void BM_PoolAcquireRecycleBaseline(benchmark::State& state) {
  Pools pools;
  PlainFreeList plain(pools.pool);
  for (auto _ : state) benchmark::DoNotOptimize(plain.Run(kFrames));
  state.SetItemsProcessed(state.iterations() * kFrames * kPerFrame);
}

// --- Character events -----------------------------------------------------------------------------

constexpr std::uint32_t kPooled = 10;
constexpr std::uint32_t kFootdown = 1, kGrass = 7;

// A character with ten pooled footstep sounds, the last one idle.
struct Character {
  Character() {
    audio.SetBaseFlags(audio.GetBaseFlags() | QY_BASEFLAG_ENABLED);
    nav.SetCurrentTestMaterial(kGrass);
    auto* placed = new QySgEntityNode;
    entity.Reset(placed);
    placed->GetWorldMatrixForWrite()->m[3][0] = 4.0f;
    target = new QySgNode;
    placed->AddChild(target);
    target->SetName("Hero_foot");
    definition = new RecordingAudioDef(RecordingAudioDef::Kind::Audio);
    definition->SetName("Hero_FOOTDOWN_GRASS");
    audio.AppendDefNode(definition);
    message.SetTarget(target);
    message.SetPackedWord(QyMessage::Pack(0, kFootdown, false));
    QyNodePtrArray& pool = nav.GetPool(kFootdown, kGrass);
    while (pool.GetCount() < kPooled) {
      const std::uint32_t before = pool.GetCount();
      nav.GetMessageHandler().Handle(message);
      // Each new one is busy at once, so the next event makes another.
      for (std::uint32_t i = before; i < pool.GetCount(); ++i)
        static_cast<QySgAudioNode*>(pool[i].Get())->SetStateFlags(QY_AUDIOSTATEFLAG_BUSY);
    }
    last = static_cast<RecordingAudioNode*>(pool[kPooled - 1].Get());
    last->SetStateFlags(0);
  }
  ~Character() {
    nav.PreShutdown();
    audio.PreShutdown();
    static_cast<QySgNode*>(entity.Get())->Detach();
  }
  int Event() {
    nav.GetMessageHandler().Handle(message);
    return last->triggers;
  }

  QyAudioManager audio;
  QyNavMeshManager nav;
  QyNodePtr entity;
  QySgNode* target = nullptr;
  RecordingAudioDef* definition = nullptr;
  RecordingAudioNode* last = nullptr;
  QyMessage message;
};

// The baseline: ten records, the first busy one skipped, the idle one placed
// in both buffers and triggered.
struct PlainSound {
  std::uint32_t flags = QY_AUDIOSTATEFLAG_BUSY;
  QyMatrix44 world[2];
  int triggers = 0;
};
struct PlainSounds {
  PlainSounds() { sounds[kPooled - 1].flags = 0; }
  int Event(const QyMatrix44& at) {
    for (PlainSound& sound : sounds) {
      if (sound.flags & QY_AUDIOSTATEFLAG_BUSY) continue;
      sound.world[0] = at;
      sound.world[1] = at;
      return ++sound.triggers;
    }
    return 0;
  }
  PlainSound sounds[kPooled];
};

void BM_CharacterEventReuse(benchmark::State& state) {
  Character character;
  PlainSounds plain;
  const QyMatrix44 at = static_cast<QySgNode*>(character.entity.Get())->GetWorldMatrix();
  BenchCheckEqual(character.Event(), plain.Event(at), "triggers of the idle sound");
  BenchCheckEqual(character.definition->instancesMade, static_cast<int>(kPooled), "sounds made");
  for (auto _ : state) benchmark::DoNotOptimize(character.Event());
}

void BM_CharacterEventReuseBaseline(benchmark::State& state) {
  PlainSounds plain;
  QyMatrix44 at;
  at.m[3][0] = 4.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plain.Event(at));
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_PoolAcquireRecycle);
BENCHMARK(BM_PoolAcquireRecycleBaseline);
BENCHMARK(BM_CharacterEventReuse);
BENCHMARK(BM_CharacterEventReuseBaseline);

BENCHMARK_MAIN();
