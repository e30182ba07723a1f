// The game's script functions that drive the PDA: taking the requests its
// screens raise, opening and closing it and its screens, the phone, the
// dialog, the list, the notes entry, videos and the model on the player's
// hand. Done at once except the two asking dialogs, the list run and the
// notes wait, which keep their step in the caller's re-entrant call state.

#include <cstdint>
#include <string>

#include "engine/common/QyPlainName.h"
#include "game/app/ZORApplication.h"
#include "game/frontend/ZORHackingPuzzle.h"
#include "game/interface/ZORInventory.h"
#include "game/interface/ZORPDA.h"
#include "game/interface/ZORPDADialogGeneral.h"
#include "game/interface/ZORPDAList.h"
#include "game/interface/ZORPDANotesReader.h"
#include "game/interface/ZORPDAPhone.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/util/XQFatalError.h"

namespace {

// The PDA is looked up anew at each call, so a waiting function that is called again works with
// the PDA of that moment. Null means there is no game logic, or that the logic holds no PDA; the
// functions below must test for it before use.
ZORPDA* Pda() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  return logic ? logic->GetPDA() : nullptr;
}

// Folds the letters A to Z alone; other bytes must match exactly. A null on either side is no
// match, even when both are null, so an unresolved name cannot pass for the player.
bool SameNameIgnoringCase(const char* a, const char* b) {
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b) {
    // Going through unsigned char keeps bytes above 127 positive, so the range tests and the
    // comparison see the values 0 to 255.
    const auto ca = static_cast<unsigned char>(*a);
    const auto cb = static_cast<unsigned char>(*b);
    if ((ca >= 'A' && ca <= 'Z' ? ca + 32 : ca) != (cb >= 'A' && cb <= 'Z' ? cb + 32 : cb)) return false;
  }
  // The loop also stops when one name is a prefix of the other: "hero" against "heroine" ends with
  // 0 against 'i' and is no match.
  return *a == *b;
}

// Whether the object parameter names the player: the object the alias
// "player" stands for exists and its name equals the resolved name.
bool IsPlayer(XQLogicObject* caller, const char* name) {
  // Starts null so that a name left unresolved fails in SameNameIgnoringCase.
  const char* resolved = nullptr;
  caller->ResolveObjectName(name, resolved);
  XQLogicCore* core = XQLogicObject::GetLogicCore();
  const char* player = nullptr;
  if (!core || !core->GetAliasManager() || !core->GetAliasManager()->ResolveName(ZOR_NAME_PLAYER, player))
    return false;
  // The alias may stand for a name that no logic object bears; a negative id means none was found,
  // and then nobody counts as the player.
  if (!player || core->FindLogicObjectIdByName(player) < 0) return false;
  return SameNameIgnoringCase(player, resolved);
}

// The displayed text of a text key: its translation, or the key itself
// when it has none.
std::u16string Text(const char* key) {
  // Returning a string copies the translation, so callers hold their own text and not the pointer.
  if (const char16_t* translated = ZORApplication::GetTranslatedText(key)) return translated;
  std::u16string widened;
  // Each byte becomes one UTF-16 unit with no decoding: 0xE9 gives U+00E9. Without the unsigned
  // step a signed char would be sign-extended to U+FFE9. A null key with no translation gives an
  // empty text.
  for (const char* c = key ? key : ""; *c; ++c)
    widened.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
  return widened;
}

// Rows 170, 175, 176: the request of that value taken by the player.
int TakeRequest(XQLogicObject* caller, XQExprCell* params, std::int32_t request, bool clearPhone) {
  CHECK_PARAM_STR(0);
  ZORPDA* pda = Pda();
  // The request must be the one this function serves and the named object must be the player;
  // otherwise it stays pending for the function or object that may take it.
  const bool taken = pda && pda->m_request == request && IsPlayer(caller, PARAM_STR(0));
  if (taken) {
    // Done only once the request is really taken, so a refused call leaves the contacts in place.
    if (clearPhone) pda->GetPhone().ClearEntries();
    // Zero means no request, so a second call answers 0. Only the request is reset here;
    // ClearRequest, which the main menu's take uses, drops a pending close as well.
    pda->m_request = 0;
    // The logic needs no null test here: taken implies a PDA, and Pda() finds one only through the
    // logic.
    ZORLogicObject::GetZORLogic()->RequestCloseInventory();
  }
  XQSetFunctionResult(caller, taken ? 1 : 0);
  return 1;
}

// Shared way out of the waiting functions when the stored step is neither 0 nor 1. If the fatal
// report returns, the step goes back to 0 and the call counts as done, so the script does not wait
// for ever and the next call starts afresh.
int BadStep(std::int32_t& step) {
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "false");
  step = 0;
  return 1;
}

// Rows 180 and 187: the yes/no form (three texts) or the OK form (two);
// pending until the dialog is answered, then it closes.
int Ask(XQLogicObject* caller, XQExprCell* params, std::int32_t count) {
  // A reference into the caller's state, so the step outlives this call. a_pda_list_run and
  // a_pda_notes_wait_for_input use the same slot, so each wait must leave it at 0 when it ends.
  std::int32_t& step = caller->m_reentrantCallState[0];
  ZORPDA* pda = Pda();
  if (step == 0) {
    // The texts are checked and read on the first call only; later calls just poll the answer.
    for (std::int32_t i = 0; i < count; ++i) CHECK_PARAM_STR(i);
    if (pda) {
      // Named strings keep the characters alive while the form is shown. The third text may be a
      // temporary because it lives until the end of the ShowYesNo call.
      const std::u16string text = Text(PARAM_STR(0));
      const std::u16string yes = Text(PARAM_STR(1));
      if (count == 3) {
        pda->GetDialog().ShowYesNo(text.c_str(), yes.c_str(), Text(PARAM_STR(2)).c_str());
      } else {
        pda->GetDialog().ShowOk(text.c_str(), yes.c_str());
      }
    }
    // The step moves on even without a PDA; the next call then finds nothing to wait for and
    // finishes, so the script is not held.
    step = 1;
    return 2;
  }
  if (step != 1) return BadStep(step);
  // Returning 2 with the step still at 1 makes the call pending again.
  if (pda && !pda->IsDialogAnswered()) return 2;
  // Closing the form keeps its answer, which a_pda_dialog_is_yes and a_pda_dialog_is_no read
  // afterwards.
  if (pda) pda->CloseDialog();
  step = 0;
  return 1;
}

// The hacking puzzle goes at once with the screens of the PDA.
void HideHackingPuzzle() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  if (ZORHackingPuzzle* puzzle = logic ? logic->GetHackerPuzzle() : nullptr) puzzle->Hide(true);
}

// The first parameter picks the notepad object, the second and third the entries holding the text
// indices of title and body. With "diary", "title" and "body" the indices come from
// notepad_text_diary.title and notepad_text_diary.body, and the core then finds the texts by those
// indices. The callers check the parameters beforehand.
void ShowNotesEntry(XQExprCell* params, XQLogicObject* caller, const char* pageName) {
  ZORPDA* pda = Pda();
  ZORLogicCore* core = ZORLogicObject::GetZORLogicCore();
  XQStateVariables* variables = XQLogicObject::GetStateVars();
  if (!pda || !core || !variables) return;
  const std::string object = std::string("notepad_text_") + PARAM_STR(0);
  const std::int32_t titleIndex =
      ZORApplication::ReadNotepadTextIndex(*variables, object.c_str(), PARAM_STR(1));
  const std::int32_t textIndex =
      ZORApplication::ReadNotepadTextIndex(*variables, object.c_str(), PARAM_STR(2));
  // A text absent in this language shows empty.
  const char16_t* title = titleIndex >= 0 ? core->FindText(titleIndex) : nullptr;
  const char16_t* text = textIndex >= 0 ? core->FindText(textIndex) : nullptr;
  // Each call adds a page to those already there. The page name is null when the script gives
  // none.
  pda->GetNotes().PushPage(title, text, pageName);
}

}  // namespace

// The text checks read a parameter again after checking it; the analyzer
// cannot see that the parameter's type stays the same between the readings.
// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

// --- Requests ---------------------------------------------------------------------------------

int ZORLogicObject::a_pda_take_phone_request(XQLogicObject* caller, XQExprCell* params) {
  return TakeRequest(caller, params, ZORPDA::kRequestPhone, true);
}

int ZORLogicObject::a_pda_take_notes_request(XQLogicObject* caller, XQExprCell* params) {
  return TakeRequest(caller, params, ZORPDA::kRequestNotes, false);
}

int ZORLogicObject::a_pda_take_connect_request(XQLogicObject* caller, XQExprCell* params) {
  return TakeRequest(caller, params, ZORPDA::kRequestConnect, false);
}

int ZORLogicObject::a_pda_take_main_menu_request(XQLogicObject* caller, XQExprCell* /*params*/) {
  ZORPDA* pda = Pda();
  const bool taken = pda && pda->m_request == ZORPDA::kRequestMainMenu;
  // ClearRequest also drops a pending close, so going to the main menu is not followed by a stale
  // close. The name of the asking object plays no part.
  if (taken) pda->ClearRequest();
  XQSetFunctionResult(caller, taken ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_pda_take_close_request(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  ZORPDA* pda = Pda();
  // Stays false unless the close was pending and the named object proves to be the player.
  bool player = false;
  if (pda && pda->m_isCloseRequested) {
    // The close is consumed before the name is looked at, so a question about any object uses it
    // up even when the answer is 0. TakeRequest does the opposite and leaves a refused request
    // pending.
    pda->ClearRequest();
    const char* resolved = nullptr;
    caller->ResolveObjectName(PARAM_STR(0), resolved);
    XQLogicCore* core = GetLogicCore();
    const std::int32_t id = resolved ? core->FindLogicObjectIdByName(resolved) : -1;
    auto* lob = id >= 0 ? dynamic_cast<XQLogicForChaptersForSetsObject*>(
                              core->GetLogicObjectById(static_cast<std::uint32_t>(id)))
                        : nullptr;
    ZORApplication* app = ZORApplication::Find();
    XQObject* playerObject = app ? app->FindPlayerObject() : nullptr;
    // The player is recognised here by its graphics object, not by name as in IsPlayer. Objects of
    // a type without a position are ruled out before their graphics object is asked for.
    player = lob && playerObject && lob->ContainsType(ZOR_LOBTYPE_WITH_POSITION) &&
             lob->GetGraphicsObject() == playerObject;
  }
  XQSetFunctionResult(caller, player ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_pda_take_phone_call(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  ZORPDA* pda = Pda();
  const bool taken = pda && pda->GetPhone().IsPicked() && IsPlayer(caller, PARAM_STR(0));
  if (taken) {
    // Leaves the main menu's request raised and the close pending until after the call, rather
    // than closing at once.
    pda->CloseAfterCall();
    // The pick is used up, so from here on a_pda_phone_is_selected answers 0 too. A script must
    // ask which contact was picked before it takes the call.
    pda->GetPhone().ClearPicked();
  }
  XQSetFunctionResult(caller, taken ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_pda_phone_is_selected(XQLogicObject* caller, XQExprCell* params) {
  const ZORPDA* pda = Pda();
  // Only reads the pick, so a script can try one name after another.
  XQSetFunctionResult(caller, pda && pda->GetPhone().IsPickedName(PARAM_STR(0)) ? 1 : 0);
  return 1;
}

// --- Screens ----------------------------------------------------------------------------------

int ZORLogicObject::a_pda_open(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  ZORLogic* logic = GetZORLogic();
  ZORPDA* pda = Pda();
  // Tested before anything changes, so that without a PDA the player keeps both mode and input.
  if (!logic || !pda) return 1;
  if (const ZORInventory* inventory = logic->GetCurrentInventory(); inventory && inventory->IsOpen())
    logic->RequestCloseInventory();
  logic->SetPlayerLogicMode(ZOR_PLAYER_MODE_PDA);
  logic->DisablePlayerInput();
  pda->OpenFromScript();
  return 1;
}

int ZORLogicObject::a_pda_close(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  // Only a request: m_isCloseRequested rises at a later fade update, and a_pda_take_close_request
  // then consumes it.
  if (ZORPDA* pda = Pda()) pda->RequestClose();
  return 1;
}

int ZORLogicObject::a_pda_go_main_menu(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORPDA* pda = Pda()) pda->GoMainMenu();
  // Runs even without a PDA, since the puzzle is reached through the logic.
  HideHackingPuzzle();
  return 1;
}

int ZORLogicObject::a_pda_request_notes(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  // Showing this screen also raises the notes request, which a_pda_take_notes_request can take
  // later.
  if (ZORPDA* pda = Pda()) pda->ShowNotesScreen();
  HideHackingPuzzle();
  return 1;
}

int ZORLogicObject::a_pda_hide_main_menu(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORPDA* pda = Pda()) pda->HideMainMenu();
  return 1;
}

int ZORLogicObject::a_pda_open_list(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORPDA* pda = Pda()) pda->ShowList();
  return 1;
}

int ZORLogicObject::a_pda_open_phone(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORPDA* pda = Pda()) pda->ShowPhone();
  return 1;
}

int ZORLogicObject::a_pda_phone_add_contact(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  // The phone holds seven contacts. A name already held, in whatever case, is dropped silently; an
  // eighth is reported and not added.
  if (ZORPDA* pda = Pda()) pda->GetPhone().AddEntry(PARAM_STR(0));
  return 1;
}

int ZORLogicObject::a_pda_spare(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  return 1;
}

int ZORLogicObject::a_pda_play_video(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  // A movie name stays inside the data folders.
  if (!QyIsPlainPath(PARAM_STR(0))) {
    // A name such as "../intro" is reported and never reaches PlayVideo, whether or not there is a
    // PDA.
    XQFatalError(__FILE__, __LINE__,
                 "a_pda_play_video( '%s' ): the name must be a relative path inside the data folders.",
                 PARAM_STR(0));
    return 1;
  }
  if (ZORPDA* pda = Pda()) pda->PlayVideo(PARAM_STR(0));
  return 1;
}

int ZORLogicObject::a_pda_stop_video(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORPDA* pda = Pda()) pda->StopVideo();
  return 1;
}

int ZORLogicObject::a_pda_attach_to_hand(XQLogicObject* /*caller*/, XQExprCell* params) {
  ZORApplication* app = ZORApplication::Find();
  XQObject* player = app ? app->FindPlayerObject() : nullptr;
  XQModel* model = player ? player->GetModel() : nullptr;
  // A missing application, player or model gives -1 just as an unknown bone does, so the one test
  // below covers them all; bone 0 passes it.
  const std::int32_t bone = model ? model->FindBone(PARAM_INT(0)) : -1;
  if (bone == -1) return 1;
  if (ZORPDA* pda = Pda()) pda->AttachPdaToHand(bone);
  return 1;
}

int ZORLogicObject::a_pda_detach_from_hand(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORPDA* pda = Pda()) pda->DetachPda();
  return 1;
}

int ZORLogicObject::a_pda_has_signal(XQLogicObject* caller, XQExprCell* /*params*/) {
  const ZORPDA* pda = Pda();
  XQSetFunctionResult(caller, pda && pda->HasSignal() ? 1 : 0);
  return 1;
}

// --- Dialog -----------------------------------------------------------------------------------

int ZORLogicObject::a_pda_dialog_search(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (ZORPDA* pda = Pda()) {
    pda->GetDialog().ShowSearch(Text(PARAM_STR(0)).c_str());
    // The search ramp starts from 1.0 along with the form.
    pda->StartSearchRamp(1.0f);
  }
  return 1;
}

int ZORLogicObject::a_pda_dialog_show_text(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  // Unlike the asking forms this is done at once, and the message stays until something closes or
  // replaces it.
  if (ZORPDA* pda = Pda()) pda->GetDialog().ShowMessage(Text(PARAM_STR(0)).c_str());
  return 1;
}

int ZORLogicObject::a_pda_dialog_ask_two(XQLogicObject* caller, XQExprCell* params) {
  return Ask(caller, params, 2);
}

int ZORLogicObject::a_pda_dialog_ask_three(XQLogicObject* caller, XQExprCell* params) {
  return Ask(caller, params, 3);
}

int ZORLogicObject::a_pda_dialog_close(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORPDA* pda = Pda()) pda->CloseDialog();
  return 1;
}

int ZORLogicObject::a_pda_dialog_is_yes(XQLogicObject* caller, XQExprCell* /*params*/) {
  const ZORPDA* pda = Pda();
  XQSetFunctionResult(caller, pda && pda->GetDialog().GetAnswer() == ZORPDADialogGeneral::kAnswerYes ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_pda_dialog_is_no(XQLogicObject* caller, XQExprCell* /*params*/) {
  const ZORPDA* pda = Pda();
  // Not the opposite of a_pda_dialog_is_yes: while a form is unanswered both give 0.
  XQSetFunctionResult(caller, pda && pda->GetDialog().GetAnswer() == ZORPDADialogGeneral::kAnswerNo ? 1 : 0);
  return 1;
}

// --- List -------------------------------------------------------------------------------------

int ZORLogicObject::a_pda_list_begin(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORPDA* pda = Pda()) {
    pda->ClearList();
  } else {
    // The flag is static, so without a PDA the state of the list is still known: begin raises it,
    // an added entry lowers it, and a_pda_list_run and a_pda_list_is_unfilled read it.
    ZORPDA::ms_isListUnfilled = true;
  }
  return 1;
}

int ZORLogicObject::a_pda_list_add(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (ZORPDA* pda = Pda()) {
    pda->AddListEntry(Text(PARAM_STR(0)).c_str());
  } else {
    ZORPDA::ms_isListUnfilled = false;
  }
  return 1;
}

int ZORLogicObject::a_pda_list_set_title(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (ZORPDA* pda = Pda()) pda->GetList().SetTitle(Text(PARAM_STR(0)));
  return 1;
}

int ZORLogicObject::a_pda_list_run(XQLogicObject* caller, XQExprCell* params) {
  std::int32_t& step = caller->m_reentrantCallState[0];
  ZORPDA* pda = Pda();
  if (step == 0) {
    CHECK_PARAM_STR(0);
    // A list with nothing to choose from would wait for ever, so the script is told to leave the
    // menu through global.quit_menu. The call is done at once and the step stays at 0.
    if (ZORPDA::ms_isListUnfilled) {
      const std::int32_t quit = 1;
      GetStateVars()->SetValue("global", "quit_menu", XQ_NDT_BOOLEAN, &quit, XQNDS_NOT_AN_ARRAY, nullptr,
                               true);
      return 1;
    }
    // The title is taken on the first call only; the repeated calls while waiting do not read it.
    if (pda) pda->ShowListMenu(Text(PARAM_STR(0)).c_str());
    step = 1;
    return 2;
  }
  if (step != 1) return BadStep(step);
  // Once a choice ends the wait, the selection stays for a_pda_list_is_chosen. Without a PDA the
  // wait ends here.
  if (pda && pda->GetList().IsWaiting()) return 2;
  step = 0;
  return 1;
}

int ZORLogicObject::a_pda_list_is_chosen(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  const ZORPDA* pda = Pda();
  // The list holds displayed texts, so the key goes through the same translation as in
  // a_pda_list_add; comparing the bare key would fail wherever a translation exists.
  XQSetFunctionResult(caller, pda && pda->GetList().IsSelection(Text(PARAM_STR(0)).c_str()) ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_pda_is_list_empty(XQLogicObject* caller, XQExprCell* /*params*/) {
  const ZORPDA* pda = Pda();
  // A missing PDA counts as an empty list, so here it answers 1 where the other queries answer 0.
  XQSetFunctionResult(caller, !pda || pda->GetList().GetEntryCount() == 0 ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_pda_list_is_unfilled(XQLogicObject* caller, XQExprCell* /*params*/) {
  // Reads the static flag rather than the entry count, so it needs no PDA.
  XQSetFunctionResult(caller, ZORPDA::ms_isListUnfilled ? 1 : 0);
  return 1;
}

// --- Notes entry ------------------------------------------------------------------------------

int ZORLogicObject::a_pda_show_notes_entry(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  CHECK_PARAM_STR(2);
  ShowNotesEntry(params, caller, nullptr);
  return 1;
}

int ZORLogicObject::a_pda_show_notes_entry_ex(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  CHECK_PARAM_STR(2);
  CHECK_PARAM_STR(3);
  ShowNotesEntry(params, caller, PARAM_STR(3));
  return 1;
}

int ZORLogicObject::a_pda_notes_set_text(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (ZORPDA* pda = Pda()) pda->ShowNotes(Text(PARAM_STR(0)).c_str());
  return 1;
}

int ZORLogicObject::a_pda_notes_set_texts(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  // Only the first text is translated; the second is handed over as the script wrote it.
  if (ZORPDA* pda = Pda()) pda->ShowNotepadEntry(Text(PARAM_STR(0)).c_str(), PARAM_STR(1));
  return 1;
}

// The notes entry's input is the link the player clicked last.
int ZORLogicObject::a_pda_notes_wait_for_input(XQLogicObject* caller, XQExprCell* /*params*/) {
  std::int32_t& step = caller->m_reentrantCallState[0];
  ZORPDA* pda = Pda();
  if (step == 0) {
    // Forgets a link clicked before the wait, so that only a new click can end it.
    if (pda) pda->GetNotes().ClearLink();
    step = 1;
    return 2;
  }
  if (step != 1) return BadStep(step);
  // The link is kept when the wait ends, for a_pda_notes_input_is to compare;
  // a_pda_notes_clear_input forgets it.
  if (pda && !pda->GetNotes().HasLink()) return 2;
  step = 0;
  return 1;
}

int ZORLogicObject::a_pda_notes_input_is(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  const ZORPDA* pda = Pda();
  // The link is matched against the parameter as written, with no translation, unlike a list
  // choice.
  XQSetFunctionResult(caller, pda && pda->GetNotes().IsLink(PARAM_STR(0)) ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_pda_notes_clear_input(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORPDA* pda = Pda()) pda->GetNotes().ClearLink();
  return 1;
}

// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)
