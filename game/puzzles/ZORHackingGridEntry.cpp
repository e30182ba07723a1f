/*
 * Builds the puzzle's cells and ties each one to its gui control. Create picks the class for a
 * type; once a holder is set, CreateControl makes the control and connects its clicks and drags to
 * the cell's slots. Rotation and drag permission then flow back to the control through two
 * signals. StartMove hands the cell from its holder to the selection, which owns it while it is
 * dragged.
 */
#include "game/puzzles/ZORHackingGridEntry.h"

#include <cstdio>

#include "game/puzzles/ZORHGEntryDoubleMirrorNode.h"
#include "game/puzzles/ZORHGEntryDoubleSlitMirrorNode.h"
#include "game/puzzles/ZORHGEntryEndNode.h"
#include "game/puzzles/ZORHGEntryFailerNode.h"
#include "game/puzzles/ZORHGEntryMirrorNode.h"
#include "game/puzzles/ZORHGEntryOneWayNode.h"
#include "game/puzzles/ZORHGEntryRefractNode.h"
#include "game/puzzles/ZORHGEntryRouteNode.h"
#include "game/puzzles/ZORHGEntrySplit180Node.h"
#include "game/puzzles/ZORHGEntrySplit45Node.h"
#include "game/puzzles/ZORHGEntryStartNode.h"
#include "game/puzzles/ZORHGEntryWall.h"
#include "game/puzzles/ZORHackingCheck.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "game/puzzles/ZORHackingGridEntryHolder.h"
#include "game/puzzles/ZORHackingSelectedEntry.h"
#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/Gui.h"

ZORHackingGridEntry::ZORHackingGridEntry(ZORHackingGrid* grid, EntryType type, const char* image,
                                         const char* secondImage)
    : m_image(image), m_secondImage(secondImage), m_type(type), m_pGrid(grid) {
  ZOR_HACKING_CHECK(m_pGrid != nullptr, "m_pGrid");
}

ZORHackingGridEntry::~ZORHackingGridEntry() = default;

std::unique_ptr<ZORHackingGridEntry> ZORHackingGridEntry::Create(EntryType type, ZORHackingGrid* grid) {
  // Both double mirrors share a class and differ in the flag. NONE and values outside the enum end
  // in null, which AddEntry reports; without a default label a compiler can warn when a new type
  // is not handled.
  switch (type) {
    case START:
      return std::make_unique<ZORHGEntryStartNode>(grid);
    case ROUTE:
      return std::make_unique<ZORHGEntryRouteNode>(grid);
    case END:
      return std::make_unique<ZORHGEntryEndNode>(grid);
    case WALL:
      return std::make_unique<ZORHGEntryWall>(grid);
    case MIRROR:
      return std::make_unique<ZORHGEntryMirrorNode>(grid);
    case DOUBLE_MIRROR:
      return std::make_unique<ZORHGEntryDoubleMirrorNode>(grid, false);
    case DOUBLE_SLIT_MIRROR:
      return std::make_unique<ZORHGEntryDoubleSlitMirrorNode>(grid);
    case REFRACT:
      return std::make_unique<ZORHGEntryRefractNode>(grid);
    case ONE_WAY:
      return std::make_unique<ZORHGEntryOneWayNode>(grid);
    case SPLIT180:
      return std::make_unique<ZORHGEntrySplit180Node>(grid);
    case SPLIT45:
      return std::make_unique<ZORHGEntrySplit45Node>(grid);
    case FAILER:
      return std::make_unique<ZORHGEntryFailerNode>(grid);
    case FIXED_DOUBLE_MIRROR:
      return std::make_unique<ZORHGEntryDoubleMirrorNode>(grid, true);
    case NONE:
      break;
  }
  return nullptr;
}

Gui::EventManager* ZORHackingGridEntry::GetEvents() const {
  Gui::Gui* gui = m_pGrid ? m_pGrid->GetGui() : nullptr;
  return gui ? &gui->GetEventManager() : nullptr;
}

void ZORHackingGridEntry::MarkDirty() {
  if (m_pGrid) m_pGrid->MarkDirty();
}

bool ZORHackingGridEntry::InDebugMode() const {
  return m_pGrid && m_pGrid->IsDebug();
}

bool ZORHackingGridEntry::MayRotate() {
  // Editor mode overrides both the cell's own rule and the freeze after a result.
  return (m_interactive && CanRotate()) || (m_pGrid && m_pGrid->IsDebug());
}

void ZORHackingGridEntry::SendRotate(float degrees) {
  // Before CreateControl there is no signal; the direction is then kept in m_rotation alone until
  // the control is made.
  if (!m_pRotateSignal) return;
  Gui::MessageFloat message(degrees);
  m_pRotateSignal->Send(message);
}

void ZORHackingGridEntry::RotateClockwise() {
  if (!MayRotate()) return;
  m_rotation.Next();
  SendRotate(static_cast<float>(m_rotation.GetDegrees()));
}

void ZORHackingGridEntry::RotateAnticlockwise() {
  if (!MayRotate()) return;
  m_rotation.Previous();
  SendRotate(static_cast<float>(m_rotation.GetDegrees()));
}

void ZORHackingGridEntry::SetHolder(ZORHackingGridEntryHolder* holder) {
  if (!ZOR_HACKING_CHECK(holder != nullptr, "pHolder")) return;
  m_pHolder = holder;
}

// Needs SetHolder first, and does nothing without a holder, a parent control or a gui.
void ZORHackingGridEntry::CreateControl() {
  if (!m_pHolder || !m_pGrid) return;
  Gui::Control* parent = m_pHolder->GetGridControl();
  Gui::Gui* gui = m_pGrid->GetGui();
  if (!parent || !gui) return;
  // 1.
  char name[64];
  // The grid's counter keeps the names apart: the first control after a reset is hack_puzz_obj_0.
  // Prefix and number stay well below 64 characters.
  std::snprintf(name, sizeof name, "%s_%d", "hack_puzz_obj", m_pGrid->NextControlNumber());
  m_controlName = name;
  // 2.
  const bool second = !m_secondImage.empty();
  Gui::ControlDef definition(gui, name, second ? "ZORHackingDragControl2" : "ZORHackingDragControl");
  definition.SetStatic(false);
  definition.GetData().Append(Gui::GString<char>(m_image.c_str()));
  if (second) definition.GetData().Append(Gui::GString<char>(m_secondImage.c_str()));
  m_pControl = parent->CreateChild(definition);
  // 3.
  m_owner = m_controlName + "_r";
  Gui::EventManager* events = GetEvents();
  // 4.
  m_pStartMoveSlot = std::make_unique<Gui::MessageSlot<ZORHackingGridEntry, Gui::MessageEmpty>>(
      events, m_owner.c_str(), "start_move", this, &ZORHackingGridEntry::OnStartMove);
  m_pLeftSlot = std::make_unique<Gui::MessageSlot<ZORHackingGridEntry, Gui::MessageEmpty>>(
      events, m_owner.c_str(), "left_c", this, &ZORHackingGridEntry::OnLeftClick);
  m_pRightSlot = std::make_unique<Gui::MessageSlot<ZORHackingGridEntry, Gui::MessageEmpty>>(
      events, m_owner.c_str(), "right_c", this, &ZORHackingGridEntry::OnRightClick);
  if (events) {
    events->ConnectSignal(m_controlName.c_str(), "start_drag", m_owner.c_str(), "start_move");
    events->ConnectSignal(m_controlName.c_str(), "left_released", m_owner.c_str(), "left_c");
    events->ConnectSignal(m_controlName.c_str(), "right_released", m_owner.c_str(), "right_c");
  }
  // 5.
  m_pRotateSignal = ConnectSignal<Gui::MessageFloat>("rotate");
  // AddEntry sets the direction before the cell is placed, so the new control has to be told of it
  // once.
  if (ShowsRotation()) SendRotate(static_cast<float>(m_rotation.GetDegrees()));
  // 6.
  m_pAllowDragSignal = ConnectSignal<Gui::MessageBool>("allow_drag");
  // 7.
  ConnectExtraSignals(m_owner.c_str(), m_controlName.c_str());
  // 8.
  UpdateAllowDrag();
}

// The cell becomes interactive even when dragging is refused, as a cell that stays in place may
// still be turned.
void ZORHackingGridEntry::UpdateAllowDrag() {
  const bool allow = (m_pGrid && m_pGrid->IsDebug()) || CanDrag();
  if (m_pAllowDragSignal) {
    Gui::MessageBool message(allow);
    m_pAllowDragSignal->Send(message);
  }
  m_interactive = true;
}

// The value goes out as given, without asking CanDrag. With false it also stops turning, through
// MayRotate, outside editor mode.
void ZORHackingGridEntry::SetInteractive(bool interactive) {
  if (m_pAllowDragSignal) {
    Gui::MessageBool message(interactive);
    m_pAllowDragSignal->Send(message);
  }
  m_interactive = interactive;
}

void ZORHackingGridEntry::StartMove() {
  if (!ZOR_HACKING_CHECK(m_pHolder != nullptr, "m_pHolder")) return;
  // The holder gives up ownership while a method of the cell is running; self keeps the cell alive
  // until the selection takes it. The grid's item count does not change, as the cell still belongs
  // to the puzzle.
  std::unique_ptr<ZORHackingGridEntry> self = m_pHolder->Release();
  if (!self) return;
  ZORHackingSelectedEntry::Instance().Set(std::move(self));
  MarkDirty();
}
