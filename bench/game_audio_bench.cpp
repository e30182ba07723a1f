// The game's character-event sounds: an event that reuses the one idle sound
// among ten cached (the nine before it busy), through the game's handler and
// through the engine's handler doing the same, against a plain loop over ten
// records doing the same test, placement and trigger. Before timing, the
// three must give the same answer.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/BenchCheck.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyMessage.h"
#include "engine/scene/QyNavMeshManager.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/characters/JOVQyNavMeshHandler.h"
#include "tests/support/RecordingAudioNodes.h"

namespace {

constexpr std::uint32_t kCached = 10;
constexpr std::uint32_t kFootdown = 1;
// "GRASS": 8 in the game's table, 7 among the engine's ground materials.
constexpr std::int32_t kGameGrass = 8;
constexpr std::uint32_t kEngineGrass = 7;

// The game's handler with the character standing on grass.
class GrassHandler : public JOVQyNavMeshHandler {
 protected:
  bool FindFloorMaterial(QySgNode* /*target*/, std::int32_t& material) override {
    material = kGameGrass;
    return true;
  }
};

// A character with ten cached footstep sounds, the last one idle.
struct Character {
  explicit Character(bool game) : m_game(game) {
    audio.SetBaseFlags(audio.GetBaseFlags() | QY_BASEFLAG_ENABLED);
    nav.SetCurrentTestMaterial(kEngineGrass);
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
    QyNodePtrArray& cache = Cache();
    while (cache.GetCount() < kCached) {
      const std::uint32_t before = cache.GetCount();
      Handle();
      // Each new one is busy at once, so the next event makes another.
      for (std::uint32_t i = before; i < cache.GetCount(); ++i)
        static_cast<QySgAudioNode*>(cache[i].Get())->SetStateFlags(QY_AUDIOSTATEFLAG_BUSY);
    }
    last = static_cast<RecordingAudioNode*>(cache[kCached - 1].Get());
    last->SetStateFlags(0);
  }
  ~Character() {
    nav.PreShutdown();
    audio.PreShutdown();
    static_cast<QySgNode*>(entity.Get())->Detach();
  }
  QyNodePtrArray& Cache() {
    return m_game ? *handler.GetCache(kFootdown, kGameGrass) : nav.GetPool(kFootdown, kEngineGrass);
  }
  void Handle() {
    if (m_game) {
      handler.Handle(message);
    } else {
      nav.GetMessageHandler().Handle(message);
    }
  }
  int Event() {
    Handle();
    return last->triggers;
  }

  bool m_game;
  QyAudioManager audio;
  QyNavMeshManager nav;
  GrassHandler handler;
  QyNodePtr entity;
  QySgNode* target = nullptr;
  RecordingAudioDef* definition = nullptr;
  RecordingAudioNode* last = nullptr;
  QyMessage message;
};

// The baseline: ten records, the busy ones skipped, the idle one placed in
// both buffers and triggered.
struct PlainSound {
  std::uint32_t flags = QY_AUDIOSTATEFLAG_BUSY;
  QyMatrix44 world[2];
  int triggers = 0;
};
struct PlainSounds {
  PlainSounds() { sounds[kCached - 1].flags = 0; }
  int Event(const QyMatrix44& at) {
    for (PlainSound& sound : sounds) {
      if (sound.flags & QY_AUDIOSTATEFLAG_BUSY) continue;
      sound.world[0] = at;
      sound.world[1] = at;
      return ++sound.triggers;
    }
    return 0;
  }
  PlainSound sounds[kCached];
};

void CheckCharacter(Character& character) {
  PlainSounds plain;
  const QyMatrix44 at = static_cast<QySgNode*>(character.entity.Get())->GetWorldMatrix();
  BenchCheckEqual(character.Event(), plain.Event(at), "triggers of the idle sound");
  BenchCheckEqual(character.definition->instancesMade, static_cast<int>(kCached), "sounds made");
  BenchCheckEqual(character.last->placedAt.m[3][0], 4.0f, "the sound at the character");
}

void BM_GameCharacterEventReuse(benchmark::State& state) {
  Character character(true);
  CheckCharacter(character);
  for (auto _ : state) benchmark::DoNotOptimize(character.Event());
}
BENCHMARK(BM_GameCharacterEventReuse);

void BM_EngineCharacterEventReuse(benchmark::State& state) {
  Character character(false);
  CheckCharacter(character);
  for (auto _ : state) benchmark::DoNotOptimize(character.Event());
}
BENCHMARK(BM_EngineCharacterEventReuse);

void BM_CharacterEventReuseBaseline(benchmark::State& state) {
  PlainSounds plain;
  QyMatrix44 at;
  at.m[3][0] = 4.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plain.Event(at));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CharacterEventReuseBaseline);

}  // namespace

BENCHMARK_MAIN();
