/*
 * Runs the talk menu as a state machine and mirrors it to the view, which is fetched from the
 * logic at each use. A pending click becomes a forced request, which the next Update takes in
 * place of its argument. Choosing records the highlighted index, then the menu passes through
 * kChosen and kClosing to Close. IsChosen answers by name from that index until TryOpen resets the
 * choice.
 */
#include "game/interface/ZORSpeechMenu.h"

#include <strings.h>

#include "game/interface/ZORIconMenuRecord.h"
#include "game/interface/ZORInventory.h"
#include "game/interface/ZORLinearButtonMenu.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/interface/ZORSpeechUI.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

constexpr const char* kExitItem = "exit_menu";

ZORSpeechUI* View() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  return logic ? logic->GetSpeechUI() : nullptr;
}

}  // namespace

ZORSpeechMenu::ZORSpeechMenu() : ZORLinearMenu(0, 389, 640, 64) {}

ZORSpeechMenu::~ZORSpeechMenu() {
  // A menu destroyed while open would otherwise leave its layer and text showing in the view.
  if (m_menuState != kClosed) Close();
}

void ZORSpeechMenu::RemoveItem(const char* itemName) {
  ZORLinearMenu::RemoveItem(itemName);
  // Refreshed after the removal, so that the view is built from the list without the item.
  if (ZORSpeechUI* view = View()) view->RefreshItems(this);
}

void ZORSpeechMenu::RefreshText() {
  ZORSpeechUI* view = View();
  if (!view) return;
  const bool hasCurrent = m_current >= 0 && m_current < GetIcons().GetCount();
  view->SetText(hasCurrent ? GetIcons().GetRecord(m_current)->GetDisplayName() : u"");
}

std::int32_t ZORSpeechMenu::AddSpeechItem(const char* name, std::int32_t position, std::int32_t /*option*/) {
  AddItem(name, position, 1);
  const std::int32_t exitIndex = GetIcons().IndexOf(kExitItem);
  const std::int32_t last = GetIcons().GetCount() - 1;
  // Keeps the exit item at the end: if the list now reads a, exit_menu, b, the swap gives a, b,
  // exit_menu.
  if (exitIndex >= 0 && exitIndex != last) GetIcons().Swap(exitIndex, last);
  return exitIndex;
}

bool ZORSpeechMenu::TryOpen() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  ZORInventory* inventory = logic ? logic->GetCurrentInventory() : nullptr;
  if (inventory && inventory->IsOpen()) return false;
  // A line in kEnding is not idle yet, so the menu also waits for the step that starts its
  // fade-out.
  if (logic && !logic->GetSpeechLine()->IsIdle()) return false;
  ResetHighlight();
  if (ZORSpeechUI* view = View()) {
    view->RefreshItems(this);
    view->ShowLayer();
  }
  m_pendingClick = 0;
  m_chosen = 0;
  m_menuState = kOpen;
  return true;
}

// Leaves m_chosen and m_chosenIndex alone, so IsChosen can still be asked after the menu has
// closed.
void ZORSpeechMenu::Close() {
  ClearCurrent();
  m_menuState = kClosed;
  m_pendingClick = 0;
  if (ZORSpeechUI* view = View()) {
    view->HideLayer();
    view->SetText(u"");
  }
}

bool ZORSpeechMenu::IsHighlightValid() const {
  const std::int32_t highlighted = GetIcons().GetHighlight();
  return highlighted >= 0 && highlighted < GetIcons().GetCount();
}

void ZORSpeechMenu::Update(std::int32_t request, float dt) {
  // Used up by this call in any state, so a forced request does not wait for the menu to open.
  if (m_forcedRequest != 0) {
    request = m_forcedRequest;
    m_forcedRequest = 0;
  }
  switch (m_menuState) {
    case kOpen:
      if (request == 0) break;
      if (request == 1) {
        m_menuState = kClosing;
      } else if (request == 2) {
        // The talk action is offered even with no item highlighted (a click
        // and the mouse leaving the strip in one frame): then nothing is
        // chosen and the menu stays open.
        if (!IsHighlightValid()) break;
        m_chosen = 1;
        Choose();
        m_menuState = kChosen;
      } else {
        XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "false");
      }
      break;
    case kClosing:
      Close();
      break;
    case kClosed:
      break;
    case 4:
    case 5:
      m_menuState = kOpen;
      break;
    case kChosen:
      // A choice made in one Update moves to kClosing in the next and closes in the one after.
      m_menuState = kClosing;
      break;
    default:
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "false");
      break;
  }
  ZORLinearMenu::Update(dt);
}

void ZORSpeechMenu::Choose() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  if (XQStateVariables* variables = logic ? logic->GetStateVariables() : nullptr) {
    const std::int32_t off = 0;
    variables->SetValue("global", "speech_menu_event_flag", XQ_NDT_BOOLEAN, &off, XQNDS_NOT_AN_ARRAY, nullptr,
                        true);
  }
  // Stored as a position, so IsChosen gives the right answer only while the items keep their
  // order.
  m_chosenIndex = GetIcons().GetHighlight();
}

bool ZORSpeechMenu::IsChosen(const char* name) const {
  if (m_chosen == 0 || !name) return false;
  const std::int32_t index = GetIcons().IndexOf(name);
  // The first test keeps an unknown name from matching a negative m_chosenIndex.
  return index >= 0 && index == m_chosenIndex;
}

void ZORSpeechMenu::ProcessPendingClick() {
  if (m_pendingClick == 1) RequestChoose();
  m_pendingClick = 0;
}

void ZORSpeechMenu::RequestChoose() {
  // A click whose item is gone by the logic step chooses nothing.
  if (!IsHighlightValid()) return;
  // Takes effect in the next Update, which checks the highlight again because it may have changed
  // by then.
  m_forcedRequest = 2;
}
