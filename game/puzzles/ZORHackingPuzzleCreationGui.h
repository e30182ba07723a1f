#pragma once
// The hacking puzzle's layout editor.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/puzzles/ZORHackingGridEntry.h"
#include "gui/GString.h"
#include "gui/MessageSlot.h"
#include "gui/ParameterSlot.h"
#include "gui/ValueOut.h"

namespace Gui {
class Gui;
class Layer;
class SlotBase;
}  // namespace Gui
class ZORHackingPuzzle;

/// "mm:ss" of a time in whole seconds, each field two digits at least (the
/// minutes are 0 below a minute).
std::u16string ZORHackingClockText(std::int32_t seconds);

/// The editor shown with a puzzle in the application's debug mode: its
/// slots under the owner "hc" add cells of every kind, bin the dragged cell,
/// change the time limit in 10-second steps, reset, force an outcome, switch
/// the grid's debug mode ("debug_str": "On"/"Off") and save the layout;
/// "max_time" shows the time limit. Its layers "HACK_Create_Root_Layer" and
/// "HACKL_Creation_Opts" start hidden. Part of the puzzle. Main thread only.
class ZORHackingPuzzleCreationGui {
 public:
  /// Asserts "m_pHackingPuzzle", "m_pRootLayer" and "m_pCreationButtons".
  ZORHackingPuzzleCreationGui(ZORHackingPuzzle* puzzle, Gui::Gui* gui);
  virtual ~ZORHackingPuzzleCreationGui();
  ZORHackingPuzzleCreationGui(const ZORHackingPuzzleCreationGui&) = delete;
  ZORHackingPuzzleCreationGui& operator=(const ZORHackingPuzzleCreationGui&) = delete;

  /// Connects the links of the editor's layer tree.
  void ConnectLinks();
  /// Fades the editor in (its buttons too while the debug switch is on).
  void Show();
  void HideAll();
  /// Leaves the debug switch off.
  void SwitchDebugOff();
  /// "max_time" from the grid's time limit ("00:00" for none).
  void RefreshMaxTime();

  bool IsDebugOn() const { return m_debug; }
  const Gui::ValueOut<Gui::GString<char16_t>>& GetDebugText() const { return *m_pDebugText; }
  const Gui::ValueOut<Gui::GString<char16_t>>& GetMaxTime() const { return *m_pMaxTime; }
  Gui::Layer* GetRootLayer() const { return m_pRootLayer; }
  Gui::Layer* GetButtonsLayer() const { return m_pCreationButtons; }

 private:
  void OnToggleDebug();
  void OnForceFail();
  void OnForceComplete();
  void OnSave();
  void OnBin();
  void OnReset();
  void OnRemoveTime();
  void OnAddTime();
  void OnAdd(ZORHackingGridEntry::EntryType type);

  std::vector<std::unique_ptr<Gui::SlotBase>> m_slots;
  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pDebugText;
  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pMaxTime;
  Gui::Layer* m_pRootLayer = nullptr;
  Gui::Layer* m_pCreationButtons = nullptr;
  ZORHackingPuzzle* m_pHackingPuzzle;
  Gui::Gui* m_pGui;
  bool m_debug = false;
};
