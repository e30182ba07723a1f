#pragma once
// The hacking puzzle's grid: holders, cells, beams, time and result.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/puzzles/ZORHackingGridEntry.h"
#include "gui/ValueOut.h"

namespace Gui {
class Control;
class Gui;
class Layer;
}  // namespace Gui
class ZORHackingBeam;
class ZORHackingGridEntryHolder;
class ZORHackingPuzzle;

/// A grid of `GetWidth()` x `GetHeight()` holders (10 x 12 after `Reset`),
/// holder (x, y) at index x + y x width, whose controls live under the grid
/// root; the beams traced after every change; the clock and the outcome
/// (state 0 complete, 1 failing, 2 failed, 3 playing) and the three result
/// layers "HACKL_Popup", "HACKL_Failed" and "HACKL_Complete". The value
/// "dlbar" (owner "hacking") fills after a completion. Owned by the puzzle.
/// Main thread only.
class ZORHackingGrid {
 public:
  enum State : std::int32_t { STATE_COMPLETE = 0, STATE_FAILING = 1, STATE_FAILED = 2, STATE_PLAYING = 3 };
  static constexpr std::int32_t kWidth = 10;
  static constexpr std::int32_t kHeight = 12;
  static constexpr float kFailDelay = 2.0f;
  static constexpr float kResultShowDelay = 1.0f;
  static constexpr float kResultEnd = 5.0f;
  static constexpr float kBarRate = 0.25f;

  /// Finds and hides the three result layers (asserting "m_pFailLayer",
  /// "m_pCompleteLayer" and "m_pPopupLayer"), then `Reset`.
  ZORHackingGrid(Gui::Control* gridRoot, Gui::Layer* rootLayer, Gui::Gui* gui, ZORHackingPuzzle* puzzle);
  /// Fades the result layers out and clears the grid.
  ~ZORHackingGrid();
  ZORHackingGrid(const ZORHackingGrid&) = delete;
  ZORHackingGrid& operator=(const ZORHackingGrid&) = delete;

  /// A cell of `type` at (x, y) (-1 either: the first empty holder; none
  /// when full) facing `direction` (clamped). Outside the grid: "FALSE".
  void AddEntry(ZORHackingGridEntry::EntryType type, std::int32_t x, std::int32_t y, std::int32_t direction);
  /// An empty 10 x 12 grid in play, not running; the time limit stays.
  void Reset();
  void Resize(std::int32_t width, std::int32_t height);
  /// Destroys every holder, cell and beam; size 0.
  void Clear();
  /// x + y x width (asserts the cell is inside; -1 when not).
  std::int32_t GetIndex(std::int32_t x, std::int32_t y) const;
  ZORHackingGridEntryHolder* GetHolder(std::int32_t x, std::int32_t y) const;
  /// Asserts "i<(GetWidth()*GetHeight())"; null outside.
  ZORHackingGridEntryHolder* GetHolder(std::int32_t index) const;
  /// The first holder without a cell in index order, or null.
  ZORHackingGridEntryHolder* FindEmptyHolder() const;
  /// Editor mode: everything draggable and turnable, no clock, no outcome.
  void SetDebug(bool on);
  bool IsDebug() const { return m_debug; }
  void SetRunning() { m_running = true; }
  bool IsRunning() const { return m_running; }
  std::int32_t GetNumItems() const { return m_numItems; }
  /// The editor's bin deleted a dragged cell.
  void ForgetItem() { --m_numItems; }
  std::int32_t GetWidth() const { return m_width; }
  std::int32_t GetHeight() const { return m_height; }

  /// One frame: the re-trace after a change, the clock and the outcome.
  void Update(float seconds);
  /// Adds `seconds` to the limit (or makes it the limit when there is none
  /// and it is positive); a limit of 0 or less becomes none. Elapsed 0.
  void AdjustTimeLimit(std::int32_t seconds);
  void ForceFail();
  void ForceComplete();

  /// Seconds allowed, -1 for none.
  std::int32_t GetTimeLimit() const { return m_timeLimit; }
  /// A limit read from a layout; 0 or less is stored as none.
  void SetTimeLimit(std::int32_t seconds) { m_timeLimit = seconds > 0 ? seconds : -1; }
  float GetElapsed() const { return m_elapsed; }
  void SetElapsed(float seconds) { m_elapsed = seconds; }
  std::int32_t GetState() const { return m_state; }
  float GetFailCountdown() const { return m_failCountdown; }
  float GetResultTime() const { return m_resultTime; }
  bool IsResultShown() const { return m_resultShown; }
  bool IsDirty() const { return m_dirty; }
  void MarkDirty() { m_dirty = true; }
  const std::vector<std::unique_ptr<ZORHackingBeam>>& GetBeams() const { return m_beams; }
  Gui::ValueOut<float>& GetBar() { return *m_pBar; }

  Gui::Gui* GetGui() const { return m_pGui; }
  Gui::Control* GetGridRoot() const { return m_pGridRoot; }
  /// The next "hack_puzz_obj" and "hack_laser" numbers (0 after `Reset`).
  std::int32_t NextControlNumber() { return m_controlCounter++; }
  std::int32_t NextBeamNumber() { return m_beamCounter++; }
  Gui::Layer* GetRootLayer() const { return m_pRootLayer; }
  Gui::Layer* GetPopupLayer() const { return m_pPopupLayer; }
  Gui::Layer* GetFailLayer() const { return m_pFailLayer; }
  Gui::Layer* GetCompleteLayer() const { return m_pCompleteLayer; }

 private:
  void Retrace();
  void FadeResultLayers(bool in);

  Gui::Layer* m_pPopupLayer = nullptr;
  Gui::Layer* m_pFailLayer = nullptr;
  Gui::Layer* m_pCompleteLayer = nullptr;
  Gui::Layer* m_pRootLayer;
  std::unique_ptr<Gui::ValueOut<float>> m_pBar;
  Gui::Gui* m_pGui;
  ZORHackingPuzzle* m_pPuzzle;
  bool m_running = false;
  std::int32_t m_state = STATE_PLAYING;
  float m_failCountdown = 0.0f;
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::vector<std::unique_ptr<ZORHackingGridEntryHolder>> m_holders;
  std::int32_t m_numItems = 0;
  std::vector<std::unique_ptr<ZORHackingBeam>> m_beams;
  bool m_resultShown = false;
  float m_resultTime = 0.0f;
  std::int32_t m_timeLimit = -1;
  float m_elapsed = 0.0f;
  bool m_dirty = false;
  bool m_debug = false;
  Gui::Control* m_pGridRoot;
  std::int32_t m_controlCounter = 0;
  std::int32_t m_beamCounter = 0;
};
