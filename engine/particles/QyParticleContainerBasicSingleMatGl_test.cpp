// Single-material particles drawn on OpenGL (llvmpipe in CI) through the
// window and camera: the joined strip shows each drawn particle in its own
// colour, and a hidden particle, a zero-area quad, hides nothing behind it.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/particles/QyDefBasicSingleMatParticleNode.h"
#include "engine/particles/QyParticleContainerBasicSingleMat.h"
#include "engine/particles/QyParticleTestHelpers.h"
#include "engine/particles/QySgBasicSingleMatParticleNode.h"
#include "engine/particles/QySgStaticParticle.h"
#include "tests/support/ParticleGlWorld.h"

namespace {

using QyParticleContainerBasicSingleMatGlTest = ParticleGlWorld;

TEST_F(QyParticleContainerBasicSingleMatGlTest, DrawnParticlesShowTheirColoursAndAHiddenOneHidesNothing) {
  Prototype<QyParticleContainerBasicSingleMat>(QyParticleContainerBasicSingleMat::GetSingleMatIndex());
  BuildType(new QyDefBasicSingleMatParticleNode, new QySgBasicSingleMatParticleNode,
            QyParticleContainerBasicSingleMat::GetSingleMatIndex());
  Add(QyVector3(-2.5f, 0.0f, 0.0f), 0.75f, 0xFF800000u);
  Add(QyVector3(2.5f, 0.0f, 0.0f), 0.75f, 0xFF000080u);
  // In front of the blue one, nearer the camera.
  QySgStaticParticle& front = Add(QyVector3(2.5f, 0.0f, -2.0f), 0.75f, 0xFF008000u);
  DrawFrame();
  EXPECT_GT(At(QyVector3(-2.5f, 0.0f, 0.0f), kRedChannel), 100);
  EXPECT_GT(At(QyVector3(2.5f, 0.0f, 0.0f), kGreenChannel), 100) << "the front particle covers the blue one";
  EXPECT_LT(At(QyVector3(2.5f, 0.0f, 0.0f), kBlueChannel), 20);
  EXPECT_LT(At(QyVector3(0.0f, 0.0f, 0.0f), kRedChannel) + At(QyVector3(0.0f, 0.0f, 0.0f), kGreenChannel), 20)
      << "the joins between quads draw nothing";

  // Hidden, it keeps its place in the strip as a point: the blue particle
  // behind shows, where a full quad of colour 0 would cover it in black.
  front.SetDrawFlag(false);
  DrawFrame();
  EXPECT_GT(At(QyVector3(2.5f, 0.0f, 0.0f), kBlueChannel), 100);
  EXPECT_LT(At(QyVector3(2.5f, 0.0f, 0.0f), kGreenChannel), 20);
  EXPECT_GT(At(QyVector3(-2.5f, 0.0f, 0.0f), kRedChannel), 100) << "the strip's other quads still draw";
}

}  // namespace
