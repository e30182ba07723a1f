// Static particles drawn on OpenGL (llvmpipe in CI) through the window and
// camera: each quad lands at its projected place in its colour, faces the
// camera or keeps its locked axes, and a particle that died leaves the
// background.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/draw/QyTextureManager.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QyParticleTestHelpers.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgStaticParticle.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleGlWorld.h"

namespace {

using QyParticleContainerStaticGlTest = ParticleGlWorld;

TEST_F(QyParticleContainerStaticGlTest, QuadsLandAtTheirProjectedPlacesInTheirColours) {
  Build(false);
  Add(QyVector3(-2.0f, 0.0f, 0.0f), 0.75f, 0xFF800000u);
  Add(QyVector3(2.0f, 1.0f, 0.0f), 0.75f, 0xFF008000u);
  DrawFrame();
  EXPECT_GT(At(QyVector3(-2.0f, 0.0f, 0.0f), kRedChannel), 100);
  EXPECT_LT(At(QyVector3(-2.0f, 0.0f, 0.0f), kGreenChannel), 20);
  EXPECT_GT(At(QyVector3(-1.5f, 0.5f, 0.0f), kRedChannel), 100) << "inside the camera-facing square";
  EXPECT_GT(At(QyVector3(2.0f, 1.0f, 0.0f), kGreenChannel), 100);
  EXPECT_LT(At(QyVector3(2.0f, 1.0f, 0.0f), kRedChannel), 20);
  EXPECT_LT(At(QyVector3(0.0f, 0.0f, 0.0f), kRedChannel) + At(QyVector3(0.0f, 0.0f, 0.0f), kGreenChannel), 20)
      << "the background between them";
  EXPECT_LT(At(QyVector3(-2.0f, 1.0f, 0.0f), kRedChannel), 20) << "beyond the half size";
}

TEST_F(QyParticleContainerStaticGlTest, ALockedAxisKeepsTheQuadOffTheCameraPlane) {
  Build(false);
  // Lock axis 4: R = (sx, 0, 0), U = (0, 0, sy): the quad lies flat in the
  // XZ plane, seen edge-on by a camera looking along +z: nothing shows.
  TypeDef()->m_uiRenderLockAxis = 4;
  Add(QyVector3(0.0f, 0.0f, 0.0f), 1.0f, 0xFF000080u);
  DrawFrame();
  EXPECT_LT(At(QyVector3(0.0f, 0.5f, 0.0f), kBlueChannel), 20);
  // Lock axis 2 keeps U upright and R facing the camera: a square again.
  TypeDef()->m_uiRenderLockAxis = 2;
  DrawFrame();
  EXPECT_GT(At(QyVector3(0.0f, 0.5f, 0.0f), kBlueChannel), 100);
  EXPECT_GT(At(QyVector3(0.5f, 0.0f, 0.0f), kBlueChannel), 100);
}

TEST_F(QyParticleContainerStaticGlTest, AnAtlasTileShowsItsTexels) {
  // A 2 x 2 atlas, one texel per tile: red, green (top row), blue, white.
  const std::uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  const QyNodePtr texture = world->textures.CreateTexture(
      2, 2, 1u, 1, reinterpret_cast<const std::uint8_t*>(texels), sizeof texels);
  ASSERT_TRUE(texture);
  Build(false, texture.Get());
  // Tile (column, row) of a D = 2 atlas; rows count from the atlas's bottom.
  QySgStaticParticle& left = Add(QyVector3(-2.0f, 0.0f, 0.0f), 0.75f, 0x80808080u);
  QyParticleTileRect(2, 0, 1, left.m_afTexRect);
  QySgStaticParticle& right = Add(QyVector3(2.0f, 0.0f, 0.0f), 0.75f, 0x80808080u);
  QyParticleTileRect(2, 1, 1, right.m_afTexRect);
  DrawFrame();
  // Filtering may blend in a little of the neighbouring texel.
  EXPECT_GT(At(QyVector3(-2.0f, 0.0f, 0.0f), kRedChannel), 100);
  EXPECT_LT(At(QyVector3(-2.0f, 0.0f, 0.0f), kGreenChannel), 64);
  EXPECT_LT(At(QyVector3(-2.0f, 0.0f, 0.0f), kBlueChannel), 64);
  EXPECT_GT(At(QyVector3(2.0f, 0.0f, 0.0f), kGreenChannel), 100);
  EXPECT_LT(At(QyVector3(2.0f, 0.0f, 0.0f), kRedChannel), 64);
  EXPECT_LT(At(QyVector3(2.0f, 0.0f, 0.0f), kBlueChannel), 64);
}

TEST_F(QyParticleContainerStaticGlTest, AParticleThatDiedLeavesTheBackground) {
  Build(false);
  QySgStaticParticle& dying = Add(QyVector3(0.0f, 0.0f, 0.0f), 1.0f, 0xFF808080u);
  dying.m_fLife = 0.05f;
  DrawFrame();
  EXPECT_GT(At(QyVector3(0.0f, 0.0f, 0.0f), kGreenChannel), 100);
  QyWindowManagerBase::SetFrameDelta(0.1f);
  System()->Update();  // past its life: removed next step
  System()->Update();
  QyWindowManagerBase::SetFrameDelta(0.0f);
  DrawFrame();
  EXPECT_LT(At(QyVector3(0.0f, 0.0f, 0.0f), kGreenChannel), 20);
}

}  // namespace
