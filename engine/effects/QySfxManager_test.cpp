/*
 * Checks the effect manager inside a started engine world: its class list, attributes, menu and
 * icons, the switches as changed by a settings file, and the lightning material it builds. The
 * fixture starts the world and looks the manager up, and each test then reads the results of
 * registration and Init through public getters. Expected names and numbers are mostly written out
 * as literals, so a changed constant in the manager shows up as a failure.
 */
#include "engine/effects/QySfxManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyResTextureBase.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Members are constructed in the order they are declared, and this order counts: the reporter is
// in place before the world starts, and the manager is looked up only once the world is there.
class QySfxManagerTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so the tests can use the
  // manager pointer without checking it again.
  void SetUp() override {
    ASSERT_TRUE(world.Started());
    ASSERT_NE(manager, nullptr);
  }

  ScopedThrowingFatalReporter reporter;
  EffectsWorld world;
  QySfxManager* manager = QySfxManager::Find();
};

TEST_F(QySfxManagerTest, InitRegistersTheEffectClassesInOrder) {
  EXPECT_STREQ(manager->GetName(), "QySfxManager");
  // A literal and not QY_SFX_MANAGER_PRIORITY, so that changing the constant is noticed.
  EXPECT_EQ(manager->GetPriority(), -910);
  // The exact order in which Init adds the descriptors, starting with the manager's own.
  const std::vector<std::string> expected = {
      "QySfxManager",
      "QyDefSfxLightningNode",
      "QySgSfxLightningNode",
      "QyDefSfxBranchedLightningNode",
      "QySgSfxBranchedLightningNode",
      "QyDefSfxPlacer",
      "QySgSfxPlacer",
      "QySgGammaCorrection",
      "QyDefMotionBlur",
      "QySgMotionBlur",
      "QyDefBloom",
      "QySgBloom",
      "QySgJovCentrifuge",
      "QyDefSfxArcCylinderNode",
      "QySgSfxArcCylinderNode",
      "QyDefSfxSplineLightningNode",
      "QySgSfxSplineLightningNode",
      "QyDefFilter",
      "QySgFilter",
      "QyDefFilterColour",
      "QyDefBloomFilter",
      "QySgBloomFilter",
      "QyDefSfxScreenFlash",
      "QySgSfxScreenFlash",
      "QyDefSfxHeatHaze",
      "QySgSfxHeatHaze",
      "QyDefSfxTV",
      "QySgSfxTV",
      "QyDefFollowSplineNode",
      "QySgFollowSplineNode",
  };
  const QyArray<QyClassDesc*>& classes = manager->GetClasses();
  // Fatal, because the loop indexes the expected list by the manager's count and would run past
  // its end if that were larger.
  ASSERT_EQ(classes.GetCount(), expected.size());
  for (std::uint32_t i = 0; i < classes.GetCount(); ++i) {
    EXPECT_EQ(classes[i]->GetName().GetText(), expected[i]) << i;
  }
}

TEST_F(QySfxManagerTest, SwitchesMenuAndIcons) {
  QyClassDesc* desc = QySfxManager::StaticClassDesc();
  const QyArray<QyAttribute*>& attributes = desc->GetAttributes().GetChildren();
  const char* names[] = {"m_uiEnableAdaptiveGamma", "m_uiEnableBloom", "m_uiEnableEmotionFilter",
                         "m_uiEnableBlurr", "m_uiEnableAdaptiveBloom"};
  ASSERT_EQ(attributes.GetCount(), std::size(names));
  // Position i must match in name and in type, so swapping two AddValue calls fails as well.
  for (std::uint32_t i = 0; i < std::size(names); ++i) {
    EXPECT_STREQ(attributes[i]->GetName().GetText(), names[i]);
    EXPECT_EQ(attributes[i]->GetType(), 0x10004u);
  }
  // Adaptive gamma is the one switch that starts at 0. These defaults must agree with what IsOn
  // answers when there is no manager.
  EXPECT_EQ(manager->m_uiEnableAdaptiveGamma, 0u);
  for (std::uint32_t value : {manager->m_uiEnableBloom, manager->m_uiEnableEmotionFilter,
                              manager->m_uiEnableBlurr, manager->m_uiEnableAdaptiveBloom}) {
    EXPECT_EQ(value, 1u);
  }
  // Indices 0 and 1 are the two arguments of SetIcons, which are given the same file.
  EXPECT_STREQ(desc->GetIcon(0).GetText(), "Icons/QySfx.bmp");
  EXPECT_STREQ(desc->GetIcon(1).GetText(), "Icons/QySfx.bmp");
  const QyEditorMenu& menu = desc->GetEditorMenu();
  EXPECT_STREQ(menu.GetTitle().GetText(), "Sfx Menu");
  const auto& entries = menu.GetRoot().GetChildren();
  // The counts are fatal checks since children are indexed right after them. Looking at the last
  // leaf of each sub-menu, 3 of 4 and 6 of 7, catches a leaf added, dropped or moved at the end.
  ASSERT_EQ(entries.GetCount(), 2u);
  EXPECT_STREQ(entries[0]->GetLabel().GetText(), "World Fx");
  ASSERT_EQ(entries[0]->GetChildren().GetCount(), 4u);
  EXPECT_EQ(entries[0]->GetChildren()[3]->GetParameter(), QyMakeTag("QXPP"));
  EXPECT_STREQ(entries[1]->GetLabel().GetText(), "Post Processing Fx");
  ASSERT_EQ(entries[1]->GetChildren().GetCount(), 7u);
  EXPECT_STREQ(entries[1]->GetChildren()[1]->GetLabel().GetText(), "Add Bloom Luminance Filter Node");
  EXPECT_EQ(entries[1]->GetChildren()[6]->GetParameter(), QyMakeTag("QXTV"));
}

TEST_F(QySfxManagerTest, ASettingsFileSwitchesAnEffectOffFromTheNextRead) {
  EXPECT_TRUE(QySfxManager::IsOn(QySfxSwitch::Bloom));
  EXPECT_FALSE(QySfxManager::IsOn(QySfxSwitch::AdaptiveGamma));
  // Two assignments in the text, two reported as applied. The 7 is there to show that a switch is
  // compared with 0 and not with 1.
  ASSERT_EQ(EffectsWorld::ApplySettings("[QySfxManager]\nm_uiEnableBloom=0\nm_uiEnableAdaptiveGamma=7\n"), 2);
  EXPECT_FALSE(QySfxManager::IsOn(QySfxSwitch::Bloom));
  EXPECT_TRUE(QySfxManager::IsOn(QySfxSwitch::AdaptiveGamma)) << "any value but 0 is on";
  EXPECT_TRUE(QySfxManager::IsOn(QySfxSwitch::Blur)) << "the others go on";
  EXPECT_TRUE(QySfxManager::IsOn(QySfxSwitch::EmotionFilter));
  EXPECT_TRUE(QySfxManager::IsOn(QySfxSwitch::AdaptiveBloom));
}

TEST_F(QySfxManagerTest, InitBuildsTheLightningMaterialAndItsAlphaBand) {
  QyNodePtr found = QyMaterialManagerBase::Find()->FindDefByName("Qy_SfxDefaultMaterial_Lightning");
  auto* material = dynamic_cast<QyDefMaterialNode*>(found.Get());
  ASSERT_NE(material, nullptr);
  // The word after the single states were applied on top of the base word 0x841C61, so this covers
  // both steps together.
  EXPECT_EQ(material->GetRenderStateWord(), 0x861C59u);
  EXPECT_EQ(material->GetKey().GetGeneratorIndex(), 3u);
  ASSERT_EQ(material->GetStageCount(), 1u);
  auto* texture = dynamic_cast<QyDefTextureNode*>(material->GetTexture(0));
  ASSERT_NE(texture, nullptr);
  EXPECT_STREQ(texture->GetName(), "Qy_SfxDefualtTexture_Lightning");
  auto* resource = dynamic_cast<QyResTextureBase*>(texture->GetResource());
  ASSERT_NE(resource, nullptr);
  // Tests just the bit that the manager adds; the rest of the word is left open.
  EXPECT_NE(resource->m_uiSamplerWord & 0x1000u, 0u);
  EXPECT_EQ(resource->m_usWidth, 16u);
  EXPECT_EQ(resource->m_usHeight, 16u);
  const auto pixels = resource->GetPixelData();
  // At least 1024 bytes must be there before the loop indexes them; more is accepted.
  ASSERT_GE(pixels.size(), 16u * 16u * 4u);
  // First, middle and last row stand for all 16, which should be alike. Row 7, column 8 starts at
  // byte (112 + 8) * 4 = 480, with its alpha at 483.
  for (std::size_t row : {0u, 7u, 15u}) {
    for (std::size_t column = 0; column < 16; ++column) {
      const std::size_t at = (row * 16 + column) * 4;
      EXPECT_EQ(pixels[at], 0xFF);
      EXPECT_EQ(pixels[at + 1], 0xFF);
      EXPECT_EQ(pixels[at + 2], 0xFF);
      EXPECT_EQ(pixels[at + 3], QySfxManager::LIGHTNING_ALPHA[column]) << row << "," << column;
    }
  }
  // The loop above compares the texture with the same table it was built from, so a wrong table
  // would pass there. These two literals pin the table itself.
  EXPECT_EQ(QySfxManager::LIGHTNING_ALPHA[7], 255);
  EXPECT_EQ(QySfxManager::LIGHTNING_ALPHA[15], 0);
}

}  // namespace
