// The pieces of the game wired into the running program on the sample
// installation, as a player meets them through the mouse and the keys.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/QyApp.h"
#include "engine/core/QyMessageManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyNavMeshManager.h"
#include "game/app/ZORApplicationPC.h"
#include "game/camera/ZORCameraManager.h"
#include "game/characters/JOVQyNavMeshHandler.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORInteractionMenu.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "gui/Gui.h"
#include "gui/RenderBuffer.h"
#include "gui/RenderRect.h"
#include "platform/HidUsages.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameMouse.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQObject.h"

namespace {

class CalvornWholeGameWiringTest : public WholeGameTest {
 protected:
  // The mouse moves over the game's window to (x, y) of its client area.
  // Runs frames until `done` holds (at most `limit`); whether it did.
  template <typename Done>
  bool FramesUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
      if (::testing::Test::HasFatalFailure()) return false;
    }
    return done();
  }
  // A key pressed and let go, a frame each.
  void Tap(platform::Scancode key) {
    run->SetKey(key, true);
    Frames(1);
    run->SetKey(key, false);
    Frames(1);
  }
  void MouseTo(std::int32_t x, std::int32_t y) {
    platform::Window* window = QyApp::Get().GetWindow();
    ASSERT_NE(window, nullptr);
    PlaceCursorInClient(desktop, *window, platform::Point{x, y});
  }
};

// The crate's card as the set's camera shows it: its centre, and a place
// beside it where the cursor meets nothing.

TEST_F(CalvornWholeGameWiringTest, TheHoveredObjectFollowsTheMouseFromFrameToFrameAfterASetChange) {
  sample.MakeTheCratePickable();
  // The start at the set is a set change.
  StartInPlay(10);
  const ZORPointInteractMap& map = *Game().GetLogic()->GetPointInteractMap();
  ASSERT_EQ(Game().GetLogic()->GetInteractMap(), &map);
  const auto hovered = [&map]() -> std::string {
    const char* name = map.GetCurrentInteractableName();
    return name ? name : "";
  };
  const struct {
    platform::Point at;
    const char* hovered;
  } moves[] = {
      {kBesideTheCrate, ""}, {kOverTheCrate, "crate"}, {kBesideTheCrate, ""}, {kOverTheCrate, "crate"}};
  for (const auto& move : moves) {
    SCOPED_TRACE(testing::Message() << move.at.x << " " << move.at.y);
    MouseTo(move.at.x, move.at.y);
    Frames(2);
    EXPECT_EQ(hovered(), move.hovered);
  }
}

TEST_F(CalvornWholeGameWiringTest, TheCursorPicksTheHotSpotWhereTheCameraDrawsIt) {
  // The view turns the world's x axis round on its way to the screen: the
  // pick ray must turn it back, or the cursor finds the crate across the
  // screen from where it is drawn.
  sample.MakeTheCratePickable();
  StartInPlay(10);
  const ZORPointInteractMap& map = *Game().GetLogic()->GetPointInteractMap();
  const SampleInstallBuilder::Placed& crate = SampleInstallBuilder::kPlaced[1];
  float x = 0.0f;
  float y = 0.0f;
  ASSERT_TRUE(WholeGameRun::ProjectToScreen(crate.at[0], crate.at[1] + SampleInstallBuilder::kCardHeight / 2,
                                            crate.at[2], x, y));
  const QyWindowManager& windows = *QyWindowManager::Find();
  const struct {
    float x;
    const char* hovered;
  } moves[] = {{x, "crate"}, {windows.GetVirtualScreenWidth() - x, ""}};
  for (const auto& move : moves) {
    SCOPED_TRACE(testing::Message() << move.x << " " << y);
    run->MoveMouseTo(move.x, y);
    Frames(2);
    const char* name = map.GetCurrentInteractableName();
    EXPECT_STREQ(name ? name : "", move.hovered);
  }
}

TEST_F(CalvornWholeGameWiringTest,
       ANewGameAfterQuittingFromAScriptedCameraTargetRunsWithTheCameraOnThePlayer) {
  // The game starts at the chapter that makes the camera follow the crate.
  sample.AddChapterFollowingTheCrate().QuitToANewGameByKeys().AddFrontEnd();
  ASSERT_NO_FATAL_FAILURE(StartSample(std::string("-startat=") + SampleInstallBuilder::kSection + ":" +
                                      SampleInstallBuilder::kFollowChapter + ":" +
                                      SampleInstallBuilder::kSet + " -audio=off -window"));
  Frames(10);
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
  const ZORCameraManager& cameras = *Game().GetGameCameraManager();
  ASSERT_NE(cameras.m_targetObject, nullptr);
  ASSERT_STREQ(cameras.m_targetObject->GetName(), "crate");

  // The window loses the focus and gets it back: the game pauses into its
  // menu.
  platform::Window* window = QyApp::Get().GetWindow();
  ASSERT_NE(window, nullptr);
  desktop.SwitchAway();
  Frames(2);
  desktop.SwitchTo(*window);
  ASSERT_TRUE(FramesUntil([&] { return Game().GetState() == ZOR_APP_STATE_FRONT_END; }, 30));
  ASSERT_EQ(Game().GetFrontEndManager()->GetMode(), ZOR_FE_MODE_PAUSE);

  // Escape asks to quit to the main menu, Return accepts: the game ends and
  // the main menu starts a new one, which runs its frames in the set (the
  // camera's update of the ended game's object would read freed memory).
  Tap(platform::hid::kEscape);
  Tap(platform::hid::kReturn);
  ASSERT_TRUE(FramesUntil([&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; }, 90))
      << "state " << Game().GetState();
  Frames(10);
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
  EXPECT_EQ(Game().GetLogic()->GetZORCore()->GetChapterName(), std::string(SampleInstallBuilder::kChapter));
  // The new game's camera follows the player again.
  EXPECT_EQ(cameras.m_targetObject, nullptr);
  EXPECT_EQ(cameras.m_boneID, 0u);
}

// The engine finds the character events' handler by name, as the
// animations' event tables resolve it while the sets load: in the running
// game it is the game's, which plays the sounds of the floor under each
// character, in the place the engine's own handler had.
TEST_F(CalvornWholeGameWiringTest, TheRunningGameResolvesTheCharacterEventsToItsOwnHandler) {
  StartInPlay(5);
  std::uint32_t index = 0;
  QyMessageHandlerBase* handler = QyFindMessageHandler(QyString("NAV_CHARACTER_EVENTS"), &index);
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler, Game().GetNavMeshHandler());
  ASSERT_NE(QyNavMeshManager::Find(), nullptr);
  EXPECT_NE(handler, &QyNavMeshManager::Find()->GetMessageHandler());
  EXPECT_EQ(handler->FindMessage(QyString("FOOTDOWN")), 1u);
}

// The sample's hot spot as a player uses it: the mouse over the crate names
// it, a right click there opens the action menu with the crate's actions in
// their order, and a left click on a row sends the player to the crate and
// hands the action to the chapter's script, which notes it.
TEST_F(CalvornWholeGameWiringTest, ARightClickOnTheHotSpotOpensItsActionsAndAClickOnOneRunsIt) {
  sample.AddHotSpot();
  StartInPlay(10);
  ZORPointInteractMap& map = *Game().GetLogic()->GetPointInteractMap();
  Gui::ZORInteractionMenu* menu = ActionMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_NO_FATAL_FAILURE(RightClickTheHotSpot());
  EXPECT_STREQ(map.GetCurrentDisplayName(), "crate");
  ASSERT_TRUE(map.IsMenuOpen());
  ASSERT_EQ(menu->GetCount(), std::size(SampleInstallBuilder::kHotSpotActions));
  for (std::uint32_t i = 0; i < menu->GetCount(); ++i) {
    EXPECT_EQ(menu->GetActionAt(i), SampleInstallBuilder::kHotSpotActions[i]) << i;
  }

  // The second row, talk: the player walks to the crate and the chapter's
  // script sees the action.
  const XQVector3 from = Game().GetPlayerObject()->GetLocalTransform().pos;
  ASSERT_NO_FATAL_FAILURE(ClickActionMenuRow(1));
  const auto noted = [] {
    return XQLogicObject::GetStateVars()->GetInteger("global", SampleInstallBuilder::kHotSpotActionVariable);
  };
  FramesUntil([&] { return noted() != 0; }, 300);
  EXPECT_EQ(noted(), SampleInstallBuilder::kHotSpotActions[1]);
  EXPECT_FALSE(map.IsMenuOpen());
  const XQVector3 to = Game().GetPlayerObject()->GetLocalTransform().pos;
  const float* crate = SampleInstallBuilder::kPlaced[1].at;
  EXPECT_LT(std::hypot(to.x - crate[0], to.z - crate[2]), std::hypot(from.x - crate[0], from.z - crate[2]))
      << "the player went to the crate";
}

// The action menu opens where the player right-clicked: drawn centred on
// the clicked pixel at its images' own size, under the cursor that opened
// it, and each icon is hovered where it is drawn.
TEST_F(CalvornWholeGameWiringTest,
       TheActionMenuIsDrawnCentredOnTheRightClickAndItsIconsAreHoveredWhereDrawn) {
  sample.AddHotSpot();
  StartInPlay(10);
  Gui::ZORInteractionMenu* menu = ActionMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_NO_FATAL_FAILURE(RightClickTheHotSpot());
  ASSERT_TRUE(Game().GetLogic()->GetPointInteractMap()->IsMenuOpen());
  Frames(2);
  ASSERT_GT(menu->GetCount(), 1u);
  // A quad's corners, from the GUI's drawing units to the window's pixels.
  const platform::Rect client = QyApp::Get().GetWindow()->ClientRect();
  const QyWindowManager& windows = *QyWindowManager::Find();
  struct Drawn {
    float left, top, right, bottom;
    float CentreX() const { return (left + right) / 2; }
    float CentreY() const { return (top + bottom) / 2; }
  };
  const auto drawn = [&](const Gui::RenderRect& rect) {
    const Gui::RenderBuffer& quad = rect.GetBuffer(0);
    const QyVector3& topLeft = quad.GetPosition(Gui::RenderBuffer::TOP_LEFT);
    const QyVector3& bottomRight = quad.GetPosition(Gui::RenderBuffer::BOTTOM_RIGHT);
    const float x = static_cast<float>(client.Width()) / windows.GetVirtualScreenWidth();
    const float y = static_cast<float>(client.Height()) / windows.GetVirtualScreenHeight();
    return Drawn{topLeft.x * x, topLeft.y * y, bottomRight.x * x, bottomRight.y * y};
  };
  const Drawn background = drawn(menu->GetBackground());
  SCOPED_TRACE(testing::Message() << "menu drawn at " << background.left << "," << background.top << " to "
                                  << background.right << "," << background.bottom);
  EXPECT_NEAR(background.CentreX(), static_cast<float>(kOverTheCrate.x), 1.5f);
  EXPECT_NEAR(background.CentreY(), static_cast<float>(kOverTheCrate.y), 1.5f);
  EXPECT_NEAR(background.right - background.left, SampleInstallBuilder::kInteractMenuSize, 1.5f);
  EXPECT_NEAR(background.bottom - background.top, SampleInstallBuilder::kInteractMenuSize, 1.5f);
  EXPECT_EQ(TheGui().GetGuiInputPolicy().GetHovered(), menu) << "the cursor is over the menu it opened";
  for (std::uint32_t i = 0; i < menu->GetCount(); ++i) {
    const Drawn icon = drawn(menu->GetIconRect(i));
    EXPECT_GT(icon.left, background.left) << i;
    EXPECT_LT(icon.right, background.right) << i;
    EXPECT_GT(icon.top, background.top) << i;
    EXPECT_LT(icon.bottom, background.bottom) << i;
    ASSERT_NO_FATAL_FAILURE(
        MouseToPixel(platform::Point{static_cast<std::int32_t>(std::lround(icon.CentreX())),
                                     static_cast<std::int32_t>(std::lround(icon.CentreY()))}));
    EXPECT_EQ(menu->GetHovered(), i) << "the icon drawn under the cursor";
  }
}

// A left click on the floor walks the player to the clicked point.
TEST_F(CalvornWholeGameWiringTest, ALeftClickOnTheFloorWalksThePlayerThere) {
  sample.AddHotSpot();
  StartInPlay(10);
  FramesUntil([&] { return Game().GetInputLockCountdown() == 0.0f; }, 120);
  ASSERT_NO_FATAL_FAILURE(MouseToPixel(kOnTheFloor));
  Frames(1);
  XQVector3 target;
  ASSERT_TRUE(ZORCursorPick::Instance().Pick(target)) << "the floor is under the cursor";
  ASSERT_EQ(ZORCursorPick::Instance().GetHitLogicObject(), nullptr);
  const XQVector3 from = Game().GetPlayerObject()->GetLocalTransform().pos;
  ASSERT_GT(std::hypot(target.x - from.x, target.z - from.z), 1.0f);
  ASSERT_TRUE(run->Click(0));
  Frames(150);
  const XQVector3 to = Game().GetPlayerObject()->GetLocalTransform().pos;
  EXPECT_LT(std::hypot(target.x - to.x, target.z - to.z), 0.3f)
      << "from " << from.x << " " << from.z << " to " << to.x << " " << to.z << " target " << target.x << " "
      << target.z;
}

}  // namespace
