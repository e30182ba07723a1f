/*
 * Passes inventory changes to the GUI control as messages and turns the control's messages into
 * calls on the current inventory. Init has to run first, since it makes the signals, the slots and
 * the text output. A refresh rebuilds the control's list and clears its marker, after which
 * UpdateSelection sends the marker again when there is a selection. The slots look the current
 * inventory up for each message, so a change of inventory needs no reconnecting.
 */
#include "game/interface/ZORInventoryUI.h"

#include <strings.h>

#include "game/interface/MessageLinear.h"
#include "game/interface/ZORFlashingIcon.h"
#include "game/interface/ZORIconMenuRecord.h"
#include "game/interface/ZORInventory.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORLinearButtonMenu.h"
#include "game/interface/ZORLinearMenu.h"
#include "game/logic/ZORLogic.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/MessageSlot.h"
#include "gui/Signal.h"
#include "gui/ValueOut.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr const char* kInventoryUIOwner = "INV";

// The current inventory of the logic's manager, or null.
ZORInventory* CurrentInventory(ZORLogic* logic) {
  if (!logic) return nullptr;
  ZORInventoryManager* manager = logic->GetInventoryManager();
  // Asks HasCurrentInventory first because GetCurrentInventory asserts when there is none.
  return manager && manager->HasCurrentInventory() ? manager->GetCurrentInventory() : nullptr;
}

}  // namespace

ZORInventoryUI::ZORInventoryUI() = default;

// Defined here because the header only forward-declares the signal, slot and output types, and
// unique_ptr needs them complete to delete them.
ZORInventoryUI::~ZORInventoryUI() = default;

void ZORInventoryUI::Init(Gui::Gui* gui, ZORLogic* logic) {
  m_pText = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(gui ? &gui->GetValueManager() : nullptr,
                                                                    kInventoryUIOwner, "Text");
  m_pLogic = logic;
  m_pGui = gui;
  m_pInventoryLayer = nullptr;
  if (gui) {
    m_pInventoryLayer = gui->FindLayer("INV_Root_Layer");
    if (!m_pInventoryLayer) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_pInventoryLayer");
    // Starts invisible; ShowLayer and HideLayer fade it from then on.
    if (m_pInventoryLayer) m_pInventoryLayer->SetVisible(false);
  }
  m_pItems.reset(Gui::NewSignal<Gui::MessageLinear>(gui, kInventoryUIOwner, "ItemsMessage"));
  m_pSetSelected.reset(Gui::NewSignal<Gui::MessageInt>(gui, kInventoryUIOwner, "SetSelected"));
  m_pGetMiddleArrayId.reset(Gui::NewSignal<Gui::MessageInt>(gui, kInventoryUIOwner, "GetMiddleArrayId"));
  m_pChangeExamine.reset(Gui::NewSignal<Gui::MessageBool>(gui, kInventoryUIOwner, "ChangeExamine"));
  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  using Slot = Gui::MessageSlot<ZORInventoryUI, Gui::MessageInt>;
  // The slots are given this object's address, so the view has to stay where it is while they
  // exist. They are members and go with it.
  m_pLeftSelect =
      std::make_unique<Slot>(events, kInventoryUIOwner, "LeftSelect", this, &ZORInventoryUI::OnLeftSelect);
  m_pRightSelect =
      std::make_unique<Slot>(events, kInventoryUIOwner, "RightSelect", this, &ZORInventoryUI::OnRightSelect);
  m_pHighlight =
      std::make_unique<Slot>(events, kInventoryUIOwner, "Highlight", this, &ZORInventoryUI::OnHighlight);
  m_lastSelected = -1;
}

void ZORInventoryUI::ConnectLinks() {
  ZORInterfaceView::ConnectLinks();
  if (m_pGui && m_pInventoryLayer) m_pGui->ConnectLinks(m_pInventoryLayer);
}

void ZORInventoryUI::SetHidden(bool hidden) {
  ZORInterfaceView::SetHidden(hidden);
  if (m_pInventoryLayer) m_pInventoryLayer->SetEnabled(!hidden);
}

void ZORInventoryUI::ShowLayer() {
  if (m_pInventoryLayer) m_pInventoryLayer->Fade(true);
  if (ZORFlashingIcon* icon = ZORFlashingIcon::Find()) icon->RequestFadeOut();
}

void ZORInventoryUI::HideLayer() {
  if (m_pInventoryLayer) m_pInventoryLayer->Fade(false);
}

void ZORInventoryUI::RefreshItems(ZORLinearMenu* menu) {
  XQ_ASSERT(menu);
  if (!menu || !m_pItems) return;
  // Empties the control before the strip is sent from front to back. A strip of map and key gives
  // "2 " (no text), "0 map", "0 key".
  Gui::MessageLinear clear(2, "");
  m_pItems->Send(clear);
  const ZORLinearButtonMenu& icons = menu->GetIcons();
  for (std::int32_t i = 0; i < icons.GetCount(); ++i) {
    const char* name = icons.GetRecord(i)->GetNameCopy();
    // A record without a name still sends an item, so the control's indexes keep matching the
    // strip's.
    Gui::MessageLinear item(0, name ? name : "");
    m_pItems->Send(item);
  }
  // Reset together with the control's marker. With item 1 still selected, the next UpdateSelection
  // finds 1 against -1 and sends it again; a kept 1 would leave the control unmarked.
  m_lastSelected = -1;
  Gui::MessageInt none(-1);
  m_pSetSelected->Send(none);
}

void ZORInventoryUI::UpdateSelection() {
  ZORInventory* inventory = CurrentInventory(m_pLogic);
  if (!inventory) return;
  std::int32_t index = -1;
  if (const ZORIconMenuRecord* selection = inventory->GetSelection()) {
    const char* name = selection->GetNameCopy();
    index = name ? inventory->GetIcons().IndexOf(name) : -1;
  }
  if (index == m_lastSelected) return;
  m_lastSelected = index;
  Gui::MessageInt message(index);
  if (m_pSetSelected) m_pSetSelected->Send(message);
}

void ZORInventoryUI::SetText(const char16_t* text) {
  if (!m_pText) return;
  m_pText->Set(Gui::GString<char16_t>(text ? text : u""));
}

const Gui::GString<char16_t>& ZORInventoryUI::GetText() const {
  // Static because a reference to it is returned.
  static const Gui::GString<char16_t> empty;
  return m_pText ? m_pText->GetValue() : empty;
}

std::int32_t ZORInventoryUI::GetMiddleArrayId() {
  // The receiver writes its answer into this same message during Send; the 0 stays when nobody
  // answers.
  Gui::MessageInt message(0);
  if (m_pGetMiddleArrayId) m_pGetMiddleArrayId->Send(message);
  return message.value;
}

void ZORInventoryUI::SetExamining(bool examining) {
  Gui::MessageBool message(!examining);
  if (m_pChangeExamine) m_pChangeExamine->Send(message);
}

void ZORInventoryUI::OnLeftSelect(Gui::MessageInt& message) {
  ZORInventory* inventory = CurrentInventory(m_pLogic);
  // A left click with -1, on no item, is ignored, whereas a right click with -1 cancels the
  // selection.
  if (!inventory || message.value == -1) return;
  // Sets the item before the request, because the request carries no index and the later logic
  // step works with the item current by then.
  inventory->SetCurrent(message.value);
  inventory->RequestUseClick();
}

void ZORInventoryUI::OnRightSelect(Gui::MessageInt& message) {
  ZORInventory* inventory = CurrentInventory(m_pLogic);
  if (!inventory) return;
  if (message.value == -1) {
    inventory->CancelSelection();
    return;
  }
  inventory->SetCurrent(message.value);
  inventory->RequestExamineClick();
}

void ZORInventoryUI::OnHighlight(Gui::MessageInt& message) {
  ZORInventory* inventory = CurrentInventory(m_pLogic);
  if (!inventory) return;
  // Passes -1 on as well, which clears the highlight when the mouse leaves the strip.
  inventory->SetCurrent(message.value);
}
