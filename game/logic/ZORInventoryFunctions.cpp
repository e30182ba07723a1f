// The script functions of the inventories, the notepads, the subtitles and
// the speech menu: items and their flags, item declarations, notepad
// entries, subtitles with the speaker's lip-sync, opening the inventory
// until it closes, running the speech menu until a line is chosen, and the
// requests and the enabled flag the player-mode logic honours.

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORNotepadManager.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/interface/ZORSpeechMenu.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQStrLen.h"

namespace {

// States of the waiting rows in the caller's call state word 0.
constexpr std::int32_t kNotOpened = 0;
constexpr std::int32_t kOpen = 1;

// The caption speaker of sound subtitles.
constexpr const char* kCaptionSpeaker = "sfx_subtitle";
// The logic object type bit of every character.
constexpr std::int32_t kCharacterTypeBit = 0x20000;

// A state word no call leaves behind.
int ReportBadState() {
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "false");
  return 1;
}

// The inventory a name parameter stands for: an empty name (or none) is the
// player's, any other name is used as given.
const char* PlayerParameter(XQLogicObject* caller, const char* name) {
  const char* resolved = nullptr;
  if (auto* object = dynamic_cast<ZORLogicObject*>(caller)) object->ResolvePlayerParameter(name, resolved);
  return resolved;
}

// The global flag that says whether the inventory holds the item.
void SetItemFlag(const char* inventoryName, const char* itemName, bool held) {
  char variable[XQ_STRLEN_LARGE];
  const int len = std::snprintf(variable, sizeof variable, "inventory_%s_%s", inventoryName, itemName);
  XQ_ASSERT(len >= 0 && len < static_cast<int>(XQ_STRLEN_LARGE));
  if (len < 0 || len >= static_cast<int>(XQ_STRLEN_LARGE)) return;
  const std::int32_t value = held ? 1 : 0;
  ZORLogicObject::GetStateVars()->SetValue("global", variable, XQ_NDT_BOOLEAN, &value, XQNDS_NOT_AN_ARRAY,
                                           nullptr, true);
}

ZORInventoryManager* Inventories() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  return logic ? logic->GetInventoryManager() : nullptr;
}

// The translated text of a text index, or null (reported) when there is
// none.
const char16_t* TranslatedText(std::int32_t index) {
  ZORLogicCore* core = ZORLogicObject::GetZORLogicCore();
  const char16_t* translatedText = core ? core->FindText(index) : nullptr;
  XQ_ASSERT(translatedText);
  return translatedText;
}

// Shows a subtitle when subtitles are shown and the text is not empty.
void ShowSubtitle(const char* speaker, std::int32_t textIndex, std::int32_t lineNumber, float duration) {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  if (!logic || !logic->AreSubtitlesShown()) return;
  const char16_t* text = TranslatedText(textIndex);
  if (!text || text[0] == u'\0') return;
  if (ZORSpeechLine* line = logic->GetSpeechLine()) line->Say(speaker, text, lineNumber, duration);
}

// Starts the lip-sync of the line on the speaker's model when the speaker is
// a character.
void PlayLipSync(XQLogicObject* caller, const char* speaker, std::int32_t lineIndex) {
  const std::string file = ZORLogicCore::ConstructPathToLipSyncData(lineIndex);
  XQLogicCore* core = XQLogicObject::GetLogicCore();
  const std::int32_t id = core && speaker ? core->FindLogicObjectIdByName(speaker) : -1;
  XQLogicObject* lob = id >= 0 ? core->GetLogicObjectById(static_cast<std::uint32_t>(id)) : nullptr;
  if (!lob || (lob->GetType() & kCharacterTypeBit) == 0 || file.empty()) return;
  auto* character = dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(lob->GetTypedObject());
  if (XQObjectForSetsRW* object = character ? character->GetGraphicObject() : nullptr)
    object->PlayDMorphAnimation(file.c_str(), false, caller->GetSceneTime());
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

// --- Items -------------------------------------------------------------------------------------------

// The text checks read a parameter again after checking it; the analyzer
// cannot see that the parameter's type stays the same between the readings.
// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

int ZORLogicObject::a_inventory_add_item(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  const char* inventory = PlayerParameter(caller, PARAM_STR(0));
  if (!inventory) return 1;
  if (ZORInventoryManager* inventories = Inventories()) inventories->AddItem(inventory, PARAM_STR(1));
  SetItemFlag(inventory, PARAM_STR(1), true);
  return 1;
}

int ZORLogicObject::a_inventory_remove_item(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  const char* inventory = PlayerParameter(caller, PARAM_STR(0));
  if (!inventory) return 1;
  if (ZORInventoryManager* inventories = Inventories()) inventories->RemoveItem(inventory, PARAM_STR(1));
  SetItemFlag(inventory, PARAM_STR(1), false);
  return 1;
}

int ZORLogicObject::a_inventory_contains_item(XQLogicObject* caller, XQExprCell* params) {
  XQSetFunctionResult(caller, 0);
  CHECK_PARAM_STR(1);
  const char* inventory = PlayerParameter(caller, PARAM_STR(0));
  ZORInventoryManager* inventories = Inventories();
  if (inventory && inventories)
    XQSetFunctionResult(caller, inventories->ContainsItem(inventory, PARAM_STR(1)) ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_inventory_declare_use_on_self_item(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  if (ZORInventoryManager* inventories = Inventories())
    inventories->DeclareUseOnSelfItem(PARAM_STR(0), PARAM_STR(1));
  return 1;
}

int ZORLogicObject::a_inventory_restore_item(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  if (ZORInventoryManager* inventories = Inventories()) inventories->RestoreItem(PARAM_STR(0), PARAM_STR(1));
  return 1;
}

int ZORLogicObject::a_inventory_declare_combination(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  CHECK_PARAM_STR(2);
  if (ZORInventoryManager* inventories = Inventories())
    inventories->DeclareCombination(PARAM_STR(0), PARAM_STR(1), PARAM_STR(2));
  return 1;
}

// --- Notepads ----------------------------------------------------------------------------------------

int ZORLogicObject::a_notepad_discover_entry(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  const char* notepad = PlayerParameter(caller, PARAM_STR(0));
  ZORLogic* logic = GetZORLogic();
  if (notepad && logic) logic->GetNotepadManager()->DiscoverEntry(notepad, PARAM_STR(1));
  return 1;
}

int ZORLogicObject::a_notepad_discover_entry_with(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  CHECK_PARAM_STR(2);
  const char* notepad = PlayerParameter(caller, PARAM_STR(0));
  ZORLogic* logic = GetZORLogic();
  if (notepad && logic)
    logic->GetNotepadManager()->DiscoverExternalEntry(notepad, PARAM_STR(1), PARAM_STR(2));
  return 1;
}

// --- Subtitles -----------------------------------------------------------------------------------------

int ZORLogicObject::a_show_sfx_subtitle(XQLogicObject* /*caller*/, XQExprCell* params) {
  ShowSubtitle(kCaptionSpeaker, PARAM_INT(0), PARAM_INT(1), 0.0f);
  return 1;
}

int ZORLogicObject::a_say_line(XQLogicObject* caller, XQExprCell* params) {
  // An empty speaker is the caller itself.
  const char* name = PARAM_STR(0);
  if (name && name[0] == '\0') name = nullptr;
  const char* speaker = nullptr;
  caller->ResolveName(name, speaker);
  const std::int32_t lineIndex = PARAM_INT(1);
  ShowSubtitle(speaker, lineIndex, lineIndex, PARAM_FLOAT(2));
  PlayLipSync(caller, speaker, lineIndex);
  return 1;
}

// --- The speech menu's lines -------------------------------------------------------------------------

int ZORLogicObject::a_speech_menu_add_option(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (ZORSpeechMenu* menu = GetZORLogic()->GetSpeechMenu()) menu->AddSpeechItem(PARAM_STR(0), -1, 0);
  return 1;
}

int ZORLogicObject::a_speech_menu_is_chosen(XQLogicObject* caller, XQExprCell* params) {
  XQSetFunctionResult(caller, 0);
  CHECK_PARAM_STR(0);
  ZORSpeechMenu* menu = GetZORLogic()->GetSpeechMenu();
  XQSetFunctionResult(caller, menu && menu->IsChosen(PARAM_STR(0)) ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_speech_menu_clear_choice(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORSpeechMenu* menu = GetZORLogic()->GetSpeechMenu()) menu->ClearCurrent();
  return 1;
}

// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)
