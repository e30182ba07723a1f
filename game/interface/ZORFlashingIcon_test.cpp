/*
 * Drives Flash and Update with fixed time steps and reads back the state, the layer's target alpha
 * and the image names sent. The fixture joins a logic world that has a current inventory, a GUI
 * with the flash layer, the icon and a slot that records the signal. The tests advance the icon
 * but not the layer, so they set the layer's alpha by hand where a fade has to end.
 */
#include "game/interface/ZORFlashingIcon.h"

#include <gtest/gtest.h>

#include <string>

#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/logic/ZORLogic.h"
#include "gui/Layer.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/RecordingSlot.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class ZORFlashingIconTest : public ::testing::Test {
 protected:
  ZORFlashingIconTest() {
    EXPECT_TRUE(image.Listen("ZORFlashingIcon", "ChangeImage"));
    // Flash asks the current inventory whether it is open, so one has to exist and be selected.
    w.Logic().GetInventoryManager()->CreateInventory("bag");
    w.Logic().GetInventoryManager()->SetCurrentInventory("bag");
    ZORPlayerScriptEvent::Instance().Reset(0);
  }
  Gui::Layer& Layer() { return *gui.Layer("FLASH_Layer"); }
  ZORInventory& Bag() { return *w.Logic().GetCurrentInventory(); }

  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{"", {}};
  InterfaceGui gui{{"FLASH_Layer"}};
  // The order of declaration matters: the icon and the slot are built on the GUI above, so it must
  // be constructed before them and destroyed after them.
  ZORFlashingIcon icon{&gui.Root()};
  RecordingSlot<Gui::MessageString> image{&gui.Root().GetEventManager(), "image"};
};

TEST_F(ZORFlashingIconTest, AFlashFadesInStaysThreeSecondsAndFadesOut) {
  icon.Flash("key");
  EXPECT_EQ(image.count, 1);
  EXPECT_STREQ(image.last.value.c_str(), "key");
  EXPECT_TRUE(icon.IsActive());
  EXPECT_EQ(icon.GetState(), ZORFlashingIcon::kStart);
  // Steps of exactly 1 s: shown in the first, the phase reaches 1, 2 and 3
  // (not above 3), and the fifth step fades the layer out.
  icon.Update(1.0f);
  // The start state sets the phase back to 0, so this first second does not count towards the
  // three.
  EXPECT_EQ(icon.GetState(), ZORFlashingIcon::kShown);
  EXPECT_EQ(Layer().GetTargetAlpha(), 255.0f);
  for (float phase : {1.0f, 2.0f, 3.0f}) {
    icon.Update(1.0f);
    EXPECT_EQ(icon.GetState(), ZORFlashingIcon::kShown);
    EXPECT_EQ(icon.GetPhaseTime(), phase);
  }
  // The phase reaches 4 here. The request and the start of the fade are handled in one call, so
  // the requested state is not seen from outside.
  icon.Update(1.0f);
  EXPECT_EQ(icon.GetState(), ZORFlashingIcon::kFadingOut);
  EXPECT_EQ(Layer().GetTargetAlpha(), 0.0f);
  // Inactive once the layer's alpha is down.
  Layer().SetAlpha(10.0f);
  icon.Update(1.0f);
  EXPECT_TRUE(icon.IsActive());
  Layer().SetAlpha(0.0f);
  icon.Update(1.0f);
  EXPECT_FALSE(icon.IsActive());
}

TEST_F(ZORFlashingIconTest, NothingFlashesWhileTheInventoryIsOpenOrTheIconDisabled) {
  // Each condition is tried alone: first the open bag with the icon enabled, then the disabled
  // icon with the bag closed.
  ASSERT_TRUE(Bag().TryOpen());
  icon.Flash("key");
  icon.SetEnabled(false);
  Bag().Close();
  icon.Flash("key");
  EXPECT_EQ(image.count, 0);
  EXPECT_FALSE(icon.IsActive());
}

TEST_F(ZORFlashingIconTest, OpeningTheInventoryFadesAFlashOut) {
  icon.Flash("key");
  icon.Update(0.5f);
  // Opening the bag only puts in the request, long before three seconds are up; the layer's target
  // changes with the next update.
  ASSERT_TRUE(Bag().TryOpen());
  EXPECT_EQ(icon.GetState(), ZORFlashingIcon::kFadeOutRequested);
  icon.Update(0.1f);
  EXPECT_EQ(icon.GetState(), ZORFlashingIcon::kFadingOut);
  EXPECT_EQ(Layer().GetTargetAlpha(), 0.0f);
}

TEST_F(ZORFlashingIconTest, WithoutItsLayerTheImageStillGoesOutButNothingShows) {
  Gui::Gui bare;
  RecordingSlot<Gui::MessageString> bareImage(&bare.GetEventManager(), "image");
  {
    // The inner block destroys this icon before the slot and the GUI it was built on.
    ZORFlashingIcon layerless(&bare);
    ASSERT_TRUE(bareImage.Listen("ZORFlashingIcon", "ChangeImage"));
    layerless.Flash("map");
    EXPECT_EQ(bareImage.count, 1);
    EXPECT_FALSE(layerless.IsActive());
    layerless.Update(1.0f);
    layerless.SetHidden(true);
    EXPECT_TRUE(layerless.IsHidden());
  }
  icon.SetHidden(true);
  EXPECT_FALSE(Layer().IsEnabled());
}

}  // namespace
