// Benchmark of the animation stream's frame against a plain baseline in the
// same run: one stream of 60 transform channels, 10 tracks each, 40 keys per
// track, sampled and blended into its animator, against a plain loop that
// interpolates the same keys found with std::upper_bound (the rotation by
// the same slerp). Before timing, both must give the same samples, and the
// stream's frame must allocate nothing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "engine/core/QyFrameState.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

constexpr int kChannels = 60;
constexpr int kTracks = 10;
constexpr int kKeys = 40;
constexpr int kTimes = 64;

// Key times 0, 0.025, ... 0.975; rotations about z growing with the key,
// translations and scales varying by channel and key.
std::vector<AnimStreamDesc> Streams() {
  std::vector<AnimStreamDesc> streams;
  streams.reserve(kChannels);
  std::vector<float> times(kKeys);
  for (int k = 0; k < kKeys; ++k) times[k] = static_cast<float>(k) / kKeys;
  for (int c = 0; c < kChannels; ++c) {
    std::vector<QyQuaternion> rotations;
    std::vector<float> translations;
    rotations.reserve(kKeys);
    translations.reserve(kKeys);
    for (int k = 0; k < kKeys; ++k) {
      const float half = 0.02f * static_cast<float>(k + c);
      rotations.emplace_back(0.0f, 0.0f, std::sin(half), std::cos(half));
      translations.push_back(static_cast<float>((k * 7 + c) % 11) * 0.1f);
    }
    AnimStreamDesc desc = TransformStream(times, rotations, translations);
    for (int k = 0; k < kKeys; ++k) desc[5].keys[k].m_fValue = 1.0f + 0.01f * static_cast<float>(k);
    streams.push_back(desc);
  }
  return streams;
}

// The times a frame is sampled at: across the keys and past the last one.
std::vector<float> Times() {
  std::vector<float> times(kTimes);
  for (int i = 0; i < kTimes; ++i) times[i] = static_cast<float>(i) * 1.05f / kTimes;
  return times;
}

struct StreamRig {
  QyNodePtr skeleton;
  QyNodePtr animatorHold;
  QyNodePtr definitionHold;
  QyNodePtr streamHold;
  QySgAnimatorNode* animator = nullptr;
  QySgAnimStreamNode* stream = nullptr;

  StreamRig() {
    QyFrameState::SetBufferIndices(0, 0);
    std::vector<SkeletonChannel> channels(kChannels);
    for (int c = 0; c < kChannels; ++c) channels[c] = {"c", c - 1, 0, {}};
    skeleton = MakeSkeleton(channels);
    static_cast<QyDefAnimatorNode*>(skeleton.Get())->CreateInstance(animatorHold, 0, "Animator", nullptr);
    animator = static_cast<QySgAnimatorNode*>(animatorHold.Get());
    definitionHold.Reset(new QyDefAnimStreamNode);
    auto* definition = static_cast<QyDefAnimStreamNode*>(definitionHold.Get());
    std::vector<std::uint16_t> indices(kChannels);
    for (int c = 0; c < kChannels; ++c) indices[c] = static_cast<std::uint16_t>(c);
    definition->SetChannelIndices(indices);
    definition->SetTimes(0.0f, 1.0f, 1.0f, 0.0f);
    auto* resource = new QyResAnimStreamNode;
    resource->SetChannelStreams(MakeChannelStreams(Streams()));
    BenchCheck(definition->AttachResource(resource), "the resource is accepted");
    definition->CreateInstance(streamHold, 0, nullptr, animator);
    stream = static_cast<QySgAnimStreamNode*>(streamHold.Get());
    stream->SetFlags(QY_ANIMSTREAM_MANUAL);
  }
  ~StreamRig() {
    stream->Destroy(0);
    animator->Destroy(0);
  }
  void Frame(float t) {
    stream->SetLocalTime(t);
    stream->OnUpdate();
  }
};

// The plain baseline: every track's keys in one array per track, the pair
// around t found with std::upper_bound; the rotation slerped between the
// pair of track 0 (the formula of `QyQuaternion::Slerp`), the other tracks
// interpolated linearly.
struct PlainStreams {
  std::vector<std::vector<QyAnimKey>> tracks;  // kChannels * kTracks
  std::vector<float> out;                      // kChannels * kTracks, components in track order

  PlainStreams() : out(kChannels * kTracks) {
    for (const AnimStreamDesc& desc : Streams()) {
      for (const AnimTrackDesc& track : desc) tracks.push_back(track.keys);
    }
  }
  // The keys around t: equal indices outside the keys.
  static void Pair(const std::vector<QyAnimKey>& keys, float t, std::size_t& a, std::size_t& b, float& f) {
    const auto later = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const QyAnimKey& key) { return time < key.m_fTime; });
    f = 0.0f;
    if (later == keys.begin()) {
      a = b = 0;
    } else if (later == keys.end()) {
      a = b = keys.size() - 1;
    } else {
      b = static_cast<std::size_t>(later - keys.begin());
      a = b - 1;
      f = (t - keys[a].m_fTime) * (1.0f / (keys[b].m_fTime - keys[a].m_fTime));
    }
  }
  void Frame(float t) {
    for (std::size_t c = 0; c < kChannels; ++c) {
      const std::vector<QyAnimKey>* channel = &tracks[c * kTracks];
      float* values = &out[c * kTracks];
      std::size_t a = 0;
      std::size_t b = 0;
      float f = 0.0f;
      Pair(channel[0], t, a, b, f);
      float q0[4];
      float q1[4];
      for (int i = 0; i < 4; ++i) {
        q0[i] = channel[i][a].m_fValue;
        q1[i] = channel[i][b].m_fValue;
      }
      float d = q0[0] * q1[0] + q0[1] * q1[1] + q0[2] * q1[2] + q0[3] * q1[3];
      if (d < 0.0f) {
        d = -d;
        for (float& v : q1) v = -v;
      }
      float w0 = 1.0f - f;
      float w1 = f;
      if (1.0f - d > 0.000001f) {
        const float angle = std::acos(d);
        const float s = std::sin(angle);
        w1 = std::sin(f * angle) / s;
        w0 = std::sin((1.0f - f) * angle) / s;
      }
      for (int i = 0; i < 4; ++i) values[i] = w0 * q0[i] + w1 * q1[i];
      for (int j = 4; j < kTracks; ++j) {
        const std::vector<QyAnimKey>& keys = channel[j];
        Pair(keys, t, a, b, f);
        values[j] = a == b ? keys[a].m_fValue : (1.0f - f) * keys[a].m_fValue + f * keys[b].m_fValue;
      }
    }
  }
};

void BM_AnimStreamUpdate(benchmark::State& state) {
  StreamRig rig;
  PlainStreams plain;
  const std::vector<float> times = Times();
  const std::uint16_t components[kTracks] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10};
  for (float t : times) {
    rig.Frame(t);
    plain.Frame(t);
    for (int c = 0; c < kChannels; ++c) {
      for (int j = 0; j < kTracks; ++j) {
        BenchCheckEqual(rig.stream->GetSampleState(c).GetComponent(components[j]), plain.out[c * kTracks + j],
                        "a sampled component");
      }
    }
  }
  const std::uint64_t before = g_allocations.load();
  for (float t : times) rig.Frame(t);
  BenchCheckEqual(g_allocations.load() - before, std::uint64_t{0}, "allocations of the stream's frames");
  std::size_t i = 0;
  for (auto _ : state) {
    rig.Frame(times[i++ % kTimes]);
    benchmark::DoNotOptimize(rig.animator->GetChannelStates(0)[kChannels - 1].m_afScale[1]);
  }
  state.SetItemsProcessed(state.iterations() * kChannels * kTracks);
}
BENCHMARK(BM_AnimStreamUpdate);

void BM_AnimStreamPlainBaseline(benchmark::State& state) {
  PlainStreams plain;
  const std::vector<float> times = Times();
  std::size_t i = 0;
  for (auto _ : state) {
    plain.Frame(times[i++ % kTimes]);
    benchmark::DoNotOptimize(plain.out.back());
  }
  state.SetItemsProcessed(state.iterations() * kChannels * kTracks);
}
BENCHMARK(BM_AnimStreamPlainBaseline);

}  // namespace

BENCHMARK_MAIN();
