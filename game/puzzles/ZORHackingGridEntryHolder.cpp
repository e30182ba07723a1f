/*
 * Turns one square of the grid into a GUI drop target and passes ownership of a cell in and out of
 * it. A new cell comes in through `Place`, which also makes its picture. A dragged cell waits in
 * `ZORHackingSelectedEntry` and comes back through `AcceptDragged`, which keeps the picture it
 * already has. A failed check may return to the caller, so the refusals also leave early.
 */
#include "game/puzzles/ZORHackingGridEntryHolder.h"

#include <cstdio>

#include "game/puzzles/ZORHackingCheck.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "game/puzzles/ZORHackingGridEntry.h"
#include "game/puzzles/ZORHackingSelectedEntry.h"
#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/Gui.h"

ZORHackingGridEntryHolder::ZORHackingGridEntryHolder(ZORHackingGrid* grid, Gui::Control* gridRoot,
                                                     std::int32_t x, std::int32_t y)
    : m_x(x), m_y(y), m_pParent(gridRoot), m_pGrid(grid) {
  char name[48];
  std::snprintf(name, sizeof name, "%s_%d_%d", "grid", x, y);
  Gui::Gui* gui = grid ? grid->GetGui() : nullptr;
  if (gridRoot && gui) {
    Gui::ControlDef definition(gui, name, "ZORHackingDragSlotControl", static_cast<float>(kCellSize * x),
                               static_cast<float>(kCellSize * y), static_cast<float>(kCellSize),
                               static_cast<float>(kCellSize));
    definition.SetStatic(false);
    m_pGridControl = gridRoot->CreateChild(definition);
  }
  const std::string owner = std::string(name) + "_r";
  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  m_pAcceptSlot = std::make_unique<Gui::MessageSlot<ZORHackingGridEntryHolder, Gui::MessageEmpty>>(
      events, owner.c_str(), "accept_entry", this, &ZORHackingGridEntryHolder::OnAccept);
  if (events && m_pGridControl) events->ConnectSignal(name, "receive_drag", owner.c_str(), "accept_entry");
}

ZORHackingGridEntryHolder::~ZORHackingGridEntryHolder() {
  // The slot goes first, so no drop can reach a holder that is being taken apart; the cell goes
  // while the control above its picture still exists.
  m_pAcceptSlot.reset();
  m_pEntry.reset();
  if (m_pGridControl) {
    // Detached before the delete, so the parent's child list keeps no pointer to a dead control.
    if (m_pParent) m_pParent->RemoveChild(m_pGridControl);
    delete m_pGridControl;
    m_pGridControl = nullptr;
  }
  ZOR_HACKING_CHECK(m_pGridControl == nullptr, "m_pGridControl==NULL");
}

void ZORHackingGridEntryHolder::Place(std::unique_ptr<ZORHackingGridEntry> entry) {
  if (!ZOR_HACKING_CHECK(IsEmpty(), "IsEmpty()")) return;
  if (!entry) return;
  m_pEntry = std::move(entry);
  // The holder must be set before `CreateControl`, which makes the picture under the holder's
  // control.
  m_pEntry->SetHolder(this);
  m_pEntry->CreateControl();
}

std::unique_ptr<ZORHackingGridEntry> ZORHackingGridEntryHolder::Release() {
  if (!ZOR_HACKING_CHECK(!IsEmpty(), "!IsEmpty()")) return nullptr;
  std::unique_ptr<ZORHackingGridEntry> entry = std::move(m_pEntry);
  ZOR_HACKING_CHECK(IsEmpty(), "IsEmpty()");
  return entry;
}

void ZORHackingGridEntryHolder::AcceptDragged() {
  // Tested before `Take`, so a drop on a taken holder leaves the dragged cell where it is.
  if (!ZOR_HACKING_CHECK(IsEmpty(), "IsEmpty()")) return;
  std::unique_ptr<ZORHackingGridEntry> entry = ZORHackingSelectedEntry::Instance().Take();
  if (!entry) return;
  m_pEntry = std::move(entry);
  // No `CreateControl` here: a second picture would be made for a cell that still has one.
  m_pEntry->SetHolder(this);
  ZOR_HACKING_CHECK(!IsEmpty(), "!IsEmpty()");
  if (m_pGrid) m_pGrid->MarkDirty();
}
