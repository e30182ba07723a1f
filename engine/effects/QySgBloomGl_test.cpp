// Bloom on OpenGL (llvmpipe in CI): a bright square on black spreads its
// glow over the black around it, levels halving from the start level, each
// lower level spreading it further, and far from the square the picture
// stays black.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgBloom.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "tests/support/EffectsGlFixture.h"

namespace {

constexpr std::uint32_t kBloomWindowSide = 128;

class QySgBloomGlTest : public EffectsGlFixture<kBloomWindowSide> {
 protected:
  void TearDown() override {
    if (world) world->windows.SetCurrentDrawWindow(nullptr);
    bloomNode.DetachAndRelease();
    EffectsGlFixture::TearDown();
  }

  /// Draws a white square of `size` pixels in the middle of black, then the
  /// bloom pass of `bloom` into the same frame, as the window's layer 8
  /// would.
  void DrawSquareAndBloom(QySgBloom& bloom, std::uint32_t size) {
    QySgWindowBaseNode* window = world->windows.GetDefaultWindow();
    world->windows.SetCurrentDrawWindow(window);
    window->SetBloomMark(1);
    gl->BeginScene();
    gl->Clear(platform::GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    const std::uint32_t at = (kBloomWindowSide - size) / 2;
    QyDeviceState::Get().SetViewport(platform::GpuViewport{at, at, size, size, 0.0f, 1.0f});
    gl->Clear(platform::GPU_CLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    QyDeviceState::Get().SetViewport(
        platform::GpuViewport{0, 0, kBloomWindowSide, kBloomWindowSide, 0.0f, 1.0f});
    bloom.RenderDeferred();
    gl->EndScene();
  }

  QyNodePtr bloomNode;
};

TEST_F(QySgBloomGlTest, ABrightSquareGlowsOverTheBlackAroundIt) {
  ASSERT_TRUE(QySfxManager::IsOn(QySfxSwitch::Bloom));
  auto* bloom = new QySgBloom;
  bloomNode.Reset(bloom);
  // Levels of 64, 32 and 16 pixels from the start level 1.
  bloom->m_uiBloomLevels = 3;
  DrawSquareAndBloom(*bloom, 16);
  // The square covers pixels 56 to 71 both ways.
  const std::uint32_t middle = kBloomWindowSide / 2;
  EXPECT_EQ(Pixel(middle, middle, 1), 0xFF) << "the square stays white";
  struct Side {
    const char* name;
    std::uint32_t x;
    std::uint32_t y;
  };
  for (const Side& side : {Side{"left", 55, middle}, Side{"right", 72, middle}, Side{"above", middle, 55},
                           Side{"below", middle, 72}}) {
    EXPECT_GT(Pixel(side.x, side.y, 1), 0) << "glow just " << side.name << " the square";
    EXPECT_EQ(Pixel(side.x, side.y, 0), Pixel(side.x, side.y, 1)) << "white glow " << side.name;
  }
  EXPECT_EQ(Pixel(middle + 20, middle, 1), 0) << "beyond the glow the picture stays black";
  EXPECT_EQ(Pixel(2, 2, 1), 0) << "the far corner stays black";
}

TEST_F(QySgBloomGlTest, TheLowerLevelsSpreadTheGlowFurtherOut) {
  // Four pixels beyond each side of the square only the levels below the
  // first reach: black with one level, glowing with three.
  const std::uint32_t middle = kBloomWindowSide / 2;
  const std::uint32_t out[4][2] = {{51, middle}, {76, middle}, {middle, 51}, {middle, 76}};
  for (const std::uint32_t levels : {1u, 3u}) {
    auto* bloom = new QySgBloom;
    bloomNode.Reset(bloom);
    bloom->m_uiBloomLevels = levels;
    DrawSquareAndBloom(*bloom, 16);
    for (const auto& at : out) {
      if (levels == 1) {
        EXPECT_EQ(Pixel(at[0], at[1], 1), 0) << "one level at (" << at[0] << ", " << at[1] << ")";
      } else {
        EXPECT_GT(Pixel(at[0], at[1], 1), 0) << "three levels at (" << at[0] << ", " << at[1] << ")";
      }
    }
  }
  // Each lower level holds the glow of the one before, on black of full
  // alpha: what the next level and the sum read.
  for (const std::uint32_t size : {32u, 16u}) {
    const platform::GpuPicture level = TexturePicture(post.GetTarget(0, size, 0));
    ASSERT_EQ(level.width, size);
    EXPECT_GT(At(level, size / 2, size / 2, 1), 0) << "glow in the middle of level " << size;
    EXPECT_EQ(At(level, size / 2, size / 2, 3), 0xFF) << "alpha in the middle of level " << size;
    EXPECT_EQ(At(level, 0, 0, 3), 0xFF) << "alpha of the cleared corner of level " << size;
  }
}

TEST_F(QySgBloomGlTest, WithoutTheWindowsMaskNothingIsAdded) {
  auto* bloom = new QySgBloom;
  bloomNode.Reset(bloom);
  bloom->m_uiBloomLevels = 3;
  world->windows.GetDefaultWindow()->SetBloomMark(0);
  world->windows.SetCurrentDrawWindow(world->windows.GetDefaultWindow());
  gl->BeginScene();
  gl->Clear(platform::GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  QyDeviceState::Get().SetViewport(platform::GpuViewport{56, 56, 16, 16, 0.0f, 1.0f});
  gl->Clear(platform::GPU_CLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
  QyDeviceState::Get().SetViewport(
      platform::GpuViewport{0, 0, kBloomWindowSide, kBloomWindowSide, 0.0f, 1.0f});
  bloom->RenderDeferred();
  gl->EndScene();
  EXPECT_EQ(Pixel(kBloomWindowSide / 2 + 10, kBloomWindowSide / 2, 1), 0x00);
}

}  // namespace
