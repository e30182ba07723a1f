// Optimised rain drawn on OpenGL (llvmpipe in CI) through the window and
// camera: after its warm-up the streaks fill the box under the node and
// nothing shows outside it.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/particles/QyDefRain.h"
#include "engine/particles/QyParticleTestHelpers.h"
#include "engine/particles/QySgRain.h"
#include "tests/support/ParticleGlWorld.h"

namespace {

class QySgRainGlTest : public ParticleGlWorld {
 protected:
  void TearDown() override {
    if (rain) static_cast<QySgNode*>(rain.Get())->Detach();
    rain.Release();
    rainDef.Release();
    ParticleGlWorld::TearDown();
  }

  QyNodePtr rainDef, rain;
};

TEST_F(QySgRainGlTest, StreaksFillTheBoxUnderTheNodeAndNothingOutside) {
  Build(false);
  // A narrow column: 1 wide and 1 deep around the origin, from the ground
  // at -2 up to the node at 2; drops in an opaque plain material.
  auto* definition = new QyDefRain;
  rainDef.Reset(definition);
  definition->m_uiNumParticles = 3000;
  definition->m_fScaleX = 0.1f;
  definition->m_fScaleY = 0.4f;
  definition->m_fFalloffDistance = 100.0f;
  QyMatrix44 column;
  column.m[0][0] = 0.1f;
  column.m[2][2] = 0.1f;
  column.m[3][1] = 2.0f;
  definition->SetMatrix(column);
  auto* material = new QyDefMaterialNode;
  material->SetRenderStateWord(QyPrimManager::PLAIN_STATE_WORD);
  material->ClearStages();
  ASSERT_TRUE(definition->AddChild(material));
  definition->CreateInstance(rain, 0, "rain", Root());
  auto* node = static_cast<QySgRain*>(rain.Get());
  ASSERT_NE(node, nullptr);
  node->SetBaseFlags(node->GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
  node->m_fGroundHeight = -2.0f;

  // Nothing shows during the warm-up: the first three updates.
  const auto update = [node] { node->Update(); };
  DrawFrame(update);
  EXPECT_LT(At(QyVector3(0.0f, 0.0f, 0.0f), kGreenChannel), 20);
  DrawFrame(update);
  DrawFrame(update);
  ASSERT_EQ(node->GetWarmUp(), 0u);
  DrawFrame();
  int inside = 0;
  for (const float y : {-1.5f, -0.5f, 0.5f, 1.5f}) {
    if (At(QyVector3(0.0f, y, 0.0f), kGreenChannel) > 100) ++inside;
  }
  EXPECT_GE(inside, 3) << "the column is full of streaks";
  EXPECT_LT(At(QyVector3(2.5f, 0.0f, 0.0f), kGreenChannel), 20) << "beside the box";
  EXPECT_LT(At(QyVector3(-2.5f, 0.0f, 0.0f), kGreenChannel), 20);
  EXPECT_LT(At(QyVector3(0.0f, 3.5f, 0.0f), kGreenChannel), 20) << "above the node";
}

}  // namespace
