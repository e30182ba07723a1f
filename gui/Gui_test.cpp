/*
 * Drives a whole Gui object through mouse, key, screen and frame calls and checks which controls
 * and layers react, and in what order. The fixture loads a screen; Screen adds a layer with one
 * recording control to it, and Mouse stores a mouse state and runs one ProcessInput pass. Controls
 * append their events to the shared calls list, while the policy writes to a list local to the
 * test, so several tests clear the lists after their setup and then compare whole sequences.
 */
#include "gui/Gui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/CapturedControl.h"
#include "gui/ControlFactory.h"
#include "gui/Entry.h"
#include "gui/GuiScriptManagerGY.h"
#include "gui/GuiSoundCallback.h"
#include "gui/ScreenLoader.h"
#include "gui/ToolTip.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/RecordingControl.h"
#include "tests/support/RecordingSlot.h"

namespace {

// The game's policy behind the GUI's: records what reaches it.
class GuiRecordingPolicy final : public Gui::InputPolicy {
 public:
  // The list is borrowed, not owned, so it must outlive the policy; the tests declare it first.
  explicit GuiRecordingPolicy(std::vector<std::string>* log) : m_log(log) {}
  void BeginFrame() override { m_log->push_back("policy.BeginFrame"); }
  void OnLeftPressed() override { m_log->push_back("policy.LeftPressed"); }
  void OnLeftReleased() override { m_log->push_back("policy.LeftReleased"); }

 private:
  std::vector<std::string>* m_log;
};

class GuiTest : public ::testing::Test {
 protected:
  GuiTest() {
    gui.Load("screen.xml");
    gui.SetReferenceSize(1024, 768);
  }
  // The captured control is held outside the fixture, so it is cleared here, before the members
  // and the controls with them are destroyed, and does not carry over into the next test.
  ~GuiTest() override { Gui::CapturedControl::Reset(); }

  // A main layer of the screen file, attached, holding one control.
  Gui::Layer* Screen(const char* name, float x, float y, float w, float h) {
    // Listing the layer with the screen loader lets FindLayer see it; attaching it to the main
    // root layer puts it in the tree that input and drawing walk.
    Gui::Layer* layer = gui.CreateLayer();
    layer->SetName(name);
    gui.GetScreenLoader()->AddMainLayer(layer);
    gui.GetMainRootLayer()->AddChild(layer);
    RecordingControl::Make(&gui, layer->GetRootControl(), (std::string(name) + "_button").c_str(), &calls, x,
                           y, w, h)
        ->logUpdates = false;
    return layer;
  }
  // One call is one input pass. Buttons is a mask in which 1 is the left button, so a click takes
  // two calls: one with 1, then one with 0.
  void Mouse(bool active, std::int32_t x, std::int32_t y, std::uint32_t buttons = 0) {
    gui.GetMouseState().Update(active, x, y, 0, buttons);
    gui.ProcessInput();
  }
  Gui::Control* Hovered() { return gui.GetGuiInputPolicy().GetHovered(); }

  GuiLogRecorder log;
  RecordingControl::Log calls;
  // Declared last so that it is destroyed first: its controls still write to calls as they die.
  Gui::Gui gui;
};

TEST_F(GuiTest, ModalLayersTakeTheMouseInTheOrderShown) {
  Gui::Layer* a = Screen("a", 0, 0, 100, 100);
  Gui::Layer* b = Screen("b", 200, 0, 100, 100);
  Gui::Layer* c = Screen("c", 400, 0, 100, 100);
  Gui::Control* aButton = gui.FindControl("a_button");
  aButton->GetTooltipInput()->Set(
      Gui::GString<char16_t>(u"A"));  // the tooltip takes only controls with a text
  Gui::Control* bButton = gui.FindControl("b_button");
  Gui::Control* cButton = gui.FindControl("c_button");
  Mouse(true, 50, 50);
  EXPECT_EQ(Hovered(), aButton);
  Mouse(true, 250, 50);
  EXPECT_EQ(Hovered(), bButton);
  // b starts at x 200, so the point 250, 50 is over its button, while 50, 50 is over a's, which
  // the modal layer now shuts out.
  b->ShowModal();
  Mouse(true, 50, 50);
  EXPECT_EQ(Hovered(), nullptr);  // only b's tree is searched
  Mouse(true, 250, 50);
  EXPECT_EQ(Hovered(), bButton);
  c->ShowModal();  // on top: it takes the input
  Mouse(true, 250, 50);
  EXPECT_EQ(Hovered(), nullptr);
  Mouse(true, 450, 50);
  EXPECT_EQ(Hovered(), cButton);
  c->SetVisible(false);  // hiding gives the input back to b
  Mouse(true, 250, 50);
  EXPECT_EQ(Hovered(), bButton);
  b->SetVisible(false);
  Mouse(true, 50, 50);
  EXPECT_EQ(Hovered(), aButton);
  EXPECT_EQ(gui.GetToolTip().GetControl(), aButton);
  (void)a;
}

TEST_F(GuiTest, AClickReachesTheControlOrElseTheGamesPolicy) {
  Screen("a", 0, 0, 100, 100);
  std::vector<std::string> events;
  GuiRecordingPolicy policy(&events);
  gui.SetInputPolicy(&policy);
  calls.clear();
  // The control has to be entered and hovered first, since no earlier pass put the mouse there;
  // focus is gained after LeftPressed and before LeftHeld.
  Mouse(true, 50, 50, 1);
  Mouse(true, 50, 50, 0);
  EXPECT_EQ(calls, (RecordingControl::Log{"a_button.MouseEnter", "a_button.HoverStart",
                                          "a_button.LeftPressed", "a_button.FocusGained", "a_button.LeftHeld",
                                          "a_button.LeftReleased", "a_button.PressSound"}));
  // Not even BeginFrame reaches the policy while a control takes the click.
  EXPECT_TRUE(events.empty());
  // 500, 500 lies outside a's 100 by 100 button, so the press falls through to the policy,
  // BeginFrame first.
  Mouse(true, 500, 500, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"policy.BeginFrame", "policy.LeftPressed"}));
  // A new policy: the old one gets its BeginFrame first.
  events.clear();
  gui.SetInputPolicy(nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"policy.BeginFrame"}));
  EXPECT_EQ(gui.GetInputPolicy(), nullptr);
}

TEST_F(GuiTest, AnInactiveMouseFadesTheCursorAndDispatchesNothing) {
  Screen("a", 0, 0, 100, 100);
  std::vector<std::string> events;
  GuiRecordingPolicy policy(&events);
  gui.SetInputPolicy(&policy);
  Mouse(true, 50, 50);
  EXPECT_FLOAT_EQ(gui.GetMouseLayer()->GetTargetAlpha(), 255.0f);
  EXPECT_FLOAT_EQ(gui.GetMouseLayer()->GetRootControl()->GetPosition().x, 50.0f);
  calls.clear();
  events.clear();
  // The state carries a new position and a pressed button, but with the mouse inactive neither the
  // button nor the policy sees a press; the hovered button is only told that the mouse left.
  Mouse(false, 60, 60, 1);
  EXPECT_EQ(calls, (RecordingControl::Log{"a_button.MouseExit", "a_button.HoverStop"}));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Hovered(), nullptr);
  EXPECT_EQ(gui.GetToolTip().GetControl(), nullptr);
  EXPECT_FLOAT_EQ(gui.GetMouseLayer()->GetTargetAlpha(), 0.0f);
  EXPECT_FALSE(gui.GetMouseState().WasUpdated());
}

TEST_F(GuiTest, DeleteLaterDeletesAtTheStartOfTheNextProcessInput) {
  Gui::Layer* a = Screen("a", 0, 0, 100, 100);
  auto* button = static_cast<RecordingControl*>(gui.FindControl("a_button"));
  // The callback runs inside the button's own release handling, where deleting it at once would
  // destroy the object whose method is still running.
  button->onLeftReleased = [this, button] { gui.DeleteLater(static_cast<Gui::Control*>(button)); };
  Mouse(true, 50, 50, 1);
  Mouse(true, 50, 50, 0);  // released: queued, still there
  EXPECT_EQ(gui.FindControl("a_button"), button);
  EXPECT_EQ(Hovered(), button);
  calls.clear();
  // The queue is emptied before the mouse is handled, so the hovered button logs its destruction
  // and no MouseExit, and the hover no longer points at it.
  Mouse(true, 50, 50, 0);
  EXPECT_EQ(calls, (RecordingControl::Log{"a_button.Destroyed"}));
  EXPECT_EQ(gui.FindControl("a_button"), nullptr);
  EXPECT_EQ(Hovered(), nullptr);
  EXPECT_EQ(a->GetRootControl()->GetChildren().GetCount(), 0u);
}

TEST_F(GuiTest, ARequestedKeyIsSentOnceAndTheFocusedControlAnswers) {
  Gui::EventManager& events = gui.GetEventManager();
  RecordingSlot<Gui::MessageGui> keys(&events, "keys");
  ASSERT_TRUE(keys.Listen("GUI", "SendNextKeyPress"));
  Gui::Signal<Gui::MessageEmpty> request(&events, "Controls", "WaitForKey");
  // Emitting Controls.WaitForKey now runs the GUI's RequestNextKeyPress slot, which arms the Gui
  // for a single key.
  ASSERT_TRUE(events.ConnectSignal("Controls", "WaitForKey", "GUI", "RequestNextKeyPress"));
  EXPECT_FALSE(gui.OnKeyPress(10));
  EXPECT_EQ(keys.count, 0);
  request.EmitEmpty();
  EXPECT_TRUE(gui.IsKeyRequested());
  gui.OnKeyPress(57);
  // 57 used up the request, so 58 is not sent and the last code stays 57.
  gui.OnKeyPress(58);
  EXPECT_EQ(keys.count, 1);
  EXPECT_EQ(keys.last.keyCode, 57);
  EXPECT_FALSE(gui.IsKeyRequested());
}

// Two layers are named twin: one is a child of first, the other is the second main layer. The
// search goes depth first, visiting first, inner, deep and then second, so the nested twin wins.
TEST_F(GuiTest, FindLayerSearchesMainLayersInFileOrderEachBeforeItsChildren) {
  Gui::Layer* first = Screen("first", 0, 0, 0, 0);
  Gui::Layer* second = Screen("twin", 0, 0, 0, 0);
  Gui::Layer* inner = gui.CreateLayer();
  inner->SetName("twin");
  first->AddChild(inner);
  Gui::Layer* deep = gui.CreateLayer();
  deep->SetName("deep");
  inner->AddChild(deep);
  EXPECT_EQ(gui.FindLayer("twin"), inner);  // first's child comes before the second main layer
  EXPECT_EQ(gui.FindLayer("deep"), deep);
  EXPECT_EQ(gui.FindLayer("first"), first);
  EXPECT_EQ(gui.FindLayer("missing"), nullptr);
  EXPECT_EQ(gui.FindLayer(""), nullptr);  // the root layers are never found
  (void)second;
}

// Load was not called on this Gui, so there are no main layers to search; a null name is accepted
// as well.
TEST_F(GuiTest, WithoutAScreenFileNoLayerIsFound) {
  Gui::Gui bare;
  EXPECT_EQ(bare.FindLayer("FADEL_Root_Layer"), nullptr);
  EXPECT_EQ(bare.FindLayer(nullptr), nullptr);
  EXPECT_EQ(bare.GetMainRootLayer()->GetChildren().GetCount(), 0u);
}

TEST_F(GuiTest, ConstructionBuildsItsPartsAndDestructionTakesThemDownInOrder) {
  auto root = std::make_unique<Gui::Gui>();
  // Construction: the script manager is the current one; the three root
  // layers were made main, drag, mouse (the newest of equal names first).
  EXPECT_EQ(Gui::GuiScriptManagerGY::GetCurrent(), &root->GetScriptManager());
  Gui::GuiSortedPtrArray<Gui::Layer>& layers = root->GetLayerRegistry();
  ASSERT_EQ(layers.GetCount(), 3u);
  EXPECT_EQ(layers[0], root->GetMouseLayer());
  EXPECT_EQ(layers[1], root->GetDragLayer());
  EXPECT_EQ(layers[2], root->GetMainRootLayer());
  EXPECT_TRUE(root->GetMouseLayer()->GetRootControl()->IgnoresInput());
  EXPECT_NE(root->GetEventManager().FindSignal("GUI", "SendNextKeyPress"), nullptr);
  EXPECT_NE(root->GetEventManager().FindSlot("GUI", "RequestNextKeyPress"), nullptr);
  EXPECT_EQ(root->GetControlFactory(), Gui::ControlFactory::GetDefault());
  EXPECT_NE(root->GetSoundCallback(), nullptr);
  EXPECT_TRUE(root->IsDrawing());
  EXPECT_EQ(root->GetCoordSystem().GetLayoutWidth(), 1024);

  // Destruction: what is still queued goes first, while the screen file is
  // loaded; the loaded layers go next, while the root layers still exist.
  root->Load("screen.xml");
  Gui::Layer* loaded = root->CreateLayer();
  loaded->SetName("loaded");
  root->GetScreenLoader()->AddMainLayer(loaded);
  root->AttachLoadedLayers();
  RecordingControl* inLayer = RecordingControl::Make(root.get(), loaded->GetRootControl(), "inLayer", &calls);
  RecordingControl* queued = RecordingControl::Make(root.get(), nullptr, "queued", &calls);
  root->DeleteLater(static_cast<Gui::Control*>(queued));
  // unique_ptr::reset clears its stored pointer before it deletes the object, so the callbacks
  // need their own raw pointer; root.get() would give null inside them.
  Gui::Gui* raw = root.get();
  queued->onDestroyed = [&, raw] {
    calls.push_back(raw->GetScreenLoader() ? "loader present" : "loader gone");
  };
  inLayer->onDestroyed = [&, raw] {
    calls.push_back(raw->GetMainRootLayer() && raw->GetMainRootLayer()->GetChildren().GetCount() == 0
                        ? "root layer present, detached"
                        : "root layer missing or attached");
  };
  calls.clear();
  root.reset();
  EXPECT_EQ(calls, (RecordingControl::Log{"queued.Destroyed", "loader present", "inLayer.Destroyed",
                                          "root layer present, detached"}));
  // No manager is current afterwards, although the fixture's own Gui is still alive.
  EXPECT_EQ(Gui::GuiScriptManagerGY::GetCurrent(), nullptr);
}

TEST_F(GuiTest, ASecondLoadReplacesTheScreenAndItsModalLayers) {
  Gui::Layer* old = Screen("old", 0, 0, 100, 100);
  old->ShowModal();
  ASSERT_EQ(gui.GetModalLayers().GetCount(), 1u);
  // Load has to empty the modal list as well as the layers: a pointer to old left there would be
  // searched by the next ProcessInput after the layer is gone.
  gui.Load("other.xml");
  EXPECT_EQ(gui.GetModalLayers().GetCount(), 0u);
  EXPECT_EQ(gui.GetMainRootLayer()->GetChildren().GetCount(), 0u);
  EXPECT_EQ(gui.FindControl("old_button"), nullptr);
  Mouse(true, 50, 50, 1);  // the next input finds no stale layer
  EXPECT_EQ(Hovered(), nullptr);
}

TEST_F(GuiTest, UpdateAndRenderWalkTheRootLayersAndClearTheChangedFlag) {
  Screen("a", 0, 0, 10, 10);
  // The size differs from the current one, which sets the changed flag; the flag makes the next
  // Render visit hidden layers too, and Render then clears it.
  gui.SetScreenSize(800, 600);
  EXPECT_TRUE(gui.GetCoordSystem().HasChanged());
  gui.GetMainRootLayer()->GetChildren()[0]->SetVisible(false);
  calls.clear();
  gui.Render();  // changed: the hidden layer is walked without drawing
  EXPECT_EQ(calls, (RecordingControl::Log{"a_button.Render 0"}));
  EXPECT_FALSE(gui.GetCoordSystem().HasChanged());
  calls.clear();
  gui.Render();
  // With the flag clear the hidden layer is skipped altogether.
  EXPECT_TRUE(calls.empty());
  gui.Update(0.25f);
  EXPECT_FLOAT_EQ(gui.GetLastFrameTime(), 0.25f);
  gui.SetScreenSize(800, 600);  // the same size: no change
  EXPECT_FALSE(gui.GetCoordSystem().HasChanged());
}

TEST_F(GuiTest, ScreensAndControlsAreFoundByName) {
  EXPECT_EQ(gui.FindScreen("fe_main"), nullptr);
  std::unique_ptr<Gui::Layer> options(gui.CreateLayer());
  options->SetName("fe_options");
  std::unique_ptr<Gui::Layer> main(gui.CreateLayer());
  main->SetName("fe_main");
  // The Gui takes ownership of each screen, and a null one is ignored.
  gui.AddScreen(std::move(options));
  gui.AddScreen(std::move(main));
  gui.AddScreen(nullptr);
  ASSERT_NE(gui.FindScreen("fe_main"), nullptr);
  EXPECT_STREQ(gui.FindScreen("fe_main")->GetName(), "fe_main");
  EXPECT_EQ(gui.FindScreen(nullptr), nullptr);
  gui.SetCurrentScreen(gui.FindScreen("fe_options"));
  EXPECT_STREQ(gui.GetCurrentScreen()->GetName(), "fe_options");
  // A screen registered again replaces the first, as the current one too.
  std::unique_ptr<Gui::Layer> again(gui.CreateLayer());
  again->SetName("fe_options");
  const Gui::Layer* second = again.get();
  gui.AddScreen(std::move(again));
  EXPECT_EQ(gui.FindScreen("fe_options"), second);
  EXPECT_EQ(gui.GetCurrentScreen(), second);
  {
    // The entry can be found by name from its construction to its destruction; the inner block
    // ends its life before the last lookup.
    const Gui::Entry title(Gui::ControlDef(&gui, "title"));
    EXPECT_EQ(gui.FindControl("title"), &title);
  }
  EXPECT_EQ(gui.FindControl("title"), nullptr);
}

}  // namespace
