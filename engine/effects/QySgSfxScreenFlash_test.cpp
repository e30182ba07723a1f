/*
 * Runs the flash through its fade curves, its packed fill colour and the loading of its stored
 * definition, then checks the depth-clearing node with the same fixture. The tests change the
 * definition directly and step the node by hand through the global frame delta. Update uses the
 * elapsed time before advancing it, so a test that wants the alpha at a given moment runs up to it
 * and then calls Update once more.
 */
#include "engine/effects/QySgSfxScreenFlash.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/effects/QyDefSfxScreenFlash.h"
#include "engine/effects/QySgClearZ.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/StoredBlockWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Builds a definition and one flash instance from it. The raw pointers are shortcuts to objects
// held by the two QyNodePtr members, and flash is null if the instance is of another class.
class QySgSfxScreenFlashTest : public ::testing::Test {
 protected:
  QySgSfxScreenFlashTest() {
    auto* made = new QyDefSfxScreenFlash;
    definition.Reset(made);
    flashDefinition = made;
    made->CreateInstance(instance, 0, "flash", nullptr);
    flash = dynamic_cast<QySgSfxScreenFlash*>(instance.Get());
  }
  ~QySgSfxScreenFlashTest() override { QyFrameState::SetFrameDelta(0.0f); }

  /// Updates over `seconds` of scene time in steps of `step`.
  void Run(float seconds, float step) {
    QyFrameState::SetFrameDelta(step);
    // The small margin keeps rounding in t from adding a step: 1 second in steps of 0.25 gives
    // four updates.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) flash->Update();
  }

  ScopedThrowingFatalReporter reporter;
  EffectsWorld world;
  QyNodePtr definition;
  QyDefSfxScreenFlash* flashDefinition = nullptr;
  QyNodePtr instance;
  QySgSfxScreenFlash* flash = nullptr;
};

TEST_F(QySgSfxScreenFlashTest, FadesOutLinearlyOverItsLength) {
  ASSERT_NE(flash, nullptr);
  flashDefinition->m_fFlashLength = 2.0f;
  flashDefinition->m_Colour = QyfRGBA(1.0f, 0.5f, 0.25f, 0.8f);
  EXPECT_EQ(flash->GetCurrentColour().a, 0.0f) << "idle";
  EXPECT_EQ(flash->Trigger(), 1);
  EXPECT_EQ(flash->GetBaseFlags() & 0x181u, 0x181u);
  EXPECT_EQ(flash->GetCurrentColour().a, 0.8f);
  Run(1.0f, 0.25f);
  flash->Update();  // reads the elapsed time of 1 s
  // Half of the 2 seconds have passed, so the alpha is 0.8 * (1 - 0.5) = 0.4.
  EXPECT_FLOAT_EQ(flash->GetCurrentColour().a, 0.4f);
  EXPECT_EQ(flash->GetCurrentColour().g, 0.5f);
  // The extra Update above left 1.25 seconds elapsed, so these four work with 1.25, 1.5, 1.75 and
  // 2.0 and leave 2.25. The next Update finds the flash past its length.
  Run(1.0f, 0.25f);
  flash->Update();
  EXPECT_NEAR(flash->GetCurrentColour().a, 0.0f, 1e-6f);
  flash->Update();
  EXPECT_EQ(flash->GetCurrentColour().a, 0.0f) << "over";
  const float age = flash->GetAge();
  flash->Update();
  EXPECT_EQ(flash->GetAge(), age) << "no longer grows";
}

TEST_F(QySgSfxScreenFlashTest, SwellsWithTheSineStrategyAndFollowsTheLocalTimeScale) {
  flashDefinition->m_fFlashLength = 1.0f;
  flashDefinition->m_uiFadeStrategy = 1;
  // Each scene step of 0.25 now adds 0.125 to the flash, so four steps reach 0.5, where sin(pi /
  // 2) gives the peak.
  flash->SetLocalTimeScale(0.5f);
  flash->Trigger();
  flash->Update();
  EXPECT_NEAR(flash->GetCurrentColour().a, 0.0f, 1e-6f) << "0 at the trigger";
  Run(1.0f, 0.25f);  // one second of scene time is half the flash
  flash->Update();
  EXPECT_FLOAT_EQ(flash->GetCurrentColour().a, 1.0f);
  Run(1.0f, 0.25f);
  flash->Update();
  EXPECT_NEAR(flash->GetCurrentColour().a, 0.0f, 1e-5f);

  // Length 0: the trigger colour for exactly one frame.
  flashDefinition->m_fFlashLength = 0.0f;
  flash->Trigger();
  flash->Update();
  EXPECT_EQ(flash->GetCurrentColour().a, 1.0f);
  // The frame delta left by Run has moved the elapsed time to 0.125, which is past a length of 0.
  flash->Update();
  EXPECT_EQ(flash->GetCurrentColour().a, 0.0f);

  // Reset comes straight after a trigger, so it has a lit colour to clear.
  flash->Trigger();
  flash->Reset();
  EXPECT_EQ(flash->GetCurrentColour().a, 0.0f);
  EXPECT_EQ(flash->GetAge(), 0.0f);
}

// One is 128, or 0x80, in each byte. A component of 2 gives 256 and is held at 0xFF; negative and
// NaN components give 0, and an alpha of 0.5 gives 0x40.
TEST_F(QySgSfxScreenFlashTest, FillsTheScreenInLayerSevenWithSaturatedBytes) {
  RecordingDebugManager debug;
  flash->Render();
  EXPECT_TRUE(debug.fills.empty()) << "alpha 0 draws nothing";
  struct Case {
    QyfRGBA colour;
    std::uint32_t fill;
  };
  const float nan = std::bit_cast<float>(0x7FC00000u);
  for (const Case& c :
       {Case{{1.0f, 1.0f, 1.0f, 1.0f}, 0x80808080u}, Case{{2.0f, 2.0f, 2.0f, 2.0f}, 0xFFFFFFFFu},
        Case{{3.0f, -1.0f, nan, 0.5f}, 0x40FF0000u}}) {
    flashDefinition->m_Colour = c.colour;
    flash->Trigger();
    // Emptied for each case so that the count and the first entry belong to this Render.
    debug.fills.clear();
    flash->Render();
    ASSERT_EQ(debug.fills.size(), 1u);
    EXPECT_EQ(debug.fills[0].colour, c.fill);
    EXPECT_EQ(debug.fills[0].layer, 7u);
  }
}

// A block of 208 bytes fills the definition, while one byte less makes LoadStoredFields return
// false and leaves the default length, strategy and alpha. Loading the block and fixing up its
// pointers succeed for both sizes, so the refusal comes from the field step alone.
TEST_F(QySgSfxScreenFlashTest, StoredDefinitionsDecodeAndShortBlocksAreRefused) {
  for (const std::uint32_t size : {208u, 207u}) {
    StoredBlockWriter writer;
    // Writes the block's last four bytes, which makes it end at exactly the size under test.
    writer.U32(size - 4, 0);
    writer.U32(QyDefSfxScreenFlash::STORED_FLASH_LENGTH, std::bit_cast<std::uint32_t>(2.5f));
    writer.U32(QyDefSfxScreenFlash::STORED_COLOUR + 12, std::bit_cast<std::uint32_t>(0.75f));
    if (size == 208u) writer.U32(QyDefSfxScreenFlash::STORED_FADE_STRATEGY, 1);
    auto* stored = new QyDefSfxScreenFlash;
    ASSERT_TRUE(stored->LoadStoredBlock(writer.Finish()));
    QyNodePtr held(stored);
    ASSERT_TRUE(stored->FixupPointers());
    EXPECT_EQ(stored->LoadStoredFields(), size == 208u);
    EXPECT_EQ(stored->m_fFlashLength, size == 208u ? 2.5f : 1.0f);
    EXPECT_EQ(stored->m_uiFadeStrategy, size == 208u ? 1u : 0u);
    EXPECT_EQ(stored->m_Colour.a, size == 208u ? 0.75f : 1.0f);
  }
}

using QySgClearZTest = QySgSfxScreenFlashTest;

TEST_F(QySgClearZTest, ClearsDepthAtBucketEightOutsideRenderToTextureWindows) {
  ASSERT_TRUE(world.Started());
  QySgWindowBaseNode* window = world.Window();
  ASSERT_NE(window, nullptr);
  QyNodePtr held(new QySgClearZ);
  auto* clear = static_cast<QySgClearZ*>(held.Get());
  EXPECT_STREQ(clear->GetName(), "QySgClearZ");
  // Compared as a difference, so entries already in the bucket do not matter.
  const std::uint32_t before = window->GetBucket(QyFrameState::GetUpdateBufferIndex(), 8).GetCount();
  clear->Render();
  EXPECT_EQ(window->GetBucket(QyFrameState::GetUpdateBufferIndex(), 8).GetCount(), before + 1);
  TestGpuDevice& gpu = world.Gpu();
  gpu.ClearCalls();
  clear->RenderDeferred();
  EXPECT_EQ(gpu.CountCalls("Clear(2,"), 1u);
  // The node stays the same and only the window's flag changes, so the missing clear comes from
  // RenderDeferred checking the window.
  window->SetBaseFlags(window->GetBaseFlags() | QY_BASEFLAG_RENDER_TO_TEXTURE);
  gpu.ClearCalls();
  clear->RenderDeferred();
  EXPECT_EQ(gpu.CountCalls("Clear("), 0u);
  // Takes the flag off again, since the window belongs to the world and not to this test.
  window->SetBaseFlags(window->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_RENDER_TO_TEXTURE));
}

}  // namespace
