// An arc cylinder on OpenGL (llvmpipe in CI), through the whole frame: the
// eight strips of its tube drawn under the node's world matrix for the
// world's camera (at the origin, looking along +z). The tube covers the
// middle of the picture and leaves the sides.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/effects/QyDefSfxArcCylinderNode.h"
#include "engine/effects/QySgSfxArcCylinderNode.h"
#include "tests/support/EffectsGlFixture.h"

namespace {

constexpr std::uint32_t kArcCylinderWindowSide = 64;

class QySgSfxArcCylinderNodeGlTest : public EffectsGlFixture<kArcCylinderWindowSide> {
 protected:
  void TearDown() override {
    arcNode.DetachAndRelease();
    EffectsGlFixture::TearDown();
  }

  QyNodePtr definition;
  QyNodePtr arcNode;
};

TEST_F(QySgSfxArcCylinderNodeGlTest, TheTubeCoversTheMiddleAndLeavesTheSides) {
  auto* made = new QyDefSfxArcCylinderNode;
  definition.Reset(made);
  made->m_fPinch = 0.0f;
  made->m_fRadius = 1.0f;
  made->m_Colour = QyfRGBA(1.99f, 1.99f, 1.99f, 1.99f);
  made->CreateInstance(arcNode, 0, "arc", nullptr);
  auto* arc = dynamic_cast<QySgSfxArcCylinderNode*>(arcNode.Get());
  ASSERT_NE(arc, nullptr);
  arc->PostCreate();
  QyMatrix44* placed = arc->GetWorldMatrixForWrite();
  placed->m[3][1] = -7.5f;
  placed->m[3][2] = 10.0f;
  arc->Update();
  Show(arc);
  DrawFrame({arc}, 0xFF000000u);
  for (const std::uint32_t y :
       {kArcCylinderWindowSide / 2 - 8, kArcCylinderWindowSide / 2, kArcCylinderWindowSide / 2 + 8}) {
    for (std::uint32_t channel = 0; channel < 3; ++channel) {
      EXPECT_GT(Pixel(kArcCylinderWindowSide / 2, y, channel), 0x40) << "y " << y << " channel " << channel;
    }
  }
  for (const std::uint32_t x : {2u, kArcCylinderWindowSide - 3}) {
    for (std::uint32_t channel = 0; channel < 3; ++channel) {
      EXPECT_EQ(Pixel(x, kArcCylinderWindowSide / 2, channel), 0) << "x " << x << " channel " << channel;
    }
  }
}

}  // namespace
