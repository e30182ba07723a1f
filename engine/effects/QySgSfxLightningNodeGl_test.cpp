// A lightning bolt on OpenGL (llvmpipe in CI), through the whole frame: the
// ribbon recorded by the primitive manager on layer 3 and drawn by the
// window for the world's camera (at the origin, looking along +z). The bolt
// lights the pixels between its end points' screen places and leaves the
// background beside it.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/QyFrameState.h"
#include "engine/core/QyNodePtr.h"
#include "engine/effects/QyDefSfxLightningNode.h"
#include "engine/effects/QySgSfxLightningNode.h"
#include "tests/support/EffectsGlFixture.h"

namespace {

constexpr std::uint32_t kLightningWindowSide = 64;

class QySgSfxLightningNodeGlTest : public EffectsGlFixture<kLightningWindowSide> {
 protected:
  void TearDown() override {
    QyFrameState::SetFrameDelta(0.0f);
    boltNode.DetachAndRelease();
    EffectsGlFixture::TearDown();
  }

  QyNodePtr definition;
  QyNodePtr boltNode;
};

TEST_F(QySgSfxLightningNodeGlTest, TheBoltLightsTheLineBetweenItsEnds) {
  auto* made = new QyDefSfxLightningNode;
  definition.Reset(made);
  made->m_fStrikeLength = -1.0f;
  made->m_fThickness = 0.4f;
  made->m_StartColour = QyfRGBA(1.99f, 1.99f, 1.99f, 1.99f);
  made->m_EndColour = made->m_StartColour;
  made->CreateInstance(boltNode, 0, "bolt", nullptr);
  auto* bolt = dynamic_cast<QySgSfxLightningNode*>(boltNode.Get());
  ASSERT_NE(bolt, nullptr);
  bolt->PostCreate();
  bolt->m_uiNodeSpace = 0;
  bolt->m_StartPoint = QyVector3(-3.0f, 0.0f, 10.0f);
  bolt->m_EndPoint = QyVector3(3.0f, 0.0f, 10.0f);
  bolt->Trigger();
  bolt->Update();
  Show(bolt);
  DrawFrame({bolt}, 0xFF000000u);
  // On the line, left of the middle, the middle and right of it.
  for (const std::uint32_t x :
       {kLightningWindowSide / 2 - 6, kLightningWindowSide / 2, kLightningWindowSide / 2 + 6}) {
    for (std::uint32_t channel = 0; channel < 3; ++channel) {
      EXPECT_GT(Pixel(x, kLightningWindowSide / 2, channel), 0x40) << "x " << x << " channel " << channel;
    }
  }
  // Above and below the ribbon the background stays.
  for (const std::uint32_t y : {4u, kLightningWindowSide - 5}) {
    for (std::uint32_t channel = 0; channel < 3; ++channel) {
      EXPECT_EQ(Pixel(kLightningWindowSide / 2, y, channel), 0) << "y " << y << " channel " << channel;
    }
  }
}

}  // namespace
