#pragma once
// What a player does in the sample's menus and set, on any run whose user
// the test plays (the headless platform's or the desktop one's on OpenGL).

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/Rect.h"

class WholeGameRun;
namespace Gui {
class ZORInteractionMenu;
}  // namespace Gui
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

  /// How long a wait for a state of the game may take: a minute on the
  /// machine's own clock and 600 frames (20 s on the passes' clock), both,
  /// however slow the frames (a loaded machine, a sanitizer build). Only a
  /// state that never comes takes it.
  static constexpr std::chrono::seconds kWaitLimit{60};
  static constexpr int kWaitFrames = 600;

  ZORApplicationPC& Game();
  /// Runs frames until `done` holds, at most `limit`; the frames run.
  int FramesUntil(const std::function<bool()>& done, int limit);
  /// Runs frames until `done` holds, for at most `kWaitLimit` and
  /// `kWaitFrames`; false, with a failure of the test that names `what`,
  /// when it did not come in that time or the run ended first.
  bool WaitFor(const char* what, const std::function<bool()>& done);
  /// Runs the pass whose frame draws the state the last pass's update made:
  /// the engine draws each update in the frame of the pass after it.
  void DrawTheLastUpdate();
  /// Whether the set is shown: the game in play with its set loaded, the
  /// loading screen gone, the screen's fade at rest and the player's input
  /// taken again (the short lock after a change of set run out, by when the
  /// set's first frames, its floor with them, have been drawn).
  bool IsTheSetShown();
  /// Runs frames until the set is shown (`WaitFor`), then the frame that
  /// draws it (`DrawTheLastUpdate`): the frame drawn last shows the set as
  /// it stands. The set loads and its loading screen fades on the machine's
  /// own clock, however far the passes' clock has moved.
  void WaitUntilTheSetIsShown();
  /// Runs frames until the hero stands: in the same place over ten frames
  /// (`WaitFor`).
  void WaitUntilTheHeroStands();
  /// Whether the menus' layer `name` is shown: visible, faded in to where
  /// its fade goes, and drawn (so it takes the mouse).
  bool IsLayerShown(const char* name);
  /// The mouse moves to (x, y) of the game window's client area; a pass
  /// takes it in.
  void MouseToPixel(platform::Point at);
  /// The player switches to another program and back in play: the game
  /// pauses into its menu, drawn in the last frame.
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
  /// The sample's action menu control, or null.
  Gui::ZORInteractionMenu* ActionMenu();
  /// With the action menu open, the player clicks its row `index` where the
  /// menu draws its icon.
  void ClickActionMenuRow(std::uint32_t index);

 private:
  WholeGameRun& m_run;
};
