// The node pools and the character-event sounds against plain baselines in
// the same run:
// - a frame of four Acquires and one Recycle of the camera-node pool in its
//   steady state (no allocation), against a plain intrusive free list doing
//   the same work by hand: four nodes popped and marked, kept three frames
//   in a ring of generations, then pushed back;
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

// `frames` frames of four Acquires and a Recycle; calls `handed` with each
// node handed out.
template <class Handed>
void RunPool(CameraPool& pool, int frames, Handed&& handed) {
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < kPerFrame; ++i) handed(pool.Acquire());
    pool.Recycle();
  }
}

// The baseline: the pool's work written out plainly over nodes of its own
// (as many as the warm pool holds): each frame the four nodes handed out
// three frames before go back to the head of a free list, four are popped
// and marked (the link and the idle count written in each node, as the pool
// writes its items) and kept as this frame's generation in a ring of three,
// and the free list's tail ages by one.
struct PlainGenerations {
  struct Node {
    Node* next = nullptr;
    std::uint32_t idleFrames = 0;
  };

  explicit PlainGenerations(std::size_t count) : nodes(count) {
    for (std::size_t i = 0; i + 1 < count; ++i) nodes[i].next = &nodes[i + 1];
    head = count != 0 ? nodes.data() : nullptr;
    tail = count != 0 ? &nodes[count - 1] : nullptr;
  }

  template <class Handed>
  void Run(int frames, Handed&& handed) {
    for (int f = 0; f < frames; ++f) {
      Node** generation = ring[frame++ % CameraPool::GENERATIONS];
      for (int i = 0; i < kPerFrame; ++i) {  // back to the head, the last handed out first
        Node* node = generation[i];
        if (!node) continue;
        node->next = head;
        if (!head) tail = node;
        head = node;
      }
      for (int i = 0; i < kPerFrame; ++i) {
        Node* node = head;
        head = node->next;
        if (!head) tail = nullptr;
        node->idleFrames = 0;
        node->next = nullptr;
        generation[i] = node;
        handed(node);
      }
      if (tail) ++tail->idleFrames;
    }
  }

  std::vector<Node> nodes;
  Node* head = nullptr;
  Node* tail = nullptr;
  Node* ring[CameraPool::GENERATIONS][kPerFrame] = {};
  std::uint64_t frame = 0;
};

struct Pools {
  Pools() {
    pool.m_maxIdleFrames = 6000;
    RunPool(pool, 8, [](CameraPool::Item*) {});  // warm: the pool holds what four passes a frame need
    for (int i = 0; i < 3; ++i) pool.Recycle();
  }
  // The warm pool's nodes, in the order of its free list.
  std::vector<CameraPool::Item*> FreeNodes() const {
    std::vector<CameraPool::Item*> free;
    for (CameraPool::Item* item = pool.m_freeHead; item; item = item->m_poolNext) free.push_back(item);
    return free;
  }
  CameraPool pool;
};

// Before timing: from the warm pool, the pool and the baseline hand out the
// same nodes in the same order (by their places on the warm free list), and
// the pool's frames allocate nothing.
void CheckPools() {
  Pools pools;
  const std::vector<CameraPool::Item*> free = pools.FreeNodes();
  BenchCheck(free.size() >= CameraPool::GENERATIONS * kPerFrame, "the warm pool holds three frames' nodes");
  PlainGenerations plain(free.size());
  std::vector<std::size_t> ours;
  std::vector<std::size_t> theirs;
  ours.reserve(kFrames * kPerFrame);
  const std::uint64_t before = g_allocations.load();
  RunPool(pools.pool, kFrames, [&](CameraPool::Item* item) {
    for (std::size_t i = 0; i < free.size(); ++i) {
      if (free[i] == item) ours.push_back(i);
    }
  });
  BenchCheckEqual(g_allocations.load() - before, std::uint64_t{0}, "allocations of warm frames");
  plain.Run(kFrames, [&](PlainGenerations::Node* node) {
    theirs.push_back(static_cast<std::size_t>(node - plain.nodes.data()));
  });
  BenchCheckEqual(ours.size(), static_cast<std::size_t>(kFrames * kPerFrame), "nodes handed out");
  BenchCheck(ours == theirs, "the same nodes handed out in the same order");
}

void BM_PoolAcquireRecycle(benchmark::State& state) {
  CheckPools();
  Pools pools;
  for (auto _ : state)
    RunPool(pools.pool, kFrames, [](CameraPool::Item* item) { benchmark::DoNotOptimize(item); });
  state.SetItemsProcessed(state.iterations() * kFrames * kPerFrame);
}

void BM_PoolAcquireRecycleBaseline(benchmark::State& state) {
  CheckPools();
  Pools pools;
  PlainGenerations plain(pools.FreeNodes().size());
  for (auto _ : state)
    plain.Run(kFrames, [](PlainGenerations::Node* node) { benchmark::DoNotOptimize(node); });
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
