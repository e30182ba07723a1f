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
  return {
      {"fade", FuzzBytes("Layer.FadeIn(\"Menu\",2.5);\nsleep();\nLayer.SetVisible(\"Menu\",0);")},
      {"controls",
       FuzzBytes("Control.MoveToPosition(\"button\",10,20,1.5);Control.SetPosition(\"button\",1,2);"
                 "Control.SetVisible(\"button\",0);Control.SetDisabled(\"button\",1);")},
      {"events", FuzzBytes("Event.SetGlobal(\"fe_state\",3);Event.ExecuteSlot(\"button\",\"Hide\");"
                           "Event.RunScript(\"again\");Layer.ShowModal(\"Menu\");")},
      {"self", FuzzBytes("Event.RunScript(\"input\");")},
      {"bad", FuzzBytes(";Bad.Func(1);Control.Missing(,,);Layer.FadeIn)(;\"a,b\"")},
  };
}
