/*
 * Checks which actions each mode leaves in the map, and that image ids outside the icon table fall
 * back to the action's own icon. A small subclass supplies fixed movement and indisposed actions
 * and counts the arranging calls, while a text form of the list makes order and ids comparable in
 * one string. The fixture builds a world with a player and a door whose variables include a
 * missing entry and an image id out of range.
 */
#include "game/interface/ZORInteractMapPopulate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/frontend/ZORCommonUIComponents.h"
#include "game/interface/ZORInteractTestHelpers.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/IconTextureLoader.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// A filling map whose movements and arranging the test records.
class FillingMap final : public ZORInteractMapPopulate {
 public:
  using ZORInteractMapPopulate::ZORInteractMapPopulate;
  void AddMovementActions() override { AddAction(8, -1); }
  std::int32_t AddIndisposedActions(const char* const* /*objectName*/) override {
    AddAction(6, -1);
    return indisposedResult;
  }
  // Counts instead of arranging, so the lists below show the order in which actions were added.
  void ArrangeActions() override { ++arranged; }

  std::int32_t indisposedResult = 1;
  int arranged = 0;
};

// Writes each action as action id, slash, image id, separated by spaces; an empty list gives an
// empty string.
std::string Actions(const ZORInteractMapBase& map) {
  std::string text;
  for (std::int32_t i = 0; i < map.GetNumActions(); ++i) {
    const ZORButtonMapAction& action = map.GetActionAt(static_cast<std::uint32_t>(i));
    if (!text.empty()) text += " ";
    text += std::to_string(action.m_actionID) + "/" + std::to_string(action.m_imageID);
  }
  return text;
}

using ZORInteractTestHelpers::kDoor;
// The populate calls take the address of a name, so "no object" is a valid pointer to this null
// name.
const char* const kNone = nullptr;

class ZORInteractMapPopulateTest : public ::testing::Test {
 protected:
  ZORInteractMapPopulateTest() {
    w.Platform().SetLoader(std::make_unique<IconTextureLoader>());
    ZORCommonUIComponents::ResetForTest();
  }
  // The common components are a shared instance, so they are reset on both sides of a test to keep
  // textures from carrying over.
  ~ZORInteractMapPopulateTest() override { ZORCommonUIComponents::ResetForTest(); }

  ScopedThrowingFatalReporter reporter;
  // The door stores its variables in a different order from kActionVariables and has no
  // button_map_special_1. The world must be declared before the map, which is built from its
  // logic.
  GameLogicWorld w{GameObjectBlock("hero",
                                   "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n"
                                   "\tB:\tis_static_mode = FALSE\r\n") +
                       GameObjectBlock("door",
                                       "\tI[2]:\tbutton_map_examine\r\n\t\t[0] = 1\r\n\t\t[1] = 5\r\n"
                                       "\tI[2]:\tbutton_map_action\r\n\t\t[0] = 11\r\n\t\t[1] = -1\r\n"
                                       "\tI[2]:\tbutton_map_special_2\r\n\t\t[0] = 2\r\n\t\t[1] = 30\r\n"),
                   {{"hero", ZOR_LOBTYPE_PLAYER}}};
  FillingMap map{&w.Logic()};
};

TEST_F(ZORInteractMapPopulateTest, EachModeFillsItsActions) {
  // Free roaming: the movements, then the object's variables in their order.
  map.PopulateFreeRoaming(&kDoor);
  // 8 is the movement, 11 comes from button_map_action, 2 from button_map_special_2 and 1 from
  // button_map_examine. An image id of -1 shows up as the action's own id, while 30 is stored
  // unchanged.
  EXPECT_EQ(Actions(map), "8/8 11/11 2/30 1/5");
  EXPECT_EQ(map.arranged, 1);

  // A static player without an object keeps the actions it had.
  map.PopulateStatic(&kNone);
  EXPECT_EQ(Actions(map), "8/8 11/11 2/30 1/5");
  map.PopulateStatic(&kDoor);
  EXPECT_EQ(Actions(map), "11/11 2/30 1/5");

  map.indisposedResult = 0;
  map.PopulateIndisposed(&kDoor);
  // The action is listed although the zero result makes it unavailable.
  EXPECT_EQ(Actions(map), "6/6");
  EXPECT_FALSE(map.AreActionsAvailable());

  map.PopulateSpeechMenu(&kNone);
  EXPECT_EQ(Actions(map), "15/15");
  EXPECT_TRUE(map.AreActionsAvailable());

  map.PopulateInScene(&kDoor);
  EXPECT_EQ(Actions(map), "");
  EXPECT_FALSE(map.AreActionsAvailable());
  // The scene mode left the flag off, so this shows that the screen mode turns it on.
  map.PopulateScreen(&kDoor);
  EXPECT_TRUE(map.AreActionsAvailable());
}

TEST_F(ZORInteractMapPopulateTest, ImageIdsOutsideTheIconsNeverIndexThem) {
  const ZORCommonUIComponents& icons = ZORCommonUIComponents::Instance();
  // Ids from scripts: -5 and 30 are outside the 26 icons.
  for (const std::int32_t imageID : {-5, 30}) {
    SCOPED_TRACE(imageID);
    map.ResetActions();
    map.AddAction(11, imageID);
    // The cursor's icon is the action's own, without a report.
    EXPECT_STREQ(map.GetFirstIcon(), ZORCommonUIComponents::GetTextureFileName(11));

    // Lets execution continue past the fatal error, so the null result and the fallback can be
    // checked. Two messages are expected, one from each getter called below.
    ScopedReturningReporter returning;
    EXPECT_EQ(map.GetIconForImage(imageID), nullptr);
    EXPECT_EQ(map.GetIconForAction(map.GetActionAt(0)), icons.GetTexture(11));
    EXPECT_EQ(ScopedReturningReporter::Messages(),
              (std::vector<std::string>(2, "Assert failure: (imageID < ZOR_BM_IMAGE_NUMBER_OF)")));
  }
  map.ResetActions();
  EXPECT_EQ(map.GetFirstIcon(), nullptr);
  map.AddAction(11, 5);
  // 25 is the last valid id. Below, the valid image 5 wins over action 11.
  EXPECT_EQ(map.GetIconForImage(25), icons.GetTexture(25));
  EXPECT_STREQ(map.GetFirstIcon(), ZORCommonUIComponents::GetTextureFileName(5));
}

}  // namespace
