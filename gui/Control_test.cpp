/*
 * Exercises the control tree through recording controls, which write their render and destroy
 * calls to a shared list. The tests build small trees under parentless roots, drive them with
 * UpdateTree, HitTest and RenderTree, and compare positions, alpha, hits and call order. Others
 * send signals to a control's slots, connect links that lead nowhere and delete controls in
 * several ways. Changes of position and alpha are read after an update, since that is when they
 * pass down the tree.
 */
#include "gui/Control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/CapturedControl.h"
#include "gui/Gui.h"
#include "gui/MouseState.h"
#include "gui/RenderRect.h"
#include "gui/Signal.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/RecordingControl.h"

namespace {

// Members are destroyed in reverse order, so the roots go first, while the GUI, the call list and
// the log they were made with still exist. A new member that controls use must therefore stand
// above `roots`.
class ControlTest : public ::testing::Test {
 protected:
  // The capture is shared by the whole process, so one left by a test would reach the next; this
  // body runs before the roots are deleted.
  ~ControlTest() override { Gui::CapturedControl::Reset(); }

  // A parentless tree root owned by the test.
  RecordingControl* Root(const char* name, float x = 0, float y = 0, float w = 0, float h = 0) {
    // Only parentless controls go in here: a child belongs to its parent, and holding it here too
    // would delete it twice.
    roots.emplace_back(RecordingControl::Make(&gui, nullptr, name, &calls, x, y, w, h));
    return roots.back().get();
  }

  GuiLogRecorder log;
  RecordingControl::Log calls;
  Gui::Gui gui;
  std::vector<std::unique_ptr<RecordingControl>> roots;
};

// Each disabled control on the path from the root halves the alpha once: 0.8 becomes 0.4 with
// either one disabled and 0.2 with both.
TEST_F(ControlTest, DisabledAncestorsHalveTheDrawnAlpha) {
  RecordingControl* parent = Root("parent");
  RecordingControl* child = RecordingControl::Make(&gui, parent, "child", &calls);
  parent->SetAlpha(0.8f);
  struct Case {
    bool parentDisabled;
    bool childDisabled;
    float drawn;
  } cases[] = {{false, false, 0.8f}, {true, false, 0.4f}, {false, true, 0.4f}, {true, true, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.parentDisabled) + std::to_string(c.childDisabled));
    parent->SetDisabled(c.parentDisabled);
    child->SetDisabled(c.childDisabled);
    // The child's drawn alpha depends on its parent, so the tree is updated from the parent before
    // the child's rectangle is filled.
    parent->UpdateTree(0.1f, nullptr, false);
    Gui::RenderRect rect;
    child->SetDisabled(c.childDisabled);  // visibility changed: the rectangle takes the alpha
    child->UpdateRenderRect(rect);
    EXPECT_FLOAT_EQ(rect.GetAlpha(), c.drawn);
  }
}

TEST_F(ControlTest, APartentMoveMovesEveryDescendantInTheSameUpdate) {
  RecordingControl* parent = Root("parent", 10, 20);
  RecordingControl* child = RecordingControl::Make(&gui, parent, "child", &calls, 5, 5, 10, 4);
  RecordingControl* grandchild = RecordingControl::Make(&gui, child, "grandchild", &calls, 1, 2);
  parent->UpdateTree(0.0f, nullptr, false);
  // The absolute position is the sum of the offsets on the way down: 10 + 5 + 1 = 16.
  EXPECT_FLOAT_EQ(grandchild->GetAbsolutePosition().x, 16.0f);
  parent->SetPosition(100, 200);
  parent->UpdateTree(0.0f, nullptr, false);
  EXPECT_FLOAT_EQ(child->GetAbsolutePosition().x, 105.0f);
  EXPECT_FLOAT_EQ(child->GetAbsolutePosition().y, 205.0f);
  // One update from the top carries the move through both levels: 100 + 5 + 1 = 106 across and 200
  // + 5 + 2 = 207 down.
  EXPECT_FLOAT_EQ(grandchild->GetAbsolutePosition().x, 106.0f);
  EXPECT_FLOAT_EQ(grandchild->GetAbsolutePosition().y, 207.0f);
  // The centre is the absolute corner plus half the size: 105 + 10 / 2 = 110 and 205 + 4 / 2 =
  // 207.
  EXPECT_EQ(child->GetCentreX(), 110);
  EXPECT_EQ(child->GetCentreY(), 207);
  // The definition's figures are truncated to whole units.
  RecordingControl* cut = Root("cut", 1.9f, -2.7f, 3.5f, 4.99f);
  EXPECT_FLOAT_EQ(cut->GetPosition().x, 1.0f);
  // Truncation goes towards zero, so -2.7 gives -2 and not -3.
  EXPECT_FLOAT_EQ(cut->GetPosition().y, -2.0f);
  EXPECT_FLOAT_EQ(cut->GetSize().x, 3.0f);
  EXPECT_FLOAT_EQ(cut->GetSize().y, 4.0f);
}

TEST_F(ControlTest, MoveToTravelsAtItsSpeedAndStopsAtTheTarget) {
  RecordingControl* mover = Root("mover");
  // 100 units in 2 seconds is 50 a second, so each half-second frame below adds 25.
  mover->MoveTo(100, 0, 2.0f);
  for (int frame = 1; frame <= 3; ++frame) {
    mover->UpdateTree(0.5f, nullptr, false);
    EXPECT_FLOAT_EQ(mover->GetPosition().x, 25.0f * static_cast<float>(frame));
  }
  mover->UpdateTree(1.0f, nullptr, false);  // would pass 100
  EXPECT_FLOAT_EQ(mover->GetPosition().x, 100.0f);
  // The update that reaches the target still counts as moving; the one after it ends the move.
  EXPECT_TRUE(mover->IsMoving());
  mover->UpdateTree(0.5f, nullptr, false);
  EXPECT_FALSE(mover->IsMoving());

  // No time, or less than none: there at once, with no infinite speed.
  for (float seconds : {0.0f, -1.0f}) {
    SCOPED_TRACE(seconds);
    mover->MoveTo(-40, 30, seconds);
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_FLOAT_EQ(mover->GetPosition().x, -40.0f);
    EXPECT_FLOAT_EQ(mover->GetPosition().y, 30.0f);
    // A further update must leave the control in place, which shows that no speed is left over
    // from the earlier move.
    mover->UpdateTree(0.5f, nullptr, false);
    EXPECT_FLOAT_EQ(mover->GetPosition().x, -40.0f);
  }
  // To where it stands: stops at the next update.
  mover->MoveTo(-40, 30, 1.0f);
  EXPECT_TRUE(mover->IsMoving());
  mover->UpdateTree(0.1f, nullptr, false);
  EXPECT_FALSE(mover->IsMoving());
}

TEST_F(ControlTest, EdgesHitAndTheLastChildIsTestedFirstAndDrawnLast) {
  RecordingControl* root = Root("root");
  RecordingControl* box = RecordingControl::Make(&gui, root, "box", &calls, 10, 20, 30, 40);
  Gui::MouseState mouse;
  struct Case {
    // The box covers 10 to 40 across and 20 to 60 down with both ends included, so 40 and 60 hit
    // while 9, 41 and 61 miss.
    std::int32_t x;
    std::int32_t y;
    bool hit;
  } cases[] = {{10, 20, true}, {40, 60, true},  {40, 20, true},
               {9, 30, false}, {41, 30, false}, {20, 61, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    mouse.Update(true, c.x, c.y, 0, 0);
    // Starts as null for each case, so a miss must leave it null and cannot pass on the previous
    // hit.
    Gui::Control* out = nullptr;
    EXPECT_EQ(root->HitTest(mouse, out, true), c.hit);
    EXPECT_EQ(out, c.hit ? box : nullptr);
  }
  RecordingControl* above = RecordingControl::Make(&gui, root, "above", &calls, 0, 0, 100, 100);
  mouse.Update(true, 15, 25, 0, 0);
  Gui::Control* out = nullptr;
  ASSERT_TRUE(root->HitTest(mouse, out, false));
  // The point 15, 25 lies in both children; the one added last is on top and takes the hit.
  EXPECT_EQ(out, above);
  // Clears earlier entries so that only the render order is compared: the parent first, then its
  // children in the order they were added.
  calls.clear();
  root->RenderTree(false);
  EXPECT_EQ(calls, (RecordingControl::Log{"root.Render 1", "box.Render 1", "above.Render 1"}));
  // Hidden, disabled or ignoring controls hide their subtree; a control
  // that is not interactive is passed over.
  above->interactive = false;
  ASSERT_TRUE(root->HitTest(mouse, out, true));
  EXPECT_EQ(out, box);
  box->SetDisabled(true);
  // With the box disabled and the upper child still not interactive, nothing is left to hit.
  EXPECT_FALSE(root->HitTest(mouse, out, true));
  box->SetDisabled(false);
  root->SetVisible(false);
  EXPECT_FALSE(root->HitTest(mouse, out, true));
  // A hidden control draws nothing unless forced, and then with the
  // drawing flag down.
  calls.clear();
  root->RenderTree(false);
  EXPECT_TRUE(calls.empty());
  root->RenderTree(true);
  EXPECT_EQ(calls, (RecordingControl::Log{"root.Render 0", "box.Render 0", "above.Render 0"}));
  // The forced pass lowers the drawing flag for its own duration only and puts it back afterwards.
  EXPECT_TRUE(gui.IsDrawing());
}

// Compares an ordinary control with a static one: both have the common inputs, only the ordinary
// one has slots such as Show. The slots are then driven by signals owned by "test", and each
// effect is read straight after sending.
TEST_F(ControlTest, CommonMembersAndStaticControls) {
  RecordingControl* plain = Root("plain", 0, 0, 20, 10);
  RecordingControl* fixed = RecordingControl::Make(&gui, nullptr, "fixed", &calls, 0, 0, 0, 0, true);
  // Root has no argument for a static control, so this one is made by hand and handed to the same
  // owner.
  roots.emplace_back(fixed);
  Gui::ValueManager& values = gui.GetValueManager();
  Gui::EventManager& events = gui.GetEventManager();
  for (const char* input : {"Colour", "Tooltip", "Rotation"}) {
    EXPECT_NE(values.FindInput("plain", input), nullptr) << input;
    EXPECT_NE(values.FindInput("fixed", input), nullptr) << input;
  }
  EXPECT_EQ(plain->GetColourInput()->Peek(), (Gui::GuiColour{255, 255, 255, 255}));
  EXPECT_EQ(events.FindSlot("fixed", "Show"), nullptr);

  Gui::Signal<Gui::MessageEmpty> hide(&events, "test", "hide");
  Gui::Signal<Gui::MessageEmpty> show(&events, "test", "show");
  Gui::Signal<Gui::MessageVector2> centre(&events, "test", "centre");
  Gui::Signal<Gui::MessageVector2> position(&events, "test", "position");
  Gui::Signal<Gui::MessageBool> disable(&events, "test", "disable");
  Gui::Signal<Gui::MessageBool> enableVisible(&events, "test", "enableVisible");
  EXPECT_TRUE(events.ConnectSignal("test", "hide", "plain", "Hide"));
  EXPECT_TRUE(events.ConnectSignal("test", "show", "plain", "Show"));
  EXPECT_TRUE(events.ConnectSignal("test", "centre", "plain", "PositionCenter"));
  EXPECT_TRUE(events.ConnectSignal("test", "position", "plain", "Position"));
  EXPECT_TRUE(events.ConnectSignal("test", "disable", "plain", "SetDisabled"));
  EXPECT_TRUE(events.ConnectSignal("test", "enableVisible", "plain", "EnableVisible"));
  hide.EmitEmpty();
  EXPECT_FALSE(plain->IsVisible());
  show.EmitEmpty();
  EXPECT_TRUE(plain->IsVisible());
  Gui::MessageVector2 point(Gui::Vector2{50, 50});
  centre.Send(point);
  // PositionCenter puts the middle at the point: with a size of 20 x 10, 50 - 10 = 40 and 50 - 5 =
  // 45. Position, sent next, puts the corner itself at 50.
  EXPECT_FLOAT_EQ(plain->GetPosition().x, 40.0f);
  EXPECT_FLOAT_EQ(plain->GetPosition().y, 45.0f);
  position.Send(point);
  EXPECT_FLOAT_EQ(plain->GetPosition().x, 50.0f);
  Gui::MessageBool yes(true);
  disable.Send(yes);
  EXPECT_TRUE(plain->IsDisabled());
  Gui::MessageBool no(false);
  enableVisible.Send(no);
  EXPECT_FALSE(plain->IsVisible());

  // Rotation: an equal value changes nothing; a new one marks the input.
  plain->UpdateTree(0.0f, nullptr, true);
  // The update and this read come first so that the input starts unmarked and the next two checks
  // see only what SetRotation does.
  plain->GetRotationInput()->Get();
  plain->SetRotation(0.0f);
  EXPECT_FALSE(plain->IsRotationDirty());
  plain->SetRotation(1.5f);
  EXPECT_TRUE(plain->IsRotationDirty());
  Gui::RenderRect rect;
  plain->UpdateRenderRect(rect);
  EXPECT_FLOAT_EQ(rect.GetRotation(), 1.5f);
}

// Links are only stored when added; they are looked up in ConnectLinks, where a bad one costs at
// most a log line and the rest are still tried.
TEST_F(ControlTest, LinksThatMatchNothing) {
  RecordingControl* fixed = RecordingControl::Make(&gui, nullptr, "fixed", &calls, 0, 0, 0, 0, true);
  roots.emplace_back(fixed);
  // A real signal of the control's name, so that the links from Pressed fail at their target and
  // not at their source.
  Gui::Signal<Gui::MessageEmpty> pressed(&gui.GetEventManager(), "fixed", "Pressed");
  fixed->SetValueInLink("NoSuchInput", "\"I(3)\"");
  fixed->SetValueInLink("NoSuchInput", "\"I(4)\"");  // replaces the first
  fixed->AddValueOutLink("NoSuchOutput", "other.input");
  fixed->AddSlotLink("Pressed", "fixed.Show");    // a static control has no Show
  fixed->AddSlotLink("NeverMade", "fixed.Hide");  // no such signal
  fixed->AddSlotLink("Pressed", "no_stop");
  fixed->AddSlotLink("Pressed", "");
  fixed->AddSlotLink("Pressed", "fixed.");
  log.Clear();
  fixed->ConnectLinks(gui.GetValueManager(), gui.GetEventManager());
  // The lines follow the order in which the slot links were added. The unknown value links leave
  // no line. A target without a '.' is refused before any lookup, while "fixed." is split into an
  // owner and an empty slot name and fails in the event manager.
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{
                "Gui::EventManager; Could not find object Show in group fixed",
                "Gui::EventManager; Slot, Owner: fixed Name: Show,could not be found for connecting",
                "Gui::EventManager; Signal, Owner: fixed Name: NeverMade,could not be found for connecting",
                "Gui::Control::ConnectLinks: Error in slot format failed to find '.' in no_stop",
                "Gui::Control::ConnectLinks: Error in slot format failed to find '.' in ",
                "Gui::EventManager; Could not find object  in group fixed",
                "Gui::EventManager; Slot, Owner: fixed Name: ,could not be found for connecting",
            }));
}

TEST_F(ControlTest, TheTreeOwnsItsChildrenAndADeletedChildLeavesItsParent) {
  RecordingControl* root = Root("root");
  RecordingControl* a = RecordingControl::Make(&gui, root, "a", &calls);
  RecordingControl* b = RecordingControl::Make(&gui, root, "b", &calls);
  RecordingControl::Make(&gui, b, "b1", &calls);
  EXPECT_EQ(gui.FindControl("b1"), b->GetChildren()[0]);
  delete a;  // still listed: it leaves the list itself
  ASSERT_EQ(root->GetChildren().GetCount(), 1u);
  // The remaining child has moved down to index 0, so the list has no gap.
  EXPECT_EQ(root->GetChildren()[0], b);
  root->RemoveChild(b);  // never deletes
  EXPECT_EQ(b->GetParent(), nullptr);
  // Removal only takes the control out of the tree: it is still found by name, and nothing owns it
  // until AddChild below.
  EXPECT_EQ(gui.FindControl("b"), b);
  root->AddChild(b);
  // DeleteChild clears the pointer it is given, so a separate variable is passed; `b` itself
  // dangles after the call and must not be used.
  Gui::Control* doomed = b;
  calls.clear();
  root->DeleteChild(doomed);
  EXPECT_EQ(doomed, nullptr);
  // The parent is recorded before its child, as its own destructor body runs ahead of the deletion
  // of its children.
  EXPECT_EQ(calls, (RecordingControl::Log{"b.Destroyed", "b1.Destroyed"}));
  EXPECT_EQ(gui.FindControl("b1"), nullptr);
  EXPECT_EQ(gui.GetEventManager().FindSlot("b", "Show"), nullptr);
  // An unknown type makes no child.
  EXPECT_EQ(root->CreateChild(Gui::ControlDef(&gui, "made", "Nonesuch")), nullptr);
  // A captured control that goes releases the capture.
  RecordingControl* captured = RecordingControl::Make(&gui, root, "captured", &calls);
  Gui::CapturedControl::Set(captured);
  delete captured;
  EXPECT_EQ(Gui::CapturedControl::Get(), nullptr);
}

}  // namespace
