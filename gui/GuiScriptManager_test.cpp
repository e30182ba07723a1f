/*
 * Runs small script texts against a real GUI root and checks their effect on layers, controls,
 * globals and other scripts. Run hands a text to the root's script manager, which executes it at
 * once up to its first sleep; Update then moves the time on so that the rest runs. The script
 * functions act on the current manager, so the fixture makes the root's manager current before any
 * test body starts.
 */
#include "gui/GuiScriptManagerGY.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/Entry.h"
#include "gui/Gui.h"
#include "gui/GuiScript.h"
#include "gui/GuiScriptTable.h"
#include "gui/Layer.h"
#include "gui/MessageSlot.h"
#include "gui/Signal.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/GuiScriptWriter.h"
#include "tests/support/RecordingControl.h"

namespace {

class GuiScriptManagerTest : public ::testing::Test {
 protected:
  GuiScriptManagerTest() { Gui::GuiScriptManager::SetCurrent(&gui.GetScriptManager()); }
  // The layers go here, in the destructor body, while the root that made them still exists;
  // members are destroyed only afterwards.
  ~GuiScriptManagerTest() override {
    for (Gui::Layer* layer : m_layers) delete layer;
  }
  Gui::Layer* NewLayer(const char* name) {
    Gui::Layer* layer = gui.CreateLayer();
    layer->SetName(name);
    m_layers.push_back(layer);
    return layer;
  }
  // The table owns the script once it accepts it; the names a test adds must be new, or the
  // expectation fails.
  void AddScript(const char* name, const char* text) {
    EXPECT_TRUE(gui.GetScriptTable().AddScript(new Gui::GuiScript(name, text)));
  }
  bool Run(const char* text) { return gui.GetScriptManager().Execute(text); }

  // The log and the call record stand before the root, so they are destroyed after it and can
  // still take what its destruction reports.
  GuiLogRecorder log;
  RecordingControl::Log calls;
  Gui::Gui gui;
  std::vector<Gui::Layer*> m_layers;
};

TEST_F(GuiScriptManagerTest, LayerFunctionsCheckTheirParameters) {
  Gui::Layer* menu = NewLayer("Menu");
  menu->SetVisible(false);
  // Three refusals: an int where a float is wanted, a parameter too few, and a number as the name.
  // A refused call does not stop the script, as the third message shows.
  EXPECT_TRUE(Run("Layer.FadeIn(\"Menu\",255);Layer.FadeIn(\"Menu\");Layer.FadeIn(1,2.0);"));
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"Invalid Param Type", "Invalid num params", "Invalid Param Type"}));
  EXPECT_FALSE(menu->IsVisible());
  Run("Layer.FadeIn(\"Menu\",255.0);Layer.FadeIn(\"Nowhere\",1.0);");
  EXPECT_EQ(menu->GetFadeRate(), 255.0f);
  EXPECT_EQ(menu->GetTargetAlpha(), 255.0f);
  Run("Layer.FadeOut(\"Menu\",2.5);");
  EXPECT_EQ(menu->GetFadeRate(), 2.5f);
  EXPECT_EQ(menu->GetTargetAlpha(), 0.0f);
}

TEST_F(GuiScriptManagerTest, FadeThenSleepThenHide) {
  Gui::Layer* menu = NewLayer("Menu");
  menu->SetVisible(false);
  // The fade runs before Run returns and also makes the hidden layer visible. The hiding waits for
  // the pause, which is still on after 4 seconds and over after 5.
  Run("Layer.FadeIn(\"Menu\",2.5);\nsleep();\nLayer.SetVisible(\"Menu\",0);");
  EXPECT_EQ(menu->GetTargetAlpha(), 255.0f);
  EXPECT_TRUE(menu->IsVisible());
  gui.GetScriptManager().Update(4.0f);
  EXPECT_TRUE(menu->IsVisible());
  gui.GetScriptManager().Update(1.0f);
  EXPECT_FALSE(menu->IsVisible());
}

TEST_F(GuiScriptManagerTest, ControlFunctionsActOnTheControlOfThatVeryName) {
  Gui::Control* root = NewLayer("L")->GetRootControl();
  // "ag" and "ba" share their name hash.
  RecordingControl* ag = RecordingControl::Make(&gui, root, "ag", &calls);
  RecordingControl* ba = RecordingControl::Make(&gui, root, "ba", &calls);
  ASSERT_EQ(ag->GetKeyName().GetHash(), ba->GetKeyName().GetHash());
  // The fourth number of SetPosition is extra and ignored. A lookup by hash alone could move or
  // hide the wrong one of the two controls.
  Run("Control.SetPosition(\"ba\",10,20,30);Control.SetVisible(\"ag\",0);Control.SetDisabled(\"ba\",1);");
  EXPECT_EQ(ba->GetPosition(), (Gui::Vector2{10.0f, 20.0f}));
  EXPECT_EQ(ag->GetPosition(), (Gui::Vector2{0.0f, 0.0f}));
  EXPECT_FALSE(ag->IsVisible());
  EXPECT_TRUE(ba->IsVisible());
  EXPECT_TRUE(ba->IsDisabled());
  EXPECT_FALSE(ag->IsDisabled());
  // No control is named "zz"; the call is skipped, and the empty log below shows that this is no
  // error.
  Run("Control.MoveToPosition(\"ag\",100,0,2.0);Control.SetVisible(\"zz\",1);");
  EXPECT_TRUE(ag->IsMoving());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GuiScriptManagerTest, GlobalsAreSetAndFound) {
  Run("Event.SetGlobal(\"fe_state\",3);Event.SetGlobal(\"other\",1);");
  // The second value replaces the first under the same name. The float is refused before any
  // global is made, so "x" does not exist afterwards.
  Run("Event.SetGlobal(\"fe_state\",4);Event.SetGlobal(\"x\",1.0);");
  const Gui::GuiScriptManager::ScriptGlobals* global = gui.GetScriptManager().FindGlobal("fe_state");
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global->param.GetType(), Gui::GYParam::kInt);
  EXPECT_EQ(global->param.GetInt(), 4);
  EXPECT_EQ(gui.GetScriptManager().FindGlobal("x"), nullptr);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Invalid Param Type"});
}

TEST_F(GuiScriptManagerTest, ScriptsRunEachOtherAndThemselves) {
  AddScript("count", "Event.SetGlobal(\"runs\",1);");
  AddScript("again", "sleep();Event.RunScript(\"again\");");
  AddScript("loop", "Event.RunScript(\"loop\");");
  AddScript("ping", "Event.RunScript(\"pong\");");
  AddScript("pong", "Event.RunScript(\"ping\");");
  AddScript("fan", "Event.RunScript(\"fan\");Event.RunScript(\"fan\");Event.RunScript(\"fan\");");
  Gui::GuiScriptManagerGY& manager = gui.GetScriptManager();
  // Both ways reach the same slot, and a script name without a slot does nothing.
  Run("Event.RunScript(\"count\");Event.ExecuteSlot(\"RunScript\",\"count\");Event.RunScript(\"none\");");
  EXPECT_EQ(manager.FindGlobal("runs")->param.GetInt(), 1);

  // After a sleep each run starts a new one, which sleeps in turn.
  Run("Event.RunScript(\"again\");");
  EXPECT_EQ(manager.GetMachine().GetRunningCount(), 1u);
  // Each update ends one sleeping run and starts its successor, so the count stays at 1 instead of
  // growing.
  gui.GetScriptManager().Update(5.0f);
  gui.GetScriptManager().Update(5.0f);
  EXPECT_EQ(manager.GetMachine().GetRunningCount(), 1u);
  // Removes the sleeping run of "again", so that the count of 0 below speaks for the refused
  // scripts alone.
  manager.StopAll();
  log.Clear();

  // Before any sleep, a start inside a start is refused 16 deep.
  Run("Event.RunScript(\"loop\");");
  Run("Event.RunScript(\"ping\");");
  Run("Event.RunScript(\"fan\");");  // three starts a level: refused without 3^16 of them
  EXPECT_EQ(manager.GetMachine().GetRunningCount(), 0u);
  // One message for each of the three runs above, even for "fan" with its many starts.
  EXPECT_EQ(log.Lines(), std::vector<std::string>(3,
                                                  "GuiYar::GYMachine - script start nested deeper than 16 "
                                                  "refused"));
}

TEST_F(GuiScriptManagerTest, ASignalRunsAScriptUpToItsPauseBeforeItReturns) {
  using W = GuiScriptWriter;
  Gui::Layer* menu = NewLayer("Menu");
  menu->SetVisible(false);
  GuiScriptWriter show;
  show.Call("Layer", "FadeIn", {W::String("Menu"), W::Float(2.5f)})
      .Call("Event", "SetGlobal", {W::String("fe_state"), W::Int(1)})
      .Sleep()
      .Call("Event", "SetGlobal", {W::String("fe_state"), W::Int(2)});
  AddScript("show", show.Text().c_str());
  Gui::Signal<Gui::MessageEmpty> clicked(&gui.GetEventManager(), "button", "Clicked");
  // Connects to the slot that the table made when AddScript took "show", so the script has to be
  // added first.
  ASSERT_TRUE(gui.GetEventManager().Connect(&clicked, "RunScript", "show"));
  Gui::MessageEmpty message;
  // Send returns once the script has reached its sleep: the first SetGlobal has run and the second
  // has not.
  clicked.Send(message);
  EXPECT_EQ(menu->GetFadeRate(), 2.5f);
  EXPECT_EQ(gui.GetScriptManager().FindGlobal("fe_state")->param.GetInt(), 1);
  // The GUI root's frame runs the rest once the pause is over.
  gui.Update(5.0f);
  EXPECT_EQ(gui.GetScriptManager().FindGlobal("fe_state")->param.GetInt(), 2);
  EXPECT_EQ(gui.GetScriptManager().GetMachine().GetRunningCount(), 0u);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GuiScriptManagerTest, ExecuteSlotRunsOnlySlotsOfEmptyMessages) {
  Gui::Layer* menu = NewLayer("Menu");
  menu->SetVisible(true);
  Gui::Control* root = menu->GetRootControl();
  RecordingControl* button = RecordingControl::Make(&gui, root, "button", &calls);
  // "Hide" takes effect, while "SetDisabled" leaves the button enabled, since RunSlot invokes
  // nothing but slots of empty messages.
  Run("Event.ExecuteSlot(\"button\",\"Hide\");Event.ExecuteSlot(\"button\",\"SetDisabled\");");
  EXPECT_FALSE(button->IsVisible());
  EXPECT_FALSE(button->IsDisabled());
  Run("Layer.ShowModal(\"Menu\");");
  EXPECT_TRUE(menu->IsModal());
}

// A script with an empty text does not block its name: "a();" is still accepted after it and is
// the one FindScript answers. From then on the name is taken.
TEST(GuiScriptTableTest, AScriptNameKeepsItsFirstText) {
  Gui::Gui gui;
  Gui::GuiScriptTable& table = gui.GetScriptTable();
  auto* empty = new Gui::GuiScript("s", "");
  auto* first = new Gui::GuiScript("s", "a();");
  // Lives on the stack because the table refuses it and so never owns or deletes it.
  Gui::GuiScript second("s", "b();");
  EXPECT_TRUE(table.AddScript(empty));
  EXPECT_TRUE(table.AddScript(first));
  EXPECT_FALSE(table.AddScript(&second));
  EXPECT_EQ(table.GetCount(), 2u);
  EXPECT_EQ(table.FindScript("s"), first);
  EXPECT_NE(gui.GetEventManager().FindSlot("RunScript", "s"), nullptr);
}

}  // namespace
