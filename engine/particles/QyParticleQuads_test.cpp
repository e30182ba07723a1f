#include "engine/particles/QyParticleQuads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyPrimManager.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QyDrawParticleQuadsTest : public ParticleWorld {
 protected:
  ScopedThrowingFatalReporter reporter;
};

// Quads reserved a run at a time come out as the primitive manager joins
// quads reserved one by one: the same chunks, runs, primitive counts and
// index sequences, across a chunk's end.
TEST_F(QyDrawParticleQuadsTest, RunsOfQuadsJoinAsQuadsReservedOneByOne) {
  ParticleScene& made = Build(EmitterKind::Generic, 1, [](ParticleScene& s) {
    s.TypeDef()->m_fMinLife = s.TypeDef()->m_fMaxLife = -1.0f;
  });
  constexpr std::uint32_t kQuads = 2000;  // more than one chunk holds
  made.Emitter()->Spawn(kQuads);
  ASSERT_EQ(made.StaticPool()->GetCount(), kQuads);
  made.StaticPool()->GetLive(7)->SetDrawFlag(false);  // a gap inside a run

  QyPrimManager* prims = QyPrimManager::Find();
  prims->BeginWindow();
  made.StaticPool()->Render();
  // The same drawn one quad at a time, as the primitive manager joins them.
  struct Expected {
    std::uint32_t vertices = 0, indices = 0, primitives = 0;
  };
  std::vector<Expected> chunks(1);
  for (std::uint32_t q = 0; q < kQuads - 1; ++q) {
    Expected& last = chunks.back();
    const bool first = last.vertices == 0;
    if (!first &&
        (last.indices + 4 + 2 >= QyPrimChunk::CAPACITY || last.vertices + 4 >= QyPrimChunk::CAPACITY)) {
      chunks.push_back({4, 4, 2});
      continue;
    }
    last.vertices += 4;
    last.indices += first ? 4 : 6;
    last.primitives += first ? 2 : 6;
  }
  ASSERT_EQ(prims->GetOpenBatchCount(), chunks.size());
  for (std::uint32_t b = 0; b < chunks.size(); ++b) {
    const QyPrimBatch& batch = prims->GetOpenBatch(b);
    EXPECT_EQ(batch.GetRunCount(), 1u) << b;
    EXPECT_EQ(batch.GetPrimitiveCount(), chunks[b].primitives) << b;
    QyPrimChunk* chunk = batch.GetChunk();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->GetVerticesUsed(), chunks[b].vertices) << b;
    ASSERT_EQ(chunk->GetIndicesUsed(), chunks[b].indices) << b;
    const std::uint16_t* indices = chunk->Indices();
    for (std::uint32_t v = 0, i = 0; v < chunks[b].vertices; v += 4) {
      if (v > 0) {
        EXPECT_EQ(indices[i++], v - 1) << b << " join " << v;
        EXPECT_EQ(indices[i++], v) << b << " join " << v;
      }
      for (std::uint32_t k = 0; k < 4; ++k) EXPECT_EQ(indices[i++], v + k) << b << " quad " << v;
    }
  }
}

}  // namespace
