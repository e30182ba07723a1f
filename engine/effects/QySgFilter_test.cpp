/*
 * Drives a colour filter by hand, frame by frame, and checks both its own current values and the
 * published static pair. The fixture builds a definition with three presets and one instance;
 * Frame sets the scene delta and runs one Update, so blend times are exact sums of the deltas
 * given. The last test stands apart and loads preset definitions from stored blocks of different
 * lengths.
 */
#include "engine/effects/QySgFilter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QyScenePause.h"
#include "engine/effects/QyDefFilter.h"
#include "engine/effects/QyDefFilterColour.h"
#include "engine/effects/QySfxManager.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/StoredBlockWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Half way from white these give 0.8, 0.7 and 0.6, the numbers the blend test expects.
const QyfRGBA kSepia{0.6f, 0.4f, 0.2f, 1.0f};
const QyfRGBA kSepiaAdd{0.2f, 0.1f, 0.0f, 0.0f};

/// A filter definition with presets "None", "Sepia" and an unnamed one, and
/// an instance of it.
class QySgFilterTest : public ::testing::Test {
 protected:
  // The published values are static and outlive a test, so they are reset both here and in the
  // destructor. The order of the presets matters: position 0 is the one Trigger blends to.
  QySgFilterTest() {
    QySgFilter::ResetPublished();
    auto* filter = new QyDefFilter;
    definition.Reset(filter);
    AddPreset("None", {1.0f, 1.0f, 1.0f, 1.0f}, {});
    AddPreset("Sepia", kSepia, kSepiaAdd);
    AddPreset(nullptr, {0.0f, 0.0f, 1.0f, 1.0f}, {});
    filter->CreateInstance(instance, 0, "QySgFilter", nullptr);
    node = static_cast<QySgFilter*>(instance.Get());
  }
  ~QySgFilterTest() override {
    // The frame delta, the pause flag and the switch are set outside the node by these tests and
    // are put back for the next one.
    QyFrameState::SetFrameDelta(0.0f);
    g_scenePaused = 0;
    if (QySfxManager* manager = QySfxManager::Find()) manager->m_uiEnableEmotionFilter = 1;
    QySgFilter::ResetPublished();
    instance.Reset();
    definition->Detach();  // the presets and the filter hold each other
  }

  void AddPreset(const char* name, const QyfRGBA& colour, const QyfRGBA& intensity) {
    QyNodePtr preset(new QyDefFilterColour);
    auto* made = static_cast<QyDefFilterColour*>(preset.Get());
    if (name) made->SetName(name);
    made->SetFilterColour(colour);
    made->SetFilterIntensity(intensity);
    // A failed ASSERT leaves just this helper, not the constructor that called it.
    ASSERT_TRUE(static_cast<QyDefFilter*>(definition.Get())->AddChild(made));
  }
  void Frame(float seconds) {
    QyFrameState::SetFrameDelta(seconds);
    node->Update();
  }

  // Destroyed in reverse order: the node pointers go first, then the engine, and the reporter
  // last.
  ScopedThrowingFatalReporter reporter;
  HeadlessEngine engine;
  QyNodePtr definition;
  QyNodePtr instance;
  QySgFilter* node = nullptr;
};

TEST_F(QySgFilterTest, ANewInstanceIsOffUntilTriggeredWhichBlendsToTheFirstPreset) {
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u);
  EXPECT_EQ(node->GetDefaultBlendTime(), 1.0f);
  // Puts the current values on Sepia at once, so that the trigger has a real distance to blend
  // back.
  ASSERT_TRUE(node->BlendToPreset("Sepia", 0.0f));
  EXPECT_EQ(node->Trigger(), 1);
  // Three bits, 0x100, 0x80 and 0x1, must all be set after the trigger.
  EXPECT_EQ(node->GetBaseFlags() & 0x181u, 0x181u);
  // Red tells the presets apart: 1.0 for "None", 0.6 for "Sepia" and 0.0 for the unnamed one.
  EXPECT_EQ(node->GetTargetColour().r, 1.0f) << "the first preset, \"None\"";
  EXPECT_EQ(node->GetBlendDuration(), 1.0f);
  // A definition without ActiveRender makes an enabled instance.
  definition->SetBaseFlags(definition->GetBaseFlags() &
                           ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVERENDER));
  QyNodePtr second;
  static_cast<QyDefFilter*>(definition.Get())->CreateInstance(second, 0, "second", nullptr);
  EXPECT_EQ(second->GetBaseFlags() & QY_BASEFLAG_ENABLED, QY_BASEFLAG_ENABLED);
}

TEST_F(QySgFilterTest, BlendsLinearlyByTheSceneDeltaAndPublishes) {
  node->SetLocalTimeScale(0.25f);  // not used: the scene delta drives the blend
  ASSERT_TRUE(node->BlendToPreset("Sepia", 0.5f));
  // t = 0.25 / 0.5 = 0.5, so red goes from 1.0 half way to 0.6, which is 0.8, and the red addend
  // from 0 half way to 0.2, which is 0.1. The local scale of 0.25 would have given t = 0.125.
  Frame(0.25f);
  EXPECT_FLOAT_EQ(node->GetCurrentColour().r, 0.8f);
  EXPECT_FLOAT_EQ(node->GetCurrentColour().b, 0.6f);
  EXPECT_FLOAT_EQ(node->GetCurrentIntensity().r, 0.1f);
  EXPECT_FLOAT_EQ(QySgFilter::GetPublished().m_Multiplier.g, 0.7f);
  EXPECT_FLOAT_EQ(QySgFilter::GetPublished().m_Addend.g, 0.05f);
  // Elapsed is now 0.5, no longer below the duration, so t is exactly 1 and the times are cleared.
  Frame(0.25f);
  EXPECT_EQ(node->GetCurrentColour().r, kSepia.r) << "the end lands exactly on the target";
  EXPECT_EQ(node->GetBlendDuration(), 0.0f);
  EXPECT_EQ(node->GetBlendElapsed(), 0.0f);
  EXPECT_EQ(QySgFilter::GetPublished().m_Addend.r, kSepiaAdd.r);
}

TEST_F(QySgFilterTest, TheSwitchOffPublishesIdentityAndHoldsTheBlend) {
  ASSERT_TRUE(node->BlendToPreset("Sepia", 1.0f));
  Frame(0.5f);
  QySfxManager* manager = QySfxManager::Find();
  ASSERT_NE(manager, nullptr);
  manager->m_uiEnableEmotionFilter = 0;
  Frame(0.25f);
  EXPECT_EQ(QySgFilter::GetPublished().m_Multiplier.r, 1.0f);
  EXPECT_EQ(QySgFilter::GetPublished().m_Addend.r, 0.0f);
  EXPECT_EQ(node->GetBlendElapsed(), 0.5f) << "the blend stands still";
  manager->m_uiEnableEmotionFilter = 1;
  // The 0.25 seconds with the switch off were not counted, so elapsed is 0.5 + 0.25 = 0.75 and red
  // is 1 - 0.75 * 0.4 = 0.7.
  Frame(0.25f);
  EXPECT_FLOAT_EQ(node->GetCurrentColour().r, 1.0f - 0.75f * 0.4f);
  EXPECT_FLOAT_EQ(QySgFilter::GetPublished().m_Multiplier.r, node->GetCurrentColour().r);
}

TEST_F(QySgFilterTest, PauseZeroTimeUnknownNamesAndPositions) {
  ASSERT_TRUE(node->BlendToPreset("Sepia", 1.0f));
  // A paused Update returns before it advances or publishes, so the identity set by the fixture is
  // still there.
  g_scenePaused = 1;
  Frame(0.5f);
  EXPECT_EQ(node->GetBlendElapsed(), 0.0f);
  EXPECT_EQ(QySgFilter::GetPublished().m_Multiplier.r, 1.0f) << "nothing published";
  g_scenePaused = 0;

  // An unknown name leaves the running blend alone.
  EXPECT_FALSE(node->BlendToPreset("Noir", 0.0f));
  EXPECT_FALSE(node->BlendToPreset(nullptr, 0.0f));
  // A match with time 0 would have set the duration to 0, so the 1.0 shows that neither call began
  // a blend.
  EXPECT_EQ(node->GetBlendDuration(), 1.0f);
  EXPECT_EQ(node->GetTargetColour().g, kSepia.g);

  // Time 0 shows the target at once; the unnamed preset is "NoName".
  ASSERT_TRUE(node->BlendToPreset("NoName", 0.0f));
  EXPECT_EQ(node->GetCurrentColour().b, 1.0f);
  EXPECT_EQ(node->GetCurrentColour().r, 0.0f);
  // A blend of time 0 changes the node's current values at once, but the published ones follow at
  // the next Update.
  Frame(0.1f);
  EXPECT_EQ(QySgFilter::GetPublished().m_Multiplier.r, 0.0f);

  // Positions: past the last changes nothing, negative blends to neutral.
  EXPECT_FALSE(node->BlendToPresetAt(3, 0.0f));
  EXPECT_EQ(node->GetCurrentColour().r, 0.0f);
  EXPECT_TRUE(node->BlendToPresetAt(1, 0.0f));
  EXPECT_EQ(node->GetCurrentColour().r, kSepia.r);
  EXPECT_TRUE(node->BlendToPresetAt(-1, 0.0f));
  EXPECT_EQ(node->GetCurrentColour().r, 1.0f);
  EXPECT_EQ(node->GetCurrentIntensity().r, 0.0f);

  // A negative time never advances and leaves the current values.
  node->BlendToColour(kSepia, kSepiaAdd, -1.0f);
  // The duration of -1 is not above the elapsed 0, so Update skips the blend, and red stays at the
  // neutral 1.0.
  Frame(0.5f);
  EXPECT_EQ(node->GetCurrentColour().r, 1.0f);

  node->SetDefaultBlendTime(2.0f);
  EXPECT_TRUE(node->BlendToPresetDefault("Sepia"));
  EXPECT_EQ(node->GetBlendDuration(), 2.0f);
}

TEST(QyDefFilterColourTest, StoredPresetsDecodeAndShortBlocksAreRefused) {
  ScopedThrowingFatalReporter reporter;
  // 216 bytes is the length accepted here, 215 is one byte short, and 184 is shorter by the 32
  // bytes of the eight floats.
  for (const std::uint32_t size : {216u, 215u, 184u}) {
    StoredBlockWriter writer;
    // A word at the very end gives the block its wanted length; the values written below replace
    // it where they overlap.
    writer.U32(size - 4, 0);
    const float values[8] = {0.5f, 0.25f, 0.125f, 1.0f, 0.1f, 0.2f, 0.3f, 0.4f};
    for (std::uint32_t i = 0; i < 8; ++i) {
      const std::uint32_t at = QyDefFilterColour::STORED_FILTER_COLOUR + i * 4;
      // A value that would not fit whole is left out, as writing it would make the short block
      // longer.
      if (at + 4 <= size) writer.U32(at, std::bit_cast<std::uint32_t>(values[i]));
    }
    std::vector<std::uint8_t> block = writer.Finish();
    auto* preset = new QyDefFilterColour;
    QyNodePtr held;
    ASSERT_TRUE(preset->LoadStoredBlock(std::move(block)));
    held.Reset(preset);
    ASSERT_TRUE(preset->FixupPointers());
    // The fields are read last, after the block is loaded and its pointers are fixed up. The first
    // two steps succeed for the short blocks as well; the length is refused here.
    const bool loaded = preset->LoadStoredFields();
    EXPECT_EQ(loaded, size == 216u) << size;
    if (loaded) {
      EXPECT_EQ(preset->GetFilterColour().g, 0.25f);
      EXPECT_EQ(preset->GetFilterIntensity().a, 0.4f);
    } else {
      // Green is still the 1.0 a new preset starts with, not the stored 0.25.
      EXPECT_EQ(preset->GetFilterColour().g, 1.0f) << "nothing changed";
    }
  }
}

}  // namespace
