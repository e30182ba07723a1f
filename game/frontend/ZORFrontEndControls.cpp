/*
 * Connects the controls screen with the input controller: it shows which key drives each movement,
 * takes a new key for one of them and switches running with the mouse. Requests come in through
 * message slots, and the names and toggle states go back out through text values and signals. The
 * constructor creates these endpoints, but Start must run before they do anything useful, as it
 * fetches the controller. A key press counts only while a control is pending; it is then assigned,
 * shown and saved.
 */
#include "game/frontend/ZORFrontEndControls.h"

#include "game/frontend/ZORFrontEndManager.h"
#include "game/input/ZORInputControllerPC.h"
#include "game/input/ZORMouseController.h"
#include "game/logic/ZORLogic.h"
#include "gui/Gui.h"
#include "gui/GuiSoundCallback.h"

namespace {

constexpr const char* kFrontEndControlsOwner = "FE_Controls";

// What each control drives and shows, by `ZORControlsEnum`.
struct ControlInfo {
  const char* command;
  // The input number by which the PC controller maps keys, which is a different numbering from
  // `nameIndex`.
  std::uint32_t keyboardInput;
  const char* text;
  bool direction;  // the name is a direction input's, else an action input's
  std::uint32_t nameIndex;
};
// The rows must stay in the enum's order. Row 0 stands for no control and is never used for a key.
// For the directions the keyboard input is 10 plus the name index, as with "SetToward": 13 and 3.
constexpr ControlInfo kControls[ZORFrontEndControls::NUM_CONTROLS] = {
    {nullptr, 0, nullptr, false, 0},    {"SetToward", 13, "Toward", true, 3},
    {"SetAway", 12, "Away", true, 2},   {"SetLeft", 10, "Left", true, 0},
    {"SetRight", 11, "Right", true, 1}, {"SetRun", 0, "Run", false, 0},
    {"SetCreep", 3, "Creep", false, 3},
};

// The keyboard inputs a key may be swapped with, in the order they are
// searched.
constexpr std::uint32_t kSwapOrder[] = {0, 3, 10, 11, 12, 13};

}  // namespace

ZORFrontEndControls::ZORFrontEndControls(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager)
    : m_pManager(manager), m_pGui(gui), m_pLogic(logic) {
  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  Gui::ValueManager* values = gui ? &gui->GetValueManager() : nullptr;
  constexpr ZORControlsEnum kSlotOrder[] = {CONTROL_RUN,  CONTROL_CREEP, CONTROL_TOWARD,
                                            CONTROL_AWAY, CONTROL_LEFT,  CONTROL_RIGHT};
  // The loop runs over the slots, so `kSlotOrder` must have an entry for each of them.
  for (std::size_t i = 0; i < m_requestSlots.size(); ++i) {
    const ZORControlsEnum control = kSlotOrder[i];
    m_requestSlots[i] =
        std::make_unique<ControlSlot>(events, kFrontEndControlsOwner, kControls[control].command, this,
                                      &ZORFrontEndControls::RequestKey, control);
  }
  m_pSetDefaults = std::make_unique<Gui::MessageSlot<ZORFrontEndControls, Gui::MessageEmpty>>(
      events, kFrontEndControlsOwner, "SetDefaults", this, &ZORFrontEndControls::OnSetDefaults);
  // `m_texts` is indexed by control, so the entry for CONTROL_NONE stays empty. RefreshTexts goes
  // through the same six controls and relies on each having been made here.
  for (ZORControlsEnum control :
       {CONTROL_TOWARD, CONTROL_AWAY, CONTROL_LEFT, CONTROL_RIGHT, CONTROL_RUN, CONTROL_CREEP}) {
    m_texts[control] = std::make_unique<TextOut>(values, kFrontEndControlsOwner, kControls[control].text);
  }
  m_pToggleMouseRun = std::make_unique<Gui::MessageSlot<ZORFrontEndControls, Gui::MessageBool>>(
      events, kFrontEndControlsOwner, "ToggleMouseRun", this, &ZORFrontEndControls::OnToggleMouseRun);
  m_pSetToggleMouseRun.reset(
      Gui::NewSignal<Gui::MessageBool>(gui, kFrontEndControlsOwner, "SetToggleMouseRun"));
  m_pDisableMouseRun.reset(Gui::NewSignal<Gui::MessageBool>(gui, kFrontEndControlsOwner, "DisableMouseRun"));
  m_pGetKeySend = std::make_unique<Gui::MessageSlot<ZORFrontEndControls, Gui::MessageGui>>(
      events, kFrontEndControlsOwner, "GetKeySend", this, &ZORFrontEndControls::OnKeySend);
}

ZORFrontEndControls::~ZORFrontEndControls() = default;

// Fetches the controller first, because the texts and both mouse signals below are read from it.
// It may be null, and then the texts are empty, mouse running shows as off and its switch is
// disabled.
void ZORFrontEndControls::Start() {
  m_pController = m_pManager ? m_pManager->GetInputController() : nullptr;
  if (m_pLogic) m_pLogic->UsePointInteractMap();
  // From here on the key press that the GUI reports reaches OnKeySend.
  if (m_pGui)
    m_pGui->GetEventManager().ConnectSignal("GUI", "SendNextKeyPress", kFrontEndControlsOwner, "GetKeySend");
  RefreshTexts();
  Gui::MessageBool mouseRun;
  mouseRun.value = m_pController && m_pController->GetMouseRun();
  m_pSetToggleMouseRun->Send(mouseRun);
  // Without a mouse there is nothing to run with.
  const ZORMouseController* mouse = m_pController ? m_pController->GetMouseController() : nullptr;
  Gui::MessageBool noMouse;
  noMouse.value = !mouse || !mouse->HasMouse();
  m_pDisableMouseRun->Send(noMouse);
}

// Gives `input` the key and swaps with the input that held it. If input 10 has A and input 11 has
// D, assigning D to 10 finds 11 as the holder, gives D to 10 and then A to 11. Returns false, with
// nothing changed, without a PC controller, for a key outside 0 to 255 or when the controller
// refuses the key.
bool ZORFrontEndControls::AssignKey(std::uint32_t input, std::int32_t key) {
  ZORInputControllerPC* pc = m_pController ? m_pController->GetPCController() : nullptr;
  if (!pc || key < 0 || key > 255) return false;
  // The input that has the key now gets this input's key; the controller
  // itself unmaps it when this input takes the key, so the key is offered
  // first and a refused key leaves every binding as it was.
  std::int32_t holder = -1;
  // A key held by an input outside this list finds no holder, so nothing is handed back in
  // exchange.
  for (std::uint32_t other : kSwapOrder) {
    if (pc->GetKeyForInput(other) == key) {
      holder = static_cast<std::int32_t>(other);
      break;
    }
  }
  // Has to be read before the next call, which overwrites it.
  const std::int32_t previous = pc->GetKeyForInput(input);
  if (!pc->SetKeyForInput(input, key)) return false;
  // When the input already had this key, it is its own holder and there is nothing to swap.
  if (holder >= 0 && static_cast<std::uint32_t>(holder) != input)
    pc->SetKeyForInput(static_cast<std::uint32_t>(holder), previous);
  return true;
}

// Ends the pending request whatever the key is. Escape and "no key" cancel it silently; any other
// key plays the press sound, even when it could not be assigned.
void ZORFrontEndControls::OnKeySend(Gui::MessageGui& message) {
  if (m_pending == CONTROL_NONE) return;
  const std::int32_t key = message.keyCode;
  if (key == kNoKey || key == kEscapeKey) {
    m_pending = CONTROL_NONE;
    return;
  }
  if (ZORInputControllerPC* pc = m_pController ? m_pController->GetPCController() : nullptr) {
    // The texts are refreshed and the mapping saved only after a successful assignment. The
    // refresh covers all controls, since a swap changes two of them.
    if (AssignKey(kControls[m_pending].keyboardInput, key)) {
      RefreshTexts();
      pc->SaveKeyMapping();
    }
  }
  if (m_pGui) {
    if (Gui::GuiSoundCallback* sounds = m_pGui->GetSoundCallback()) sounds->PlayPressSound();
  }
  m_pending = CONTROL_NONE;
}

void ZORFrontEndControls::OnToggleMouseRun(Gui::MessageBool& message) {
  if (!m_pController) return;
  m_pController->SetMouseRun(message.value);
  // Switching mouse running off also sets the player walking, so that a run already under way does
  // not go on.
  if (!message.value && m_pLogic) m_pLogic->WalkPlayer();
  // The mouse setting is stored along with the key mapping.
  if (ZORInputControllerPC* pc = m_pController->GetPCController()) pc->SaveKeyMapping();
}

void ZORFrontEndControls::OnSetDefaults() {
  if (m_pController) m_pController->ResetKeyMapping();
  RefreshTexts();
}

// Sends the current key name of each control, then the mouse setting. OnSetDefaults calls nothing
// else after the reset, so the toggle on screen follows a reset only through the signal sent at
// the end.
void ZORFrontEndControls::RefreshTexts() {
  for (ZORControlsEnum control :
       {CONTROL_TOWARD, CONTROL_AWAY, CONTROL_LEFT, CONTROL_RIGHT, CONTROL_RUN, CONTROL_CREEP}) {
    const ControlInfo& info = kControls[control];
    const char16_t* name = nullptr;
    // A controller without devices has no key names to show.
    const ZORInputControllerPC* pc = m_pController ? m_pController->GetPCController() : nullptr;
    // A controller without a PC part is asked for names directly; a PC controller is asked only
    // once it has key names.
    if (m_pController && (!pc || pc->HasKeyNames())) {
      name = info.direction ? m_pController->GetDirectionInputName(info.nameIndex)
                            : m_pController->GetInputName(info.nameIndex);
    }
    // A missing name is sent as an empty text, which replaces the name shown before.
    m_texts[control]->Set(Gui::GString<char16_t>(name ? name : u""));
  }
  Gui::MessageBool mouseRun;
  mouseRun.value = m_pController && m_pController->GetMouseRun();
  m_pSetToggleMouseRun->Send(mouseRun);
}
