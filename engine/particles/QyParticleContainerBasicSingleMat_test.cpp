/*
 * Checks how single-material particles are packed into strips by spawning them through an emitter,
 * rendering the pool and reading back the open batches of the primitive manager. The tests cover
 * the split at the batch limit, hidden records that keep their place, and the look taken from the
 * first record's type. A last test decodes the stored definition from a full and a shortened
 * block. Spawn has to run before Pool, which looks in the scene that Spawn made.
 */
#include "engine/particles/QyParticleContainerBasicSingleMat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefBasicSingleMatParticleNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QySgBasicSingleMatParticleNode.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyPrimManager.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QyParticleContainerBasicSingleMatTest : public ParticleWorld {
 protected:
  // `n` particles of `types` single-material types (the emitter's spawn
  // strategy picks the type of each), at x = their index, colour
  // 0x80808080, size 1.
  void Spawn(std::uint32_t n, std::size_t types = 1) {
    made = &Build(EmitterKind::Generic, 0, [&](ParticleScene& built) {
      for (std::size_t t = 0; t < types; ++t) {
        auto* type = new QyDefBasicSingleMatParticleNode;
        built.typeDefs.emplace_back(type);
        built.EmitterDef()->AddChild(type);
        type->m_fMinLife = type->m_fMaxLife = -1.0f;
      }
    });
    made->Emitter()->Spawn(n);
    ASSERT_EQ(Pool().GetCount(), n);
    // Overwrites what the spawn chose, so that expected vertices are exact. With x equal to the
    // index, a vertex also tells which record it came from.
    for (std::uint32_t i = 0; i < Pool().GetCount(); ++i) {
      QySgBasicParticle& p = *Pool().GetLive(i);
      p.m_vPosition = QyVector3(static_cast<float>(i), 5.0f, 0.0f);
      p.m_uiColour = 0x80808080u;
      p.m_vSize = QyVector3(1.0f, 1.0f, 1.0f);
      p.m_fAngle = 0.0f;
    }
  }
  // Looked up anew on each call, because every Spawn builds another scene and a kept reference
  // would point into the previous one.
  QyParticleContainerBasicSingleMat& Pool() const {
    return *static_cast<QyParticleContainerBasicSingleMat*>(
        made->System()->GetPool(QyParticleContainerBasicSingleMat::GetSingleMatIndex()));
  }

  ScopedThrowingFatalReporter reporter;
  ParticleScene* made = nullptr;
};

TEST_F(QyParticleContainerBasicSingleMatTest, StripsTakeAtMost1666ParticlesEach) {
  struct Case {
    std::uint32_t particles;
    std::vector<std::uint32_t> vertices;
  };
  // A strip of n quads takes 6n - 2 vertices: 4 for one, 9,994 for 1,666. Particle 1,667 no longer
  // fits and starts a second strip of 4.
  const Case cases[] = {{1, {4}}, {1666, {9994}}, {1667, {9994, 4}}};
  for (const Case& c : cases) {
    Spawn(c.particles);
    QyPrimManager* prims = QyPrimManager::Find();
    // Starts with no open batches, so the count below covers this render alone.
    prims->BeginWindow();
    Pool().Render();
    ASSERT_EQ(prims->GetOpenBatchCount(), c.vertices.size()) << c.particles;
    for (std::size_t b = 0; b < c.vertices.size(); ++b) {
      const QyPrimBatch& batch = prims->GetOpenBatch(static_cast<std::uint32_t>(b));
      EXPECT_EQ(batch.GetChunk()->GetVerticesUsed(), c.vertices[b]) << c.particles;
      // A strip has two triangles fewer than vertices, the zero-area ones at the joins included.
      EXPECT_EQ(batch.GetPrimitiveCount(), c.vertices[b] - 2) << c.particles;
      EXPECT_EQ(batch.GetLayer(), 3u);
      EXPECT_EQ(batch.GetRun(0).m_pMaterial.Get(), prims->GetDebugMaterial3D())
          << "no material: the debug one";
    }
    prims->BeginWindow();
  }
}

// A hidden particle keeps its place as a zero-area quad at its centre with
// colour 0; the first record's type gives every quad its lock axis.
TEST_F(QyParticleContainerBasicSingleMatTest, HiddenParticlesAreZeroAreaQuadsAndTheFirstTypeGivesTheLook) {
  Spawn(4, 2);
  QyParticleContainerBasicSingleMat& pool = Pool();
  bool mixed = false;
  for (std::uint32_t i = 1; i < 4; ++i)
    mixed = mixed || pool.GetLive(i)->m_pOwner != pool.GetLive(0)->m_pOwner;
  ASSERT_TRUE(mixed) << "particles of both types";
  auto* firstDef = static_cast<QyDefBasicSingleMatParticleNode*>(
      static_cast<QySgStaticParticleNode*>(pool.GetLive(0)->m_pOwner)->GetStaticDef());
  // Set on the first record's type only. Records of the other type must follow it too, which shows
  // in their y staying at 5: a quad facing the camera would spread in y.
  firstDef->m_uiRenderLockAxis = 4;  // R (size x, 0, 0), U (0, 0, size y)
  pool.GetLive(1)->SetDrawFlag(false);
  // The two hidden records cover both ways of hiding. No update runs before the render, so the one
  // marked for removal is still in the pool.
  pool.GetLive(2)->SetState(QY_PARTICLE_REMOVE);
  QyPrimManager* prims = QyPrimManager::Find();
  prims->BeginWindow();
  pool.Render();
  ASSERT_EQ(prims->GetOpenBatchCount(), 1u);
  QyPrimChunk& chunk = *prims->GetOpenBatch(0).GetChunk();
  ASSERT_EQ(chunk.GetVerticesUsed(), 6u * 4 - 2);
  // Quad q has its own four vertices at 6q. Quad 0 fills 0 to 3, then 4 repeats its last vertex
  // and 5 repeats the first of quad 1, whose own vertices start at 6.
  const std::uint32_t starts[4] = {0, 6, 12, 18};
  for (std::uint32_t q = 0; q < 4; ++q) {
    const bool hidden = q == 1 || q == 2;
    for (std::uint32_t k = 0; k < 4; ++k) {
      // Positions are stored as four floats per vertex, hence the stride of 4.
      const float* at = chunk.Positions() + (starts[q] + k) * 4;
      EXPECT_EQ(chunk.Colours()[starts[q] + k], hidden ? 0u : 0x80808080u) << q;
      if (hidden) {
        EXPECT_EQ(at[0], static_cast<float>(q)) << q;
        EXPECT_EQ(at[1], 5.0f) << q;
        EXPECT_EQ(at[2], 0.0f) << q;
      } else {
        EXPECT_EQ(at[1], 5.0f) << "lock axis 4 for both types: U along z, " << q;
      }
    }
  }
}

TEST_F(QyParticleContainerBasicSingleMatTest, TheStoredDefinitionIsTheBasicOneAtItsCatalogueSize) {
  EXPECT_EQ(QyDefBasicSingleMatParticleNode::StaticClassDesc()->GetClassId().m_uiInstanceSize, 612u);
  const std::vector<StoredWord> words = {{QyDefBasicParticleNode::STORED_ACC_MAX, StoredFloat(3.0f)}};
  auto* definition = new QyDefBasicSingleMatParticleNode;
  QyNodePtr hold(definition);
  ASSERT_TRUE(DecodeStoredParticleDef(*definition, StoredParticleDef(612, words)));
  EXPECT_EQ(definition->m_fAccMax, 3.0f);
  auto* shortOne = new QyDefBasicSingleMatParticleNode;
  QyNodePtr holdShort(shortOne);
  std::vector<std::uint8_t> block = StoredParticleDef(612, words);
  // Cuts the last four bytes off a block that is otherwise valid, so only its length can be the
  // cause of the refusal.
  block.resize(608);
  EXPECT_FALSE(DecodeStoredParticleDef(*shortOne, block));
}

}  // namespace
