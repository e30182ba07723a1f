/*
 * Copies the vertices in the primitive manager's open batches out as ribbons, so tests can compare
 * them as plain values; without a manager the list is empty.
 */
#include "tests/support/ParticleRibbons.h"

#include "engine/render/QyPrimManager.h"

std::vector<ParticleRibbon> RecordedRibbons() {
  std::vector<ParticleRibbon> out;
  const QyPrimManager* prims = QyPrimManager::Find();
  if (!prims) return out;
  const QyPrimChunk* last = nullptr;
  for (std::uint32_t b = 0; b < prims->GetOpenBatchCount(); ++b) {
    const QyPrimBatch& batch = prims->GetOpenBatch(b);
    QyPrimChunk& chunk = *batch.GetChunk();
    if (&chunk == last) continue;  // batches of one chunk: read it once
    last = &chunk;
    // An incomplete group at the end is left out: 40 used vertices give ribbons at 0 and 16.
    for (std::uint32_t first = 0; first + 16 <= chunk.GetVerticesUsed(); first += 16) {
      ParticleRibbon r;
      for (std::uint32_t i = 0; i < 16; ++i) {
        // Positions are four floats apart, and the fourth is not copied.
        const float* p = chunk.Positions() + (first + i) * 4;
        r.position[i] = QyVector3(p[0], p[1], p[2]);
        r.uv[i][0] = chunk.TexCoords(0)[(first + i) * 2];
        r.uv[i][1] = chunk.TexCoords(0)[(first + i) * 2 + 1];
        r.colour[i] = chunk.Colours()[first + i];
      }
      r.layer = batch.GetLayer();
      out.push_back(r);
    }
  }
  return out;
}
