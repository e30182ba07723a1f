#include "game/input/ZORMouseController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORPlatformPC.h"
#include "game/frontend/ZORManuscript.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogic.h"
#include "gui/Gui.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RecordingApplicationParts.h"
#include "tests/support/RecordingSlot.h"

namespace {

// An interact map that reports what the test sets.
class HoverMap final : public ZORPointInteractMap {
 public:
  const char* GetFirstIcon() const override { return icon.empty() ? nullptr : icon.c_str(); }
  bool IsUsingInventoryItem() const override { return usingItem; }
  void SetDisplayName(const char* name) { m_currentDisplayName.Assign(name); }

  std::string icon;
  bool usingItem = false;
};

class ZORMouseControllerTest : public ::testing::Test {
 protected:
  ZORMouseControllerTest() : platform(&engine.Platform(), "", 1), application(&platform, &parts), mouse(0) {
    EXPECT_TRUE(mouse.BindGuiSignals());
    EXPECT_TRUE(hoverIcon.Listen("Mouse", "ChangeHoverIcon"));
    EXPECT_TRUE(hoverOverlay.Listen("Mouse", "ChangeHoverOverlay"));
    EXPECT_TRUE(image.Listen("Mouse", "ChangeImage"));
  }

  // The signals sent so far: hover icon, hover overlay, image.
  std::string Sent() {
    return std::to_string(hoverIcon.count) + " " + std::to_string(hoverOverlay.count) + " " +
           std::to_string(image.count);
  }
  // Sets the type and updates the cursor over `map`.
  void Show(std::int32_t type, const ZORInteractMapBase* hovered = nullptr) {
    mouse.SetCursorType(type);
    mouse.UpdateCursor(hovered);
  }

  HeadlessEngine engine;
  RecordingApplicationParts parts;
  ZORPlatformPC platform;
  ZORApplicationPC application;
  ZORMouseController mouse;
  RecordingSlot<Gui::MessageString> hoverIcon{&application.GetGui()->GetEventManager(), "hoverIcon"};
  RecordingSlot<Gui::MessageString> hoverOverlay{&application.GetGui()->GetEventManager(), "hoverOverlay"};
  RecordingSlot<Gui::MessageInt> image{&application.GetGui()->GetEventManager(), "image"};
  HoverMap map;
};

TEST_F(ZORMouseControllerTest, EachCursorTypeHasItsLook) {
  struct Case {
    std::int32_t type;
    const char* icon;
    const char* overlay;
    bool image;
  } cases[] = {
      {ZORMouseController::CURSOR_GRAB_CLIMB, "grab_climb", "", false},
      {ZORMouseController::CURSOR_HANG_DROP, "hang_drop", "", false},
      {ZORMouseController::CURSOR_SHIMMY, "shimmy", "", false},
      {ZORMouseController::CURSOR_MAP_EXIT, "map_exit", "map_exit_arrow", false},
      {ZORMouseController::CURSOR_INTERACTABLE, "use", "", true},
      {ZORMouseController::CURSOR_INVENTORY_ITEM, "use", "", false},
      {ZORMouseController::CURSOR_MODEL_PART, "", "", true},
      {ZORMouseController::CURSOR_PLAIN, "", "", false},
      {ZORMouseController::CURSOR_SPECIAL_MOVE, "", "", false},
      {3, "", "", false},
      {5, "", "", false},
  };
  map.icon = "use";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ZORMouseController fresh(0);
    fresh.SetCursorType(c.type);
    fresh.UpdateCursor(&map);
    EXPECT_STREQ(fresh.GetSentHoverIcon(), c.icon);
    EXPECT_STREQ(fresh.GetSentHoverOverlay(), c.overlay);
    EXPECT_EQ(fresh.GetSentImage(), c.image);
  }
}

TEST_F(ZORMouseControllerTest, OnlyChangesAreSent) {
  Show(ZORMouseController::CURSOR_MAP_EXIT);
  EXPECT_EQ(Sent(), "1 1 0");
  EXPECT_STREQ(hoverIcon.last.value.c_str(), "map_exit");
  EXPECT_STREQ(hoverOverlay.last.value.c_str(), "map_exit_arrow");
  // The same fixed look again: nothing.
  Show(ZORMouseController::CURSOR_MAP_EXIT);
  EXPECT_EQ(Sent(), "1 1 0");
  // Leaving it for the menu's type takes both texts away; the image stays off.
  Show(ZORMouseController::CURSOR_MENU);
  EXPECT_EQ(Sent(), "2 2 0");
  EXPECT_STREQ(hoverIcon.last.value.c_str(), "");
  EXPECT_STREQ(hoverOverlay.last.value.c_str(), "");
  EXPECT_FALSE(mouse.GetSentImage());
}

TEST_F(ZORMouseControllerTest, AnotherInteractableOfTheSameTypeChangesTheImage) {
  map.icon = "talk";
  map.SetDisplayName("barman");
  Show(ZORMouseController::CURSOR_INTERACTABLE, &map);
  EXPECT_EQ(Sent(), "1 0 1");
  EXPECT_EQ(image.last.value, 1);
  // The same hot spot again: nothing new.
  Show(ZORMouseController::CURSOR_INTERACTABLE, &map);
  EXPECT_EQ(Sent(), "1 0 1");
  // Another one with the same icon: the image is sent again, still on.
  map.SetDisplayName("doorman");
  Show(ZORMouseController::CURSOR_INTERACTABLE, &map);
  EXPECT_EQ(Sent(), "1 0 2");
  EXPECT_EQ(image.last.value, 1);
  EXPECT_STREQ(mouse.GetCursorImageName(), "doorman");
  // An inventory item in use shows the image only when the map says so.
  Show(ZORMouseController::CURSOR_INVENTORY_ITEM, &map);
  EXPECT_FALSE(mouse.GetSentImage());
  map.usingItem = true;
  Show(ZORMouseController::CURSOR_INVENTORY_ITEM, &map);
  EXPECT_TRUE(mouse.GetSentImage());
}

TEST_F(ZORMouseControllerTest, OverTheManuscriptTheCursorShowsItsImage) {
  ZORManuscript* manuscript = application.GetLogic()->GetManuscript();
  manuscript->SetImageName("page_3");
  Show(ZORMouseController::CURSOR_MODEL_PART);
  EXPECT_STREQ(mouse.GetCursorImageName(), "page_3");
  EXPECT_EQ(Sent(), "0 0 1");
  manuscript->SetImageName("page_4");
  Show(ZORMouseController::CURSOR_MODEL_PART);
  EXPECT_EQ(Sent(), "0 0 2");
  // Without an image name the cursor keeps its image.
  manuscript->SetImageName("");
  Show(ZORMouseController::CURSOR_MODEL_PART);
  EXPECT_EQ(Sent(), "0 0 2");
  EXPECT_STREQ(mouse.GetCursorImageName(), "page_4");
}

TEST_F(ZORMouseControllerTest, AnInactiveMouseKeepsItsLook) {
  mouse.Disable();
  Show(ZORMouseController::CURSOR_SHIMMY);
  EXPECT_EQ(Sent(), "0 0 0");
  EXPECT_FALSE(mouse.IsActive());
  // Enabled, but the application's input is locked out for a while.
  mouse.Enable();
  application.SetInputLockCountdown(0.5f);
  EXPECT_FALSE(mouse.IsActive());
  Show(ZORMouseController::CURSOR_SHIMMY);
  EXPECT_EQ(Sent(), "0 0 0");
  application.SetInputLockCountdown(0.0f);
  Show(ZORMouseController::CURSOR_SHIMMY);
  EXPECT_EQ(Sent(), "1 0 0");
  // Clearing the hover brings the menu's look at the next update.
  mouse.ClearHover();
  EXPECT_EQ(mouse.GetCursorType(), ZORMouseController::CURSOR_MENU);
  mouse.UpdateCursor(nullptr);
  EXPECT_STREQ(mouse.GetSentHoverIcon(), "");
}

}  // namespace
