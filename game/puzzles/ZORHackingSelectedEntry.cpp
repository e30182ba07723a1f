/*
 * Moves ownership of the dragged cell through one shared slot. Set fills it, Take empties it to
 * the caller, and ClearEntry destroys the cell together with a picture the drag layer still holds.
 */
#include "game/puzzles/ZORHackingSelectedEntry.h"

#include "game/puzzles/ZORHackingCheck.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "game/puzzles/ZORHackingGridEntry.h"
#include "gui/Control.h"
#include "gui/Entry.h"
#include "gui/Gui.h"
#include "gui/Layer.h"

ZORHackingSelectedEntry& ZORHackingSelectedEntry::Instance() {
  static ZORHackingSelectedEntry instance;
  return instance;
}

void ZORHackingSelectedEntry::ResetForTests() {
  // Bypasses ClearEntry, so the GUI is not touched.
  Instance().m_pEntry.reset();
}

void ZORHackingSelectedEntry::Set(std::unique_ptr<ZORHackingGridEntry> entry) {
  if (!ZOR_HACKING_CHECK(entry != nullptr, "pEntry")) return;
  // ClearEntry, unlike plain assignment, also removes the old cell's picture from the drag layer.
  if (!ZOR_HACKING_CHECK(m_pEntry == nullptr, "m_pEntry")) ClearEntry();
  m_pEntry = std::move(entry);
}

std::unique_ptr<ZORHackingGridEntry> ZORHackingSelectedEntry::Take() {
  ZOR_HACKING_CHECK(m_pEntry != nullptr, "m_pEntry");
  return std::move(m_pEntry);
}

void ZORHackingSelectedEntry::ClearEntry() {
  // The slot is empty from here on, so anything called during the clean-up finds no held cell.
  std::unique_ptr<ZORHackingGridEntry> entry = std::move(m_pEntry);
  if (!entry) return;
  Gui::Control* control = entry->GetControl();
  Gui::Gui* gui = entry->GetGrid() ? entry->GetGrid()->GetGui() : nullptr;
  Gui::Layer* drag = gui ? gui->GetDragLayer() : nullptr;
  Gui::Control* dragRoot = drag ? drag->GetRootControl() : nullptr;
  if (control && dragRoot) {
    // Only a picture the drag layer still holds is ours to delete: one that
    // was dropped belongs to whatever received it.
    const Gui::GuiArray<Gui::Control*>& dragged = dragRoot->GetChildren();
    for (std::uint32_t i = 0; i < dragged.GetCount(); ++i) {
      if (dragged[i] != control) continue;
      dragRoot->RemoveChild(control);
      gui->DeleteLater(control);
      // The loop must stop here, because the list it walks has just been changed.
      break;
    }
  }
  entry.reset();
}
