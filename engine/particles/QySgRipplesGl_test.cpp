// Ripples drawn on OpenGL (llvmpipe in CI) through the window and a camera
// looking straight down: the squares lie on the node's square, nothing shows
// beside it, and a grown ripple is fainter than a young one.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/particles/QyDefRipples.h"
#include "engine/particles/QyParticleTestHelpers.h"
#include "engine/particles/QySgRipples.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/ParticleGlWorld.h"

namespace {

class QySgRipplesGlTest : public ParticleGlWorld {
 protected:
  void TearDown() override {
    if (ripples) static_cast<QySgNode*>(ripples.Get())->Detach();
    ripples.Release();
    ripplesDef.Release();
    ParticleGlWorld::TearDown();
  }

  // The camera 10 above the origin looking down: x to the right, z up the
  // picture.
  void LookDown() const {
    QyMatrix44* placed = world->camera->GetLocalMatrixForWrite();
    *placed = QyMatrix44();
    placed->m[1][1] = 0.0f;
    placed->m[1][2] = 1.0f;
    placed->m[2][1] = -1.0f;
    placed->m[2][2] = 0.0f;
    placed->m[3][1] = 10.0f;
    world->camera->UpdateWorldMatrix();
    world->camera->Update();
  }

  QyNodePtr ripplesDef, ripples;
};

TEST_F(QySgRipplesGlTest, SquaresLieOnTheNodesSquareAndFadeAsTheyGrow) {
  Build(false);
  LookDown();
  // 400 ripples on the node's square shrunk to 2 x 2 around (3, 0, 0), in
  // the debug material (no material named): blended by their alpha.
  auto* definition = new QyDefRipples;
  ripplesDef.Reset(definition);
  definition->m_uiNumParticles = 400;
  definition->m_fScaleX = 0.5f;
  definition->m_fSpeed = 0.0f;
  definition->m_fFalloffDistance = 100.0f;
  QyMatrix44 square;
  square.m[0][0] = square.m[1][1] = square.m[2][2] = 0.2f;
  square.m[3][0] = 3.0f;
  definition->SetMatrix(square);
  definition->CreateInstance(ripples, 0, "ripples", Root());
  auto* node = dynamic_cast<QySgRipples*>(ripples.Get());
  ASSERT_NE(node, nullptr);
  node->SetBaseFlags(node->GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);

  // The first update places every ripple; grown ones are drawn.
  const auto update = [node] { node->Update(); };
  DrawFrame(update);
  ASSERT_FALSE(node->IsScatterPending());
  ASSERT_FALSE(node->GetVisibleRipples().empty());
  int lit = 0;
  for (const float x : {2.5f, 3.0f, 3.5f}) {
    for (const float z : {-0.5f, 0.0f, 0.5f}) {
      if (At(QyVector3(x, 0.0f, z), kRedChannel) > 0) ++lit;
    }
  }
  EXPECT_GE(lit, 7) << "the node's square is covered";
  for (const QyVector3& beside :
       {QyVector3(-3.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 2.5f), QyVector3(3.0f, 0.0f, -2.5f)}) {
    EXPECT_EQ(At(beside, kRedChannel), 0) << "beside the square at " << beside.x << ", " << beside.z;
  }

  // Two ripples by hand: a young one at (-2, 0, 0) and one nearly at full
  // size at (2, 0, 0); the others wait.
  std::vector<QyVector4>& positions = node->GetPositionsForWrite();
  std::vector<float>& sizes = node->GetSizesForWrite();
  for (float& size : sizes) size = -1.0f;
  definition->m_fScaleX = 2.0f;
  positions[0] = QyVector4(-2.0f, 0.0f, 0.0f, 0.0f);
  sizes[0] = 0.5f;
  positions[1] = QyVector4(2.0f, 0.0f, 0.0f, 0.0f);
  sizes[1] = 1.5f;
  DrawFrame(update);
  ASSERT_EQ(node->GetVisibleRipples().size(), 2u);
  const std::uint8_t young = At(QyVector3(-2.0f, 0.0f, 0.0f), kRedChannel);
  const std::uint8_t old = At(QyVector3(2.0f, 0.0f, 0.0f), kRedChannel);
  // The debug material doubles colour and alpha: grey 0x80 shows white,
  // laid over black at alphas 2 x 96 and 2 x 32.
  EXPECT_NEAR(young, 2 * 96, 3);
  EXPECT_NEAR(old, 2 * 32, 3);
  EXPECT_GT(young, old + 20);
  EXPECT_GT(At(QyVector3(-2.3f, 0.0f, 0.3f), kRedChannel), 0) << "the young square's corner";
  EXPECT_EQ(At(QyVector3(-2.0f, 0.0f, 0.8f), kRedChannel), 0) << "beyond its half size";
  EXPECT_GT(At(QyVector3(3.2f, 0.0f, -1.2f), kRedChannel), 0) << "the grown square's corner";
  EXPECT_EQ(At(QyVector3(0.0f, 0.0f, 0.0f), kRedChannel), 0) << "between them";
}

}  // namespace
