/*
 * Checks the policy first alone and then behind a real GUI. Alone, each handler is called through
 * the base class, must raise its own flag only, and must lose it at the next BeginFrame, which
 * also restores the player's input. Behind the GUI, mouse states pass through ProcessInput, and
 * the policy hears a button only where no control lies under the pointer.
 */
#include "game/input/ZORInputPolicy.h"

#include <gtest/gtest.h>

#include "gui/Entry.h"
#include "gui/Layer.h"
#include "tests/support/RecordingControl.h"

namespace {

TEST(ZORInputPolicyTest, EachEventSetsItsFlagUntilTheNextFrame) {
  using Call = void (Gui::InputPolicy::*)();
  const struct {
    Call call;
    ZORInputPolicy::Event event;
  } cases[] = {
      {&Gui::InputPolicy::OnLeftPressed, ZORInputPolicy::LEFT_PRESSED},
      {&Gui::InputPolicy::OnMiddlePressed, ZORInputPolicy::MIDDLE_PRESSED},
      {&Gui::InputPolicy::OnRightPressed, ZORInputPolicy::RIGHT_PRESSED},
      {&Gui::InputPolicy::OnLeftHeld, ZORInputPolicy::LEFT_HELD},
      {&Gui::InputPolicy::OnMiddleHeld, ZORInputPolicy::MIDDLE_HELD},
      {&Gui::InputPolicy::OnRightHeld, ZORInputPolicy::RIGHT_HELD},
      {&Gui::InputPolicy::OnLeftReleased, ZORInputPolicy::LEFT_RELEASED},
      {&Gui::InputPolicy::OnMiddleReleased, ZORInputPolicy::MIDDLE_RELEASED},
      {&Gui::InputPolicy::OnRightReleased, ZORInputPolicy::RIGHT_RELEASED},
  };
  for (const auto& c : cases) {
    ZORInputPolicy policy;
    Gui::InputPolicy& chain = policy;  // the GUI calls it as one of its policies
    chain.BeginFrame();
    (chain.*c.call)();
    chain.OnWheel(3);
    // Comparing with `e == c.event` checks both sides: the event's own flag is set and the other
    // eight are clear, also after the wheel call, which must leave no flag.
    for (std::uint32_t e = 0; e < ZORInputPolicy::NUM_EVENTS; ++e) {
      EXPECT_EQ(policy.Has(static_cast<ZORInputPolicy::Event>(e)), e == c.event) << c.event << " " << e;
    }
    EXPECT_TRUE(chain.IsHandled());
    chain.BeginFrame();
    EXPECT_FALSE(policy.Has(c.event));
  }
}

TEST(ZORInputPolicyTest, BeginFrameLetsThePlayerInputThroughAgain) {
  ZORInputPolicy policy;
  EXPECT_TRUE(policy.IsPlayerInputEnabled());
  policy.SetPlayerInputEnabled(false);
  // A press raises its flag even while the player's input is disabled; the two states are
  // independent until BeginFrame resets both.
  policy.OnLeftPressed();
  EXPECT_FALSE(policy.IsPlayerInputEnabled());
  policy.BeginFrame();
  EXPECT_TRUE(policy.IsPlayerInputEnabled());
  EXPECT_FALSE(policy.Has(ZORInputPolicy::LEFT_PRESSED));
  // A GUI policy of its own handles nothing.
  Gui::InputPolicy plain;
  EXPECT_FALSE(plain.IsHandled());
}

TEST(ZORInputPolicyTest, BehindTheGuiItHearsOnlyClicksOnEmptySpace) {
  Gui::Gui gui;
  gui.SetReferenceSize(1024, 768);
  Gui::Layer* layer = gui.CreateLayer();
  layer->SetName("screen");
  gui.GetMainRootLayer()->AddChild(layer);
  RecordingControl::Log calls;
  RecordingControl::Make(&gui, layer->GetRootControl(), "button", &calls, 0.0f, 0.0f, 100.0f, 100.0f);
  ZORInputPolicy policy;
  struct Case {
    // The button covers x from 0 to 100 with its edge included: 100 still belongs to the button,
    // and 101 is the first position the policy hears.
    std::int32_t x;
    bool heard;
  } cases[] = {{50, false}, {500, true}, {100, false}, {101, true}};
  for (const Case& c : cases) {
    gui.SetInputPolicy(&policy);  // as the game does every frame
    gui.GetMouseState().Update(true, c.x, 50, 0, Gui::MouseState::kLeft);
    gui.ProcessInput();
    EXPECT_EQ(policy.Has(ZORInputPolicy::LEFT_PRESSED), c.heard) << c.x;
    // The update in which the button goes down counts as both pressed and held, so one
    // ProcessInput raises both flags.
    EXPECT_EQ(policy.Has(ZORInputPolicy::LEFT_HELD), c.heard) << c.x;
    gui.GetMouseState().Update(true, c.x, 50, 0, 0);
    gui.ProcessInput();
    EXPECT_EQ(policy.Has(ZORInputPolicy::LEFT_RELEASED), c.heard) << c.x;
  }
  // The policy is declared after the GUI and so is destroyed before it; the GUI must let go of the
  // pointer first.
  gui.SetInputPolicy(nullptr);
  gui.GetMainRootLayer()->RemoveChild(layer);
  delete layer;
}

}  // namespace
