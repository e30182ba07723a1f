/*
 * Checks the lit pool by reading back the vertices it writes and by calling the light sum
 * directly. The fixture keeps two worlds side by side: a particle scene, made by Spawn, and a
 * light world, replaced by FreshLights between cases so that one case's light cannot reach the
 * next. Light makes a single light active, and FirstColour renders the pool and returns the first
 * colour written. Further tests cover the strip size limit, hidden and removed particles, and
 * decoding of the stored definition.
 */
#include "engine/particles/QyParticleContainerLit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefLitParticleNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyParticleTestHelpers.h"
#include "engine/particles/QySgLitParticleNode.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyPrimManager.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QySgLightNode.h"
#include "tests/support/LightWorld.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

constexpr std::uint32_t kAmbient = 0;
constexpr std::uint32_t kSpot = 3;

class QyParticleContainerLitTest : public ParticleWorld {
 protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    lightWorld = std::make_unique<LightWorld>();
  }
  void TearDown() override {
    // The manager is looked up through Find, so its active lights have to be cleared while the
    // light world still exists. The holder node, which refers to a light of that world, goes next,
    // and the particle world that was set up first goes last.
    QyLightManager::Find()->ClearActiveLights();
    holder.Release();
    lightWorld.reset();
    ParticleWorld::TearDown();
  }

  // `n` lit particles at the origin, colour 0x80808080, size 1.
  void Spawn(std::uint32_t n) {
    // The scene is kept in made, which Pool dereferences, so Spawn has to run before Pool or
    // FirstColour.
    made = &Build(EmitterKind::Generic, 0, [&](ParticleScene& built) {
      auto* type = new QyDefLitParticleNode;
      built.typeDefs.emplace_back(type);
      built.EmitterDef()->AddChild(type);
      type->m_fMinLife = type->m_fMaxLife = -1.0f;
    });
    made->Emitter()->Spawn(n);
    ASSERT_EQ(Pool()->GetCount(), n);
    for (std::uint32_t i = 0; i < n; ++i) {
      // Overwrites what the emitter gave the particle, so the expected colours depend on the light
      // alone.
      QySgBasicParticle& p = *Pool()->GetLive(i);
      p.m_vPosition = QyVector3();
      p.m_uiColour = 0x80808080u;
      p.m_vSize = QyVector3(1.0f, 1.0f, 1.0f);
    }
  }
  QyParticleContainerLit* Pool() const {
    return static_cast<QyParticleContainerLit*>(
        made->System()->GetPool(QyParticleContainerLit::GetLitIndex()));
  }
  // A light of `type` at `position` with colour (r, r, r, a), falloff power
  // `falloff`, its z axis along `axis`.
  // The light is the only active one of the engine's light manager, as a
  // drawn node with it as its local light pushes it.
  QyDefLightNode& Light(std::uint32_t type, const QyVector3& position, float r, float a,
                        std::uint32_t falloff, const QyVector3& axis = QyVector3(0.0f, 0.0f, 1.0f)) {
    QySgLightNode* light = lightWorld->Light(type, position, r, 10.0f, 0, axis);
    holder.Reset(new QySgNode);
    static_cast<QySgNode*>(holder.Get())->GetLights().Add(light);
    QyLightManager::Find()->ClearActiveLights();
    QyLightManager::Find()->PushNodeLights(static_cast<QySgNode*>(holder.Get()));
    QyDefLightNode& definition = *light->GetLightDefinition();
    definition.SetColour(r, r, r, a);
    // The falloff power sits in three bits from bit 9. They are cleared first, since OR alone
    // would mix the old power with the new one; a falloff above 7 would spill into the next flags.
    definition.SetFlags((definition.GetFlags() & ~(0x7u << 9)) | (falloff << 9));
    return definition;
  }
  // The colour of the first vertex written.
  std::uint32_t FirstColour() {
    QyPrimManager* prims = QyPrimManager::Find();
    prims->BeginWindow();
    Pool()->Render();
    // A marker that differs from the colours expected here, so a drawing that opened no batch
    // fails the comparison instead of reading a missing chunk.
    if (prims->GetOpenBatchCount() == 0) return 0xDEADBEEFu;
    return prims->GetOpenBatch(0).GetChunk()->Colours()[0];
  }

  // A fresh light world: the old one goes first, as it takes its light
  // manager out of service.
  void FreshLights() {
    QyLightManager::Find()->ClearActiveLights();
    holder.Release();
    lightWorld.reset();
    lightWorld = std::make_unique<LightWorld>();
  }

  ScopedThrowingFatalReporter reporter;
  std::unique_ptr<LightWorld> lightWorld;
  QyNodePtr holder;
  ParticleScene* made = nullptr;
};

TEST_F(QyParticleContainerLitTest, TheLightsScaleTheParticlesColour) {
  struct Case {
    const char* what;
    std::uint32_t type;
    QyVector3 at;
    float r, a;
    std::uint32_t falloff;
    std::uint32_t expected;
  };
  // Each expected byte is 128 times the clamped sum. At distance 2 with power 2 the weight is 1/4,
  // so 0x80 becomes 32, or 0x20. Ambient red is 0.25 flat plus 0.25 weighted, 0.5 or 0x40, while
  // its alpha of 1 + 1 is clamped to 1 and stays 0x80. At distance 0 the huge finite weight is
  // clamped to 1 as well.
  const Case cases[] = {
      {"point, falloff 0: unchanged at any distance", kPointLightType, QyVector3(30.0f, 0.0f, 0.0f), 1.0f,
       1.0f, 0, 0x80808080u},
      {"point, falloff 2 at distance 2: quartered, alpha too", kPointLightType, QyVector3(0.0f, 2.0f, 0.0f),
       1.0f, 1.0f, 2, 0x20202020u},
      {"ambient counts twice, clamped", kAmbient, QyVector3(5.0f, 0.0f, 0.0f), 0.25f, 1.0f, 0, 0x80404040u},
      {"point at the particle: the floor keeps it finite, clamped", kPointLightType, QyVector3(), 1.0f, 1.0f,
       3, 0x80808080u},
  };
  for (const Case& c : cases) {
    Spawn(1);
    FreshLights();
    Light(c.type, c.at, c.r, c.a, c.falloff);
    EXPECT_EQ(FirstColour(), c.expected) << c.what;
  }
  // No active light: the colour of a basic particle.
  FreshLights();
  Spawn(1);
  EXPECT_EQ(FirstColour(), 0x80808080u);
}

TEST_F(QyParticleContainerLitTest, SpotLightsWeighByTheirCone) {
  // The light sits at +z looking along +z: d from the particle to the light
  // is +z, so the cosine with the axis is 1 there and -1 looking back.
  struct Case {
    const char* what;
    QyVector3 axis;
    float inner, outer;
    float expected;
  };
  // The factor is linear in the cosine, so the middle is the mean of the cosines, not of the
  // angles: (0.980 + 0.540) / 2 = 0.760, an angle of about 0.707 rather than 0.6. Tilting the axis
  // by it makes its dot product with +z exactly that cosine.
  const float halfway = std::acos((std::cos(0.2f) + std::cos(1.0f)) / 2.0f);
  const Case cases[] = {
      {"inside the inner cone", QyVector3(0.0f, 0.0f, 1.0f), 0.5f, 1.0f, 1.0f},
      {"outside the outer cone", QyVector3(0.0f, 0.0f, -1.0f), 0.5f, 1.0f, 0.0f},
      {"halfway between the cosines", QyVector3(std::sin(halfway), 0.0f, std::cos(halfway)), 0.2f, 1.0f,
       0.5f},
      {"equal angles, inside", QyVector3(0.0f, 0.0f, 1.0f), 0.5f, 0.5f, 1.0f},
      {"equal angles, outside", QyVector3(1.0f, 0.0f, 0.0f), 0.5f, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    FreshLights();
    Light(kSpot, QyVector3(0.0f, 0.0f, 3.0f), 1.0f, 1.0f, 0, c.axis).SetConeAngles(c.inner, c.outer);
    // Starts outside the clamped range, so a channel that was never written cannot pass as 0.
    float sum[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    ASSERT_TRUE(QyParticleLightSum(QyVector3(), sum)) << c.what;
    EXPECT_NEAR(sum[0], c.expected, 1e-4f) << c.what;
    EXPECT_NEAR(sum[3], c.expected, 1e-4f) << c.what;
  }
  FreshLights();
  // The clamp cannot produce 2, so finding it afterwards shows that the sum was not written.
  float untouched[4] = {2.0f, 2.0f, 2.0f, 2.0f};
  EXPECT_FALSE(QyParticleLightSum(QyVector3(), untouched));
  EXPECT_EQ(untouched[0], 2.0f);
}

TEST_F(QyParticleContainerLitTest, StripsTakeAtMost1666ParticlesEach) {
  // One particle more than a strip takes. A quad has 4 vertices and each join adds 2, so n quads
  // use 6n - 2: 1666 give 9994, and the one left over gives 4.
  Spawn(1667);
  QyPrimManager* prims = QyPrimManager::Find();
  prims->BeginWindow();
  Pool()->Render();
  ASSERT_EQ(prims->GetOpenBatchCount(), 2u);
  EXPECT_EQ(prims->GetOpenBatch(0).GetChunk()->GetVerticesUsed(), 9994u);
  EXPECT_EQ(prims->GetOpenBatch(1).GetChunk()->GetVerticesUsed(), 4u);
  EXPECT_EQ(prims->GetOpenBatch(0).GetLayer(), 3u);
}

// A hidden particle keeps its place in the strip as a zero-area quad at its
// own centre, colour 0; after removals every live particle is drawn and no
// freed record.
TEST_F(QyParticleContainerLitTest, HiddenParticlesAreZeroAreaQuadsAndRemovedOnesAreGone) {
  Spawn(4);
  QyParticleContainerLit& pool = *Pool();
  for (std::uint32_t i = 0; i < 4; ++i) pool.GetLive(i)->m_vPosition = QyVector3(static_cast<float>(i), 5, 0);
  pool.GetLive(0)->SetState(QY_PARTICLE_REMOVE);
  pool.UpdateAll(made->System());
  ASSERT_EQ(pool.GetCount(), 3u);
  // Set again after the update, so that the comparison below does not depend on what the update
  // did to the colours.
  for (std::uint32_t i = 0; i < 3; ++i) pool.GetLive(i)->m_uiColour = 0x80808080u;
  pool.GetLive(1)->SetDrawFlag(false);
  const float hiddenX = pool.GetLive(1)->m_vPosition.x;
  QyPrimManager* prims = QyPrimManager::Find();
  prims->BeginWindow();
  pool.Render();
  ASSERT_EQ(prims->GetOpenBatchCount(), 1u);
  QyPrimChunk& chunk = *prims->GetOpenBatch(0).GetChunk();
  ASSERT_EQ(chunk.GetVerticesUsed(), 6u * 3 - 2);
  // Quad q's own four vertices start at 6q, after the join's two copies.
  const std::uint32_t starts[3] = {0, 6, 12};
  std::vector<float> centres;
  for (std::uint32_t q = 0; q < 3; ++q) {
    float x = 0.0f;
    // Positions are four floats apart; the mean x of a quad's four corners is its centre.
    for (std::uint32_t k = 0; k < 4; ++k) x += chunk.Positions()[(starts[q] + k) * 4] / 4.0f;
    centres.push_back(x);
    const bool hidden = q == 1;
    for (std::uint32_t k = 0; k < 4; ++k) {
      const float* p = chunk.Positions() + (starts[q] + k) * 4;
      if (hidden) {
        // With all four corners at the particle's centre the quad has no area, yet its vertices
        // still count in the strip.
        EXPECT_EQ(p[0], hiddenX);
        EXPECT_EQ(p[1], 5.0f);
        EXPECT_EQ(chunk.Colours()[starts[q] + k], 0u);
      } else {
        EXPECT_EQ(chunk.Colours()[starts[q] + k], 0x80808080u);
      }
    }
  }
  // Sorted because the test does not fix the pool's order after a removal. Particle 0 is gone,
  // which leaves 1, 2 and 3.
  std::sort(centres.begin(), centres.end());
  EXPECT_NEAR(centres[0], 1.0f, 1e-4f);
  EXPECT_NEAR(centres[1], 2.0f, 1e-4f);
  EXPECT_NEAR(centres[2], 3.0f, 1e-4f);
}

TEST_F(QyParticleContainerLitTest, TheStoredDefinitionIsTheBasicOneAtItsCatalogueSize) {
  EXPECT_EQ(QyDefLitParticleNode::StaticClassDesc()->GetClassId().m_uiInstanceSize, 612u);
  const std::vector<StoredWord> words = {{QyDefBasicParticleNode::STORED_ACC_MAX, StoredFloat(3.0f)}};
  auto* definition = new QyDefLitParticleNode;
  QyNodePtr hold(definition);
  ASSERT_TRUE(DecodeStoredParticleDef(*definition, StoredParticleDef(612, words)));
  EXPECT_EQ(definition->m_fAccMax, 3.0f);
  auto* shortOne = new QyDefLitParticleNode;
  QyNodePtr holdShort(shortOne);
  std::vector<std::uint8_t> block = StoredParticleDef(612, words);
  // Four bytes short of the instance size, which the decoder has to refuse.
  block.resize(608);
  EXPECT_FALSE(DecodeStoredParticleDef(*shortOne, block));
}

}  // namespace
