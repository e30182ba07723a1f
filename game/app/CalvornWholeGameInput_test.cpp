// The player's input as the running program reads it on the sample
// installation: a click is taken however short it is against the frames.

#include <gtest/gtest.h>

#include <iterator>

#include "game/app/ZORApplicationPC.h"
#include "game/interface/ZORInteractionMenu.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogic.h"
#include "gui/Gui.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/WholeGameFixture.h"

namespace {

using CalvornWholeGameInputTest = WholeGameTest;

// On a slow frame the player's right click on the crate goes down and up
// before the game reads the mouse again: the game still sees the click and
// opens the action menu, with the crate's actions.
TEST_F(CalvornWholeGameInputTest, ARightClickWithinOneFrameOnTheHotSpotOpensItsActionMenu) {
  sample.AddHotSpot();
  StartInPlay(10);
  ZORPointInteractMap& map = *Game().GetLogic()->GetPointInteractMap();
  Gui::ZORInteractionMenu* menu = ActionMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(WaitFor("the game to take the mouse", [&] { return Game().GetInputLockCountdown() == 0.0f; }));
  ASSERT_NO_FATAL_FAILURE(MouseToPixel(kOverTheCrate));
  ASSERT_TRUE(
      WaitFor("the crate under the mouse", [&] { return map.GetCurrentInteractableName() != nullptr; }));
  ASSERT_STREQ(map.GetCurrentDisplayName(), "crate");
  ASSERT_FALSE(map.IsMenuOpen());

  // Both the press and the release reach the platform before the next frame
  // reads the mouse.
  run->SetMouseButton(1, true);
  run->SetMouseButton(1, false);
  ASSERT_TRUE(WaitFor("the action menu", [&] { return map.IsMenuOpen(); })) << "the click was not seen";
  ASSERT_TRUE(WaitFor("the menu's actions", [&] { return menu->GetCount() != 0; }));
  EXPECT_EQ(menu->GetCount(), std::size(SampleInstallBuilder::kHotSpotActions));
}

}  // namespace
