#include "engine/particles/QySgRain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/common/QyRand.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/particles/QyDefRain.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QySgRainTest : public ParticleWorld {
 protected:
  void TearDown() override {
    for (QyNodePtr& definition : definitions) definition->Detach();
    ParticleWorld::TearDown();
  }

  // A rain definition of `drops` drops at `local` (held until the end).
  QyDefRain* Definition(std::uint32_t drops, const QyMatrix44& local = Translation(0.0f, 10.0f, 0.0f)) {
    auto* definition = new QyDefRain;
    definitions.emplace_back(definition);
    definition->m_uiNumParticles = drops;
    definition->SetMatrix(local);
    return definition;
  }
  QySgRain* Rain(QyDefRain* definition) { return static_cast<QySgRain*>(Place(definition)); }
  // A rain node past its warm-up (three updates with no time passing).
  QySgRain* WarmRain(QyDefRain* definition) {
    QySgRain* rain = Rain(definition);
    for (int i = 0; i < 3; ++i) Update(*rain, 0.0f);
    return rain;
  }
  static void Update(QySgRain& rain, float delta) {
    QyWindowManagerBase::SetFrameDelta(delta);
    rain.Update();
  }
  // Renders `rain` into a fresh recording; the open batches.
  static QyPrimManager& Render(QySgRain& rain) {
    QyPrimManager& prims = *QyPrimManager::Find();
    prims.BeginWindow();
    rain.Render();
    return prims;
  }
  // The vertices and indices drawn since the window began. Strips of one
  // material join in the primitive manager with two repeated indices, so a
  // draw of n quads in k strips has 6n - 2k vertices and 2(k - 1) more
  // indices.
  static std::pair<std::uint32_t, std::uint32_t> Drawn(const QyPrimManager& prims) {
    std::uint32_t vertices = 0;
    std::uint32_t indices = 0;
    const QyPrimChunk* previous = nullptr;
    for (std::uint32_t b = 0; b < prims.GetOpenBatchCount(); ++b) {
      const QyPrimChunk* chunk = prims.GetOpenBatch(b).GetChunk();
      if (chunk == previous) continue;
      previous = chunk;
      vertices += chunk->GetVerticesUsed();
      indices += chunk->GetIndicesUsed();
    }
    return {vertices, indices};
  }
  // Puts every drop `distance` ahead of the camera.
  static void AheadOfTheCamera(QySgRain& rain, float distance) {
    const QyMatrix44 camera = QyParticleCameraMatrix();
    const QyVector3 at = QyTranslationOf(camera) + QyVector3::Scale(distance, QyMatrixRow(camera, 2));
    for (QyVector4& drop : rain.GetDropsForWrite()) drop = QyVector4(at.x, at.y, at.z, 0.0f);
  }

  ScopedThrowingFatalReporter reporter;
  std::vector<QyNodePtr> definitions;
};

TEST_F(QySgRainTest, TheDropCountIsTheProductTruncatedAndKeptInRange) {
  struct Case {
    const char* what;
    std::uint32_t particles;
    float multiplier;
    std::size_t drops;
  };
  const Case cases[] = {
      {"plain", 100, 1.0f, 100},
      {"half", 100, 0.5f, 50},
      {"truncated", 100, 0.999f, 99},
      {"none", 0, 1.0f, 0},
      {"negative", 100, -1.0f, 0},
      {"NaN", 100, std::numeric_limits<float>::quiet_NaN(), 0},
      {"capped", 4000000000u, 1.0f, 1000000},
      {"infinite", 100, std::numeric_limits<float>::infinity(), 1000000},
  };
  for (const Case& c : cases) {
    QyDefRain* definition = Definition(c.particles);
    QySgRain* rain = Rain(definition);
    rain->m_fNumPointsMultiplier = c.multiplier;
    rain->Reset();
    EXPECT_EQ(rain->GetDrops().size(), c.drops) << c.what;
  }
}

// PostCreate seeds the shared generator with the clock's whole seconds and
// scatters (x, then y, then z of each drop, one draw each) under the world
// matrix the node has then, the identity: instancing sets the definition's
// transform after PostCreate. The first update scatters again in the box
// under the node: 10 W00 wide, 10 W22 deep, from the ground to its height.
TEST_F(QySgRainTest, DropsScatterFromTheClocksSeedAndAgainInTheBoxUnderTheNode) {
  engine.AdvanceSeconds(7.6);
  const auto seconds = static_cast<std::uint32_t>(QyClockManager::Find()->GetTime());
  ASSERT_GE(seconds, 7u);
  QyMatrix44 local = Translation(3.0f, 8.0f, -2.0f);
  local.m[0][0] = 2.0f;
  local.m[2][2] = 0.5f;
  QySgRain* rain = Rain(Definition(40, local));
  ASSERT_EQ(rain->GetDrops().size(), 40u);
  QySRand(seconds);
  for (const QyVector4& drop : rain->GetDrops()) {
    const float x = (QyParticleRandom() - 0.5f) * 10.0f;
    const float y = QyParticleRandom() * 0.0f;
    const float z = (QyParticleRandom() - 0.5f) * 10.0f;
    EXPECT_EQ(drop.x, x);
    EXPECT_EQ(drop.y, y);
    EXPECT_EQ(drop.z, z);
    EXPECT_EQ(drop.w, 0.0f);
  }
  QySRand(5);
  Update(*rain, 0.0f);
  QySRand(5);
  for (const QyVector4& drop : rain->GetDrops()) {
    const float x = 2.0f * (QyParticleRandom() - 0.5f) * 10.0f + 3.0f;
    const float y = QyParticleRandom() * 1.0f * 8.0f;
    const float z = 0.5f * (QyParticleRandom() - 0.5f) * 10.0f - 2.0f;
    EXPECT_EQ(drop.x, x);
    EXPECT_EQ(drop.y, y);
    EXPECT_EQ(drop.z, z);
  }
}

// The first three updates scatter again, so a node moved after creation (or
// given a ground afterwards) rains in its new box; it draws from the third.
TEST_F(QySgRainTest, TheWarmUpScattersAgainInTheSettledBoxAndHoldsTheDrawing) {
  QySgRain* rain = Rain(Definition(200));
  *rain->GetLocalMatrixForWrite() = Translation(50.0f, 20.0f, 50.0f);
  rain->UpdateWorldMatrix();
  rain->m_fGroundHeight = 12.0f;
  AheadOfTheCamera(*rain, 1.0f);
  for (int frame = 1; frame <= 3; ++frame) {
    EXPECT_EQ(Render(*rain).GetOpenBatchCount(), 0u) << "warming up before update " << frame;
    Update(*rain, 0.0f);
    for (const QyVector4& drop : rain->GetDrops()) {
      EXPECT_GE(drop.x, 45.0f);
      EXPECT_LE(drop.x, 55.0f);
      EXPECT_GE(drop.y, 12.0f);
      EXPECT_LE(drop.y, 20.0f);
      EXPECT_GE(drop.z, 45.0f);
      EXPECT_LE(drop.z, 55.0f);
    }
  }
  EXPECT_EQ(rain->GetWarmUp(), 0u);
  // A fourth update only moves them (here not at all).
  const std::vector<QyVector4> before = rain->GetDrops();
  Update(*rain, 0.0f);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(rain->GetDrops()[i].x, before[i].x);
  AheadOfTheCamera(*rain, 1.0f);
  EXPECT_EQ(Render(*rain).GetOpenBatchCount(), 1u);
}

// Drops fall by Speed x the local delta, last to first; one strictly below
// the ground wraps to the top, keeping the depth it fell below it plus a
// random fraction.
TEST_F(QySgRainTest, DropsFallAndWrapBelowTheGroundKeepingTheDepth) {
  QyDefRain* definition = Definition(3, Translation(0.0f, 6.0f, 0.0f));
  definition->m_fSpeed = 2.0f;
  QySgRain* rain = WarmRain(definition);
  rain->m_fGroundHeight = 1.0f;
  std::vector<QyVector4>& drops = rain->GetDropsForWrite();
  drops[0] = QyVector4(0.0f, 1.25f, 0.0f, 0.0f);  // wraps: 0.75 below
  drops[1] = QyVector4(0.0f, 2.0f, 0.0f, 0.0f);   // lands exactly on the ground: stays
  drops[2] = QyVector4(0.0f, 1.5f, 0.0f, 0.0f);   // wraps: 0.5 below
  QySRand(21);
  Update(*rain, 0.5f);
  QySRand(21);
  // The last drop takes the first draws; each fell 1.0 first.
  for (const int i : {2, 0}) {
    const float fallen = i == 2 ? 0.5f : 0.25f;
    const float x = (QyParticleRandom() - 0.5f) * 10.0f;
    const float y = fallen + QyParticleRandom() + 5.0f;
    const float z = (QyParticleRandom() - 0.5f) * 10.0f;
    EXPECT_EQ(drops[i].x, x) << i;
    EXPECT_EQ(drops[i].y, y) << i;
    EXPECT_EQ(drops[i].z, z) << i;
  }
  EXPECT_EQ(drops[1].y, 1.0f);
  // A paused scene (time scale 0) holds them.
  rain->SetLocalTimeScale(0.0f);
  const QyVector4 held = drops[1];
  Update(*rain, 0.5f);
  EXPECT_EQ(drops[1].y, held.y);
}

// Visible drops are streaks turned with the camera's X axis and always
// upright, in strips of at most 500 joined by repeated vertices.
TEST_F(QySgRainTest, VisibleDropsAreStreaksInStripsOfAtMost500) {
  struct Case {
    std::uint32_t drops, strips;
  };
  const Case cases[] = {{1, 1}, {500, 1}, {501, 2}, {1200, 3}};
  for (const Case& c : cases) {
    QySgRain* rain = WarmRain(Definition(c.drops));
    AheadOfTheCamera(*rain, 2.0f);
    QyPrimManager& prims = Render(*rain);
    const auto [vertices, indices] = Drawn(prims);
    EXPECT_EQ(vertices, 6 * c.drops - 2 * c.strips) << c.drops;
    EXPECT_EQ(indices, vertices + 2 * (c.strips - 1)) << c.drops;
    for (std::uint32_t b = 0; b < prims.GetOpenBatchCount(); ++b) {
      EXPECT_EQ(prims.GetOpenBatch(b).GetLayer(), 3u);
      EXPECT_EQ(prims.GetOpenBatch(b).GetRun(0).m_pMaterial.Get(), prims.GetDebugMaterial3D())
          << "no child: the debug one";
    }
    EXPECT_EQ(rain->GetVisibleDrops().size(), c.drops);
  }

  // One drop's corners, texture coordinates and colour.
  QyDefRain* definition = Definition(2);
  definition->m_fScaleX = 0.5f;
  definition->m_fScaleY = 2.0f;
  definition->m_ColourRGB = QyfRGBA(1.0f, 0.5f, 0.0f, 1.0f);
  QySgRain* rain = WarmRain(definition);
  AheadOfTheCamera(*rain, 2.0f);
  const QyVector3 p(rain->GetDrops()[0].x, rain->GetDrops()[0].y, rain->GetDrops()[0].z);
  const QyVector3 r = QyVector3::Scale(0.5f, QyMatrixRow(QyParticleCameraMatrix(), 0));
  const QyVector3 u(0.0f, 2.0f, 0.0f);
  QyPrimChunk& chunk = *Render(*rain).GetOpenBatch(0).GetChunk();
  ASSERT_EQ(chunk.GetVerticesUsed(), 10u);
  const QyVector3 corners[4] = {p + r + u, p - r + u, p + r - u, p - r - u};
  const float uv[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
  for (std::uint32_t k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(chunk.Positions()[k * 4], corners[k].x) << k;
    EXPECT_FLOAT_EQ(chunk.Positions()[k * 4 + 1], corners[k].y) << k;
    EXPECT_FLOAT_EQ(chunk.Positions()[k * 4 + 2], corners[k].z) << k;
    EXPECT_EQ(chunk.TexCoords(0)[k * 2], uv[k][0]) << k;
    EXPECT_EQ(chunk.TexCoords(0)[k * 2 + 1], uv[k][1]) << k;
    EXPECT_EQ(chunk.Colours()[k], 0x80804000u) << k;
  }
  EXPECT_EQ(chunk.Positions()[4 * 4 + 1], chunk.Positions()[3 * 4 + 1]) << "the join repeats the last corner";
}

TEST_F(QySgRainTest, OnlyDropsWithinTheFalloffAreDrawn) {
  QyDefRain* definition = Definition(50);
  definition->m_fFalloffDistance = 4.0f;
  QySgRain* rain = WarmRain(definition);
  AheadOfTheCamera(*rain, 3.5f);
  std::vector<QyVector4>& drops = rain->GetDropsForWrite();
  const QyMatrix44 camera = QyParticleCameraMatrix();
  const QyVector3 far = QyTranslationOf(camera) + QyVector3::Scale(4.5f, QyMatrixRow(camera, 2));
  for (std::size_t i = 0; i < drops.size(); i += 2) drops[i] = QyVector4(far.x, far.y, far.z, 0.0f);
  QyPrimManager& prims = Render(*rain);
  ASSERT_EQ(prims.GetOpenBatchCount(), 1u);
  EXPECT_EQ(prims.GetOpenBatch(0).GetChunk()->GetVerticesUsed(), 6u * 25 - 2);
  ASSERT_EQ(rain->GetVisibleDrops().size(), 25u);
  EXPECT_EQ(rain->GetVisibleDrops()[0], 1u);
  // A camera farther than the falloff from every drop sees no rain.
  AheadOfTheCamera(*rain, 40.0f);
  EXPECT_EQ(Render(*rain).GetOpenBatchCount(), 0u);
  EXPECT_TRUE(rain->GetVisibleDrops().empty());
}

// The first child definition is the drops' material only when it is a
// material; colour bytes saturate.
TEST_F(QySgRainTest, TheMaterialIsAMaterialChildElseTheDebugOneAndBytesSaturate) {
  struct Case {
    const char* what;
    bool child, material;
  };
  const Case cases[] = {
      {"no child", false, false}, {"a material", true, true}, {"another kind", true, false}};
  for (const Case& c : cases) {
    QyDefRain* definition = Definition(1);
    definition->m_fColourA = 2.5f;
    definition->m_ColourRGB = QyfRGBA(std::numeric_limits<float>::quiet_NaN(), -1.0f, 1.0f, 1.0f);
    QyDefNode* child = nullptr;
    if (c.child) {
      child = c.material ? static_cast<QyDefNode*>(new QyDefMaterialNode) : new QyDefRain;
      ASSERT_TRUE(definition->AddChild(child));
    }
    QySgRain* rain = WarmRain(definition);
    AheadOfTheCamera(*rain, 1.0f);
    QyPrimManager& prims = Render(*rain);
    ASSERT_EQ(prims.GetOpenBatchCount(), 1u) << c.what;
    QyNodeBase* expected = c.material ? static_cast<QyNodeBase*>(child) : prims.GetDebugMaterial3D();
    EXPECT_EQ(prims.GetOpenBatch(0).GetRun(0).m_pMaterial.Get(), expected) << c.what;
    EXPECT_EQ(prims.GetOpenBatch(0).GetChunk()->Colours()[0], 0xFF000080u) << c.what;
  }
}

TEST_F(QySgRainTest, ResetRefillsWithoutSeedingAndRestartsTheWarmUp) {
  QySgRain* rain = WarmRain(Definition(100));
  rain->m_fNumPointsMultiplier = 0.5f;
  QySRand(99);
  EXPECT_EQ(rain->Reset(), 1);
  EXPECT_EQ(rain->GetDrops().size(), 50u);
  EXPECT_EQ(rain->GetWarmUp(), 3u);
  QySRand(99);
  EXPECT_EQ(rain->GetDrops()[0].x, (QyParticleRandom() - 0.5f) * 10.0f) << "the sequence goes on unseeded";
  AheadOfTheCamera(*rain, 1.0f);
  EXPECT_EQ(Render(*rain).GetOpenBatchCount(), 0u);
  // Without drops nothing updates or draws.
  rain->m_fNumPointsMultiplier = 0.0f;
  rain->Reset();
  Update(*rain, 1.0f);
  EXPECT_EQ(rain->GetWarmUp(), 3u);
  EXPECT_EQ(Render(*rain).GetOpenBatchCount(), 0u);
}

TEST_F(QySgRainTest, DebugDrawingOutlinesTheDropBox) {
  QySgRain* rain = Rain(Definition(1, Translation(2.0f, 6.0f, 3.0f)));
  rain->m_fGroundHeight = 1.0f;
  RecordingDebugManager debug;
  rain->DebugRender();
  ASSERT_EQ(debug.lines.size(), 12u);
  for (const auto& line : debug.lines) {
    EXPECT_EQ(line.colour.value, QySgRain::DEBUG_COLOUR);
    for (const QyVector3& end : {line.from, line.to}) {
      EXPECT_EQ(std::fabs(end.x), 1.0f) << "in the frame scaled by 5";
      EXPECT_EQ(std::fabs(end.z), 1.0f);
      EXPECT_TRUE(end.y == 1.0f || end.y == 6.0f) << end.y;
    }
  }
  EXPECT_TRUE(SameBits(debug.GetWorldMatrix(), QyMatrix44())) << "reset afterwards";
}

TEST_F(QySgRainTest, TheStoredDefinitionEndsAtItsCatalogueSize) {
  EXPECT_EQ(QyDefRain::StaticClassDesc()->GetClassId().m_uiInstanceSize, 304u);
  EXPECT_EQ(QySgRain::StaticClassDesc()->GetClassId().m_uiInstanceSize, 576u);
  const std::vector<StoredWord> words = {
      {QyDefRain::STORED_NUM_PARTICLES, 250},
      {QyDefRain::STORED_FALLOFF, StoredFloat(12.0f)},
      {QyDefRain::STORED_SCALE_X, StoredFloat(0.25f)},
      {QyDefRain::STORED_SCALE_Y, StoredFloat(0.75f)},
      {QyDefRain::STORED_SPEED, StoredFloat(9.0f)},
      {QyDefRain::STORED_COLOUR_RGB, StoredFloat(0.5f)},
      {QyDefRain::STORED_COLOUR_RGB + 8, StoredFloat(0.25f)},
      {QyDefRain::STORED_COLOUR_A, StoredFloat(0.125f)},
  };
  auto* definition = new QyDefRain;
  QyNodePtr hold(definition);
  ASSERT_TRUE(DecodeStoredParticleDef(*definition, StoredParticleDef(304, words)));
  EXPECT_EQ(definition->m_uiNumParticles, 250u);
  EXPECT_EQ(definition->m_fFalloffDistance, 12.0f);
  EXPECT_EQ(definition->m_fScaleX, 0.25f);
  EXPECT_EQ(definition->m_fScaleY, 0.75f);
  EXPECT_EQ(definition->m_fSpeed, 9.0f);
  EXPECT_EQ(definition->m_ColourRGB.r, 0.5f);
  EXPECT_EQ(definition->m_ColourRGB.g, 0.0f);
  EXPECT_EQ(definition->m_ColourRGB.b, 0.25f);
  EXPECT_EQ(definition->m_fColourA, 0.125f);
  auto* cut = new QyDefRain;
  QyNodePtr holdCut(cut);
  std::vector<std::uint8_t> block = StoredParticleDef(304, words);
  block.resize(300);
  EXPECT_FALSE(DecodeStoredParticleDef(*cut, block));
}

}  // namespace
