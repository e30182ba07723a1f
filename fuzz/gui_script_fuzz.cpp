// GUI scripts: the input is a script in the GUI script language, parsed by
// the GuiYar parser and run by a GUI root's script manager (with a layer, a
// control and scripts it may start, itself among them) through a few
// frames. Nothing may crash, recurse without limit or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "gui/Entry.h"
#include "gui/Gui.h"
#include "gui/GuiScript.h"
#include "gui/GuiScriptManagerGY.h"
#include "gui/GuiScriptTable.h"
#include "gui/Layer.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/GuiScriptWriter.h"
#include "tests/support/RecordingControl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  GuiLogRecorder log;
  RecordingControl::Log calls;
  const std::string text(reinterpret_cast<const char*>(data), size);
  Gui::Gui gui;
  Gui::Layer* menu = gui.CreateLayer();
  menu->SetName("Menu");
  gui.GetMainRootLayer()->AddChild(menu);
  RecordingControl::Make(&gui, menu->GetRootControl(), "button", &calls);
  gui.GetScriptTable().AddScript(new Gui::GuiScript("input", text.c_str()));
  gui.GetScriptTable().AddScript(new Gui::GuiScript("again", "sleep();Event.RunScript(\"input\");"));
  gui.GetScriptManager().Execute(text.c_str());
  for (int frame = 0; frame < 4; ++frame) gui.Update(2.5f);
  gui.GetScriptManager().StopAll();
  gui.GetMainRootLayer()->RemoveChild(menu);
  delete menu;
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  using W = GuiScriptWriter;
  const std::string menu = W::String("Menu");
  const std::string button = W::String("button");
  GuiScriptWriter fade;
  fade.Call("Layer", "FadeIn", {menu, W::Float(2.5f)}).Sleep().Call("Layer", "SetVisible", {menu, W::Int(0)});
  GuiScriptWriter controls;
  controls.Call("Control", "MoveToPosition", {button, W::Int(10), W::Int(20), W::Float(1.5f)})
      .Call("Control", "SetPosition", {button, W::Int(1), W::Int(2)})
      .Call("Control", "SetVisible", {button, W::Int(0)})
      .Call("Control", "SetDisabled", {button, W::Int(1)});
  GuiScriptWriter events;
  events.Call("Event", "SetGlobal", {W::String("fe_state"), W::Int(3)})
      .Call("Event", "ExecuteSlot", {button, W::String("Hide")})
      .Call("Event", "RunScript", {W::String("again")})
      .Call("Layer", "ShowModal", {menu})
      .Call("Layer", "FadeOut", {menu, W::Float(255.0f)});
  GuiScriptWriter self;
  self.Call("Event", "RunScript", {W::String("input")});
  GuiScriptWriter bad;
  bad.Raw(";")
      .Call("Bad", "Func", {W::Int(1)})
      .Call("Control", "Missing", {"", ""})
      .Raw("Layer.FadeIn)(;\"a,b\"");
  return {
      {"fade", FuzzBytes(fade.Text())},     {"controls", FuzzBytes(controls.Text())},
      {"events", FuzzBytes(events.Text())}, {"self", FuzzBytes(self.Text())},
      {"bad", FuzzBytes(bad.Text())},
  };
}
