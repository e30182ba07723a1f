// Tracer ribbons drawn on OpenGL (llvmpipe in CI) through the window and
// camera: the ribbon runs along the particle's history and nowhere else.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/particles/QyDefTracerParticleNode.h"
#include "engine/particles/QyParticleContainerTracer.h"
#include "engine/particles/QyParticleTestHelpers.h"
#include "engine/particles/QySgTracerParticle.h"
#include "engine/particles/QySgTracerParticleNode.h"
#include "tests/support/ParticleGlWorld.h"

namespace {

using QyParticleContainerTracerGlTest = ParticleGlWorld;

TEST_F(QyParticleContainerTracerGlTest, TheRibbonRunsAlongTheHistory) {
  Prototype<QyParticleContainerTracer>(QyParticleContainerTracer::GetTracerIndex());
  BuildType(new QyDefTracerParticleNode, new QySgTracerParticleNode,
            QyParticleContainerTracer::GetTracerIndex());
  auto& p = static_cast<QySgTracerParticle&>(Add(QyVector3(-2.0f, 0.0f, 0.0f), 0.3f, 0xFF800000u));
  // The particle at x = -2 has come along +x: its history lies behind it at
  // x = -1.5 ... 0.5, then the tail runs one size beyond the oldest point.
  for (int i = 0; i < QySgTracerParticle::HISTORY_POINTS; ++i) {
    p.m_avHistory[i] = QyVector3(-1.5f + 0.5f * static_cast<float>(i), 0.0f, 0.0f);
  }
  DrawFrame();
  for (float x : {-2.0f, -1.0f, 0.0f, 0.5f}) EXPECT_GT(At(QyVector3(x, 0.0f, 0.0f), kRedChannel), 100) << x;
  EXPECT_LT(At(QyVector3(2.0f, 0.0f, 0.0f), kRedChannel), 20) << "beyond the tail";
  EXPECT_LT(At(QyVector3(-3.0f, 0.0f, 0.0f), kRedChannel), 20) << "ahead of the particle";
  EXPECT_LT(At(QyVector3(-1.0f, 1.0f, 0.0f), kRedChannel), 20) << "beside the ribbon";
}

}  // namespace
