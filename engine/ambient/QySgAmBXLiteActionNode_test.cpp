/*
 * Drives action nodes through a connected test world and inspects the documents they send. The
 * checks lean on the shared action number: it appears in the document text, so it shows whether a
 * document was built anew or reused. Base flags are checked too, since a trigger has to register
 * even where nothing is sent.
 */
#include "engine/ambient/QySgAmBXLiteActionNode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ambient/amBXLite.h"
#include "tests/support/AmbientTestWorld.h"

namespace {

// Packs the parts at the shifts the definition uses: Word(1, 5, 0x3) is 0xA0203.
constexpr std::uint32_t Word(std::uint32_t type, std::uint32_t subType, std::uint32_t locations) {
  return (subType << 17) | (type << 9) | locations;
}

TEST(QySgAmBXLiteActionNodeTest, EachBuildTakesTheNextNumberAndIsSentAtEveryTrigger) {
  AmbientTestWorld world;
  world.Connect();
  QySgAmBXLiteActionNode* flash = world.MakeAction(0.5f, Word(1, 5, 0x3), QyVector4(0.9f, 0.4f, 0.0f, 1.0f));
  QySgAmBXLiteActionNode* rumble = world.MakeAction(1.0f, Word(0, 0, 0), QyVector4(1, 1, 1, 1));
  // Empties the log after setup, so the counts below cover the triggers alone.
  world.ClearSent();
  flash->Trigger();
  flash->Trigger();  // the same document again
  rumble->Trigger();
  ASSERT_EQ(world.Sent().size(), 3u);
  EXPECT_EQ(world.Sent()[0], world.Sent()[1]);
  // A flash names every location whatever its "Pos" bits, and ignores SubType.
  EXPECT_NE(world.Sent()[0].find("amBXL_action_exp_0\n"), std::string::npos);
  EXPECT_NE(world.Sent()[0].find("<location> n ne e se s sw w nw c</location>"), std::string::npos);
  EXPECT_NE(world.Sent()[0].find("<value>80 40 0</value>"), std::string::npos);
  // Number 1, not 2: the flash's second trigger reused its document and took no number.
  EXPECT_NE(world.Sent()[2].find("amBXL_action_exp_1\n"), std::string::npos);
  EXPECT_NE(world.Sent()[2].find("<state>lightning</state>\n\t\t\t<location></location>\n"),
            std::string::npos);
  EXPECT_EQ(flash->GetBaseFlags() & 0x181u, 0x181u);

  // StopTrigger releases the document: the next Trigger builds number 2.
  flash->StopTrigger();
  EXPECT_EQ(flash->GetDocument(), nullptr);
  EXPECT_EQ(flash->GetBaseFlags() & 0x181u, 0u);
  world.ClearSent();
  flash->Trigger();
  ASSERT_EQ(world.Sent().size(), 1u);
  EXPECT_NE(world.Sent()[0].find("amBXL_action_exp_2\n"), std::string::npos);
}

TEST(QySgAmBXLiteActionNodeTest, UnknownActionsAndAnOffManagerBuildNothing) {
  AmbientTestWorld world;
  world.Connect();
  QySgAmBXLiteActionNode* unknown = world.MakeAction(1.0f, Word(2, 0, 0x1FF), QyVector4(1, 1, 1, 1));
  // Effect 8 lies just past the last known one, 7, so no rumble document is made.
  QySgAmBXLiteActionNode* badRumble = world.MakeAction(1.0f, Word(0, 8, 0x1FF), QyVector4(1, 1, 1, 1));
  QySgAmBXLiteActionNode* flash = world.MakeAction(1.0f, Word(1, 0, 0), QyVector4(1, 1, 1, 1));
  world.ClearSent();
  unknown->Trigger();
  badRumble->Trigger();
  EXPECT_TRUE(world.Sent().empty());
  // Builds that yield no document use up no action number.
  EXPECT_EQ(amBXL_GlobalState().actionNumber, 0);
  EXPECT_EQ(unknown->GetBaseFlags() & 0x181u, 0x181u);
  // With the manager off, even a valid flash never reaches CreateAction, hence the null document
  // below.
  world.Manager().SetEnabled(0);
  world.ClearSent();
  flash->Trigger();
  EXPECT_EQ(flash->GetDocument(), nullptr);
  EXPECT_TRUE(world.Sent().empty());
  EXPECT_EQ(amBXL_GlobalState().actionNumber, 0);
}

}  // namespace
