// The sample's inventory item played through the mouse: picked up from the
// set through its action menu, examined in the inventory's strip, selected
// there and used on the crate.

#include <gtest/gtest.h>

#include <string>

#include "game/app/ZORApplicationPC.h"
#include "game/interface/ZORInventory.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogic.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"

namespace {

class CalvornWholeGameInventoryTest : public WholeGameTest {
 protected:
  static std::int32_t Global(const char* name) {
    return XQLogicObject::GetStateVars()->GetInteger("global", name);
  }
  ZORInventory* Inventory() {
    ZORInventoryManager* manager = Game().GetLogic()->GetInventoryManager();
    return manager && manager->HasCurrentInventory() ? manager->GetCurrentInventory() : nullptr;
  }
};

TEST_F(CalvornWholeGameInventoryTest, AnItemIsPickedUpExaminedAndUsedOnTheHotSpotByMouse) {
  sample.AddInventory();
  ASSERT_NO_FATAL_FAILURE(StartInPlay(10));
  const auto play = [&](const auto& steps) { ASSERT_EQ(QyFatalTextOf(steps), "") << desktop.debugText(); };
  WaitFor("the game to take input", [&] { return Game().GetInputLockCountdown() == 0.0f; });
  ASSERT_NE(Inventory(), nullptr);
  const char* item = SampleInstallBuilder::kInventoryItem;
  const float* at = SampleInstallBuilder::kInventoryItemAt;

  // Picked up: a right click on the card opens its actions, a click on the
  // first (use) sends the hero there and the item goes into the inventory.
  play([&] {
    ASSERT_TRUE(run->MoveMouseToWorld(at[0], 0.3f, at[2]));
    ASSERT_TRUE(run->Frames(2));
    ASSERT_TRUE(run->Click(1));
    ASSERT_TRUE(run->Frames(2));
    ASSERT_TRUE(Game().GetLogic()->GetPointInteractMap()->IsMenuOpen());
    ClickActionMenuRow(0);
    FramesUntil([&] { return Global("item_taken") != 0; }, 300);
  });
  ASSERT_EQ(Global("item_taken"), 1);
  EXPECT_TRUE(Inventory()->ContainsItem(item));
  EXPECT_TRUE(XQLogicObject::GetStateVars()->GetBoolean("global", "inventory_nico_lid"))
      << "saved with the game";

  // The inventory opens as the mouse goes up to the screen's top edge.
  play([&] {
    run->MoveMouseTo(500.0f, 400.0f);
    ASSERT_TRUE(run->Frames(2));
    run->MoveMouseTo(500.0f, 5.0f);
    FramesUntil([&] { return Inventory()->IsOpen(); }, 30);
  });
  ASSERT_TRUE(Inventory()->IsOpen());

  // Examined: a right click on the item in the strip.
  play([&] {
    FramesUntil([&] { return Inventory()->IsActive(); }, 30);
    ASSERT_TRUE(run->MoveMouseOntoControl(SampleInstallBuilder::kInventoryStrip));
    ASSERT_TRUE(run->Click(1));
    FramesUntil([&] { return Global("item_examined") != 0; }, 60);
  });
  EXPECT_EQ(Global("item_examined"), 1);

  // Selected by a left click once the examination is over, then used on
  // the crate by a left click there.
  play([&] {
    FramesUntil([&] { return Inventory()->IsActive(); }, 300);
    ASSERT_TRUE(run->MoveMouseOntoControl(SampleInstallBuilder::kInventoryStrip));
    ASSERT_TRUE(run->Click(0));
    FramesUntil([&] { return Inventory()->GetSelection() != nullptr; }, 30);
    ASSERT_NE(Inventory()->GetSelection(), nullptr);
    const float* crate = SampleInstallBuilder::kPlaced[1].at;
    ASSERT_TRUE(run->MoveMouseToWorld(crate[0], SampleInstallBuilder::kCardHeight / 2, crate[2]));
    // The strip makes way while the item looks for a hot spot.
    ASSERT_TRUE(run->Frames(3));
    ASSERT_TRUE(run->Click(0));
    FramesUntil([&] { return Global("item_used") != 0; }, 300);
  });
  EXPECT_EQ(Global("item_used"), 1);
}

}  // namespace
