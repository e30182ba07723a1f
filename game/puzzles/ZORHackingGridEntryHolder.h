#pragma once
// A place on the hacking grid that may hold one cell.

#include <cstdint>
#include <memory>
#include <string>

#include "gui/MessageSlot.h"
#include "gui/Messages.h"

namespace Gui {
class Control;
}
class ZORHackingGrid;
class ZORHackingGridEntry;

/// The holder at column x, row y: an invisible drop target
/// ("ZORHackingDragSlotControl" named "grid_<x>_<y>", at (32 x, 32 y), 32 x 32)
/// under the grid root, and at most one cell, owned. A drop on its control
/// reaches its slot "accept_entry" (owner: the control's name + "_r").
/// Main thread only.
class ZORHackingGridEntryHolder {
 public:
  static constexpr std::int32_t kCellSize = 32;

  ZORHackingGridEntryHolder(ZORHackingGrid* grid, Gui::Control* gridRoot, std::int32_t x, std::int32_t y);
  /// Deletes the slot, the cell and the control (asserts "m_pGridControl==NULL").
  ~ZORHackingGridEntryHolder();
  ZORHackingGridEntryHolder(const ZORHackingGridEntryHolder&) = delete;
  ZORHackingGridEntryHolder& operator=(const ZORHackingGridEntryHolder&) = delete;

  /// Takes the cell (asserts "IsEmpty()"; a refused cell is deleted), sets
  /// its holder and makes its picture.
  void Place(std::unique_ptr<ZORHackingGridEntry> entry);
  /// Lets go of the cell (asserts "!IsEmpty()"; null when empty).
  std::unique_ptr<ZORHackingGridEntry> Release();
  /// The dragged cell dropped here: taken from `ZORHackingSelectedEntry`.
  void AcceptDragged();

  bool IsEmpty() const { return m_pEntry == nullptr; }
  ZORHackingGridEntry* GetEntry() const { return m_pEntry.get(); }
  std::int32_t GetX() const { return m_x; }
  std::int32_t GetY() const { return m_y; }
  Gui::Control* GetGridControl() const { return m_pGridControl; }

 private:
  void OnAccept() { AcceptDragged(); }

  std::unique_ptr<Gui::MessageSlot<ZORHackingGridEntryHolder, Gui::MessageEmpty>> m_pAcceptSlot;
  std::int32_t m_x;
  std::int32_t m_y;
  Gui::Control* m_pGridControl = nullptr;
  Gui::Control* m_pParent;
  std::unique_ptr<ZORHackingGridEntry> m_pEntry;
  ZORHackingGrid* m_pGrid;
};
