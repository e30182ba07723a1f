/*
 * Checks the three blur types against a recording device by the vertex colours of the draws, the
 * number of screen copies and the node's own state. A colour tells which step made a draw:
 * 0x40808080 is a zoom or shake pass, and the overlay carries the factor x 128 in its alpha. The
 * helpers that read the recordings mostly clear them too, so each check covers what happened since
 * the last one, and the order of the helper calls matters.
 */
#include "engine/effects/QySgMotionBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/draw/QyResTexture.h"
#include "engine/effects/QyDefMotionBlur.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Owns the world and one blur node made through its definition; blur is a plain pointer into node
// and is not valid after TearDown.
class QySgMotionBlurTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Started());
    window = world.Window();
    ASSERT_NE(window, nullptr);
    QyNodePtr definition(new QyDefMotionBlur);
    static_cast<QyDefMotionBlur*>(definition.Get())->CreateInstance(node, 0, "blur", nullptr);
    blur = dynamic_cast<QySgMotionBlur*>(node.Get());
    ASSERT_NE(blur, nullptr);
    // The toggle is static and outlives the node, so without this the first offset would depend on
    // the tests run before.
    QySgMotionBlur::SetSignToggle(0);
  }
  void TearDown() override {
    // The frame delta is global too; a value left over would move the shake of a later test.
    QyFrameState::SetFrameDelta(0.0f);
    node.DetachAndRelease();
  }

  /// The vertex colour of each memory draw since the last call, and the
  /// screen copies made in that time.
  std::vector<std::uint32_t> Colours() {
    std::vector<std::uint32_t> colours;
    for (const auto& draw : world.Gpu().memoryDraws()) {
      std::uint32_t colour = 0;
      // The colour sits at byte 16 of a vertex; the first vertex stands for the whole draw.
      std::memcpy(&colour, draw.vertices.data() + 16, 4);
      colours.push_back(colour);
    }
    world.Gpu().ClearMemoryDraws();
    return colours;
  }
  std::size_t Grabs() {
    const std::size_t grabs = world.Gpu().CountCalls("StretchCopy(");
    world.Gpu().ClearCalls();
    return grabs;
  }
  static std::size_t Count(const std::vector<std::uint32_t>& colours, std::uint32_t colour) {
    return static_cast<std::size_t>(std::count(colours.begin(), colours.end(), colour));
  }
  // Left edge of the overlay drawn at factor 0.6 (alpha 0x4C), or -1e9 when there is none. It
  // leaves the recorded draws in place, so it must be called before Colours, which clears them.
  float OverlayX() {
    for (const auto& draw : world.Gpu().memoryDraws()) {
      std::uint32_t colour = 0;
      std::memcpy(&colour, draw.vertices.data() + 16, 4);
      if (colour == 0x4C808080u) {
        float x = 0.0f;
        std::memcpy(&x, draw.vertices.data(), 4);
        return x;
      }
    }
    return -1e9f;
  }
  std::uint32_t Queued() { return window->GetBucket(QyFrameState::GetUpdateBufferIndex(), 9).GetCount(); }

  ScopedThrowingFatalReporter reporter;
  EffectsWorld world;
  QySgWindowBaseNode* window = nullptr;
  QyNodePtr node;
  QySgMotionBlur* blur = nullptr;
};

TEST_F(QySgMotionBlurTest, FeedbackLaysThePreviousFrameOverWithAlternatingOffset) {
  EXPECT_EQ(blur->GetRestart(), 1u);
  const std::uint32_t before = Queued();
  blur->Render();
  EXPECT_EQ(Queued(), before) << "factor below 0.01";
  blur->SetBlurFactor(0.6f);
  blur->m_fInteraxialDisplacementX = 20.0f;
  blur->Render();
  EXPECT_EQ(Queued(), before + 1);

  // Both recordings are emptied so that the counts below belong to the first pass alone.
  Colours();
  Grabs();
  blur->RenderDeferred();
  const float first = OverlayX();
  std::vector<std::uint32_t> colours = Colours();
  EXPECT_EQ(Count(colours, 0x4C808080u), 1u) << "alpha 76 = 0.6 x 128";
  EXPECT_EQ(Grabs(), 2u) << "the first copy, then the blended frame";
  EXPECT_EQ(blur->GetRestart(), 0u);
  EXPECT_EQ(QySgMotionBlur::GetSignToggle(), 1u);

  // One step of the counter is a gap of 1, which lets the accumulation go on; the two steps
  // further down make a gap of 2 and force the extra copy.
  QyResTexture::AdvanceFrameCounter();
  blur->RenderDeferred();
  const float second = OverlayX();
  Colours();
  EXPECT_EQ(Grabs(), 1u) << "the accumulation goes on";
  EXPECT_GT(second, first) << "-X, then +X";
  EXPECT_EQ(QySgMotionBlur::GetSignToggle(), 0u);

  // A frame without the pass: the next one starts from a fresh copy.
  QyResTexture::AdvanceFrameCounter();
  QyResTexture::AdvanceFrameCounter();
  blur->RenderDeferred();
  // Called only to clear the draws, as are the other bare calls; otherwise a later check for no
  // draws would see these.
  Colours();
  EXPECT_EQ(Grabs(), 2u);

  // 1.0 or more queues the node but draws nothing.
  blur->SetBlurFactor(1.0f);
  blur->Render();
  EXPECT_EQ(Queued(), before + 2);
  blur->RenderDeferred();
  EXPECT_TRUE(Colours().empty());

  // The switch off: nothing queued, nothing drawn.
  blur->SetBlurFactor(0.6f);
  QySfxManager::Find()->m_uiEnableBlurr = 0;
  blur->Render();
  EXPECT_EQ(Queued(), before + 2);
  blur->RenderDeferred();
  EXPECT_TRUE(Colours().empty());
  QySfxManager::Find()->m_uiEnableBlurr = 1;
}

TEST_F(QySgMotionBlurTest, ExpansionPassesAndTheirLimits) {
  blur->SetBlurType(1);
  blur->SetExpansionBlurFactor(0.25f);
  // With no zoom pass the overlay shows B as PreparePair left it; 0.25 x 128 = 32, which is 0x20.
  blur->m_uiExpansionBlurCount = 0;
  Colours();
  blur->RenderDeferred();
  std::vector<std::uint32_t> colours = Colours();
  EXPECT_EQ(Count(colours, 0x40808080u), 0u) << "no zoom pass";
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(colours.back(), 0x20808080u) << "the copy overlaid at 0.25 x 128";
  EXPECT_EQ(blur->GetRestart(), 1u);

  blur->m_uiExpansionBlurCount = 5;
  blur->SetExpansionBlurFactor(0.5f);
  blur->RenderDeferred();
  colours = Colours();
  // The first copy A to B and four copies back, all at 0x80808080; five zooms.
  EXPECT_EQ(Count(colours, 0x40808080u), 5u + 1u) << "five zooms and the overlay at alpha 64";

  // A huge count is held to 256 passes; a factor of 3 saturates at 255.
  blur->m_uiExpansionBlurCount = 0xFFFFFFFFu;
  blur->SetExpansionBlurFactor(3.0f);
  blur->RenderDeferred();
  colours = Colours();
  // At factor 3 the overlay's alpha is 0xFF, so here it does not add to the count as it did at
  // 0.5.
  EXPECT_EQ(Count(colours, 0x40808080u), 256u);
  EXPECT_EQ(colours.back(), 0xFF808080u);

  // A start level past the width: no targets, nothing drawn.
  blur->m_uiExpansionStartLevel = 40;
  blur->RenderDeferred();
  EXPECT_TRUE(Colours().empty());
}

TEST_F(QySgMotionBlurTest, ShakeDiesAwayOverItsLength) {
  blur->SetBlurType(2);
  blur->SetRadius(10.0f);
  blur->m_fBlurShakeLength = 2.0f;
  blur->m_uiExpansionBlurCount = 5;
  blur->SetExpansionBlurFactor(0.5f);
  // The radius is still 0, so Shake returns before it touches a target.
  blur->RenderDeferred();
  EXPECT_TRUE(Colours().empty()) << "not triggered";
  EXPECT_EQ(blur->Trigger(), 1);
  EXPECT_EQ(blur->GetShakeRadius(), 10.0f);
  EXPECT_EQ(blur->GetBaseFlags() & 0x181u, 0x181u);

  QyFrameState::SetFrameDelta(0.5f);
  const float phase = blur->GetShakePhase(1);
  blur->RenderDeferred();
  EXPECT_FLOAT_EQ(blur->GetShakeRadius(), 2.0f) << "(1 - 0 / 2) x 10 / 5";
  // Speed 0.2, direction -1.5, shake speed 1 and delta 0.5 move the phase by -0.15.
  EXPECT_FLOAT_EQ(blur->GetShakePhase(1), phase + 0.2f * -1.5f * 0.5f);
  EXPECT_EQ(blur->GetShakeTime(), 0.5f);
  // The 0.5 set above is gone: the pass replaced it with min(2, 1).
  EXPECT_EQ(blur->GetExpansionBlurFactor(), 1.0f);
  std::vector<std::uint32_t> colours = Colours();
  EXPECT_EQ(Count(colours, 0x40808080u), 5u);
  EXPECT_EQ(colours.back(), 0x80808080u) << "factor 1: alpha 128";
  // These frames start at 0.5, 1.0 and 1.5, and the last of them sets the radius.
  for (int frame = 0; frame < 3; ++frame) blur->RenderDeferred();
  EXPECT_FLOAT_EQ(blur->GetShakeRadius(), 0.5f) << "(1 - 1.5 / 2) x 10 / 5";
  blur->RenderDeferred();  // t = 2: the last frame
  blur->RenderDeferred();  // t > 2: over
  EXPECT_EQ(blur->GetShakeRadius(), 0.0f);
  Colours();
  blur->RenderDeferred();
  EXPECT_TRUE(Colours().empty());

  // Nine passes asked for: the tables hold eight, and the radius is shared
  // among them.
  blur->m_uiExpansionBlurCount = 9;
  blur->Trigger();
  blur->RenderDeferred();
  // Trigger has put the time back to 0, so nothing is taken off yet: 10 / 8 = 1.25.
  EXPECT_FLOAT_EQ(blur->GetShakeRadius(), 10.0f / 8.0f);
  EXPECT_EQ(Count(Colours(), 0x40808080u), 8u);

  // A length of 0 or less keeps the radius; Reset then restores it.
  blur->m_fBlurShakeLength = -1.0f;
  blur->Trigger();
  blur->RenderDeferred();
  // Without a positive length the radius is neither faded nor divided by the number of passes.
  EXPECT_EQ(blur->GetShakeRadius(), 10.0f);
  blur->Reset();
  EXPECT_EQ(blur->GetShakeRadius(), 10.0f);
  blur->m_fBlurShakeLength = 1.0f;
  // With a positive length the same reset leaves the shake at rest.
  blur->Reset();
  EXPECT_EQ(blur->GetShakeRadius(), 0.0f);
}

}  // namespace
