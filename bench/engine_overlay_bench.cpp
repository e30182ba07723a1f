// The overlay's text drawing against a plain loop that writes the same
// quads into a preallocated array, in the same run.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/overlay/QyRosFont.h"
#include "engine/overlay/QyRosTextRenderer.h"
#include "engine/render/QyDefMaterialNode.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManager.h"

namespace {

// A line of mixed text: figures, letters, blanks and signs.
constexpr const char kLine[] = "Frame 0.0166 s (83%) - PolyCount: 41235 (2474100 pps) ok";

std::uint32_t CountGlyphs(const char* text) {
  std::uint32_t glyphs = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) glyphs += *p > 32;
  return glyphs;
}

void BM_DrawText2D(benchmark::State& state) {
  QyWindowManager windows;
  windows.SetBackBufferSize(1920, 1080);
  QyPrimManager prims;
  QyNodePtr material(new QyDefMaterialNode);
  QyRosTextRenderer text;
  text.SetMaterials(material.Get(), material.Get());
  const std::uint32_t glyphs = CountGlyphs(kLine);
  std::uint32_t calls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.DrawText2D(0xFFFFFFFFu, QyVector3(10.0f, 20.0f, 0.0f), 4, kLine, -1));
    // A frame's worth of text, then the batch starts again as at a flush.
    if (++calls == 256) {
      prims.Flush();
      calls = 0;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * glyphs);
}
BENCHMARK(BM_DrawText2D);

// Baseline: the same quads from the same tables, no measuring, alignment or
// batch, into a preallocated array.
void BM_PlainQuadLoop(benchmark::State& state) {
  const QyRosFont& font = QyRosFont::Get();
  std::vector<QyPrimVertex> vertices(256 * 4 * 64);
  std::vector<std::uint32_t> indices(256 * 6 * 64);
  const std::uint32_t glyphs = CountGlyphs(kLine);
  std::uint32_t calls = 0;
  std::size_t at = 0;
  for (auto _ : state) {
    float x = 10.0f;
    QyPrimVertex* v = vertices.data() + at * 4;
    std::uint32_t* idx = indices.data() + at * 6;
    std::uint32_t n = static_cast<std::uint32_t>(at * 4);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(kLine); *p; ++p) {
      if (*p <= 32) {
        x += 8.0f;
        continue;
      }
      const float u = font.GetU(*p);
      const float t = font.GetV(*p);
      v[0] = {x, 20.0f, 0.0f, 0xFFFFFFFFu, u, t};
      v[1] = {x + 16.0f, 20.0f, 0.0f, 0xFFFFFFFFu, u + 0.0625f, t};
      v[2] = {x + 16.0f, 36.0f, 0.0f, 0xFFFFFFFFu, u + 0.0625f, t + 0.0625f};
      v[3] = {x, 36.0f, 0.0f, 0xFFFFFFFFu, u, t + 0.0625f};
      idx[0] = n;
      idx[1] = n + 1;
      idx[2] = n + 3;
      idx[3] = n + 2;
      idx[4] = n + 2;
      idx[5] = n + 4;
      v += 4;
      idx += 6;
      n += 4;
      x += 16.0f - static_cast<float>(font.GetSpacing(*p));
    }
    at += glyphs;
    benchmark::DoNotOptimize(vertices.data());
    if (++calls == 256) {
      calls = 0;
      at = 0;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * glyphs);
}
BENCHMARK(BM_PlainQuadLoop);

}  // namespace

BENCHMARK_MAIN();
