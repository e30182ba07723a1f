/*
 * Drives the pulse through a GUI test world. Make builds a highlight and sets its limits, speed
 * and colour; the tests then run frames of chosen lengths and compare the running alpha, the
 * direction or the colour left on the render rectangle.
 */
#include "game/frontend/ZORVideoHighlight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GuiControlWorld.h"

namespace {

class ZORVideoHighlightTest : public ::testing::Test {
 protected:
  ZORVideoHighlightTest() { world.AddTexture("glow", 32, 32); }
  ZORVideoHighlight* Make(std::int32_t low, std::int32_t high, std::int32_t perSecond,
                          Gui::GuiColour colour = Gui::GuiColour{}) {
    // The counter gives each control its own name, as one test makes three of them in the same
    // world.
    auto* control =
        world.Make<ZORVideoHighlight>(("glow" + std::to_string(++m_made)).c_str(), 0, 0, 0, 0, {"glow"});
    world.Input<std::int32_t>(control, "minAlpha")->Set(low);
    world.Input<std::int32_t>(control, "maxAlpha")->Set(high);
    world.Input<std::int32_t>(control, "alphaPerSec")->Set(perSecond);
    world.Input<Gui::GuiColour>(control, "Colour")->Set(colour);
    return control;
  }
  // The image colour's alpha after one frame of `seconds`.
  std::uint8_t FrameAlpha(ZORVideoHighlight* glow, float seconds) {
    world.Frame(glow, seconds);
    return glow->GetRenderRect().GetColour().alpha;
  }
  GuiControlWorld world;

 private:
  int m_made = 0;
};

TEST_F(ZORVideoHighlightTest, TheAlphaFallsToTheLowLimitRisesToTheHighOneAndFallsAgain) {
  ZORVideoHighlight* glow = Make(55, 205, 100);
  EXPECT_TRUE(glow->IsFalling());
  EXPECT_EQ(glow->GetCurrentAlpha(), 255.0f);
  // The speed is 100 per second. From 155, 1.5 s would reach 5, so the low limit 55 holds and the
  // direction turns; from 105, 2 s would reach 305, so 205 holds.
  struct Step {
    float seconds;
    float alpha;
    bool falling;
  } steps[] = {{1.0f, 155.0f, true},
               {1.5f, 55.0f, false},
               {0.5f, 105.0f, false},
               {2.0f, 205.0f, true},
               {0.25f, 180.0f, true}};
  for (const Step& step : steps) {
    world.Frame(glow, step.seconds);
    EXPECT_FLOAT_EQ(glow->GetCurrentAlpha(), step.alpha);
    EXPECT_EQ(glow->IsFalling(), step.falling);
  }
}

TEST_F(ZORVideoHighlightTest, TheDrawnAlphaScalesTheControlColoursAlpha) {
  ZORVideoHighlight* glow = Make(0, 255, 255, Gui::GuiColour{10, 20, 30, 128});
  // 0.6 s at 255 per second takes 153 off the starting 255, which leaves 102.
  EXPECT_EQ(FrameAlpha(glow, 0.6f), 51) << "102 / 255 x 128 = 51.2, truncated";
  const Gui::GuiColour colour = glow->GetRenderRect().GetColour();
  EXPECT_EQ(colour.red, 10);
  EXPECT_EQ(colour.green, 20);
  EXPECT_EQ(colour.blue, 30);
  EXPECT_EQ(world.Frame(glow).size(), 1u);
}

TEST_F(ZORVideoHighlightTest, EqualLimitsHoldAfterTheFirstStepAndLimitsOutsideAByteAreClamped) {
  // The first step lands on 0 and is held at 100. After that the direction flips on each frame,
  // but both tests clamp to the same value.
  ZORVideoHighlight* still = Make(100, 100, 255);
  world.Frame(still, 1.0f);
  EXPECT_EQ(still->GetCurrentAlpha(), 100.0f);
  for (int i = 0; i < 4; ++i) {
    world.Frame(still, 0.1f);
    EXPECT_EQ(still->GetCurrentAlpha(), 100.0f);
  }
  EXPECT_EQ(FrameAlpha(still, 0.1f), 100);

  // The running alpha itself does reach the wide limits: 255 - 1000 is held at -500, then -500 +
  // 2000 is held at 900. Only the drawn byte is clamped.
  ZORVideoHighlight* wide = Make(-500, 900, 1000);
  EXPECT_EQ(FrameAlpha(wide, 1.0f), 0) << "-500 draws as 0";
  EXPECT_EQ(FrameAlpha(wide, 2.0f), 255) << "900 draws as 255";

  ZORVideoHighlight* frozen = Make(0, 255, 0);
  world.Frame(frozen, 5.0f);
  EXPECT_EQ(frozen->GetCurrentAlpha(), 255.0f) << "no speed, no pulse";
}

}  // namespace
