// The overlay's text drawing against a plain loop that writes the same
// quads into a preallocated array, in the same run.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/overlay/QyRosFont.h"
#include "engine/overlay/QyRosTextRenderer.h"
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

// The baseline's quads for the line, written from `v`, `idx` and vertex
// number `n` on.
void WritePlainQuads(const QyRosFont& font, QyPrimVertex* v, std::uint32_t* idx, std::uint32_t n) {
  float x = 10.0f;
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
}

// The renderer queues as many vertices as the baseline writes, with the same
// colours, and the same indices but the last quad's two links to a next one.
void CheckSameQuads(QyRosTextRenderer& text, QyPrimManager& prims) {
  const std::uint32_t glyphs = CountGlyphs(kLine);
  text.DrawText2D(0xFFFFFFFFu, QyVector3(10.0f, 20.0f, 0.0f), 4, kLine, -1);
  BenchCheckEqual(prims.GetOpenBatchCount(), 1u, "batches queued");
  const QyPrimBatch& batch = prims.GetOpenBatch(0);
  BenchCheckEqual(batch.GetRunCount(), 1u, "runs queued");
  const QyPrimitiveRun& run = batch.GetRun(0);
  QyPrimChunk& chunk = *batch.GetChunk();
  BenchCheckEqual(static_cast<std::uint32_t>(run.m_usVertexCount), glyphs * 4, "vertices queued");
  BenchCheckEqual(static_cast<std::uint32_t>(run.m_usPrimitiveCount), glyphs * 6 - 4, "primitives queued");
  std::vector<QyPrimVertex> vertices(glyphs * 4);
  std::vector<std::uint32_t> indices(glyphs * 6);
  WritePlainQuads(QyRosFont::Get(), vertices.data(), indices.data(), 0);
  for (std::uint32_t i = 0; i < glyphs * 4; ++i)
    BenchCheckEqual(chunk.Colours()[run.m_usMinIndex + i], vertices[i].colour, "a drawn vertex's colour");
  for (std::uint32_t i = 0; i < glyphs * 6 - 2; ++i) {
    BenchCheckEqual(static_cast<std::uint32_t>(chunk.Indices()[run.m_usStartIndex + i]), indices[i],
                    "an index queued");
  }
  prims.BeginWindow();
}

void BM_DrawText2D(benchmark::State& state) {
  QyWindowManager windows;
  windows.SetBackBufferSize(1920, 1080);
  QyPrimManager prims;
  QyNodePtr material(new QyDefMaterialNode);
  QyRosTextRenderer text;
  text.SetMaterials(material.Get(), material.Get());
  CheckSameQuads(text, prims);
  const std::uint32_t glyphs = CountGlyphs(kLine);
  std::uint32_t calls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.DrawText2D(0xFFFFFFFFu, QyVector3(10.0f, 20.0f, 0.0f), 4, kLine, -1));
    // A frame's worth of text, then the next frame: the pools recycle what
    // was drawn two frames ago.
    if (++calls == 256) {
      prims.Update();
      prims.BeginWindow();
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
    WritePlainQuads(font, vertices.data() + at * 4, indices.data() + at * 6,
                    static_cast<std::uint32_t>(at * 4));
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
