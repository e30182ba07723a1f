/*
 * Keeps the item declarations and combinations that scripts make, shows held items in the strip,
 * and runs the open, examine and close states. An item must be declared before it can be shown,
 * marked for use on itself or combined, since those calls look it up in the declaration table.
 * Clicks are only noted; ProcessPendingClick later turns them into actions for the point map,
 * while Update takes a numbered request and advances the state by one step. PopulateInteractMap
 * and RefreshText derive the offered actions and the text from the highlighted, current and
 * selected items. The view, map and speech line are fetched through the logic object at each use
 * and may be absent.
 */
#include "game/interface/ZORInventory.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "game/app/ZORLocalStringManager.h"
#include "game/interface/ZORButtonMapAction.h"
#include "game/interface/ZORFlashingIcon.h"
#include "game/interface/ZORIconMenuRecord.h"
#include "game/interface/ZORInteractMapBase.h"
#include "game/interface/ZORInventoryUI.h"
#include "game/interface/ZORLinearButtonMenu.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

// Logic steps an examination waits for an answering line.
constexpr std::int32_t kExamineSteps = 150;
// The hand-held devices, examined (opened by the scripts) on a left click.
constexpr const char* kDevices[] = {"pda_hollis", "pda_mirelle"};

// Compares without regard to case. A null name matches nothing, not even another null, so callers
// can pass the name of a missing item directly.
bool SameName(const char* a, const char* b) {
  return a && b && strcasecmp(a, b) == 0;
}

bool IsEmptyName(const char* name) {
  return !name || name[0] == '\0';
}

// The reported file and line are those of this helper, so the condition text is what tells one
// failed check from another. Callers still leave the bad case themselves afterwards.
void ReportAssert(const char* condition) {
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", condition);
}

ZORSpeechLine* SpeechLine() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  return logic ? logic->GetSpeechLine() : nullptr;
}

// A missing logic object or speech line counts as idle, so an examination never waits for a line
// that cannot play.
bool IsSpeechLineIdle() {
  ZORSpeechLine* line = SpeechLine();
  return !line || line->IsIdle();
}

// Copies at most 63 characters.
void CopyName(char (&to)[XQ_STRLEN_MEDIUM], const char* from) {
  // The array is taken by reference so that sizeof gives its full size. snprintf cuts a longer
  // name and still terminates it, and a null source gives an empty name.
  std::snprintf(to, sizeof to, "%s", from ? from : "");
}

}  // namespace

ZORInventory::ZORInventory(const char* inventoryName) : ZORLinearMenu(0, 27, 640, 64) {
  CopyName(m_name, inventoryName);
}

// The view belongs to the logic and not to this inventory, so one that is already closed must not
// run Close, which would hide the layer and blank its text.
ZORInventory::~ZORInventory() {
  if (m_currentState != IS_CLOSED) Close();
}

ZORInventoryUI* ZORInventory::View() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  return logic ? logic->GetInvUI() : nullptr;
}

ZORInteractMapBase* ZORInventory::InteractMap() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  return logic ? logic->GetInteractMap() : nullptr;
}

void ZORInventory::RemoveItem(const char* itemName) {
  ZORLinearMenu::RemoveItem(itemName);
  if (ZORInventoryUI* view = View()) view->RefreshItems(this);
}

// Returns its own copy of the text, so the result does not depend on the strip's record staying
// alive.
std::optional<std::string> ZORInventory::GetSelectedItemName() {
  if (!m_selection || !m_selection->GetNameCopy()) return std::nullopt;
  return std::string(m_selection->GetNameCopy());
}

ZORIconMenuRecord* ZORInventory::HighlightedItem() const {
  const std::int32_t index = GetIcons().GetHighlight();
  if (index < 0 || index >= GetIcons().GetCount()) return nullptr;
  return GetIcons().GetRecord(index);
}

const char* ZORInventory::HighlightedName() const {
  const ZORIconMenuRecord* item = HighlightedItem();
  return item ? item->GetNameCopy() : nullptr;
}

// Reads the old state, so it has to run before m_currentState is overwritten. Outside IS_EXAMINING
// it does nothing, which lets every path that may end an examination call it unconditionally.
void ZORInventory::TellExamineEnded() {
  if (m_currentState != IS_EXAMINING) return;
  if (ZORInventoryUI* view = View()) view->SetExamining(false);
}

// ---- Declarations -----------------------------------------------------------------------------------

std::int32_t ZORInventory::FindDeclaration(const char* itemName) const {
  XQ_ASSERT(itemName);
  if (!itemName) return -1;
  // Only the used part of the table is searched. DeclareItem refuses a name found here, so at most
  // one entry matches, whatever the case of the letters.
  for (std::int32_t i = 0; i < m_numItemPropertyDeclarations; ++i) {
    if (SameName(m_declarations[static_cast<std::size_t>(i)].handle.c_str(), itemName)) return i;
  }
  return -1;
}

// All refusals come before the count grows, so an empty, repeated or surplus name leaves the table
// as it was.
void ZORInventory::DeclareItem(const char* itemName) {
  if (IsEmptyName(itemName)) {
    ReportAssert("!XQIsEmptyHashString( itemNameHashed )");
    return;
  }
  if (FindDeclaration(itemName) >= 0) {
    XQFatalError(__FILE__, __LINE__, "Attempt to redeclare existing item '%s' in Inventory '%s'", itemName,
                 m_name);
    return;
  }
  if (m_numItemPropertyDeclarations >= ZOR_INVENTORY_MAX_DECLARATIONS) {
    ReportAssert("m_numItemPropertyDeclarations < ZOR_INVENTORY_MAX_DECLARATIONS");
    return;
  }
  // The name is cut to 63 characters while the handle keeps the full text. Lookups and
  // combinations use the handle; the strip is given the name.
  Declaration& declaration = m_declarations[static_cast<std::size_t>(m_numItemPropertyDeclarations++)];
  CopyName(declaration.name, itemName);
  declaration.handle = itemName;
  declaration.combinable = 0;
  declaration.useOnSelf = 0;

  char variable[XQ_STRLEN_LARGE];
  const int len = std::snprintf(variable, sizeof variable, "inventory_%s_%s", m_name, itemName);
  // snprintf returns the length the whole text needs, so a result at or above the buffer size
  // means the variable name was cut. A cut name could read a different flag, so the lookup is
  // skipped; the item stays declared but is not restored.
  if (len < 0 || len >= static_cast<int>(XQ_STRLEN_LARGE)) {
    ReportAssert("len < XQ_STRLEN_LARGE");
    return;
  }
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  XQStateVariables* variables = logic ? logic->GetStateVariables() : nullptr;
  if (!variables || !variables->GetBoolean("global", variable)) return;
  // A restored item goes back into the strip without a flash.
  ZORFlashingIcon* icon = ZORFlashingIcon::Find();
  // AddIcon calls Flash itself, so the flashing icon is switched off around that call and then
  // returned to its former state, which may already have been off.
  const bool wasEnabled = icon && icon->IsEnabled();
  if (icon) icon->SetEnabled(false);
  AddIcon(itemName, false);
  if (icon) icon->SetEnabled(wasEnabled);
}

void ZORInventory::DeclareUseOnSelf(const char* itemName) {
  if (IsEmptyName(itemName)) {
    ReportAssert("itemNameHashed");
    return;
  }
  const std::int32_t index = FindDeclaration(itemName);
  if (index < 0) {
    XQFatalError(__FILE__, __LINE__,
                 "Attempt to set use-on-self property for non-existent item '%s' in Inventory '%s'", itemName,
                 m_name);
    return;
  }
  m_declarations[static_cast<std::size_t>(index)].useOnSelf = 1;
}

// Both items must already be declared. Repeated pairs are not filtered out: declaring one twice
// uses two of the 32 slots, and FindCombination returns the first.
void ZORInventory::DeclareCombination(const char* itemName1, const char* itemName2) {
  if (IsEmptyName(itemName1)) {
    ReportAssert("itemNameHashed1");
    return;
  }
  if (IsEmptyName(itemName2)) {
    ReportAssert("itemNameHashed2");
    return;
  }
  const std::int32_t first = FindDeclaration(itemName1);
  const std::int32_t second = FindDeclaration(itemName2);
  if (first < 0 || second < 0) {
    XQFatalError(__FILE__, __LINE__,
                 "One of the items is missing attempting to set up combination '%s'-'%s' in Inventory '%s'",
                 itemName1, itemName2, m_name);
    return;
  }
  if (m_numCombinations >= kMaxCombinations) {
    XQFatalError(__FILE__, __LINE__, "Run out of slots declaring icon combination '%s'-'%s'", itemName1,
                 itemName2);
    return;
  }
  Declaration& a = m_declarations[static_cast<std::size_t>(first)];
  Declaration& b = m_declarations[static_cast<std::size_t>(second)];
  m_combinations[static_cast<std::size_t>(m_numCombinations++)] = Combination{a.handle, b.handle};
  // The flag only says that the item takes part in some combination; the partner is found in
  // m_combinations.
  a.combinable = 1;
  b.combinable = 1;
}

std::int32_t ZORInventory::FindCombination(const char* itemName1, const char* itemName2) const {
  XQ_ASSERT(itemName1);
  XQ_ASSERT(itemName2);
  if (!itemName1 || !itemName2) return -1;
  // Either order matches. With "rope" and "hook" stored, a query for "hook", "rope" fails the
  // first test, matches "rope" in the second, and so checks the stored second name against "hook".
  for (std::int32_t i = 0; i < m_numCombinations; ++i) {
    const Combination& combination = m_combinations[static_cast<std::size_t>(i)];
    const char* partner = nullptr;
    if (SameName(combination.first.c_str(), itemName1)) {
      partner = itemName2;
    } else if (SameName(combination.first.c_str(), itemName2)) {
      partner = itemName1;
    } else {
      continue;
    }
    if (SameName(combination.second.c_str(), partner)) return i;
  }
  return -1;
}

const char* ZORInventory::GetDeclarationName(std::int32_t i) const {
  if (i < 0 || i >= m_numItemPropertyDeclarations) return nullptr;
  return m_declarations[static_cast<std::size_t>(i)].name;
}

bool ZORInventory::IsDeclarationCombinable(std::int32_t i) const {
  return i >= 0 && i < m_numItemPropertyDeclarations &&
         m_declarations[static_cast<std::size_t>(i)].combinable;
}

bool ZORInventory::IsDeclarationUseOnSelf(std::int32_t i) const {
  return i >= 0 && i < m_numItemPropertyDeclarations && m_declarations[static_cast<std::size_t>(i)].useOnSelf;
}

bool ZORInventory::ContainsItem(const char* itemName) const {
  return GetIcons().Contains(itemName);
}

void ZORInventory::AddIcon(const char* itemName, bool refreshView) {
  XQ_ASSERT(itemName);
  if (!itemName) return;
  const std::int32_t index = FindDeclaration(itemName);
  if (index < 0) {
    XQFatalError(__FILE__, __LINE__,
                 "Item '%s' missing from declarations attempting add icon in Inventory '%s'", itemName,
                 m_name);
    return;
  }
  ZORInventoryUI* view = View();
  // Without a view there is no middle index, so the item goes in at index 0.
  const std::int32_t middle = view ? view->GetMiddleArrayId() : 0;
  AddItem(m_declarations[static_cast<std::size_t>(index)].name, middle, 0);
  if (ZORFlashingIcon* icon = ZORFlashingIcon::Find()) icon->Flash(itemName);
  if (refreshView && view) view->RefreshItems(this);
}

// ---- Open and close ---------------------------------------------------------------------------------

bool ZORInventory::TryOpen() {
  // Both conditions are checked before anything is written, so a refused opening leaves the state,
  // selection and view untouched.
  if (m_enabled == 0 || ZORPlayerScriptEvent::Instance().IsWaiting()) return false;
  m_pendingClick = 0;
  TellExamineEnded();
  m_currentState = IS_ACTIVE;
  m_selection = nullptr;
  if (ZORInteractMapBase* map = InteractMap()) map->ClearInteraction();
  ResetHighlight();
  if (ZORInventoryUI* view = View()) {
    // The items are rebuilt before the layer is shown, so it appears with this inventory's strip.
    view->RefreshItems(this);
    view->ShowLayer();
  }
  return true;
}

void ZORInventory::Close() {
  ClearCurrent();
  TellExamineEnded();
  m_currentState = IS_CLOSED;
  m_selection = nullptr;
  m_pendingClick = 0;
  m_rememberedObjectName.clear();
  if (ZORInventoryUI* view = View()) {
    view->HideLayer();
    view->SetText(u"");
  }
}

void ZORInventory::CancelSelection() {
  // The selection must be gone before RefreshText runs, because that picks the cancel text while
  // the current item is the selected one.
  m_selection = nullptr;
  TellExamineEnded();
  m_currentState = IS_ACTIVE;
  RefreshText();
}

// ---- The logic step ---------------------------------------------------------------------------------

void ZORInventory::Update(std::int32_t request, float dt) {
  // The request is consumed once and becomes IS_CLOSING ahead of the switch, so Close runs within
  // this same step, whatever the state was.
  if (m_closeRequest != 0) {
    m_closeRequest = 0;
    TellExamineEnded();
    m_currentState = IS_CLOSING;
  }
  switch (m_currentState) {
    case IS_CLOSING:
      Close();
      break;
    case IS_CLOSED:
      break;
    case IS_ACTIVE:
      // The request is read only in this state; in the others it is dropped.
      HandleActiveRequest(request);
      break;
    case IS_EXAMINING:
      UpdateExamine();
      break;
    case IS_LEAVING:
      // Leaving takes one step more than closing. Request 2 in step n gives IS_LEAVING, step n+1
      // gives IS_CLOSING and step n+2 runs Close; request 1 in step n reaches Close in step n+1.
      m_currentState = IS_CLOSING;
      break;
    default:
      ReportAssert("false");
      break;
  }
  if (ZORInventoryUI* view = View()) view->UpdateSelection();
  ZORLinearMenu::Update(dt);
}

void ZORInventory::HandleActiveRequest(std::int32_t request) {
  if (m_currentState != IS_ACTIVE) {
    ReportAssert("m_currentState==IS_ACTIVE");
    return;
  }
  // While an item is selected, the text is refreshed once each time the map's current object
  // changes. No object counts as an empty name, so losing the object is a change too.
  if (m_selection) {
    const ZORInteractMapBase* map = InteractMap();
    const char* object = map ? map->GetCurrentObjectName() : nullptr;
    const std::string name = object ? object : "";
    if (strcasecmp(name.c_str(), m_rememberedObjectName.c_str()) != 0) {
      m_rememberedObjectName = name;
      RefreshText();
    }
  }
  switch (request) {
    case 1:
      m_currentState = IS_CLOSING;
      break;
    case 2:
      m_currentState = IS_LEAVING;
      break;
    case 3:
      // The count restarts here so that each examination gets its full waiting time.
      m_examineSteps = 0;
      if (ZORInventoryUI* view = View()) view->SetExamining(true);
      m_currentState = IS_EXAMINING;
      break;
    case 4:
      // Toggling the selection needs a highlighted item: a click and the
      // mouse leaving the strip in one frame leave none, and then nothing
      // changes.
      if (m_selection) {
        m_selection = nullptr;
      } else if (ZORIconMenuRecord* item = HighlightedItem()) {
        m_selection = item;
      } else {
        break;
      }
      m_currentState = IS_ACTIVE;
      RefreshText();
      break;
    case 5:
      // Unlike request 1, this drops the selection at once, so the refreshed text no longer offers
      // to cancel it; Close follows in the next step.
      m_selection = nullptr;
      m_currentState = IS_CLOSING;
      RefreshText();
      break;
    default:
      break;
  }
}

void ZORInventory::EndExamining() {
  TellExamineEnded();
  m_currentState = IS_ACTIVE;
}

// Works in two phases. First it counts steps until the speech line becomes busy, which sets
// m_examineWait; from then on it ignores the count and ends once the line is idle again, however
// long that takes.
void ZORInventory::UpdateExamine() {
  if (m_examineWait != 0) {
    if (!IsSpeechLineIdle()) return;
    m_examineWait = 0;
    EndExamining();
    return;
  }
  const std::int32_t step = m_examineSteps++;
  // The count starts at 0, so steps 0 to 148 look for a busy line and the 150th call, reading 149,
  // ends the examination without looking.
  if (step != kExamineSteps - 1) {
    if (!IsSpeechLineIdle()) m_examineWait = 1;
    return;
  }
  EndExamining();
}

// ---- Text and actions -------------------------------------------------------------------------------

void ZORInventory::RefreshText() {
  ZORInventoryUI* view = View();
  if (!view) return;
  // An index outside the strip counts as no current item and blanks the text.
  const ZORIconMenuRecord* current =
      (m_current >= 0 && m_current < GetIcons().GetCount()) ? GetIcons().GetRecord(m_current) : nullptr;
  if (!current) {
    view->SetText(u"");
  } else if (m_selection && SameName(m_selection->GetNameCopy(), current->GetNameCopy())) {
    // Pointing at the selected item again offers to put it back.
    Gui::GString<char16_t> cancel;
    if (ZORLocalStringManager* strings = ZORLocalStringManager::Find()) {
      strings->Translate("COMBINE_CANCEL", cancel);
    } else {
      cancel.Assign(u"COMBINE_CANCEL");
    }
    view->SetText(cancel.c_str());
  } else {
    view->SetText(current->GetDisplayName());
  }
}

void ZORInventory::PopulateInteractMap() {
  ZORInteractMapBase* map = InteractMap();
  if (!map) return;
  // The action list is rebuilt from nothing on each call, so actions for an earlier highlight or
  // selection do not linger; ArrangeActions runs once the list is complete.
  map->ClearActions();
  const char* highlighted = HighlightedName();
  if (highlighted && !m_selection) map->AddAction(ZOR_BM_ACTION_EXAMINE, -1);
  // The hot spot's own uses of the highlighted item.
  const char* object = map->GetCurrentObjectName();
  if (m_examineWait == 0 && highlighted && !m_selection && object) {
    ZORLogic* logic = ZORLogicObject::GetZORLogic();
    XQStateVariables* variables = logic ? logic->GetStateVariables() : nullptr;
    bool added = false;
    std::int32_t numElements = 0;
    std::int32_t type = 0;
    // The object's "icons" array names the items it reacts to, and an integer of the object under
    // each item's name goes with the action. If "icons" holds "key" and the object's "key" is 7,
    // highlighting "key" adds the use action with 7.
    if (variables && variables->FindVariable(object, "icons", numElements, type, nullptr)) {
      if (numElements == XQNDS_NOT_AN_ARRAY) {
        ReportAssert("numElements != XQNDS_NOT_AN_ARRAY");
      } else if (type != XQ_NDT_STRING) {
        ReportAssert("varType == XQ_NDT_STRING");
      } else {
        for (std::int32_t i = 0; i < numElements; ++i) {
          const char* itemListed = variables->GetString(object, "icons", i);
          if (!itemListed) {
            ReportAssert("itemListed");
            continue;
          }
          if (!SameName(itemListed, highlighted)) continue;
          std::int32_t count = 0;
          std::int32_t varType = 0;
          // A listed item without a variable of its own adds nothing here and so can still get the
          // general use action below.
          if (!variables->FindVariable(object, itemListed, count, varType, nullptr)) continue;
          if (varType != XQ_NDT_INTEGER) {
            ReportAssert("varType == XQ_NDT_INTEGER");
            continue;
          }
          map->AddAction(ZOR_BM_ACTION_USE, variables->GetInteger(object, itemListed));
          added = true;
        }
      }
    }
    // The general use action, with -1, stands in whenever the object gave no specific one,
    // including when its array is absent or of the wrong type.
    if (!added) map->AddAction(ZOR_BM_ACTION_USE, -1);
  }
  if (highlighted) {
    if (!m_selection) {
      map->AddAction(ZOR_BM_ACTION_POP_IN, 4);
    } else {
      map->AddAction(ZOR_BM_ACTION_POP_IN, -1);
      const char* selected = m_selection->GetNameCopy();
      // Combining is offered only for two different, named items whose pair was declared, in
      // either order.
      if (!IsEmptyName(highlighted) && !IsEmptyName(selected) && !SameName(highlighted, selected) &&
          FindCombination(highlighted, selected) >= 0) {
        map->AddAction(ZOR_BM_ACTION_COMBINE, -1);
      }
    }
  }
  map->ArrangeActions();
}

// One field holds the click, so a later click before this call replaces an earlier one. It is
// cleared after the handling, which also discards a click requested meanwhile.
void ZORInventory::ProcessPendingClick() {
  if (m_pendingClick == 1) {
    OnExamineClick();
  } else if (m_pendingClick == 2) {
    OnUseClick();
  }
  m_pendingClick = 0;
}

void ZORInventory::DoActionForCurrent(std::int32_t actionId) {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  if (!logic) return;
  // The point map's action path: it names the action's object, clears the
  // click's flags and stops or keeps a held action.
  ZORButtonMapAction action;
  action.Set(actionId, 0);
  logic->GetPointInteractMap()->DoActionForCurrent(&action);
}

void ZORInventory::OnExamineClick() {
  // With an item selected, an examine click puts the selection back instead of examining, even
  // when nothing is highlighted.
  if (m_selection) {
    CancelSelection();
    return;
  }
  if (HighlightedItem()) DoActionForCurrent(ZOR_BM_ACTION_EXAMINE);
}

void ZORInventory::OnUseClick() {
  const char* highlighted = HighlightedName();
  // A click whose item is gone by the logic step (the mouse left the strip
  // in the same frame) uses nothing.
  if (!highlighted) return;
  // With nothing selected, the click pops the item in, or examines it if it is one of the devices.
  // With "rope" selected, a click on "rope" pops in and one on "hook" combines. An empty name on
  // either side leaves ZOR_BM_ACTION_NONE, and nothing is sent.
  std::int32_t action = ZOR_BM_ACTION_NONE;
  if (m_selection) {
    const char* selected = m_selection->GetNameCopy();
    if (SameName(highlighted, selected)) {
      action = ZOR_BM_ACTION_POP_IN;
    } else if (!IsEmptyName(highlighted) && !IsEmptyName(selected)) {
      // The pair is not looked up here; PopulateInteractMap is where FindCombination decides
      // whether combining is offered.
      action = ZOR_BM_ACTION_COMBINE;
    }
  } else {
    action = ZOR_BM_ACTION_POP_IN;
    for (const char* device : kDevices) {
      if (SameName(highlighted, device)) action = ZOR_BM_ACTION_EXAMINE;
    }
  }
  if (action != ZOR_BM_ACTION_NONE) DoActionForCurrent(action);
}
