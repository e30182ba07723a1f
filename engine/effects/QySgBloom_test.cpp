/*
 * Runs the bloom pass and the mask pass it depends on against a test GPU that records draws, and
 * checks those records rather than pixels. The fixture makes both nodes from their definitions on
 * one window; the window's bloom mark, the effect switches and the recorded draw list are the
 * state the passes share. A test that renders more than once clears the draw list between passes.
 * TargetRuns turns the list into target widths, which shows the order of the levels.
 */
#include "engine/effects/QySgBloom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/effects/QyDefBloom.h"
#include "engine/effects/QyDefBloomFilter.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgBloomFilter.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

/// A bloom and a bloom filter made from their definitions, on a screen 1024
/// pixels wide.
class QySgBloomTest : public ::testing::Test {
 protected:
  // The width of 1024 fixes the level sizes the tests expect, 512 for start level 1. PostCreate
  // makes the mask material, so it has to come before the first mask pass. The draw list is
  // cleared last so that a test counts from nothing.
  void SetUp() override {
    ASSERT_TRUE(world.Started());
    window = world.Window();
    ASSERT_NE(window, nullptr);
    QyWindowManager::Get().SetBackBufferSize(1024, 768);
    QyNodePtr bloomDefinition(new QyDefBloom);
    static_cast<QyDefBloom*>(bloomDefinition.Get())->CreateInstance(bloomNode, 0, "bloom", nullptr);
    bloom = dynamic_cast<QySgBloom*>(bloomNode.Get());
    QyNodePtr filterDefinition(new QyDefBloomFilter);
    static_cast<QyDefBloomFilter*>(filterDefinition.Get())->CreateInstance(filterNode, 0, "filter", nullptr);
    filter = dynamic_cast<QySgBloomFilter*>(filterNode.Get());
    ASSERT_NE(bloom, nullptr);
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->PostCreate(), 1);
    world.Gpu().ClearMemoryDraws();
  }
  void TearDown() override {
    // The nodes are let go here, while the world they were made in still stands.
    window->SetBloomMark(0);
    filterNode.DetachAndRelease();
    bloomNode.DetachAndRelease();
  }

  /// The widths of the targets the memory draws went into, in order, each
  /// run of draws into one target counted once; 0 for the back buffer.
  std::vector<std::uint32_t> TargetRuns() {
    // Maps the GPU handle of each target to its width, over both kinds and the powers of two from
    // 4 to 1024, because the recorded draws are matched by handle.
    std::map<platform::GpuHandle, std::uint32_t> widths;
    QyPostProcessManagerBase& post = QyPostProcessManagerBase::Get();
    for (std::uint32_t kind : {0u, 1u}) {
      for (std::uint32_t size = 4; size <= 1024; size *= 2) {
        // Asking makes the target; the pass made these already.
        auto* target = dynamic_cast<QyDefRenderTargetTextureNode*>(post.GetTarget(kind, size, 0));
        if (target) widths[EffectsWorld::Handle(target)] = target->GetWidth();
      }
    }
    std::vector<std::uint32_t> runs;
    // All bits set, so that the first draw opens a run even if its target handle is 0.
    platform::GpuHandle last = ~platform::GpuHandle{0};
    for (const auto& draw : world.Gpu().memoryDraws()) {
      // Nine taps into the 512 target give a single 512, while a return to that target after
      // another one would give a second entry.
      if (draw.target == last) continue;
      last = draw.target;
      auto found = widths.find(draw.target);
      // A handle that belongs to none of the targets asked for above is reported as 0, which the
      // tests read as the back buffer.
      runs.push_back(found == widths.end() ? 0 : found->second);
    }
    return runs;
  }
  std::uint32_t Colour(std::size_t draw) {
    std::uint32_t colour = 0;
    // Takes the colour from the draw's first vertex; memcpy makes no demand on alignment, and at()
    // throws when there is no such draw.
    std::memcpy(&colour, world.Gpu().memoryDraws().at(draw).vertices.data() + 16, 4);
    return colour;
  }

  // Members are destroyed in reverse order, so the node pointers go before the world and the
  // reporter outlives them all.
  ScopedThrowingFatalReporter reporter;
  EffectsWorld world;
  QySgWindowBaseNode* window = nullptr;
  QyNodePtr bloomNode;
  QyNodePtr filterNode;
  QySgBloom* bloom = nullptr;
  QySgBloomFilter* filter = nullptr;
};

TEST_F(QySgBloomTest, GridSetsAndTapColours) {
  EXPECT_EQ(bloom->GetBuiltGridSet(), 0u);
  ASSERT_EQ(bloom->GetTapCount(), 9u);
  EXPECT_EQ(bloom->GetTapOffset(0).x, -1.0f);
  EXPECT_EQ(bloom->GetTapOffset(0).y, 1.0f);
  // 0x80 / 9 = 14 for red, green and blue; alpha 128.
  EXPECT_EQ(bloom->TapColour(0), 0x800E0E0Eu);
  bloom->m_uiBloomGridSet = 4;
  bloom->Update();
  EXPECT_EQ(bloom->GetBuiltGridSet(), 4u);
  EXPECT_EQ(bloom->GetTapOffset(8).x, 4.0f);
  EXPECT_EQ(bloom->GetTapColour(1), 0xFFFF0000u);
  // Tap 1 is pure red, so red keeps its share of 14 (0x0E), green and blue become 0, and alpha is
  // 0x80 again.
  EXPECT_EQ(bloom->TapColour(1), 0x800E0000u);
  // A set outside the table keeps the taps; no rebuild until it changes.
  bloom->m_uiBloomGridSet = 7;
  bloom->Update();
  // The built set records what was asked for, 7, even though no taps were made from it. That is
  // what keeps later updates from trying again.
  EXPECT_EQ(bloom->GetBuiltGridSet(), 7u);
  EXPECT_EQ(bloom->GetTapColour(1), 0xFFFF0000u);
  // The switch off: no rebuild.
  QySfxManager::Find()->m_uiEnableBloom = 0;
  bloom->m_uiBloomGridSet = 1;
  bloom->Update();
  EXPECT_EQ(bloom->GetBuiltGridSet(), 7u);
  QySfxManager::Find()->m_uiEnableBloom = 1;
  // The built set is still 7 and the wanted one 1, so the change missed while the switch was off
  // is taken up now.
  bloom->Update();
  EXPECT_EQ(bloom->GetTapOffset(2).x, 3.0f);
}

TEST_F(QySgBloomTest, WithoutTheFilterThereIsNoMaskAndNoBloom) {
  QySfxManager::Find()->m_uiEnableAdaptiveBloom = 0;
  filter->RenderDeferred();
  EXPECT_EQ(window->GetBloomMark(), 0u);
  // Bloom itself is not switched off here; the window's mark of 0 is what keeps it from drawing.
  bloom->RenderDeferred();
  EXPECT_TRUE(world.Gpu().memoryDraws().empty());
  QySfxManager::Find()->m_uiEnableAdaptiveBloom = 1;

  // The mask pass: the flag, then the frame drawn back through alpha only.
  filter->RenderDeferred();
  EXPECT_EQ(window->GetBloomMark(), 1u);
  ASSERT_FALSE(world.Gpu().memoryDraws().empty());
  // 8 is the alpha bit alone, so the red, green and blue of the frame stay as they were.
  EXPECT_EQ(world.Gpu().memoryDraws().back().colourWriteMask, 8u);
  auto* material = dynamic_cast<QyDefMaterialNode*>(filter->GetMaterial());
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetKey().GetListBit(), 0u) << "cleared again";
  EXPECT_EQ(material->GetKey().GetGeneratorIndex(), 4u);
  // The filter's default values arrive in constant 0 in their own order: min 0 in x, max 1 in y.
  EXPECT_EQ(material->GetPixelConstant(0).m_Value.Get().y, 1.0f);
  EXPECT_EQ(material->GetPixelConstant(0).m_Value.Get().x, 0.0f);
}

TEST_F(QySgBloomTest, AWindowWithItsOwnTargetIsMarkedWithoutAMaskPass) {
  QyNodePtr own =
      QyTextureManagerBase::Find()->CreateTexture(64, 64, QY_TEXFLAG_RENDER_TARGET | 1u, 1, nullptr, 0);
  ASSERT_TRUE(own);
  window->SetRenderTarget(own.Get(), 0);
  filter->RenderDeferred();
  EXPECT_EQ(window->GetBloomMark(), 1u);
  EXPECT_TRUE(world.Gpu().memoryDraws().empty());
  // The window drops the texture before the test lets it go. Its mark is still 1 from the pass
  // above, hence the reset to 0 before the next check.
  window->SetRenderTarget(nullptr, 0);
  // A render-to-texture pass gets neither.
  window->SetBloomMark(0);
  window->SetBaseFlags(window->GetBaseFlags() | QY_BASEFLAG_RENDER_TO_TEXTURE);
  filter->RenderDeferred();
  EXPECT_EQ(window->GetBloomMark(), 0u);
  window->SetBaseFlags(window->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_RENDER_TO_TEXTURE));
  own.DetachAndRelease();
}

TEST_F(QySgBloomTest, LevelsHalveFromTheStartLevelAndTheSumIsAdded) {
  window->SetBloomMark(1);
  bloom->RenderDeferred();
  // Four levels of nine taps, the sum of four, the sum over the frame.
  EXPECT_EQ(TargetRuns(), (std::vector<std::uint32_t>{512, 256, 128, 64, 512, 0}));
  // 36 taps, 4 draws for the sum and 1 over the frame make 41.
  EXPECT_EQ(world.Gpu().memoryDraws().size(), 4u * 9u + 4u + 1u);
  EXPECT_EQ(Colour(0), 0x800E0E0Eu);
  // Draws 0 to 35 are the taps, so 36 is the first draw of the sum.
  EXPECT_EQ(Colour(36), 0x80808080u);

  world.Gpu().ClearMemoryDraws();
  bloom->m_uiBloomLevels = 6;
  bloom->RenderDeferred();
  // The first level is 1024 / 2 = 512 and the sixth 512 / 32 = 16; after it the sum goes into a
  // target of 512 again.
  EXPECT_EQ(TargetRuns(), (std::vector<std::uint32_t>{512, 256, 128, 64, 32, 16, 512, 0}));

  world.Gpu().ClearMemoryDraws();
  bloom->m_uiBloomLevels = 7;
  bloom->RenderDeferred();
  // The seven levels are still drawn, down to 8, but neither the sum nor the draw over the frame
  // follows.
  EXPECT_EQ(TargetRuns(), (std::vector<std::uint32_t>{512, 256, 128, 64, 32, 16, 8})) << "nothing added";

  world.Gpu().ClearMemoryDraws();
  bloom->m_uiBloomLevels = 4;
  bloom->m_uiStartLevel = 32;  // a shift past the width: no target, no pass
  bloom->RenderDeferred();
  // The mark was set at the top of the test, so the empty list comes from the start level and not
  // from a missing mask.
  EXPECT_TRUE(world.Gpu().memoryDraws().empty());
}

TEST_F(QySgBloomTest, ANullLevelTargetEndsTheRenderItBegan) {
  window->SetBloomMark(1);
  QyPostProcessManagerBase& post = QyPostProcessManagerBase::Get();
  // With the targets released, asking makes them anew. The first level's and the sum's targets are
  // made in advance, so that the one failing texture is the 256 target of the second level.
  post.ReleaseTargets();
  ASSERT_NE(post.GetTarget(0, 512, 0), nullptr);
  ASSERT_NE(post.GetTarget(1, 512, 0), nullptr);
  const platform::GpuHandle before = world.Gpu().GetRenderTarget();
  world.Gpu().FailNext(platform::GpuFault::Texture, 1);  // the second level's target
  bloom->RenderDeferred();
  EXPECT_EQ(TargetRuns(), (std::vector<std::uint32_t>{512}));
  // Both records of the current target, the GPU's and the window manager's, have to be back where
  // they were, or later draws would land in the 512 target.
  EXPECT_EQ(world.Gpu().GetRenderTarget(), before);
  EXPECT_EQ(QyWindowManager::Get().GetCurrentRenderTarget(), nullptr);
}

}  // namespace
