/*
 * Gives GUI scripts their functions on controls, layers, globals and slots. The constructor
 * registers three tables with the machine; a script call then enters one of the functions, which
 * runs Check on its parameters, looks its target up through the current manager and acts on it. A
 * target that is not found is skipped silently, and the functions return 0 whether they acted or
 * not.
 */
#include "gui/GuiScriptManagerGY.h"

#include "gui/Control.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/Log.h"
#include "gui/Messages.h"
#include "gui/Slot.h"

namespace Gui {

namespace {

// Checks the call's parameters against the types wanted, in order; logs and
// answers false on too few or a wrong type.
bool Check(const GYCallBlock& call, std::initializer_list<std::int32_t> types) {
  // Only too few parameters are refused. Extra ones pass and are ignored, so
  // SetPosition("ba",10,20,30) works like the call with three.
  if (call.params.GetCount() < types.size()) {
    Log("Invalid num params");
    return false;
  }
  std::uint32_t i = 0;
  for (const std::int32_t type : types) {
    // The types must match exactly, with no conversion: 255 is an int and fails where a float is
    // wanted, so a script has to write 255.0.
    if (call.params[i++]->GetType() != type) {
      Log("Invalid Param Type");
      return false;
    }
  }
  return true;
}

// Does not check the index itself, so callers run Check first with a list long enough to cover it.
const GYParam& Param(const GYCallBlock& call, std::uint32_t index) {
  return *call.params[index];
}

// Parameter 0 is the control's name; Check must already have found it to be a string.
Control* ControlParam(const GYCallBlock& call) {
  GuiScriptManager* manager = GuiScriptManager::GetCurrent();
  return manager ? manager->FindControl(Param(call, 0).GetString()) : nullptr;
}

Layer* LayerParam(const GYCallBlock& call) {
  GuiScriptManager* manager = GuiScriptManager::GetCurrent();
  return manager ? manager->FindLayer(Param(call, 0).GetString()) : nullptr;
}

// Invokes the slot (owner, name) with an empty message; only a slot that
// takes empty messages can be run so.
void RunSlot(const char* owner, const char* name) {
  GuiScriptManager* manager = GuiScriptManager::GetCurrent();
  if (!manager || !manager->GetGui()) return;
  if (Slot<MessageEmpty>* slot =
          AsSlot<MessageEmpty>(manager->GetGui()->GetEventManager().FindSlot(owner, name))) {
    MessageEmpty message;
    slot->Invoke(message);
  }
}

// Short names that let each Check list read like the function's signature.
constexpr std::int32_t S = GYParam::kString;
constexpr std::int32_t I = GYParam::kInt;
constexpr std::int32_t F = GYParam::kFloat;

std::int32_t MoveToPosition(GYCallBlock& call) {
  if (!Check(call, {S, I, I, F})) return 0;
  if (Control* control = ControlParam(call))
    control->MoveTo(Param(call, 1).GetInt(), Param(call, 2).GetInt(), Param(call, 3).GetFloat());
  return 0;
}

std::int32_t SetPosition(GYCallBlock& call) {
  if (!Check(call, {S, I, I})) return 0;
  if (Control* control = ControlParam(call))
    control->JumpTo(static_cast<float>(Param(call, 1).GetInt()), static_cast<float>(Param(call, 2).GetInt()));
  return 0;
}

std::int32_t ControlSetVisible(GYCallBlock& call) {
  if (!Check(call, {S, I})) return 0;
  if (Control* control = ControlParam(call)) control->SetVisible(Param(call, 1).GetInt() != 0);
  return 0;
}

std::int32_t SetDisabled(GYCallBlock& call) {
  if (!Check(call, {S, I})) return 0;
  if (Control* control = ControlParam(call)) control->SetDisabled(Param(call, 1).GetInt() != 0);
  return 0;
}

// The rate is set before the fade starts, so the fade has the new rate from its beginning.
std::int32_t Fade(GYCallBlock& call, bool in) {
  if (!Check(call, {S, F})) return 0;
  if (Layer* layer = LayerParam(call)) {
    layer->SetFadeRate(Param(call, 1).GetFloat());
    layer->Fade(in);
  }
  return 0;
}

std::int32_t FadeOut(GYCallBlock& call) {
  return Fade(call, false);
}

std::int32_t FadeIn(GYCallBlock& call) {
  return Fade(call, true);
}

std::int32_t LayerSetVisible(GYCallBlock& call) {
  if (!Check(call, {S, I})) return 0;
  if (Layer* layer = LayerParam(call)) layer->SetVisible(Param(call, 1).GetInt() != 0);
  return 0;
}

std::int32_t ShowModal(GYCallBlock& call) {
  if (!Check(call, {S})) return 0;
  if (Layer* layer = LayerParam(call)) layer->ShowModal();
  return 0;
}

// A shorthand for ExecuteSlot with the owner "RunScript", under which the script table keeps one
// slot per script.
std::int32_t RunScript(GYCallBlock& call) {
  if (!Check(call, {S})) return 0;
  RunSlot("RunScript", Param(call, 0).GetString());
  return 0;
}

// The global goes to the current manager, which need not be the one whose machine runs this
// script.
std::int32_t SetGlobal(GYCallBlock& call) {
  if (!Check(call, {S, I})) return 0;
  if (GuiScriptManager* manager = GuiScriptManager::GetCurrent())
    manager->SetGlobal(Param(call, 0).GetString(), Param(call, 1).GetInt());
  return 0;
}

std::int32_t ExecuteSlot(GYCallBlock& call) {
  if (!Check(call, {S, S})) return 0;
  RunSlot(Param(call, 0).GetString(), Param(call, 1).GetString());
  return 0;
}

// SetVisible is in this table and in the layer table; the group name in the call, Control or
// Layer, decides which one runs.
const GYFunction kControlFunctions[] = {
    {"MoveToPosition", &MoveToPosition},
    {"SetPosition", &SetPosition},
    {"SetVisible", &ControlSetVisible},
    {"SetDisabled", &SetDisabled},
};
const GYFunction kLayerFunctions[] = {
    {"FadeOut", &FadeOut},
    {"FadeIn", &FadeIn},
    {"SetVisible", &LayerSetVisible},
    {"ShowModal", &ShowModal},
};
const GYFunction kEventFunctions[] = {
    {"RunScript", &RunScript},
    {"SetGlobal", &SetGlobal},
    {"ExecuteSlot", &ExecuteSlot},
};

}  // namespace

// The counts repeat the table sizes by hand, so adding or removing a table entry means changing
// the number here too.
GuiScriptManagerGY::GuiScriptManagerGY(Gui* gui) : GuiScriptManager(gui) {
  m_machine.AddFunctionGroup(kControlFunctions, 4, "Control");
  m_machine.AddFunctionGroup(kLayerFunctions, 4, "Layer");
  m_machine.AddFunctionGroup(kEventFunctions, 3, "Event");
}

GuiScriptManagerGY::~GuiScriptManagerGY() {
  m_machine.StopAll();
}

bool GuiScriptManagerGY::Execute(const char* text) {
  // Only starts the script: what happens in the machine, a parse failure included, does not show
  // in the result.
  m_machine.Execute(text);
  return true;
}

}  // namespace Gui
