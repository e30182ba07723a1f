/*
 * Tests the policy chain by itself and then the GUI's own policy at its head. Policies and
 * controls write their calls into logs, and the tests compare whole logs, so a missing, extra or
 * misplaced call fails. The GUI tests set the hovered control directly and feed mouse states
 * through Dispatch, including cases where a control deletes itself inside its own handler.
 */
#include "gui/InputPolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/Entry.h"
#include "gui/Gui.h"
#include "gui/GuiInputPolicy.h"
#include "gui/MouseState.h"
#include "tests/support/RecordingControl.h"

namespace {

// A policy that writes each call into a log under its name.
class RecordingPolicy : public Gui::InputPolicy {
 public:
  // The log is shared and not owned: it must outlive the policy, and sharing it shows the order of
  // calls between policies.
  RecordingPolicy(std::string name, std::vector<std::string>* log, bool handles)
      : m_name(std::move(name)), m_log(log), m_handles(handles) {}
  void OnLeftPressed() override { Add("LeftPressed"); }
  void OnMiddlePressed() override { Add("MiddlePressed"); }
  void OnRightPressed() override { Add("RightPressed"); }
  void OnLeftHeld() override { Add("LeftHeld"); }
  void OnMiddleHeld() override { Add("MiddleHeld"); }
  void OnRightHeld() override { Add("RightHeld"); }
  void OnLeftReleased() override { Add("LeftReleased"); }
  void OnMiddleReleased() override { Add("MiddleReleased"); }
  void OnRightReleased() override { Add("RightReleased"); }
  void OnWheel(std::int32_t delta) override { Add("Wheel " + std::to_string(delta)); }
  bool IsHandled() const override { return m_handles; }
  void BeginFrame() override { Add("BeginFrame"); }

 private:
  void Add(const std::string& call) { m_log->push_back(m_name + "." + call); }
  std::string m_name;
  std::vector<std::string>* m_log;
  bool m_handles;
};

TEST(InputPolicyTest, DispatchSendsTheFramesEventsInOrderUntilOneHandlesThem) {
  std::vector<std::string> log;
  RecordingPolicy first("first", &log, false);
  RecordingPolicy second("second", &log, true);
  RecordingPolicy third("third", &log, false);
  first.SetNext(&second);
  second.SetNext(&third);
  Gui::MouseState mouse;
  // Two updates give a frame with different events for each button: right goes from down to up
  // (released), left from up to down (pressed and held), and middle stays down (held only).
  mouse.Update(true, 0, 0, 0, Gui::MouseState::kRight | Gui::MouseState::kMiddle);
  mouse.Update(true, 0, 0, -2, Gui::MouseState::kLeft | Gui::MouseState::kMiddle);
  EXPECT_TRUE(Gui::InputPolicy::Dispatch(&first, mouse));
  const std::vector<std::string> frame = {"LeftPressed", "LeftHeld", "MiddleHeld", "RightReleased",
                                          "Wheel -2"};
  std::vector<std::string> expected;
  // "third" is absent because "second" reports the frame as handled.
  for (const char* name : {"first", "second"}) {
    expected.push_back(std::string(name) + ".BeginFrame");
    for (const std::string& call : frame) expected.push_back(std::string(name) + "." + call);
  }
  EXPECT_EQ(log, expected);
  log.clear();
  // Starting at the last policy, nobody handles the frame and the answer is false. It still gets
  // the five events plus BeginFrame, six calls.
  EXPECT_FALSE(Gui::InputPolicy::Dispatch(&third, mouse));
  EXPECT_EQ(log.size(), frame.size() + 1);
}

// A recording control that destroys itself inside its mouse-enter or
// mouse-exit handler.
class VanishingControl : public RecordingControl {
 public:
  using RecordingControl::RecordingControl;
  static VanishingControl* Make(Gui::Gui* gui, Gui::Control* parent, const char* name, Log* log) {
    Gui::ControlDef definition(gui, name, "Recording", 0.0f, 0.0f, 0.0f, 0.0f);
    // Must come from new, since the handlers below may delete the object.
    auto* control = new VanishingControl(definition, log);
    control->RegisterMembers(definition);
    parent->AddChild(control);
    return control;
  }
  void OnMouseEnter() override {
    RecordingControl::OnMouseEnter();
    // Deletion comes last: the base class has already logged the call, and no member may be
    // touched afterwards.
    if (vanishOnEnter) delete this;
  }
  void OnMouseExit() override {
    RecordingControl::OnMouseExit();
    if (vanishOnExit) delete this;
  }
  bool vanishOnEnter = false;
  bool vanishOnExit = false;
};

class GuiInputPolicyTest : public ::testing::Test {
 protected:
  // Declared before the GUI and so destroyed after it, which lets controls that die with the GUI
  // still write here.
  RecordingControl::Log m_log;
  Gui::Gui m_gui;
};

TEST_F(GuiInputPolicyTest, TheHoveredControlTakesTheButtonsAndTheGameSeesOnlyEmptySpace) {
  Gui::Control* root = m_gui.GetMainRootLayer()->GetRootControl();
  RecordingControl* a = RecordingControl::Make(&m_gui, root, "A", &m_log);
  RecordingControl* b = RecordingControl::Make(&m_gui, root, "B", &m_log);
  std::vector<std::string> gameLog;
  RecordingPolicy game("game", &gameLog, false);
  Gui::GuiInputPolicy& policy = m_gui.GetGuiInputPolicy();
  policy.SetNext(&game);
  m_log.clear();

  policy.SetHovered(a);
  // Hovering the same control again adds no calls. Moving to B then finishes A's exit and hover
  // stop before B's enter and hover start.
  policy.SetHovered(a);
  policy.SetHovered(b);
  EXPECT_EQ(m_log, (RecordingControl::Log{"A.MouseEnter", "A.HoverStart", "A.MouseExit", "A.HoverStop",
                                          "B.MouseEnter", "B.HoverStart"}));
  m_log.clear();
  Gui::MouseState mouse;
  mouse.Update(true, 0, 0, 0, Gui::MouseState::kLeft);
  // B takes the press, so the walk ends at the GUI's policy and the game's log stays empty.
  EXPECT_TRUE(Gui::InputPolicy::Dispatch(&policy, mouse));
  EXPECT_EQ(m_log, (RecordingControl::Log{"B.LeftPressed", "B.FocusGained", "B.LeftHeld"}));
  EXPECT_TRUE(gameLog.empty());
  EXPECT_EQ(policy.GetFocused(), nullptr);

  m_log.clear();
  policy.SetHovered(nullptr);
  // With nothing hovered the GUI's policy declines, and the release travels on to the game.
  mouse.Update(true, 0, 0, 0, 0);
  EXPECT_FALSE(Gui::InputPolicy::Dispatch(&policy, mouse));
  EXPECT_EQ(m_log, (RecordingControl::Log{"B.MouseExit", "B.HoverStop"}));
  EXPECT_EQ(gameLog, (std::vector<std::string>{"game.BeginFrame", "game.LeftReleased"}));
  // The game policy is a local that dies before the GUI, so it is taken off the chain first.
  policy.SetNext(nullptr);
}

TEST_F(GuiInputPolicyTest, AControlGoneInsideItsHandlerIsCalledNoMore) {
  Gui::Control* root = m_gui.GetMainRootLayer()->GetRootControl();
  RecordingControl* a = RecordingControl::Make(&m_gui, root, "A", &m_log);
  Gui::GuiInputPolicy& policy = m_gui.GetGuiInputPolicy();
  policy.SetHovered(a);
  a->onLeftPressed = [&] { delete a; };
  m_log.clear();
  Gui::MouseState mouse;
  mouse.Update(true, 0, 0, 0, Gui::MouseState::kLeft);
  // The press would be followed by FocusGained and LeftHeld, as for B in the test above. With A
  // gone neither is sent, and the frame counts as not handled.
  EXPECT_FALSE(Gui::InputPolicy::Dispatch(&policy, mouse));
  EXPECT_EQ(m_log, (RecordingControl::Log{"A.LeftPressed", "A.Destroyed"}));
  EXPECT_EQ(policy.GetHovered(), nullptr);
  EXPECT_EQ(policy.GetFocused(), nullptr);

  // Gone on leaving or on entering: no hover call follows.
  VanishingControl* leaving = VanishingControl::Make(&m_gui, root, "B", &m_log);
  VanishingControl* entering = VanishingControl::Make(&m_gui, root, "C", &m_log);
  policy.SetHovered(leaving);
  leaving->vanishOnExit = true;
  entering->vanishOnEnter = true;
  m_log.clear();
  // B deletes itself on exit, so its HoverStop is missing; C deletes itself on entering, so its
  // HoverStart is missing and nothing stays hovered.
  policy.SetHovered(entering);
  EXPECT_EQ(m_log, (RecordingControl::Log{"B.MouseExit", "B.Destroyed", "C.MouseEnter", "C.Destroyed"}));
  EXPECT_EQ(policy.GetHovered(), nullptr);
}

}  // namespace
