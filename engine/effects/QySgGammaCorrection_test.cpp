/*
 * Checks the gamma node, and the thumbnail node after it, against a recording device that draws
 * nothing. The tests stand in for the frame loop: they hand made-up images to Analyse and Adapt,
 * or call RenderDeferred once for each phase, then look at the points, the ramp, the window's
 * buckets and what the device recorded. Phase and ramp are static in the node's class, so the
 * fixture puts the phase back to 0 before and after each test. Expected values follow from the
 * node's default rates and ranges.
 */
#include "engine/effects/QySgGammaCorrection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgThumbnail.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

/// A 64 x 64 image of 32-bit texels whose first byte is `level`.
std::vector<std::uint8_t> Uniform(std::uint8_t level) {
  // The other three bytes stay 0xFF, so a measurement that read the wrong byte would find white
  // instead of the level.
  std::vector<std::uint8_t> texels(64u * 64u * 4u, 0xFF);
  for (std::size_t i = 0; i < 64u * 64u; ++i) texels[i * 4] = level;
  return texels;
}

// Each test starts in full screen with the switch on and the node's material made, so Render and
// RenderDeferred can do their work at once. A test that needs another state changes it itself.
class QySgGammaCorrectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here also skips the test body, which would otherwise use a null window or
    // node.
    ASSERT_TRUE(world.Started());
    window = world.Window();
    ASSERT_NE(window, nullptr);
    QySgGammaCorrection::SetPhase(0);
    node.Reset(new QySgGammaCorrection);
    gamma = static_cast<QySgGammaCorrection*>(node.Get());
    ASSERT_EQ(gamma->PostCreate(), 1);
    QySfxManager::Find()->m_uiEnableAdaptiveGamma = 1;
    EffectsWorld::SetWindowed(0);
  }
  void TearDown() override {
    // The windowed state is set through a static call and not through this fixture's world, so it
    // is put back by hand.
    EffectsWorld::SetWindowed(1);
    QySgGammaCorrection::SetPhase(0);
    node.DetachAndRelease();
  }

  // Counts what is queued in the buffer now being filled. Tests compare it with an earlier count,
  // so entries of other nodes do not matter.
  std::uint32_t Queued(std::uint32_t layer) {
    return window->GetBucket(QyFrameState::GetUpdateBufferIndex(), layer).GetCount();
  }

  // Members are destroyed in reverse order: the reporter is in place before the world starts and
  // outlasts it, and the world outlasts the node handle.
  ScopedThrowingFatalReporter reporter;
  EffectsWorld world;
  QySgWindowBaseNode* window = nullptr;
  QyNodePtr node;
  // The object that node holds, already cast; not to be used after node lets it go.
  QySgGammaCorrection* gamma = nullptr;
};

TEST_F(QySgGammaCorrectionTest, QueuesIntoBucketEightOnlyInFullScreenWithTheSwitchOn) {
  auto* material = dynamic_cast<QyDefMaterialNode*>(gamma->GetMaterial());
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetStageCount(), 1u);
  EXPECT_EQ(material->GetKey().GetGeneratorIndex(), 4u);
  EXPECT_EQ(material->GetStateField(QY_STATE_BLENDFUNC), 2u);
  EXPECT_EQ(material->GetStateField(QY_STATE_DEPTHWRITE), 0u);
  EXPECT_EQ(material->GetPixelConstantCount(), 2u);

  const std::uint32_t before = Queued(8);
  EffectsWorld::SetWindowed(1);
  gamma->Render();
  EXPECT_EQ(Queued(8), before) << "windowed";
  EffectsWorld::SetWindowed(0);
  // Full screen is back by now, so the switch alone keeps the node out of the bucket.
  QySfxManager::Find()->m_uiEnableAdaptiveGamma = 0;
  gamma->Render();
  EXPECT_EQ(Queued(8), before) << "switched off";
  QySfxManager::Find()->m_uiEnableAdaptiveGamma = 1;
  gamma->Render();
  EXPECT_EQ(Queued(8), before + 1);
}

TEST_F(QySgGammaCorrectionTest, MeasuresBlackAndGreyFramesWithTheRangeRules) {
  std::vector<std::uint8_t> black = Uniform(0);
  gamma->Analyse(black.data(), 64 * 4);
  EXPECT_EQ(gamma->GetMeasuredBlack(), 0.0f);
  EXPECT_EQ(gamma->GetMeasuredMean(), 0.0f);
  // The mean is 0, and white must lie at least 0.2 above it.
  EXPECT_FLOAT_EQ(gamma->GetMeasuredWhite(), 0.2f);
  EXPECT_EQ(gamma->GetHistogram()[0], 1.0f);
  gamma->Adapt(0.05f);
  EXPECT_FLOAT_EQ(gamma->GetWhite(), 1.0f - 0.1f * 0.05f) << "W falls towards its floor";
  // At 0.005 a step the way from 1.0 down to 0.4 takes about 120 steps, so 2000 show that white
  // rests there: the floor of 0.4 holds although 0.2 was measured.
  for (int i = 0; i < 2000; ++i) gamma->Adapt(0.05f);
  EXPECT_FLOAT_EQ(gamma->GetWhite(), 0.4f);
  EXPECT_EQ(gamma->GetBlack(), 0.0f);

  std::vector<std::uint8_t> grey = Uniform(128);
  gamma->Analyse(grey.data(), 64 * 4);
  // 128 / 255 = 0.502; the minimum ranges of 0.2 put black at 0.302 and white at 0.702.
  EXPECT_NEAR(gamma->GetMeasuredMean(), 0.502f, 0.001f);
  EXPECT_NEAR(gamma->GetMeasuredBlack(), 0.302f, 0.001f);
  EXPECT_NEAR(gamma->GetMeasuredWhite(), 0.702f, 0.001f);

  // A wider pitch: only the first 64 texels of each row count.
  std::vector<std::uint8_t> padded(64u * 512u, 0);
  for (std::size_t y = 0; y < 64; ++y) {
    for (std::size_t x = 0; x < 64; ++x) padded[y * 512 + x * 4] = 255;
  }
  // A row has 128 texels, the last 64 of them zero. Reading on without the pitch would put half of
  // the 4096 texels into bin 0, so a full bin 255 proves the row step.
  gamma->Analyse(padded.data(), 512);
  EXPECT_EQ(gamma->GetHistogram()[255], 1.0f);
}

TEST_F(QySgGammaCorrectionTest, TheRampFollowsThePoints) {
  EXPECT_FLOAT_EQ(gamma->Exponent(), 1.4f);
  platform::GpuGammaRamp ramp;
  gamma->BuildRamp(ramp);
  // The ends are 127 and 65152, which is 255 x 255 + 127.
  EXPECT_EQ(ramp.red[0], 127u);
  EXPECT_EQ(ramp.green[255], 65152u);
  EXPECT_EQ(ramp.blue[128], ramp.red[128]);
  EXPECT_LT(ramp.red[128], 128u * 255u) << "an exponent above 1 darkens the middle";
  gamma->SetPoints(0.2f, 0.6f, 0.4f);
  gamma->BuildRamp(ramp);
  // Entry 51 is 51 / 255 = 0.2, the black point itself, and entry 153 is 0.6, the white point.
  EXPECT_EQ(ramp.red[51], 127u) << "at or below the black point";
  EXPECT_EQ(ramp.red[153], 65152u) << "at or above the white point";
}

TEST_F(QySgGammaCorrectionTest, TheThreeFrameCycleReducesMeasuresAndAppliesOnTheDevice) {
  TestGpuDevice& gpu = world.Gpu();
  gpu.ClearCalls();
  gamma->RenderDeferred();
  ASSERT_EQ(QySgGammaCorrection::GetPhase(), 1u);
  QyPostProcessManagerBase& post = QyPostProcessManagerBase::Get();
  QyNodeBase* image = post.GetTarget(5, 64, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(world.Texel(image, 10, 10), 0xFFFFFFFFu) << "cleared to white before the luminance pass";
  auto* material = dynamic_cast<QyDefMaterialNode*>(gamma->GetMaterial());
  EXPECT_EQ(material->GetTexture(0), nullptr) << "unbound after the pass";
  // PostCreate left the generator index at 4; the reduce pass has moved the key on to 5.
  EXPECT_EQ(material->GetKey().GetGeneratorIndex(), 5u);
  EXPECT_EQ(material->GetKey().GetListBit(), 1u);

  // The recording device draws nothing: the image stays white.
  gamma->RenderDeferred();
  ASSERT_EQ(QySgGammaCorrection::GetPhase(), 2u);
  EXPECT_EQ(gamma->GetMeasuredMean(), 1.0f);
  // Both points rise by rate times a step of 0.05: black by 0.2 x 0.05 = 0.01, mid by 0.07 x 0.05
  // = 0.0035 from 0.5.
  EXPECT_FLOAT_EQ(gamma->GetBlack(), 0.01f);
  EXPECT_FLOAT_EQ(gamma->GetMid(), 0.5035f);

  gamma->RenderDeferred();
  EXPECT_EQ(QySgGammaCorrection::GetPhase(), 0u);
  EXPECT_TRUE(gpu.gammaCalibrated());
  EXPECT_EQ(gpu.gammaRamp().red[255], 65152u);
  EXPECT_EQ(gpu.gammaRamp().green[3], QySgGammaCorrection::GetRamp().green[3]);

  // In a render-to-texture pass nothing happens.
  window->SetBaseFlags(window->GetBaseFlags() | QY_BASEFLAG_RENDER_TO_TEXTURE);
  gamma->RenderDeferred();
  // A reduce that ran would have moved the phase to 1.
  EXPECT_EQ(QySgGammaCorrection::GetPhase(), 0u);
  window->SetBaseFlags(window->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_RENDER_TO_TEXTURE));
}

TEST_F(QySgGammaCorrectionTest, ANullTargetOrAFailedReadBackReturnsToTheStartWithThePointsKept) {
  TestGpuDevice& gpu = world.Gpu();
  // Without kept targets the next reduce has to create its grab target and so meets the injected
  // fault.
  QyPostProcessManagerBase::Get().ReleaseTargets();
  gpu.FailNext(platform::GpuFault::Texture, 1);
  gamma->RenderDeferred();
  EXPECT_EQ(QySgGammaCorrection::GetPhase(), 0u) << "no grab target";

  gamma->RenderDeferred();
  ASSERT_EQ(QySgGammaCorrection::GetPhase(), 1u);
  gpu.FailNext(platform::GpuFault::Texture, 1);  // the read-back's system-memory texture
  gamma->RenderDeferred();
  // A failed measurement goes back to reducing, not on to applying, and never reaches Adapt: the
  // points below are still the defaults.
  EXPECT_EQ(QySgGammaCorrection::GetPhase(), 0u);
  EXPECT_EQ(gamma->GetBlack(), 0.0f);
  EXPECT_EQ(gamma->GetWhite(), 1.0f);
  EXPECT_EQ(gamma->GetMid(), 0.5f);
}

TEST_F(QySgGammaCorrectionTest, SwitchedOffForRenderingTheNodeKeepsSettingItsRamp) {
  TestGpuDevice& gpu = world.Gpu();
  // Entry 200 is 200 / 255 = 0.78, above the white point 0.5, so once this ramp is set it must
  // hold the top value 65152.
  gamma->SetPoints(0.0f, 0.5f, 0.25f);
  gamma->Update();  // enabled and rendered: the cycle sets the ramp
  EXPECT_NE(gpu.gammaRamp().red[200], 65152u);
  gamma->SetBaseFlags(gamma->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVERENDER));
  gamma->Update();
  EXPECT_EQ(gpu.gammaRamp().red[200], 65152u);
}

TEST_F(QySgGammaCorrectionTest, DebugPanelsShowTheMeasuresAndTheRamp) {
  // The recorder is not handed to the node; having it constructed is enough for DebugRender to
  // reach it.
  RecordingDebugManager debug;
  std::vector<std::uint8_t> grey = Uniform(128);
  gamma->Analyse(grey.data(), 64 * 4);
  gamma->DebugRender();
  ASSERT_EQ(debug.rects.size(), 2u);
  EXPECT_EQ(debug.rects[0].x, 48.0f);
  EXPECT_EQ(debug.rects[0].y, 175.0f);
  EXPECT_EQ(debug.rects[0].width, 100.0f);
  EXPECT_EQ(debug.rects[0].height, 80.0f);
  EXPECT_EQ(debug.rects[0].colourTop, 0x10808080u);
  EXPECT_EQ(debug.rects[1].y, 310.0f);
  // Three markers, the histogram, and the three ramp curves.
  ASSERT_EQ(debug.coloured.size(), 3u + 1u + 3u);
  EXPECT_EQ(debug.coloured[0].colours[0].value, 0x80008000u);
  EXPECT_EQ(debug.coloured[2].colours[0].value, 0x80000080u);
  // The marker of the measured mean lies at left + width x (0.9 v + 0.05).
  EXPECT_NEAR(debug.coloured[2].positions[0].x, 48.0f + 100.0f * (0.9f * 128.0f / 255.0f + 0.05f), 0.01f);
  // The highest bin reaches 0.95 of the panel's height.
  const auto& bins = debug.coloured[3].positions;
  // Two positions for each of the 256 bins, so the second one of bin 128 has index 257.
  ASSERT_EQ(bins.size(), 512u);
  // The panel ends at 175 + 80 = 255, and the only filled bin rises 0.95 x 80 = 76 from there, to
  // 179.
  EXPECT_NEAR(bins[128 * 2 + 1].y, 255.0f - 80.0f * 0.95f, 0.01f);
}

// Borrows the world, the window and Queued; the gamma node is set up too but not used.
class QySgThumbnailTest : public QySgGammaCorrectionTest {};

TEST_F(QySgThumbnailTest, ARequestIsKeptUntilRenderedThenCopiedIntoItsTarget) {
  QyNodePtr held(new QySgThumbnail);
  auto* thumbnail = static_cast<QySgThumbnail*>(held.Get());
  const std::uint32_t before = Queued(7);
  thumbnail->Render();
  EXPECT_EQ(Queued(7), before) << "no request";
  thumbnail->RequestCapture();
  EXPECT_EQ(thumbnail->GetGrabRequest(), 1u) << "kept while the node is not rendered";
  thumbnail->Render();
  EXPECT_EQ(Queued(7), before + 1);
  EXPECT_EQ(thumbnail->GetGrabRequest(), 0u);

  // The fault hits one texture only: the first call is left without a target and the second one
  // makes it.
  world.Gpu().FailNext(platform::GpuFault::Texture, 1);
  world.Gpu().ClearMemoryDraws();
  thumbnail->RenderDeferred();
  EXPECT_EQ(thumbnail->GetTarget(), nullptr) << "tried again at the next request";
  thumbnail->RenderDeferred();
  auto* target = dynamic_cast<QyDefRenderTargetTextureNode*>(thumbnail->GetTarget());
  ASSERT_NE(target, nullptr);
  EXPECT_STREQ(target->GetName(), "QySgThumbnail");
  EXPECT_EQ(target->GetWidth(), 256u);
  EXPECT_EQ(target->GetHeight(), 256u);
  // The grab, then the alpha fill through write mask 8.
  const auto& draws = world.Gpu().memoryDraws();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().target, EffectsWorld::Handle(target));
  EXPECT_EQ(draws.back().colourWriteMask, 8u);
  // Released here because the fixture's TearDown knows only its own node.
  held.DetachAndRelease();
}

}  // namespace
