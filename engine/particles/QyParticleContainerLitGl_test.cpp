// Lit particles drawn on OpenGL (llvmpipe in CI) through the window and
// camera: a particle near a point light shows brighter than one far from it.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/particles/QyDefLitParticleNode.h"
#include "engine/particles/QyParticleContainerLit.h"
#include "engine/particles/QyParticleTestHelpers.h"
#include "engine/particles/QySgLitParticleNode.h"
#include "engine/scene/QySgLightNode.h"
#include "tests/support/LightWorld.h"
#include "tests/support/ParticleGlWorld.h"

namespace {

using QyParticleContainerLitGlTest = ParticleGlWorld;

TEST_F(QyParticleContainerLitGlTest, AParticleNearAPointLightIsBrighter) {
  Prototype<QyParticleContainerLit>(QyParticleContainerLit::GetLitIndex());
  BuildType(new QyDefLitParticleNode, new QySgLitParticleNode, QyParticleContainerLit::GetLitIndex());
  Add(QyVector3(-2.0f, 0.0f, 0.0f), 0.5f, 0xFF808080u);
  Add(QyVector3(2.0f, 0.0f, 0.0f), 0.5f, 0xFF808080u);
  LightWorld lights;
  // Falloff power 1: full at distance 1, about a quarter at distance 4.1.
  QySgLightNode* light = lights.Light(kPointLightType, QyVector3(2.0f, 0.0f, -1.0f), 1.0f, 10.0f, 1u << 9);
  DrawFrame([&]() { Root()->GetLights().Add(light); });
  const std::uint8_t near = At(QyVector3(2.0f, 0.0f, 0.0f), kRedChannel);
  const std::uint8_t far = At(QyVector3(-2.0f, 0.0f, 0.0f), kRedChannel);
  EXPECT_GT(near, 100);
  EXPECT_GT(far, 10) << "the far particle is drawn";
  EXPECT_GT(near, far * 3) << "near " << int(near) << ", far " << int(far);
  EXPECT_LT(At(QyVector3(0.0f, 0.0f, 0.0f), kRedChannel), 5) << "background between them";
}

}  // namespace
