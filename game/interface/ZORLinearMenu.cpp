/*
 * Turns item names into icons with localized text and passes input along a chain of menus. A new
 * item goes through duplicate, capacity and type checks, then a text id lookup in the state
 * variables and a text lookup in the logic core, before the icon list loads its texture. State
 * changes take two steps: SetNextState stores a request and Update makes it current. While the
 * current state has the next-menu bit, updates and queries go on through m_nextMenu, which this
 * class does not own.
 */
#include "game/interface/ZORLinearMenu.h"

#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

// Chains are short; a longer walk has met a loop.
constexpr std::int32_t kMaxChain = 16;

}  // namespace

ZORLinearMenu::ZORLinearMenu(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    : m_x(x), m_y(y), m_width(width), m_height(height), m_icons(std::make_unique<ZORLinearButtonMenu>()) {}

ZORLinearMenu::~ZORLinearMenu() = default;

void ZORLinearMenu::AddItem(const char* itemName, std::int32_t index, std::int32_t type) {
  XQ_ASSERT(itemName);
  if (!itemName) return;
  // Tested before the capacity, so adding a held item again is silent even when the menu is full.
  if (m_icons->IndexOf(itemName) >= 0) return;
  if (m_icons->GetCount() >= ZOR_ICON_MENU_MAX_ITEMS) {
    XQFatalError(__FILE__, __LINE__, "Linear Menu now full, trying to add '%s'", itemName);
    return;
  }
  const char* textObject = nullptr;
  if (type == 0) {
    textObject = "inv_icon_text";
  } else if (type == 1 || type == 2) {
    textObject = "icon_text";
  } else {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "FALSE");
    return;
  }
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  XQStateVariables* variables = logic ? logic->GetStateVariables() : nullptr;
  // The fallback of -1 lets the single check below cover absent state variables, an absent integer
  // and a stored negative id.
  const std::int32_t textID =
      variables ? variables->GetIntegerOr(textObject, itemName, XQNDS_NOT_AN_ARRAY, -1) : -1;
  if (textID < 0) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "textID >= 0");
    return;
  }
  ZORLogicCore* core = ZORLogicObject::GetZORLogicCore();
  const char16_t* displayName = core ? core->FindText(textID) : nullptr;
  if (!displayName) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "displayName");
    return;
  }
  m_icons->AddIcon(itemName, displayName, index);
}

void ZORLinearMenu::RemoveItem(const char* itemName) {
  m_icons->RemoveItem(itemName);
}

void ZORLinearMenu::Reset() {
  // The comparison with this keeps a menu linked to itself from recursing without end.
  if (m_nextMenu && m_nextMenu != this) m_nextMenu->Reset();
  m_state = 1;
  m_previousState = 1;
  m_nextState = 1;
}

void ZORLinearMenu::ClearCurrent() {
  m_icons->ClearHighlight();
  m_current = -1;
  // Comes last so that an override of UpdateText sees the new highlight and index.
  UpdateText();
}

void ZORLinearMenu::SetCurrent(std::int32_t i) {
  m_icons->SetHighlight(i);
  m_current = i;
  UpdateText();
}

void ZORLinearMenu::SetMouseControl(std::int32_t flag) {
  ZORLinearMenu* menu = this;
  // Handles this menu even when nothing is chained, and stops at the chain's end or on coming back
  // to this menu.
  do {
    menu->m_mouseControl = flag;
    menu->m_icons->ResetHighlight(flag);
    menu->OnMouseControlChanged(flag);
    menu = menu->m_nextMenu;
  } while (menu && menu != this);
}

void ZORLinearMenu::Update(float dt) {
  // Tests the state before it advances: a menu going from 1 to 4 in this call first updates its
  // chained menu in the next call.
  if ((m_state & STATE_NEXT_MENU) != 0 && m_nextMenu && m_nextMenu != this) m_nextMenu->Update(dt);
  m_previousState = m_state;
  m_state = m_nextState;
}

ZORLinearMenu* ZORLinearMenu::ActiveMenu() {
  ZORLinearMenu* menu = this;
  for (std::int32_t hops = 0; hops < kMaxChain && (menu->m_state & STATE_NEXT_MENU) != 0 && menu->m_nextMenu;
       ++hops) {
    menu = menu->m_nextMenu;
  }
  // The mask is 1 + 2 + 8 + 16 = 27, so a menu in state 4 with no next menu gives 4 & 27 = 0 and
  // the result is null.
  return (menu->m_state & STATE_OWN_INPUT) != 0 ? menu : nullptr;
}

void ZORLinearMenu::PopulateActiveMenu() {
  if (ZORLinearMenu* menu = ActiveMenu()) menu->PopulateActions();
}

std::optional<std::string> ZORLinearMenu::GetActiveSelectedItemName() {
  ZORLinearMenu* menu = ActiveMenu();
  return menu ? menu->GetSelectedItemName() : std::nullopt;
}
