#pragma once
// What a player does in the sample's menus and set, on any run whose user
// the test plays (the headless platform's or the desktop one's on OpenGL).

#include <cstdint>
#include <functional>

#include "platform/Rect.h"

class WholeGameRun;
class ZORApplicationPC;

/// The steps of the whole-game tests a player takes, each through the run's
/// mouse and keys; a failure of the test when one cannot be taken.
class WholeGamePlayer {
 public:
  explicit WholeGamePlayer(WholeGameRun& run) : m_run(run) {}

  /// Where the set's camera shows the crate's card (its middle), a place
  /// beside it off the floor, and the floor near (3.1, 0, 5), in pixels of
  /// the window's client area (1024 x 768).
  static constexpr platform::Point kOverTheCrate{336, 560};
  static constexpr platform::Point kBesideTheCrate{724, 560};
  static constexpr platform::Point kOnTheFloor{291, 496};

  ZORApplicationPC& Game();
  /// Runs frames until `done` holds, at most `limit`; the frames run.
  int FramesUntil(const std::function<bool()>& done, int limit);
  /// The mouse moves to (x, y) of the game window's client area; a pass
  /// takes it in.
  void MouseToPixel(platform::Point at);
  /// The player switches to another program and back in play: the game
  /// pauses into its menu.
  void Pause();
  /// In the pause menu (or the main menu), the player opens a list's page
  /// with the menu's button and chooses the list's first row.
  void ChooseFirstRow(const char* button, const char* list);
  /// The player saves into a new slot from the pause menu and goes back to
  /// the game: in play again on return.
  void SaveFromThePauseMenu();
  /// The player loads the latest save from the pause menu: in play again on
  /// return.
  void LoadFromThePauseMenu();
  /// In play with the crate's hot spot: once the game takes the mouse, the
  /// player moves it over the crate and right-clicks (the action menu opens).
  void RightClickTheHotSpot();
  /// With the action menu open, the player clicks its row `index` where the
  /// menu draws its icon.
  void ClickActionMenuRow(std::uint32_t index);

 private:
  WholeGameRun& m_run;
};
