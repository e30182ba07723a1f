// Adaptive gamma on OpenGL (llvmpipe in CI): a grey picture is reduced to
// its 64 x 64 brightness image, read back and measured, and the adapted ramp
// darkens what the next present shows.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/effects/QySgGammaCorrection.h"
#include "platform/gl/GlGpuDevice.h"
#include "tests/support/EffectsGlFixture.h"

namespace {

constexpr std::uint32_t kGammaWindowSide = 64;

class QySgGammaCorrectionGlTest : public EffectsGlFixture<kGammaWindowSide> {
 protected:
  void SetUp() override {
    EffectsGlFixture::SetUp();
    // The phase is static and shared by every node, so a cycle left half done would make the first
    // call below measure or apply instead of reducing.
    QySgGammaCorrection::SetPhase(0);
    effects.m_uiEnableAdaptiveGamma = 1;
  }
  void TearDown() override {
    // The node goes first, so its release runs before the base fixture takes down its own set-up.
    gamma.DetachAndRelease();
    EffectsGlFixture::TearDown();
  }

  QyNodePtr gamma;
};

TEST_F(QySgGammaCorrectionGlTest, AGreyPictureIsMeasuredAndTheRampDarkensTheMiddle) {
  auto* node = new QySgGammaCorrection;
  gamma.Reset(node);
  ASSERT_EQ(node->PostCreate(), 1);
  gl->BeginScene();
  gl->Clear(platform::GPU_CLEAR_TARGET, 0xFF808080u, 1.0f, 0);
  ASSERT_EQ(gl->Present(), platform::GpuResult::Ok);
  platform::GpuPicture shown;
  ASSERT_EQ(gl->ReadPresented(shown), platform::GpuResult::Ok);
  EXPECT_EQ(shown.bgra[(5 * shown.width + 5) * 4], 0x80) << "the identity ramp";

  gl->BeginScene();
  gl->Clear(platform::GPU_CLEAR_TARGET, 0xFF808080u, 1.0f, 0);
  node->RenderDeferred();  // reduce
  ASSERT_EQ(QySgGammaCorrection::GetPhase(), 1u);
  node->RenderDeferred();  // read back, measure, adapt
  ASSERT_EQ(QySgGammaCorrection::GetPhase(), 2u);
  // 0x80 is 128, so the mean is 128 / 255 = 0.502; black and white are kept at least 0.2 away from
  // it, at 0.302 and 0.702.
  EXPECT_NEAR(node->GetMeasuredMean(), 128.0f / 255.0f, 2.0f / 255.0f);
  EXPECT_NEAR(node->GetMeasuredBlack(), 0.302f, 0.01f);
  EXPECT_NEAR(node->GetMeasuredWhite(), 0.702f, 0.01f);
  // One step up from 0: the rise rate 0.2 times a step of 0.05.
  EXPECT_FLOAT_EQ(node->GetBlack(), 0.01f);
  node->RenderDeferred();  // apply
  ASSERT_EQ(QySgGammaCorrection::GetPhase(), 0u);

  // The same clear as for the first present, so the difference in the picture comes from the ramp.
  gl->Clear(platform::GPU_CLEAR_TARGET, 0xFF808080u, 1.0f, 0);
  ASSERT_EQ(gl->Present(), platform::GpuResult::Ok);
  ASSERT_EQ(gl->ReadPresented(shown), platform::GpuResult::Ok);
  const std::uint8_t blue = shown.bgra[(5 * shown.width + 5) * 4];
  // Ramp entries have 16 bits and the picture 8, so the high byte is compared.
  const std::uint32_t expected = QySgGammaCorrection::GetRamp().blue[128] >> 8;
  EXPECT_NEAR(blue, expected, 2);
  EXPECT_LT(blue, 0x70) << "an exponent above 1 darkens the middle";
}

}  // namespace
