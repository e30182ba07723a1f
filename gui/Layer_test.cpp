/*
 * Runs layers of a real Gui through fades, modal display, naming, links, drawing and hit tests.
 * Layers come from the fixture's Make, each with one recording control, and time passes only
 * through explicit Update calls, so alphas can be worked out by hand. Signals are counted by
 * listening slots, and control calls and log lines are compared as whole lists.
 */
#include "gui/Layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/Entry.h"
#include "gui/Gui.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/RecordingControl.h"
#include "tests/support/RecordingSlot.h"

namespace {

class LayerTest : public ::testing::Test {
 protected:
  // A named layer of the root, owned by the test, with one recording control.
  Gui::Layer* Make(const char* name) {
    layers.emplace_back(gui.CreateLayer());
    Gui::Layer* layer = layers.back().get();
    layer->SetName(name);
    RecordingControl* control = RecordingControl::Make(&gui, layer->GetRootControl(),
                                                       (std::string(name) + "_control").c_str(), &calls);
    // Update calls would swamp the log; visibility and render calls are what the tests compare.
    control->logUpdates = false;
    calls.clear();
    return layer;
  }
  // Counts the layer's fade signals.
  struct Watch {
    // The tag keeps slot names apart: "w" gives "wout" and "win".
    Watch(Gui::Gui& gui, const char* layer, const char* tag)
        : out(&gui.GetEventManager(), (std::string(tag) + "out").c_str()),
          in(&gui.GetEventManager(), (std::string(tag) + "in").c_str()) {
      EXPECT_TRUE(out.Listen(layer, "FullyFadedOut"));
      EXPECT_TRUE(in.Listen(layer, "FullyFadedIn"));
    }
    RecordingSlot<Gui::MessageEmpty> out;
    RecordingSlot<Gui::MessageEmpty> in;
  };

  GuiLogRecorder log;
  RecordingControl::Log calls;
  Gui::Gui gui;
  // Last member, so the layers are destroyed first, while the GUI they are registered with still
  // exists.
  std::vector<std::unique_ptr<Gui::Layer>> layers;
};

TEST_F(LayerTest, FadingOutTakesItsTimeHidesTheControlsAndSignalsOnce) {
  Gui::Layer* layer = Make("menu");
  Watch watch(gui, "menu", "w");
  layer->SetFadeRate(255.0f);
  layer->Fade(false);
  // 255 a second for half a second takes off 127.5, which leaves half of full alpha.
  layer->Update(0.5f, nullptr, false);
  EXPECT_FLOAT_EQ(layer->GetAlpha(), 127.5f);
  EXPECT_FLOAT_EQ(layer->GetEffectiveAlpha(), 0.5f);
  EXPECT_TRUE(layer->IsVisible());
  EXPECT_EQ(watch.out.count, 0);
  layer->Update(0.5f, nullptr, false);
  EXPECT_FLOAT_EQ(layer->GetAlpha(), 0.0f);
  EXPECT_FALSE(layer->IsVisible());
  EXPECT_EQ(calls, (RecordingControl::Log{"menu_control.LayerVisible 0"}));
  EXPECT_EQ(watch.out.count, 1);
  EXPECT_EQ(watch.in.count, 0);
  layer->Update(0.5f, nullptr, false);  // hidden: no further step, no signal
  EXPECT_EQ(watch.out.count, 1);
}

// In the 128 case each step is 254 x 0.25 = 63.5: 191.5, then exactly 128 with the signal, and the
// third update has nothing left to do and stays silent.
TEST_F(LayerTest, FadesInAndToOtherTargets) {
  struct Case {
    const char* name;
    float rate;
    float start;
    float target;
    std::vector<float> steps;  // dt of each update
    std::vector<float> alphas;
    std::vector<int> fadedIn;
  } cases[] = {
      {"rate 0 jumps at the next update", 0.0f, 0.0f, 255.0f, {0.0f, 0.1f}, {0.0f, 255.0f}, {0, 1}},
      {"to 128 from 255", 254.0f, 255.0f, 128.0f, {0.25f, 0.25f, 0.25f}, {191.5f, 128.0f, 128.0f}, {0, 1, 1}},
      {"dt 0 changes nothing", 100.0f, 0.0f, 255.0f, {0.0f, 0.0f}, {0.0f, 0.0f}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gui::Layer* layer = Make(c.name);
    Watch watch(gui, c.name, c.name);
    // Sets alpha and target together to 0 or 255, so each case starts at rest with no fade
    // pending.
    layer->SetVisible(c.start != 0.0f);
    layer->SetFadeRate(c.rate);
    const float effectiveBefore = layer->GetEffectiveAlpha();
    if (c.target == 255.0f) {
      layer->Fade(true);
    } else {
      layer->SetTargetAlpha(c.target);
    }
    EXPECT_TRUE(layer->IsVisible());
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      layer->Update(c.steps[i], nullptr, false);
      EXPECT_FLOAT_EQ(layer->GetAlpha(), c.alphas[i]) << i;
      EXPECT_EQ(watch.in.count, c.fadedIn[i]) << i;
    }
    // Picks the case whose steps are all zero: there even the effective alpha must keep its old
    // value.
    if (c.steps[0] == 0.0f && c.alphas.back() == 0.0f) {
      EXPECT_FLOAT_EQ(layer->GetEffectiveAlpha(), effectiveBefore);
    }
    EXPECT_EQ(watch.out.count, 0);
  }
}

TEST_F(LayerTest, ModalLayersLeaveTheModalListWhenHiddenFadedOrDeleted) {
  Gui::Layer* hidden = Make("hidden");
  Gui::Layer* faded = Make("faded");
  Watch watch(gui, "hidden", "w");
  hidden->ShowModal();
  faded->ShowModal();
  faded->ShowModal();  // once in the list
  ASSERT_EQ(gui.GetModalLayers().GetCount(), 2u);
  hidden->SetVisible(false);
  EXPECT_FALSE(hidden->IsModal());
  EXPECT_EQ(gui.GetModalLayers().GetCount(), 1u);
  EXPECT_EQ(watch.out.count, 0);  // no signal
  // One update would take off 1000, far past zero, so the fade ends at exactly 0 and the layer
  // leaves the modal list.
  faded->SetFadeRate(1000.0f);
  faded->Fade(false);
  faded->Update(1.0f, nullptr, false);
  EXPECT_EQ(gui.GetModalLayers().GetCount(), 0u);
  // A layer deleted while modal leaves the list too.
  hidden->ShowModal();
  ASSERT_EQ(gui.GetModalLayers().GetCount(), 1u);
  // The front layer is "hidden", the first one made; its raw pointer must not be used from here
  // on.
  layers.front().reset();
  EXPECT_EQ(gui.GetModalLayers().GetCount(), 0u);
}

TEST_F(LayerTest, AHiddenParentFreezesItsChildren) {
  Gui::Layer* parent = Make("parent");
  Gui::Layer* child = Make("child");
  parent->AddChild(child);
  parent->SetTargetAlpha(127.5f);
  // Alpha equal to target means no step: the parent simply rests at an effective alpha of 0.5.
  parent->SetAlpha(127.5f);
  child->SetFadeRate(100.0f);
  child->SetTargetAlpha(155.0f);
  parent->Update(0.5f, nullptr, false);
  // 255 - 100 x 0.5 = 205, and the parent then halves the child's effective alpha.
  EXPECT_FLOAT_EQ(child->GetAlpha(), 205.0f);
  EXPECT_FLOAT_EQ(child->GetEffectiveAlpha(), 205.0f / 255.0f * 0.5f);
  parent->SetVisible(false);
  parent->Update(0.5f, nullptr, false);
  EXPECT_FLOAT_EQ(child->GetAlpha(), 205.0f);
  // Forced (the coordinate system changed): the subtree steps anyway.
  parent->Update(0.5f, nullptr, true);
  EXPECT_FLOAT_EQ(child->GetAlpha(), 155.0f);
  EXPECT_FLOAT_EQ(child->GetEffectiveAlpha(), 0.0f);  // the parent's alpha is 0
  EXPECT_EQ(parent->FindChild(Gui::GString<char>("child")), child);
  parent->RemoveChild(child);
}

TEST_F(LayerTest, SignalLinkFormatErrors) {
  Gui::Layer* layer = Make("menu");
  Gui::Layer* other = Make("other");
  layer->AddSignalLink("FullyFadedIn", "other.ShowLayer");
  layer->AddSignalLink("FullyFadedOut", "nostop");
  layer->AddSignalLink("FullyFadedOut", "");
  // This value has its '.', so it splits, but the slot name after it is empty. The failure is
  // therefore reported by the event manager and not by the layer.
  layer->AddSignalLink("FullyFadedOut", "other.");
  log.Clear();
  gui.ConnectLinks(layer);
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{
                "Gui::Layer::RecursivelyConnectLinks: Error in slot format failed to find '.' in nostop",
                "Gui::Layer::RecursivelyConnectLinks: Error in slot format failed to find '.' in ",
                "Gui::EventManager; Slot, Owner: other Name: ,could not be found for connecting",
            }));
  // The good link works: menu's fade-in shows the other layer.
  other->SetVisible(false);
  layer->SetFadeRate(0.0f);
  // At rate 0 the next update jumps from 255 to 200. Arriving at a target above 0 sends
  // FullyFadedIn, which the link turns into ShowLayer on the other layer.
  layer->SetTargetAlpha(200.0f);
  layer->Update(0.1f, nullptr, false);
  EXPECT_TRUE(other->IsVisible());
  EXPECT_FLOAT_EQ(other->GetTargetAlpha(), 255.0f);
}

TEST_F(LayerTest, NamingLaterMakesTheSignalsAndSlots) {
  std::unique_ptr<Gui::Layer> layer(gui.CreateLayer());
  Gui::EventManager& events = gui.GetEventManager();
  EXPECT_EQ(gui.GetLayerRegistry().Find(""), layer.get());  // the newest unnamed one
  layer->SetName("late");
  EXPECT_EQ(gui.GetLayerRegistry().Find("late"), layer.get());
  for (const char* slot : {"HideLayer", "ShowLayer", "ShowModal"})
    EXPECT_NE(events.FindSlot("late", slot), nullptr);
  for (const char* signal : {"FullyFadedOut", "FullyFadedIn"})
    EXPECT_NE(events.FindSignal("late", signal), nullptr);
  layer->SetName("renamed");
  EXPECT_EQ(gui.GetLayerRegistry().Find("late"), nullptr);
  // Renaming removes the old slots, so nothing can be found under the former name.
  EXPECT_EQ(events.FindSlot("late", "ShowModal"), nullptr);
  EXPECT_NE(events.FindSlot("renamed", "ShowModal"), nullptr);
  // The slots act on the layer.
  Gui::Signal<Gui::MessageEmpty> modal(&events, "t", "modal");
  Gui::Signal<Gui::MessageEmpty> hide(&events, "t", "hide");
  ASSERT_TRUE(events.ConnectSignal("t", "modal", "renamed", "ShowModal"));
  ASSERT_TRUE(events.ConnectSignal("t", "hide", "renamed", "HideLayer"));
  modal.EmitEmpty();
  EXPECT_TRUE(layer->IsModal());
  // The slot only starts a fade: the target drops to 0, and without an Update the layer is still
  // modal.
  hide.EmitEmpty();
  EXPECT_FLOAT_EQ(layer->GetTargetAlpha(), 0.0f);
  layer->SetName("");
  EXPECT_EQ(events.FindSlot("renamed", "ShowModal"), nullptr);
  // Deleted while modal, so the destructor has to clear the modal list.
  layer.reset();
  EXPECT_EQ(gui.GetModalLayers().GetCount(), 0u);
}

TEST_F(LayerTest, AlwaysVisibleIgnoresVisibilityChanges) {
  Gui::Layer* layer = Make("hud");
  // Hidden first, so SetAlwaysVisible has to bring alpha and controls back from 0.
  layer->SetVisible(false);
  layer->SetAlwaysVisible(true);
  EXPECT_TRUE(layer->IsVisible());
  EXPECT_FLOAT_EQ(layer->GetAlpha(), 255.0f);
  layer->SetVisible(false);
  layer->Fade(false);
  layer->ShowModal();
  layer->SetTargetAlpha(3.0f);
  EXPECT_TRUE(layer->IsVisible());
  EXPECT_FLOAT_EQ(layer->GetTargetAlpha(), 255.0f);
  EXPECT_FALSE(layer->IsModal());
}

TEST_F(LayerTest, RenderSetsTheDrawingStateAndSkipsDisabledLayers) {
  Gui::Layer* layer = Make("menu");
  Gui::Layer* child = Make("inner");
  layer->AddChild(child);
  layer->SetScalePos(false);
  calls.clear();
  layer->Render(false);
  EXPECT_EQ(calls, (RecordingControl::Log{"menu_control.Render 1", "inner_control.Render 1"}));
  // The layer set the flag to false while drawing; after Render it is back at true.
  EXPECT_TRUE(Gui::Layer::GetCurrentScalePos());
  child->SetEnabled(false);
  calls.clear();
  layer->Render(false);
  EXPECT_EQ(calls, (RecordingControl::Log{"menu_control.Render 1"}));
  // Forced, an inactive layer refreshes without drawing.
  calls.clear();
  layer->Render(true);
  // The disabled child is walked with drawing off, and the flag is restored for the rest of the
  // GUI.
  EXPECT_EQ(calls, (RecordingControl::Log{"menu_control.Render 1", "inner_control.Render 0"}));
  EXPECT_TRUE(gui.IsDrawing());
  layer->RemoveChild(child);
}

TEST_F(LayerTest, HitTestConvertsThePointForUnscaledLayers) {
  Gui::Layer* layer = Make("menu");
  auto* box = static_cast<RecordingControl*>(layer->GetRootControl()->GetChildren()[0]);
  box->SetPosition(100, 100);
  box->SetSize(10, 10);
  gui.SetReferenceSize(2048, 1536);  // reference / layout = 2
  Gui::MouseState mouse;
  // Unscaled, 52 lies outside the box at 100 to 110. With ScalePos off the point is doubled to 104
  // and hits.
  mouse.Update(true, 52, 52, 0, 0);
  EXPECT_EQ(layer->FindControlAt(mouse), nullptr);
  layer->SetScalePos(false);
  EXPECT_EQ(layer->FindControlAt(mouse), box);
  EXPECT_EQ(mouse.GetX(), 52);  // restored
  EXPECT_FALSE(mouse.IsUsingConvertedPoint());
  layer->SetTargetAlpha(0.0f);
  layer->SetAlpha(0.0f);
  // SetAlpha alone does not touch the effective alpha that HitTest reads, so an update is needed.
  // Alpha already equals the target, so no fade ends and the layer stays visible: the miss comes
  // from the zero alpha alone.
  layer->Update(0.1f, nullptr, false);
  EXPECT_EQ(layer->FindControlAt(mouse), nullptr);
}

}  // namespace
