/*
 * Pins down constants and shared objects that other code reaches by index or through an accessor.
 * The first test samples fixed slots of the name tables, the second checks that accessors hand out
 * one lasting object, and the third compares the default character record field by field. The
 * comparisons are exact, so reordering a table or retuning a number shows up here.
 */
#include "game/app/ZORStaticTables.h"

#include <gtest/gtest.h>

#include "game/characters/ZORCharacterConstants.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "xq/util/XQRandomMersenneTwister.h"

namespace {

TEST(ZORStaticTablesTest, GuiNameTablesKeepTheirOrder) {
  EXPECT_STREQ(ZORGuiNames<kZORFrontEndNames>()[1].c_str(), "FEL_Root_Layer");
  EXPECT_STREQ(ZORGuiNames<kZORFrontEndNames>()[11].c_str(), "FE_HideModals");
  EXPECT_STREQ(ZORGuiNames<kZORPdaNames>()[11].c_str(), "PDAL_Nav_Notes");
  EXPECT_STREQ(ZORGuiNames<kZORHackingPuzzleNames>()[6].c_str(), "HACKL_Creation_Opts");
  EXPECT_STREQ(kZORGuiFiles[0], "data\\global\\ui\\Calvorn.xml");
  // The other checks sample single slots; these two fix the whole length, so an added or dropped
  // key fails even at the end.
  EXPECT_EQ(std::size(kZORSettingsKeys), 12u);
  EXPECT_EQ(std::size(kZORTextBlockKeys), 9u);
}

TEST(ZORStaticTablesTest, ObjectsBuiltOnce) {
  XQRandomMersenneTwister fresh(7);
  // Both generators must be at their first draw: this holds as long as nothing earlier in the
  // process has drawn from the shared one.
  EXPECT_EQ(ZORCharacterRandom().IRandom(0, 1000), fresh.IRandom(0, 1000));
  // The saved-games folder holds the default name and longer ones whole.
  ZORSavedGamesFolderName() = u"Calvorn - Thessary";
  // 7 letters, 3 for the spaced dash and 8 letters make 18 UTF-16 units.
  EXPECT_EQ(ZORSavedGamesFolderName().size(), 18u);
  ZORSavedGamesFolderName() = std::u16string(129, u'x');
  EXPECT_EQ(ZORSavedGamesFolderName().size(), 129u);
  EXPECT_EQ(&ZORPlayerScriptEvent::Instance(), &ZORPlayerScriptEvent::Instance());
}

TEST(ZORCharacterConstantsTest, TheDefaultRecord) {
  const ZORCharacterConstantsEntry& entry = ZORCharacterConstants::Instance().GetDefault();
  EXPECT_EQ(entry.m_name, "default");
  const float values[] = {entry.m_aaa,
                          entry.m_eee,
                          entry.m_ooo,
                          entry.m_fvl,
                          entry.m_mbp,
                          entry.m_lll,
                          entry.m_shh,
                          entry.m_topSpeedCreeping,
                          entry.m_topSpeedWalking,
                          entry.m_topSpeedRunning,
                          entry.m_shimmyCycleDistance,
                          entry.m_sidestepCycleDistance,
                          entry.m_ladderCycleDistance,
                          entry.m_railingCycleDistance};
  // Paired with the values above by index, so both lists must keep the same order and length.
  const float expected[] = {1.0f,  1.0f,        1.0f,       1.0f, 1.0f, 1.0f, 1.0f,
                            1.48f, 0.93002325f, 3.4441376f, 0.5f, 0.3f, 1.0f, 0.7f};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(values[i], expected[i]) << i;
  // The default record is reachable although the entry count is zero, so it is not counted as an
  // entry.
  EXPECT_EQ(ZORCharacterConstants::Instance().GetNumEntries(), 0u);
}

}  // namespace
