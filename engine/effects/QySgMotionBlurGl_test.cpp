// The feedback blur on OpenGL (llvmpipe in CI): a bright square drawn in one
// frame leaves its ghost over the next, black frame.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyResTexture.h"
#include "engine/effects/QySgMotionBlur.h"
#include "platform/gl/GlGpuDevice.h"
#include "tests/support/EffectsGlFixture.h"

namespace {

constexpr std::uint32_t kMotionBlurWindowSide = 64;

using QySgMotionBlurGlTest = EffectsGlFixture<kMotionBlurWindowSide>;

TEST_F(QySgMotionBlurGlTest, ABrightSquareLeavesItsGhostOverTheNextFrame) {
  QyNodePtr node(new QySgMotionBlur);
  auto* blur = static_cast<QySgMotionBlur*>(node.Get());
  blur->SetBlurFactor(0.6f);

  // Frame 1: a red square in the middle on black; the pass starts its
  // accumulation from this picture.
  gl->BeginScene();
  gl->Clear(platform::GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  QyDeviceState::Get().SetViewport(platform::GpuViewport{16, 16, 32, 32, 0.0f, 1.0f});
  gl->Clear(platform::GPU_CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
  QyDeviceState::Get().SetViewport(
      platform::GpuViewport{0, 0, kMotionBlurWindowSide, kMotionBlurWindowSide, 0.0f, 1.0f});
  blur->RenderDeferred();
  gl->EndScene();

  // Frame 2: black; the blur lays the accumulated frame over it at 76/255.
  QyResTexture::AdvanceFrameCounter();
  gl->BeginScene();
  gl->Clear(platform::GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  ASSERT_EQ(Pixel(32, 32, 2), 0) << "cleared";
  blur->RenderDeferred();
  gl->EndScene();
  const std::uint8_t ghost = Pixel(32, 32, 2);
  EXPECT_NEAR(ghost, 76, 10) << "0.6 x 128 = 76 of the red laid over black";
  EXPECT_LT(Pixel(32, 32, 1), 8);
  EXPECT_LT(Pixel(4, 4, 2), 8) << "outside the square stays black";
  node.DetachAndRelease();
}

}  // namespace
