// The script functions of the inventory and the speech menu that wait for
// the player: opening the inventory until it closes, running the speech
// menu until a line is chosen, and the requests and the enabled flag the
// player-mode logic honours.

#include <cstdint>

#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/interface/ZORSpeechMenu.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/util/XQFatalError.h"

namespace {

// States of the waiting rows in the caller's call state word 0.
constexpr std::int32_t kNotOpened = 0;
constexpr std::int32_t kOpen = 1;

// A state word no call leaves behind.
int ReportBadState() {
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "false");
  return 1;
}

}  // namespace

int ZORLogicObject::a_inventory_open_and_wait(XQLogicObject* caller, XQExprCell* /*params*/) {
  ZORInventory* inventory = GetZORLogic()->GetCurrentInventory();
  std::int32_t& state = caller->m_reentrantCallState[0];
  switch (state) {
    case kNotOpened:
      if (inventory && inventory->TryOpen()) {
        state = kOpen;
      } else {
        XQFatalError(__FILE__, __LINE__, "%s", "Failed to open Inventory");
      }
      return 2;
    case kOpen:
      // Done once it has closed; the word stays at 1 (a new call starts at 0).
      return inventory && inventory->IsOpen() ? 2 : 1;
    default:
      return ReportBadState();
  }
}

int ZORLogicObject::a_speech_menu_run(XQLogicObject* caller, XQExprCell* /*params*/) {
  ZORLogic* logic = GetZORLogic();
  ZORSpeechMenu* menu = logic->GetSpeechMenu();
  std::int32_t& state = caller->m_reentrantCallState[0];
  switch (state) {
    case kNotOpened: {
      // The menu opens once the speech line has ended and the inventory is
      // closed; until then the call waits.
      if (!menu || !menu->TryOpen()) return 2;
      state = kOpen;
      return 2;
    }
    case kOpen:
      if (menu && menu->IsOpen()) return 2;
      state = kNotOpened;
      return 1;
    default:
      return ReportBadState();
  }
}

int ZORLogicObject::a_speech_menu_close(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORSpeechMenu* menu = GetZORLogic()->GetSpeechMenu()) menu->Close();
  return 1;
}

int ZORLogicObject::a_inventory_request_open(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  GetZORLogic()->RequestOpenInventory();
  return 1;
}

int ZORLogicObject::a_inventory_request_close(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  GetZORLogic()->RequestCloseInventory();
  return 1;
}

int ZORLogicObject::a_inventory_set_enabled(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (ZORInventory* inventory = GetZORLogic()->GetCurrentInventory())
    inventory->SetEnabled(PARAM_INT(0) != 0);
  return 1;
}
