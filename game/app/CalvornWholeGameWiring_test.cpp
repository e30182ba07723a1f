// The pieces of the game wired into the running program on the sample
// installation, as a player meets them through the mouse and the keys.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/QyApp.h"
#include "game/app/ZORApplicationPC.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogic.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameMouse.h"

namespace {

class CalvornWholeGameWiringTest : public WholeGameTest {
 protected:
  // The mouse moves over the game's window to (x, y) of its client area.
  void MouseTo(std::int32_t x, std::int32_t y) {
    platform::Window* window = QyApp::Get().GetWindow();
    ASSERT_NE(window, nullptr);
    PlaceCursorInClient(desktop, *window, platform::Point{x, y});
  }
};

// The crate's card as the set's camera shows it: its centre, and a place
// beside it where the cursor meets nothing.
constexpr platform::Point kOverTheCrate{720, 560};
constexpr platform::Point kBesideTheCrate{300, 560};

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

}  // namespace
