// The framework audio's per-frame work:
// - the equal-power fade curve's Advance against a plain loop of
//   sin(angle) x maximum over the same times (the curve adds the clamps and
//   the end test);
// - the multi-stage linear envelope's Advance, per call;
// - a music system's Update with 7 cues of 4 layers, 10 evaluators on each
//   layer, on scripted streams, against a plain loop that evaluates the same
//   evaluators and steps one dampened controller per layer;
// - the effect manager's PlaySurfaceEffect over 50 effects x 12 surfaces of
//   fake effects (each request reusing its owner's clone), against a plain
//   loop over the same 600 entries making the same case-insensitive
//   compares (the pool's lookup, then the entry's) and the same calls;
// - the audio system's frame with 7 music cues, a speech line and 100 effect
//   clones in use.
// Before timing, each pair is checked to compute the same values.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "tests/support/AudioCueWorld.h"
#include "tests/support/FakeAudioEffect.h"
#include "tests/support/RecordingGainEvaluator.h"
#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioEffectManager.h"
#include "xq/audio/XQAudioEffectPoolForSurfaceTypes.h"
#include "xq/audio/XQAudioEnvelopeEqualPowerCurve.h"
#include "xq/audio/XQAudioEnvelopeMultiStageLinear.h"
#include "xq/audio/XQAudioEnvelopeMultiStageLinearDefinition.h"
#include "xq/audio/XQAudioGainControllerDampened.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioSpeechSystem.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/maths/XQMaths.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQStringFunctions.h"

namespace {

constexpr int kSteps = 1000;
constexpr float kDuration = 1.0f;
constexpr float kStep = kDuration / (kSteps + 1);
constexpr float kMaximum = 0.99f;

float PlainSine(float time) {
  const float angle = time * static_cast<float>(XQAudioEnvelopeEqualPowerCurve::kHalfPi) / kDuration;
  return std::sin(angle) * kMaximum;
}

void CheckEqualPower() {
  XQAudioEnvelopeEqualPowerCurve curve;
  curve.SetDuration(kDuration);
  curve.SetMaximumGain(kMaximum);
  curve.Start(0.0f);
  float time = 0.0f;
  for (int i = 0; i < kSteps; ++i) {
    curve.Advance(kStep);
    time += kStep;
    BenchCheckEqual(curve.GetGain(), PlainSine(time), "the curve's gain");
  }
}

void BM_EqualPowerAdvance(benchmark::State& state) {
  CheckEqualPower();
  XQAudioEnvelopeEqualPowerCurve curve;
  curve.SetDuration(kDuration);
  curve.SetMaximumGain(kMaximum);
  for (auto _ : state) {
    curve.Start(0.0f);
    float sum = 0.0f;
    for (int i = 0; i < kSteps; ++i) {
      curve.Advance(kStep);
      sum += curve.GetGain();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_EqualPowerAdvance);

void BM_PlainSineLoop(benchmark::State& state) {
  CheckEqualPower();
  for (auto _ : state) {
    float time = 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < kSteps; ++i) {
      time += kStep;
      sum += PlainSine(time);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_PlainSineLoop);

void BM_MultiStageAdvance(benchmark::State& state) {
  auto* definition = new XQAudioEnvelopeMultiStageLinearDefinition(4);
  definition->GetControlPoint(1) = {0.25f, 1.0f};
  definition->GetControlPoint(2) = {0.75f, 0.5f};
  definition->GetControlPoint(3) = {1.0f, 0.0f};
  XQAudioEnvelopeMultiStageLinear envelope;
  envelope.SetDefinition(definition);
  // Half way into the third segment the gain is 0.25 from its start.
  envelope.Start(0.0f);
  for (int i = 0; i < 8; ++i) envelope.Advance(0.125f);
  BenchCheck(envelope.IsFinished() || std::fabs(envelope.GetGain()) < 1e-5f, "the envelope ends at 0");
  for (auto _ : state) {
    envelope.Start(0.0f);
    float sum = 0.0f;
    for (int i = 0; i < kSteps; ++i) {
      envelope.Advance(kStep);
      sum += envelope.GetGain();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_MultiStageAdvance);

constexpr int kCues = 7;
constexpr int kLayers = 4;
constexpr int kEvaluators = 10;
constexpr float kFrame = 1.0f / 60.0f;

// 7 cues of 4 layers with 10 evaluators a layer: one layered (type 0) cue,
// whose layers follow their evaluators, and six others.
struct CueScene {
  AudioCueWorld world;
  XQAudioMusicSystem music{kCues + 1};
  std::vector<std::unique_ptr<RecordingGainEvaluator>> evaluators;

  CueScene() {
    const int types[kCues] = {1, 2, 4, 5, 6, 5, 0};
    for (int c = 0; c < kCues; ++c) {
      const std::string name = "cue" + std::to_string(c);
      music.PlayCue(name.c_str(), name.c_str(), types[c], PLAY_MODE_LOOPING, kLayers, 0.0f, 1.0f);
      for (int layer = 0; layer < kLayers; ++layer) {
        for (int e = 0; e < kEvaluators; ++e) {
          evaluators.push_back(
              std::make_unique<RecordingGainEvaluator>(e, 0.05f * static_cast<float>(e + layer)));
          music.FindCue(name.c_str())->AddGainEvaluator(evaluators.back().get(), layer, -1);
        }
      }
    }
    music.Update(kFrame);
    music.Update(kFrame);
  }
  ~CueScene() {
    for (int c = 0; c < music.GetPlayingCount(); ++c) music.GetPlayingCue(c)->ClearEvaluators();
  }
};

// The plain work of the layered cue's frame: evaluate, take the best, step
// one controller per layer.
float PlainLayers(std::vector<std::unique_ptr<RecordingGainEvaluator>>& evaluators, std::size_t first,
                  XQAudioGainControllerDampened (&controllers)[kLayers]) {
  float sum = 0.0f;
  for (int layer = 0; layer < kLayers; ++layer) {
    float target = 0.001f;
    for (int e = 0; e < kEvaluators; ++e) {
      XQAudioGainEvaluator* evaluator =
          evaluators[first + static_cast<std::size_t>(layer * kEvaluators + e)].get();
      evaluator->Evaluate(kFrame);
      target = std::max(target, evaluator->GetGain());
    }
    controllers[layer].Update(target, kFrame);
    sum += controllers[layer].GetGain();
  }
  return sum;
}

void CheckCueScene() {
  CueScene scene;
  BenchCheckEqual(scene.music.GetPlayingCount(), kCues, "cues playing");
  XQAudioCue* layered = scene.music.FindCue("cue6");
  BenchCheck(layered && layered->GetState() == XQ_AUDIO_CUE_PLAYING, "the layered cue plays");
  XQAudioGainControllerDampened controllers[kLayers];
  const std::size_t first = std::size_t{6} * kLayers * kEvaluators;
  // The layered cue's two frames so far (the fade-in frame and the first played).
  PlainLayers(scene.evaluators, first, controllers);
  for (int frame = 0; frame < 30; ++frame) {
    scene.music.Update(kFrame);
    PlainLayers(scene.evaluators, first, controllers);
    for (int layer = 0; layer < kLayers; ++layer) {
      BenchCheckEqual(layered->GetGainController(layer)->GetGain(), controllers[layer].GetGain(),
                      "a layer's gain");
    }
  }
}

void BM_CueSystemUpdate(benchmark::State& state) {
  CheckCueScene();
  CueScene scene;
  for (auto _ : state) scene.music.Update(kFrame);
  BenchCheckEqual(scene.music.GetPlayingCount(), kCues, "cues still playing");
}
BENCHMARK(BM_CueSystemUpdate)->Unit(benchmark::kMicrosecond);

void BM_PlainLayeredFrame(benchmark::State& state) {
  CheckCueScene();
  CueScene scene;
  XQAudioGainControllerDampened controllers[kLayers];
  const std::size_t first = std::size_t{6} * kLayers * kEvaluators;
  for (auto _ : state) benchmark::DoNotOptimize(PlainLayers(scene.evaluators, first, controllers));
}
BENCHMARK(BM_PlainLayeredFrame)->Unit(benchmark::kMicrosecond);

// --- Effects -------------------------------------------------------------------------------------

constexpr int kEffectNames = 50;
constexpr int kSurfaces = 12;
constexpr float kEffectDb = 10.0f;

std::string EffectName(int i) {
  return "Effect_Number_" + std::to_string(i);
}

// An effect manager with 12 surface types and one pool of 50 effects on each.
struct EffectScene {
  AudioCueWorld world;
  XQAudioEffectManager effects;
  std::vector<std::string> names;

  EffectScene() {
    world.manager.hasEffect = [](const std::string&, const std::string&) { return true; };
    effects.AddSurfaceType("", 0);
    for (int s = 1; s < kSurfaces; ++s) effects.AddSurfaceType(("surface" + std::to_string(s)).c_str(), s);
    names.reserve(kEffectNames);
    for (int i = 0; i < kEffectNames; ++i) names.push_back(EffectName(i));
    effects.CreatePool(names, "global");
  }
  // One request per effect and surface; the sum of the starts.
  int Round() {
    int starts = 0;
    for (int i = 0; i < kEffectNames; ++i) {
      for (int s = 0; s < kSurfaces; ++s) {
        XQAudioEffect* effect = effects.PlaySurfaceEffect(names[static_cast<std::size_t>(i)].c_str(), 7, s,
                                                          0.5f, 0.25f, kEffectDb, true);
        starts += static_cast<FakeAudioEffect*>(effect)->starts;
      }
    }
    return starts;
  }
};

// The plain side: the same 600 entries (name, surface, one clone) in the
// pool's order, found with the same compares: the first entry of the name
// and surface, twice, then the clone's owner.
struct PlainEffects {
  struct Entry {
    std::string name;
    int surface;
    FakeAudioEffect clone{"", ""};
  };
  std::vector<Entry> entries;

  PlainEffects() : entries(static_cast<std::size_t>(kEffectNames * kSurfaces)) {
    std::size_t at = 0;
    for (int i = 0; i < kEffectNames; ++i) {
      for (int s = 0; s < kSurfaces; ++s, ++at) {
        entries[at].name = EffectName(i);
        entries[at].surface = s;
        entries[at].clone.SetOwnerId(7);
      }
    }
  }
  Entry* Find(const char* name, int surface) {
    for (Entry& entry : entries) {
      if (entry.surface == surface && XQStringsEqualNoCase(entry.name.c_str(), name)) return &entry;
    }
    return nullptr;
  }
  int Round(const std::vector<std::string>& names) {
    int starts = 0;
    for (int i = 0; i < kEffectNames; ++i) {
      for (int s = 0; s < kSurfaces; ++s) {
        const char* name = names[static_cast<std::size_t>(i)].c_str();
        if (!Find(name, s)) continue;
        Entry* entry = Find(name, s);
        if (entry->clone.GetOwnerId() != 7) continue;
        entry->clone.Start(0);
        entry->clone.SetParameter1(0.5f);
        entry->clone.SetParameter2(0.25f);
        entry->clone.SetGain(XQDecibelsToGain(XQAudioEffectManager::CorrectAttenuation(kEffectDb)));
        starts += entry->clone.starts;
      }
    }
    return starts;
  }
};

void CheckEffects(EffectScene& scene, PlainEffects& plain) {
  for (int round = 0; round < 3; ++round)
    BenchCheckEqual(scene.Round(), plain.Round(scene.names), "the starts of a round");
  BenchCheckEqual(scene.effects.CountPlayingEffects(), kEffectNames * kSurfaces, "one clone per request");
}

void BM_PlaySurfaceEffect(benchmark::State& state) {
  EffectScene scene;
  PlainEffects plain;
  CheckEffects(scene, plain);
  for (auto _ : state) benchmark::DoNotOptimize(scene.Round());
  state.SetItemsProcessed(state.iterations() * kEffectNames * kSurfaces);
}
BENCHMARK(BM_PlaySurfaceEffect)->Unit(benchmark::kMicrosecond);

void BM_PlainEffectLookup(benchmark::State& state) {
  EffectScene scene;
  PlainEffects plain;
  CheckEffects(scene, plain);
  for (auto _ : state) benchmark::DoNotOptimize(plain.Round(scene.names));
  state.SetItemsProcessed(state.iterations() * kEffectNames * kSurfaces);
}
BENCHMARK(BM_PlainEffectLookup)->Unit(benchmark::kMicrosecond);

// --- The audio system's frame --------------------------------------------------------------------

constexpr int kClones = 100;

// 7 music cues, a speech line and 100 effect clones in use, all set in the
// platform's audio system.
struct AudioFrame {
  AudioCueWorld world;
  XQAudioMusicSystem music{kCues + 1};
  XQAudioSpeechSystem speech;
  XQAudioEffectManager effects;
  XQMatrix4 listener;

  AudioFrame() {
    world.manager.hasEffect = [](const std::string&, const std::string&) { return true; };
    const int types[kCues] = {1, 2, 4, 5, 6, 5, 0};
    for (int c = 0; c < kCues; ++c) {
      const std::string name = "cue" + std::to_string(c);
      music.PlayCue(name.c_str(), name.c_str(), types[c], PLAY_MODE_LOOPING, kLayers, 0.0f, 1.0f);
    }
    speech.PrepareSpeech("line", "vo/line");
    speech.PlaySpeech("line", "vo/line", 0.0f, 0.0f);
    effects.AddSurfaceType("", 0);
    std::vector<std::string> names;
    names.reserve(kClones / 20);
    for (int i = 0; i < kClones / 20; ++i) names.push_back(EffectName(i));
    effects.CreatePool(names, "global");
    for (int i = 0; i < kClones; ++i)
      effects.PlayEffect(names[static_cast<std::size_t>(i % 5)].c_str(), static_cast<XQAudioEffectOwnerId>(i),
                         0.0f, 0.0f, 0.0f, false);
    listener.SetIdentity();
    XQAudioSystem& audio = *world.platform.GetAudioSystem();
    audio.SetMusicSystem(&music);
    audio.SetSpeechSystem(&speech);
    audio.SetEffectManager(&effects);
    audio.Update(kFrame, listener);
    audio.Update(kFrame, listener);
  }
  ~AudioFrame() {
    XQAudioSystem& audio = *world.platform.GetAudioSystem();
    audio.SetMusicSystem(nullptr);
    audio.SetSpeechSystem(nullptr);
    audio.SetEffectManager(nullptr);
  }
};

void BM_AudioSystemFrame(benchmark::State& state) {
  AudioFrame frame;
  XQAudioSystem& audio = *frame.world.platform.GetAudioSystem();
  BenchCheckEqual(frame.music.GetPlayingCount(), kCues, "music cues playing");
  BenchCheck(frame.speech.IsSpeaking(), "speech plays");
  BenchCheckEqual(frame.effects.CountPlayingEffects(), kClones, "clones in use");
  for (auto _ : state) audio.Update(kFrame, frame.listener);
  BenchCheckEqual(frame.effects.CountPlayingEffects(), kClones, "clones still in use");
  BenchCheck(frame.speech.IsSpeaking(), "speech still plays");
}
BENCHMARK(BM_AudioSystemFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
