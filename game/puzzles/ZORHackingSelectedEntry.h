#pragma once
// The hacking cell being dragged.

#include <memory>

class ZORHackingGridEntry;

/// Holds at most one cell: the one the player drags, which is in no holder
/// meanwhile. Made on first use; process-wide. Main thread only.
class ZORHackingSelectedEntry {
 public:
  /// The one instance, made on first use.
  static ZORHackingSelectedEntry& Instance();
  /// Tests: drops (deletes) any held cell.
  static void ResetForTests();

  bool HasEntry() const { return m_pEntry != nullptr; }
  ZORHackingGridEntry* GetEntry() const { return m_pEntry.get(); }
  /// Takes `entry` (asserts "pEntry"). A cell still held is reported
  /// ("m_pEntry") and deleted first.
  void Set(std::unique_ptr<ZORHackingGridEntry> entry);
  /// Hands the held cell over (asserts "m_pEntry"; null when none).
  std::unique_ptr<ZORHackingGridEntry> Take();
  /// Deletes the held cell, if any. Its picture, when it is still in the GUI's
  /// drag layer, goes to the GUI's deferred deletion, which also ends the
  /// mouse capture: a drag cannot outlive its cell.
  void ClearEntry();

 private:
  ZORHackingSelectedEntry() = default;
  std::unique_ptr<ZORHackingGridEntry> m_pEntry;
};
