// Benchmarks of the face morph and the AVI player's picture hand-over, each
// against a plain baseline in the same run:
// - the face animator's Render over 3 parts of 2,000 vertices with 6 active
//   non-viseme channels, against a plain weighted-sum loop over the same
//   deltas (as many as the mesh has) writing the same positions;
// - the sink's conversion of a 640 x 480 bottom-up 24-bit sample, against
//   the platform decoder's swscale conversion of the same frame to 32 bits;
// - the copy of a ready picture into the locked texture, against memcpy of
//   the same rows into the same locked texture.
// Before timing, each pair must give the same answer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/core/QyDefNode.h"
#include "engine/draw/QyResTexture.h"
#include "engine/scene/CTextureRenderer.h"
#include "engine/scene/SgNodeJovFaceAnimator.h"
#include "platform/MovieDecoder.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/FaceTestWorld.h"
#include "tests/support/MemoryMovieSource.h"
#include "tests/support/MovieTestWorld.h"
#include "tests/support/TestPlatform.h"

namespace {

// Builds two rigs, one around a face mesh and one around a decoded movie frame, and times engine
// calls and plain counterparts on them. Face() and Movie() construct their rig on first use,
// compare both sides' results once, then hand the same rig to later callers, so setup and checking
// stay outside the timing loops. The benchmarks therefore share buffers and engine state: the
// renderer's picture, for instance, is rewritten by several of them. The inputs stay fixed after
// setup, so a rewrite repeats the same work.
constexpr std::uint32_t kParts = 3;
constexpr std::uint32_t kVertices = 2000;
constexpr std::uint32_t kChannels = 6;

// Holds the mesh, the animator that morphs it and the baseline's own output. Declaring world
// before face means the animator is destroyed before the entity it was built on.
struct FaceRig {
  FaceRig()
      : world(
            1,
            {"CID_MOUTH_SMILE", "CID_MOUTH_SAD", "CID_EYES_WIDE", "CID_EXTRA1", "CID_EXTRA2", "CID_MOUTH_X"},
            std::vector<FacePartLayout>(kParts, FacePartLayout{kVertices, 1, kChannels, -1})) {
    for (std::uint32_t p = 0; p < kParts; ++p) {
      for (std::uint32_t v = 0; v < kVertices; ++v) {
        // Set 0 holds the base positions and set 1 + c the deltas of channel c. Vertex 8, for
        // example, has base (8, 4, -8) and, for channel 1, the delta (0.02, 0.02, -0.09).
        const auto f = static_cast<float>(v);
        world.SetPosition(p, 0, v, f, 0.5f * f, -f);
        for (std::uint32_t c = 0; c < kChannels; ++c)
          world.SetPosition(p, 1 + c, v, 0.01f * static_cast<float>((v + c) % 7),
                            0.02f * static_cast<float>(c), -0.03f * static_cast<float>((v * c) % 5));
      }
    }
    face.Reset(new SgNodeJovFaceAnimator(world.Entity()));
    // The weights run from 0.1 to 0.6, so no channel is idle.
    for (std::uint32_t c = 0; c < kChannels; ++c) Face()->SetFrameWeight(c, 0.1f * static_cast<float>(c + 1));
    // Four floats per vertex, 24,000 in all; the baseline writes three of them and the fourth
    // stays 0.
    out.assign(static_cast<std::size_t>(kParts) * kVertices * 4, 0.0f);
  }
  SgNodeJovFaceAnimator* Face() { return static_cast<SgNodeJovFaceAnimator*>(face.Get()); }

  // base + the weighted sum of the deltas, as the face's first channel sets
  // and later ones add.
  void Baseline() {
    const std::vector<float>& weights = Face()->GetFinalWeights();
    const std::size_t channels = weights.size();
    float* target = out.data();
    for (std::uint32_t p = 0; p < kParts; ++p) {
      const QyResEntity* part = world.Part(p);
      const auto* base = reinterpret_cast<const float*>(part->GetStreamData(0, 0).data());
      for (std::size_t c = 0; c < channels; ++c)
        deltas[c] =
            reinterpret_cast<const float*>(part->GetStreamData(0, 1 + static_cast<std::uint32_t>(c)).data());
      // The target pointer runs on from part to part without a reset, so vertex v of part p lands
      // at float (p * kVertices + v) * 4.
      for (std::uint32_t v = 0; v < kVertices; ++v, target += 4) {
        const std::size_t i = static_cast<std::size_t>(v) * 4;
        // The deltas are summed before the base is added. Float addition depends on order, and the
        // check in Face() compares for exact equality, so adding the base first could make it
        // fail.
        float x = weights[0] * deltas[0][i];
        float y = weights[0] * deltas[0][i + 1];
        float z = weights[0] * deltas[0][i + 2];
        for (std::size_t c = 1; c < channels; ++c) {
          x += weights[c] * deltas[c][i];
          y += weights[c] * deltas[c][i + 1];
          z += weights[c] * deltas[c][i + 2];
        }
        target[0] = base[i] + x;
        target[1] = base[i + 1] + y;
        target[2] = base[i + 2] + z;
      }
    }
  }

  FaceTestWorld world;
  QyNodePtr face;
  std::vector<float> out;
  // The delta arrays of the part being summed (the mesh's channel count).
  std::vector<const float*> deltas = std::vector<const float*>(kChannels);
};

// The function-local statics make construction and the comparison happen once, on the first call,
// before that caller's timing loop starts.
FaceRig& Face() {
  static FaceRig rig;
  static const bool checked = [] {
    // Baseline reads the animator's final weights, so it runs after the face has rendered.
    rig.Face()->Render();
    rig.Baseline();
    // The step of 97 samples 21 vertices per part, from 0 to 1940.
    for (std::uint32_t p = 0; p < kParts; ++p)
      for (std::uint32_t v = 0; v < kVertices; v += 97) {
        const std::vector<float> drawn = rig.world.Drawn(p, v);
        // Part 1, vertex 97 starts at float (2000 + 97) * 4 = 8388.
        const float* expected = &rig.out[(static_cast<std::size_t>(p) * kVertices + v) * 4];
        BenchCheck(drawn == std::vector<float>(expected, expected + 3), "face positions");
      }
    return true;
  }();
  (void)checked;
  return rig;
}

void BM_FaceRender(benchmark::State& state) {
  FaceRig& rig = Face();
  for (auto _ : state) {
    rig.Face()->Render();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FaceRender);

void BM_FaceBaselineWeightedSum(benchmark::State& state) {
  FaceRig& rig = Face();
  for (auto _ : state) {
    rig.Baseline();
    benchmark::DoNotOptimize(rig.out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FaceBaselineWeightedSum);

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;

// Decodes a single frame and keeps it current: DoFrame is not called again, so later CopyToBuffer
// calls convert the same picture.
struct MovieRig {
  MovieRig() : world({}) {
    AviBuilder avi;
    avi.width = kWidth;
    avi.height = kHeight;
    // The products wrap modulo 2^32, which is well defined for unsigned values, and give a varied
    // picture instead of a flat one.
    avi.pixel = [](std::uint32_t, std::uint32_t x, std::uint32_t y) {
      return (x * 2654435761u) ^ (y * 40503u);
    };
    platform::MovieOpenOptions options;
    // The decoder is given the address of the clock member, which is declared earlier and so
    // outlives it.
    options.clock = &clock;
    std::string error;
    decoder = platform::OpenMovieDecoder(std::make_unique<MemoryMovieSource>(avi.Build()), options, &error);
    BenchCheck(decoder && decoder->DoFrame(), "the 640 x 480 movie decodes");
    // A row takes 640 * 3 = 1920 bytes, already a multiple of 4, so the bitmap rows need no
    // padding. A width without that property would need a rounded-up stride here and in the copy
    // below.
    sample.assign(static_cast<std::size_t>(kWidth * 3) * kHeight, 0);
    BenchCheck(
        decoder->CopyToBuffer(sample.data(), kWidth * 3, kHeight, platform::MoviePixels::Bgr24BottomUp),
        "the sample");
    converted.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
    QyVideoMediaType type;
    type.m_iWidth = kWidth;
    type.m_iHeight = kHeight;
    BenchCheck(renderer.SetMediaType(type), "the sink takes the picture");
    renderer.SetDeviceReady(true);
  }

  platform::ManualClock clock;
  MovieTestWorld world;
  std::unique_ptr<platform::MovieDecoder> decoder;
  std::vector<std::uint8_t> sample;
  std::vector<std::uint32_t> converted;
  CTextureRenderer renderer;
};

MovieRig& Movie() {
  static MovieRig rig;
  static const bool checked = [] {
    rig.renderer.DoRenderSample(rig.sample.data(), rig.sample.size());
    rig.decoder->CopyToBuffer(rig.converted.data(), kWidth * 4, kHeight, platform::MoviePixels::Bgra32);
    const std::vector<std::uint32_t>& picture = rig.renderer.GetPicture();
    // Whole 32-bit pixels are compared, so the fourth byte must match as well as the colours.
    BenchCheck(std::equal(rig.converted.begin(), rig.converted.end(), picture.begin()), "converted pictures");
    return true;
  }();
  (void)checked;
  return rig;
}

void BM_SinkConvertSample(benchmark::State& state) {
  MovieRig& rig = Movie();
  for (auto _ : state) {
    rig.renderer.DoRenderSample(rig.sample.data(), rig.sample.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SinkConvertSample);

void BM_SwscaleConvertFrame(benchmark::State& state) {
  MovieRig& rig = Movie();
  for (auto _ : state) {
    rig.decoder->CopyToBuffer(rig.converted.data(), kWidth * 4, kHeight, platform::MoviePixels::Bgra32);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SwscaleConvertFrame);

// Gives null if the renderer's texture node is not a QyDefNode or its resource is not a
// QyResTexture. The raw pointer holds no reference of its own.
QyResTexture* TextureOf(const CTextureRenderer& renderer) {
  auto* definition = dynamic_cast<QyDefNode*>(renderer.GetTexture().Get());
  return definition ? dynamic_cast<QyResTexture*>(definition->GetResource()) : nullptr;
}

void BM_UpdateCopyIntoTexture(benchmark::State& state) {
  MovieRig& rig = Movie();
  for (auto _ : state) {
    // A new sample is rendered ahead of each copy, with the conversion kept off the clock.
    state.PauseTiming();
    rig.renderer.DoRenderSample(rig.sample.data(), rig.sample.size());
    state.ResumeTiming();
    rig.renderer.CopyToTexture();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UpdateCopyIntoTexture);

void BM_MemcpyIntoTexture(benchmark::State& state) {
  MovieRig& rig = Movie();
  QyResTexture* texture = TextureOf(rig.renderer);
  // Held by reference, with data() fetched again for each row, so the later DoRenderSample calls
  // cannot leave a stale pointer here.
  const std::vector<std::uint32_t>& picture = rig.renderer.GetPicture();
  {
    // Same texture contents as the update's copy.
    rig.renderer.DoRenderSample(rig.sample.data(), rig.sample.size());
    rig.renderer.CopyToTexture();
    std::int32_t pitch = 0;
    void* bits = nullptr;
    BenchCheck(texture && texture->LockLevel0(pitch, bits), "texture locks");
    bool same = true;
    // The pitch is in bytes and may exceed the 2,560 bytes of a picture row, so rows are compared
    // one at a time and any padding is left out.
    for (std::uint32_t row = 0; row < kHeight; ++row)
      same = same && std::memcmp(static_cast<std::uint8_t*>(bits) + static_cast<std::ptrdiff_t>(row) * pitch,
                                 picture.data() + static_cast<std::size_t>(row) * kWidth, kWidth * 4) == 0;
    // Unlocked before the result is checked and before the timed loop locks it again.
    texture->UnlockLevel0();
    BenchCheck(same, "copied rows");
  }
  for (auto _ : state) {
    // The memcpy does not need a new conversion, but repeating it gives this loop the same pauses
    // and preceding work as BM_UpdateCopyIntoTexture.
    state.PauseTiming();
    rig.renderer.DoRenderSample(rig.sample.data(), rig.sample.size());
    state.ResumeTiming();
    std::int32_t pitch = 0;
    void* bits = nullptr;
    // Locking and unlocking count towards the measured time along with the row copies.
    texture->LockLevel0(pitch, bits);
    for (std::uint32_t row = 0; row < kHeight; ++row)
      std::memcpy(static_cast<std::uint8_t*>(bits) + static_cast<std::ptrdiff_t>(row) * pitch,
                  picture.data() + static_cast<std::size_t>(row) * kWidth, kWidth * 4);
    texture->UnlockLevel0();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyIntoTexture);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
