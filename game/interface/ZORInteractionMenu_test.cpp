#include "game/interface/ZORInteractionMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/frontend/ZORControlFactory.h"
#include "game/interface/MessageInteract.h"
#include "gui/ControlDef.h"
#include "gui/DataManager.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/MouseState.h"
#include "gui/Signal.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/MemoryGuiFiles.h"
#include "tests/support/PackWriter.h"
#include "tests/support/RecordingSlot.h"
#include "tests/support/SetLoadingPlatform.h"

namespace Gui {
namespace {

// The menu as the screen file makes it: 200 x 150 in a 1024 x 768 GUI whose
// coordinates are all one to one; icons without textures are 10 x 10.
class ZORInteractionMenuTest : public ::testing::Test {
 protected:
  ZORInteractionMenuTest() {
    const ControlDef definition(&gui, "menu", "ZORInteractionMenu", 0, 0, 200, 150);
    menu.reset(static_cast<ZORInteractionMenu*>(factory.Create(&gui, definition)));
    EXPECT_TRUE(action.Listen("menu", "OnAction"));
    EXPECT_TRUE(right.Listen("menu", "RightPressed"));
    EXPECT_TRUE(gui.GetEventManager().ConnectSignal("Test", "Offer", "menu", "AddAction"));
    gui.GetCoordSystem().ClearChanged();
  }

  void Offer(std::int32_t id) {
    MessageInteract message("icon_that_is_not_there", id);
    offer.Send(message);
  }
  void Place(float x, float y) {
    MessageVector2 message(Vector2{x, y});
    menu->SetMenuPosition(message);
    menu->UpdateTree(0.0f, nullptr, false);
  }
  // The icon's corner, as "x,y".
  std::string Corner(std::uint32_t i) const {
    return std::to_string(menu->GetIconRect(i).GetX()) + "," + std::to_string(menu->GetIconRect(i).GetY());
  }
  void MoveMouse(std::int32_t x, std::int32_t y) {
    gui.GetMouseState().Update(true, x, y, 0, 0);
    menu->OnMouseMove(gui.GetMouseState());
  }

  GuiLogRecorder log;
  Gui gui;
  ZORControlFactory factory;
  std::unique_ptr<ZORInteractionMenu> menu;
  RecordingSlot<MessageInt> action{&gui.GetEventManager(), "action"};
  RecordingSlot<MessageEmpty> right{&gui.GetEventManager(), "right"};
  Signal<MessageInteract> offer{&gui.GetEventManager(), "Test", "Offer"};
};

TEST_F(ZORInteractionMenuTest, OneToFourIconsAreLaidOutAroundThePoint) {
  const struct {
    std::uint32_t count;
    std::vector<std::string> corners;
  } cases[] = {
      {1, {"495,395"}},
      {2, {"455,395", "535,395"}},
      {3, {"455,372", "535,372", "495,425"}},
      {4, {"433,395", "495,365", "557,395", "495,425"}},
  };
  Place(500, 400);
  EXPECT_EQ(menu->GetMenuPosition(), (Vector2{400, 325}));
  for (const auto& c : cases) {
    MessageEmpty clear;
    menu->ClearActions(clear);
    for (std::uint32_t i = 0; i < c.count; ++i) Offer(static_cast<std::int32_t>(10 + i));
    ASSERT_EQ(menu->GetCount(), c.count);
    for (std::uint32_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(Corner(i), c.corners[i]) << c.count << " icons, icon " << i;
      EXPECT_EQ(menu->GetIconRect(i).GetWidth(), 10);
      EXPECT_EQ(menu->GetButtonRect(i).GetCurrentScale(), 0.8f);
      EXPECT_EQ(menu->GetActionAt(i), static_cast<std::int32_t>(10 + i));
    }
  }
  // A fifth action is ignored.
  Offer(99);
  EXPECT_EQ(menu->GetCount(), 4u);
  EXPECT_EQ(Corner(3), "495,425");
}

TEST_F(ZORInteractionMenuTest, TheMenuStaysOnScreen) {
  // Near the right edge it moves left until its right edge meets the screen's.
  Place(1000, 400);
  EXPECT_EQ(menu->GetMenuPosition(), (Vector2{824, 325}));
  // Near the top-left corner it moves right and down.
  Place(20, 30);
  EXPECT_EQ(menu->GetMenuPosition(), (Vector2{0, 0}));
  Place(1020, 760);
  EXPECT_EQ(menu->GetMenuPosition(), (Vector2{824, 618}));
  EXPECT_EQ(menu->GetPosition(), (Vector2{824, 618}));
}

TEST_F(ZORInteractionMenuTest, AReleaseOverAnIconChoosesItsAction) {
  Place(500, 400);
  Offer(12);
  Offer(1);
  menu->UpdateTree(0.0f, nullptr, false);
  // Over nothing: no hover, no choice.
  MoveMouse(10, 10);
  EXPECT_EQ(menu->GetHovered(), ZORInteractionMenu::kNoItem);
  menu->OnLeftReleased();
  EXPECT_EQ(action.count, 0);
  // Over the second icon (535..545, 395..405).
  MoveMouse(540, 400);
  EXPECT_EQ(menu->GetHovered(), 1);
  menu->OnLeftReleased();
  EXPECT_EQ(action.count, 1);
  EXPECT_EQ(action.last.value, 1);
  // The hovered button grows towards 1.0 at 2 a second, the other stays at 0.8.
  gui.Update(0.05f);
  menu->UpdateTree(0.05f, nullptr, false);
  menu->Render();
  EXPECT_NEAR(menu->GetButtonRect(1).GetCurrentScale(), 0.9f, 1e-5f);
  EXPECT_EQ(menu->GetButtonRect(0).GetCurrentScale(), 0.8f);
  menu->OnMouseExit();
  EXPECT_EQ(menu->GetHovered(), ZORInteractionMenu::kNoItem);
  menu->OnRightPressed();
  EXPECT_EQ(right.count, 1);
  // After "ClearActions" nothing is hovered any more.
  MessageEmpty clear;
  menu->ClearActions(clear);
  MoveMouse(540, 400);
  EXPECT_EQ(menu->GetHovered(), ZORInteractionMenu::kNoItem);
  menu->OnLeftReleased();
  EXPECT_EQ(action.count, 1);
}

TEST_F(ZORInteractionMenuTest, AChangeOfTheScreensCoordinatesKeepsTheMenuOnItsPoint) {
  Place(500, 400);
  // Twice the screen: the menu's size follows the reference-to-screen ratio.
  gui.SetScreenSize(2048, 1536);
  menu->UpdateTree(0.0f, nullptr, false);
  EXPECT_EQ(menu->GetSize(), (Vector2{100, 75}));
  EXPECT_EQ(menu->GetMenuPosition(), (Vector2{450, 363}));
  // Placing again on the same coordinates does not move it.
  gui.SetScreenSize(2048, 1536);
  menu->UpdateTree(0.0f, nullptr, false);
  EXPECT_EQ(menu->GetMenuPosition(), (Vector2{450, 363}));
}

// As in the game: the mouse's space is 1000 x 1000 over the screen file's
// 1024 x 768. The point is turned into the screen file's units, where the
// menu is centred on it at its own size and kept inside the window; a window
// twice as large keeps the menu's size in pixels, so half as many units.
TEST_F(ZORInteractionMenuTest, APointInTheMouseSpaceIsCentredWhereTheMouseIsInTheScreenFilesUnits) {
  gui.SetReferenceSize(1000, 1000);
  Offer(10);
  const struct {
    std::int32_t screenWidth, screenHeight;
    float x, y;
    Vector2 corner, size;
    std::int32_t icon;
  } cases[] = {
      {1024, 768, 500, 500, {412, 309}, {200, 150}, 10},  // centred on (512, 384)
      {1024, 768, 250, 100, {156, 1.8f}, {200, 150}, 10},
      {1024, 768, 1000, 1000, {824, 618}, {200, 150}, 10},  // kept inside at the bottom right
      {1024, 768, 0, 0, {0, 0}, {200, 150}, 10},
      {2048, 1536, 500, 500, {462, 347}, {100, 75}, 5},
      {2048, 1536, 1000, 1000, {924, 693}, {100, 75}, 5},  // inside the window, not past it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight << " at " << c.x << "," << c.y);
    gui.SetScreenSize(c.screenWidth, c.screenHeight);
    Place(c.x, c.y);
    EXPECT_NEAR(menu->GetMenuPosition().x, c.corner.x, 0.01f);
    EXPECT_NEAR(menu->GetMenuPosition().y, c.corner.y, 0.01f);
    EXPECT_NEAR(menu->GetSize().x, c.size.x, 0.01f);
    EXPECT_NEAR(menu->GetSize().y, c.size.y, 0.01f);
    // The one icon sits on the menu's centre at its own size in pixels.
    EXPECT_EQ(menu->GetIconRect(0).GetWidth(), c.icon);
    EXPECT_EQ(menu->GetIconRect(0).GetHeight(), c.icon);
    EXPECT_NEAR(static_cast<float>(menu->GetIconRect(0).GetX()) + static_cast<float>(c.icon) / 2,
                static_cast<float>(menu->GetCentreX()), 1.0f);
    EXPECT_NEAR(static_cast<float>(menu->GetIconRect(0).GetY()) + static_cast<float>(c.icon) / 2,
                static_cast<float>(menu->GetCentreY()), 1.0f);
  }
}

// The menu over the GUI's data manager as the game sets it up, its icons
// engine texture packages in a pack: "talk" 64 x 64, "look" 48 x 32, found
// in the interaction-icon folder under the GUI's image root.
// The engine and the files, made before the GUI and gone after it.
struct MenuIconFiles {
  MenuIconFiles() {
    engine.App().GetBasePath(1) = "C:\\Prep";
    engine.App().GetBasePath(2) = "Data";
    engine.App().InitManagers();
  }
  HeadlessEngine engine;
  SetLoadingPlatform platform;
  MemoryGuiFiles files;
};

class ZORInteractionMenuIconTest : public MenuIconFiles, public ZORInteractionMenuTest {
 protected:
  ZORInteractionMenuIconTest() {
    DataManager& data = gui.GetDataManager();
    data.SetRootPrefix("Data\\global\\ui\\");
    for (const char* folder : {"script_icons\\", "interaction_icons\\", "concept_art\\"})
      data.AddSearchPath(folder);
    AddIcon("talk", 64, 64);
    AddIcon("look", 48, 32);
  }
  void AddIcon(const std::string& name, std::uint16_t width, std::uint16_t height) {
    const std::string path = "Data\\global\\ui\\interaction_icons\\" + name;
    DataPackageBuilder package;
    package.Add(
        TextureChunk("Tex|" + name, std::nullopt, TextureImage(width, height, 1, 1, width * height * 4u)));
    PackWriter().Add("C:\\Prep\\" + path + ".Qpc", package.Build()).Install(name + ".pak");
    files.Add(path + ".qpc", "package");
    platform.files[path] = {};
  }
  void OfferIcon(const char* texture, std::int32_t id) {
    MessageInteract message(texture, id);
    offer.Send(message);
  }
};

TEST_F(ZORInteractionMenuIconTest, IconsAreLaidOutAtTheirTexturesSizes) {
  Place(500, 400);
  OfferIcon("talk", 15);
  ASSERT_EQ(menu->GetCount(), 1u);
  std::int32_t width = 0;
  std::int32_t height = 0;
  ASSERT_TRUE(menu->GetIconRect(0).GetTextureSize(width, height)) << "the icon's package is loaded";
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 64);
  // One icon: centred on the point.
  EXPECT_EQ(Corner(0), "468,368");
  EXPECT_EQ(menu->GetIconRect(0).GetWidth(), 64);
  EXPECT_EQ(menu->GetButtonRect(0).GetHeight(), 64);
  // Two: 40 units either side, each at its own size; a name without a
  // package keeps the 10 x 10 of an icon without texture.
  OfferIcon("look", 3);
  EXPECT_EQ(Corner(0), "428,368");
  EXPECT_EQ(Corner(1), "516,384");
  EXPECT_EQ(menu->GetIconRect(1).GetWidth(), 48);
  EXPECT_EQ(menu->GetIconRect(1).GetHeight(), 32);
  OfferIcon("absent", 4);
  EXPECT_EQ(Corner(2), "495,425");
  EXPECT_EQ(menu->GetIconRect(2).GetWidth(), 10);
  // Each package was loaded once, the second "talk" is the same texture.
  const std::uint32_t textures = gui.GetDataManager().GetTextureCount();
  MessageEmpty clear;
  menu->ClearActions(clear);
  OfferIcon("talk", 15);
  EXPECT_EQ(gui.GetDataManager().GetTextureCount(), textures);
  EXPECT_EQ(Corner(0), "468,368");
  // At twice the screen, the icons are half the size around the same point.
  gui.SetScreenSize(2048, 1536);
  menu->UpdateTree(0.0f, nullptr, false);
  EXPECT_EQ(menu->GetIconRect(0).GetWidth(), 32);
}

}  // namespace
}  // namespace Gui
