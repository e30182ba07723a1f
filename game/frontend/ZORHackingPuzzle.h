#pragma once
// The beam-routing hacking puzzle.

#include <memory>
#include <string>

#include "engine/core/QyNodePtr.h"
#include "gui/GString.h"
#include "gui/ValueOut.h"

namespace Gui {
class Control;
class Gui;
class Layer;
}  // namespace Gui
class ZORHackingGrid;
class ZORHackingPuzzleCreationGui;
class ZORLogic;

/// The hacking puzzle the PDA shows: a layout loaded by name from its ".hp"
/// file, started by a script, played on the grid under the first control of
/// the layer "HACKL_Game" within "HACKL_Root_Layer", and hidden again when
/// its result has run its course. It publishes "time_left" (the share of
/// the time left) and "time_left_s" ("mm:ss", "--:--" at the end, empty
/// without a limit) under the owner "hacking", plays the audio node "fail"
/// when a beam hits a failer, and carries the layout editor. A puzzle made
/// without a GUI (a logic without screens) does nothing and never runs.
/// Owned by the game logic. Main thread only.
class ZORHackingPuzzle {
 public:
  /// A puzzle without screens: every operation is a no-op.
  ZORHackingPuzzle();
  /// Finds its layers (asserting "m_pGameBGLayer", "pGameLayer",
  /// "pGameLayer->RootControl().GetControls().Size() > 0" and "m_pGridRoot"),
  /// hides the root layer, then makes the editor and an empty 10 x 12 grid.
  explicit ZORHackingPuzzle(Gui::Gui* gui);
  virtual ~ZORHackingPuzzle();
  ZORHackingPuzzle(const ZORHackingPuzzle&) = delete;
  ZORHackingPuzzle& operator=(const ZORHackingPuzzle&) = delete;

  /// After the screens are loaded: connects the editor's links and finds the
  /// "fail" audio node.
  virtual void Init();
  /// One in-game frame: the grid, then "time_left" and "time_left_s".
  virtual void Update(float seconds);
  /// A new game: nothing to forget.
  virtual void Reset() {}
  /// Empties the grid and fills it from the layout "<name>.hp".
  void LoadPuzzle(const char* name);
  /// Runs the grid, shows the root layer (and the editor in debug mode).
  void Start();
  /// Forgets the layout's name and hides (at once or fading) every layer.
  void Hide(bool immediate);
  bool IsRunning() const;
  /// Whether the grid's outcome is a completion.
  bool IsComplete() const;
  /// Starts the "fail" sound again (nothing without the node).
  void RestartFailSound();

  void SetDebugMode(bool on) { m_debugMode = on; }
  bool GetDebugMode() const { return m_debugMode; }
  ZORHackingGrid* GetGrid() const { return m_pGrid.get(); }
  ZORHackingPuzzleCreationGui* GetEditor() const { return m_pEditor.get(); }
  /// "<name>.hp" of the last layout loaded; empty after `Hide`.
  const std::string& GetFileName() const { return m_fileName; }
  Gui::Layer* GetRootLayer() const { return m_pGameBGLayer; }
  Gui::Control* GetGridRoot() const { return m_pGridRoot; }
  const Gui::ValueOut<float>* GetTimeLeft() const { return m_pTimeLeft.get(); }
  const Gui::ValueOut<Gui::GString<char16_t>>* GetTimeLeftText() const { return m_pTimeLeftText.get(); }
  const QyNodePtr& GetFailSound() const { return m_failSound; }

 private:
  std::unique_ptr<ZORHackingPuzzleCreationGui> m_pEditor;
  bool m_debugMode = false;
  std::string m_failSoundName = "fail";
  QyNodePtr m_failSound;
  std::unique_ptr<ZORHackingGrid> m_pGrid;
  Gui::Gui* m_pGui = nullptr;
  Gui::Control* m_pGridRoot = nullptr;
  std::unique_ptr<Gui::ValueOut<float>> m_pTimeLeft;
  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pTimeLeftText;
  Gui::Layer* m_pGameBGLayer = nullptr;
  std::string m_fileName;
};

/// The script functions' way to the puzzle: the logic whose puzzle they use
/// (null: none; the entry points then do nothing and answer false).
void SetHackingPuzzleScriptLogic(ZORLogic* logic);
void HackingPuzzleScriptStart();
bool HackingPuzzleScriptIsRunning();
bool HackingPuzzleScriptIsComplete();
void HackingPuzzleScriptHide();
void HackingPuzzleScriptLoad(const char* name);
