#pragma once
// What the hacking puzzle needs around it in a test: a GUI with the game's
// control factory, the puzzle's screen and sized cell textures, the
// framework's files over a temporary data folder, and the throwing reporter.

#include <cstdint>
#include <memory>
#include <string>

#include "game/frontend/ZORHackingPuzzle.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "gui/Control.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/HackingLayoutWriter.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/ThrowingFatalReporter.h"

/// The puzzle's screen: "HACKL_Root_Layer" holding "HACKL_Game" (whose first
/// control, "hack_grid", is the grid root), "HACKL_Popup", "HACKL_Failed" and
/// "HACKL_Complete"; "HACK_Create_Root_Layer" holding "HACKL_Creation_Opts"
/// with the bin ("hack_bin", a "ZORHackingDeleteEntryControl" at (400, 0),
/// 64 x 64, whose "receive_drag" reaches "hc.bin").
std::string HackingPuzzleScreen();

/// Loads the screen into a GUI root with the game's controls and every cell
/// texture (32 x 32, but the wall 20 x 20: smaller than its holder; the beam
/// strip 8 x 32); the default file prefix is the
/// temporary folder, so layouts are written under
/// `LayoutPath(name)`. `Make` builds the puzzle; the world ends it before
/// the GUI, and any dragged cell with it.
class HackingPuzzleWorld {
 public:
  HackingPuzzleWorld();
  ~HackingPuzzleWorld();
  HackingPuzzleWorld(const HackingPuzzleWorld&) = delete;
  HackingPuzzleWorld& operator=(const HackingPuzzleWorld&) = delete;

  /// The puzzle over this world's GUI (made once), its links connected.
  ZORHackingPuzzle& Make();
  ZORHackingGrid& Grid() { return *Make().GetGrid(); }
  /// The disk path of the layout file `fileName` (with its ".hp").
  std::string LayoutPath(const std::string& fileName) const;
  void WriteLayout(const std::string& name, const HackingLayoutWriter& layout) const;
  /// One frame of the whole GUI tree and the puzzle, as the game runs them.
  void Frame(float seconds);
  /// The cell picture of the holder (x, y), or null.
  Gui::Control* Picture(std::int32_t x, std::int32_t y);
  /// Presses the left button on `control`, moves the mouse by (dx, dy) far
  /// enough to drag, and releases over the control under (x, y) in layout
  /// units (the GUI finds the receiver itself).
  void Drag(Gui::Control* control, std::int32_t x, std::int32_t y);
  /// Presses and lifts the mouse button without moving: a click.
  void Click(Gui::Control* control, bool right);
  /// Sends the empty message to the slot (owner, name).
  bool Signal(const char* owner, const char* name);

  ScopedThrowingFatalReporter fatal;
  TempDirectory temp;
  FakeXQPlatform platform;
  GuiControlWorld world;
  std::unique_ptr<ZORHackingPuzzle> puzzle;
};
