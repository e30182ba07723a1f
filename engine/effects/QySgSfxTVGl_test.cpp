// The TV picture and the heat haze on OpenGL (llvmpipe in CI), through the
// whole frame: the window grabs the screen into the pooled copy, and each
// effect's strip in layer 7 lays the copy back over the picture through the
// textured 2D program, edge to edge.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "engine/core/QyNodePtr.h"
#include "engine/effects/QyDefSfxHeatHaze.h"
#include "engine/effects/QyDefSfxTV.h"
#include "engine/effects/QySgSfxHeatHaze.h"
#include "engine/effects/QySgSfxTV.h"
#include "tests/support/EffectsGlFixture.h"

namespace {

constexpr std::uint32_t kTVWindowSide = 64;
// Bytes of the picture: the left half red, the right half blue.
constexpr std::uint32_t kRed = 2;
constexpr std::uint32_t kBlue = 0;

/// The picture under the effects: blue, with a red rectangle over the left
/// half; the effect nodes are made by the test.
class PictureEffectsGlTest : public EffectsGlFixture<kTVWindowSide> {
 protected:
  void SetUp() override {
    EffectsGlFixture::SetUp();
    if (!gl) return;
    auto* rects = new ScreenRectsNode;
    picture.Reset(rects);
    Show(rects);
    rects->rects.push_back({0.0f, 0.0f, 500.0f, 1000.0f, 0xFFFF0000u, 0});
  }
  void TearDown() override {
    effectNode.DetachAndRelease();
    picture.DetachAndRelease();
    EffectsGlFixture::TearDown();
  }

  /// Two frames of the picture with `effect` (the first one binds the screen
  /// copy, the second finds it in use and grabs it before the effect draws).
  void DrawTwoFrames(QySgNode* effect) {
    auto* rects = static_cast<QySgNode*>(picture.Get());
    DrawFrame({rects, effect}, 0xFF0000FFu);
    DrawFrame({rects, effect}, 0xFF0000FFu);
  }

  QyNodePtr definition;
  QyNodePtr effectNode;
  QyNodePtr picture;
};

using QySgSfxTVGlTest = PictureEffectsGlTest;

TEST_F(QySgSfxTVGlTest, TheRowsLayTheScreenCopyOverTheTopNineTenths) {
  auto* made = new QyDefSfxTV;
  definition.Reset(made);
  made->CreateInstance(effectNode, 0, "Telly", nullptr);
  auto* tv = dynamic_cast<QySgSfxTV*>(effectNode.Get());
  ASSERT_NE(tv, nullptr);
  ASSERT_EQ(tv->PostCreate(), 1);
  Show(tv);
  std::srand(7);
  tv->Update();
  DrawTwoFrames(tv);

  // The strip's colour 0x80808080 takes half the copy at half alpha over the
  // same picture: 0.5 x 0.5 + 0.5 of it.
  const float k = (128.0f / 255.0f) * (128.0f / 255.0f) + (1.0f - 128.0f / 255.0f);
  const auto dimmed = static_cast<int>(std::lround(255.0f * k));
  for (std::uint32_t y : {2u, 12u, 30u, 52u}) {
    EXPECT_NEAR(Pixel(8, y, kRed), dimmed, 3) << "row " << y << " left";
    EXPECT_EQ(Pixel(8, y, kBlue), 0) << "row " << y << " left";
    EXPECT_NEAR(Pixel(kTVWindowSide - 8, y, kBlue), dimmed, 3) << "row " << y << " right";
    EXPECT_EQ(Pixel(kTVWindowSide - 8, y, kRed), 0) << "row " << y << " right";
  }
  // The strip ends at 0.9 of the height: below it the picture as drawn.
  EXPECT_EQ(Pixel(8, kTVWindowSide - 2, kRed), 0xFF);
  EXPECT_EQ(Pixel(kTVWindowSide - 8, kTVWindowSide - 2, kBlue), 0xFF);
}

using QySgSfxHeatHazeGlTest = PictureEffectsGlTest;

TEST_F(QySgSfxHeatHazeGlTest, TheRowsShiftThePictureSidewaysByTheWaves) {
  auto* made = new QyDefSfxHeatHaze;
  definition.Reset(made);
  made->CreateInstance(effectNode, 0, "haze", nullptr);
  auto* haze = dynamic_cast<QySgSfxHeatHaze*>(effectNode.Get());
  ASSERT_NE(haze, nullptr);
  ASSERT_EQ(haze->PostCreate(), 1);
  Show(haze);
  haze->m_Colour = QyRGBA(0xFFFFFFFFu);

  // Both magnitudes 0: the copy lands where it was taken.
  haze->m_fMagA = 0.0f;
  haze->m_fMagB = 0.0f;
  haze->Update();
  DrawTwoFrames(haze);
  EXPECT_EQ(Pixel(kTVWindowSide / 2 - 6, kTVWindowSide / 2, kRed), 0xFF);
  EXPECT_EQ(Pixel(kTVWindowSide / 2 + 6, kTVWindowSide / 2, kBlue), 0xFF);

  // One wave standing at its crest: every row reads a quarter of the width
  // further right, so the red half narrows to a quarter.
  haze->m_fMagA = 0.25f;
  haze->m_fWaveA = 0.0f;
  haze->m_fSpeedA = 0.0f;
  haze->m_fOffsetA = std::numbers::pi_v<float> / 2.0f;
  haze->Update();
  ASSERT_FLOAT_EQ(haze->GetTexCoords(10)[0], 0.25f);
  DrawTwoFrames(haze);
  for (std::uint32_t y : {4u, kTVWindowSide / 2, kTVWindowSide - 4}) {
    EXPECT_EQ(Pixel(kTVWindowSide / 8, y, kRed), 0xFF) << "row " << y;
    EXPECT_EQ(Pixel(kTVWindowSide / 2 - 6, y, kBlue), 0xFF) << "row " << y << ": blue moved in";
    EXPECT_EQ(Pixel(kTVWindowSide / 2 - 6, y, kRed), 0x00) << "row " << y;
  }
}

}  // namespace
