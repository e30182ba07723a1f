/*
 * Checks that a checkbox shows the right picture, reports clicks and places its label. The tests
 * change a box through messages, inputs or direct mouse calls; where the picture or label is
 * examined, a frame runs first so that Update can act on the change. The ticked flag and the sent
 * signal need no frame, so the click test runs none.
 */
#include "gui/Checkbox.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/EventManager.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/RecordingSlot.h"

namespace {

class CheckboxTest : public ::testing::Test {
 protected:
  // The textures are all 20 by 20, so a box made with size 0 becomes 20 units wide, which the
  // label positions below rely on.
  CheckboxTest() {
    world.AddTexture("off", 20, 20);
    world.AddTexture("on", 20, 20);
    world.AddTexture("onHover", 20, 20);
    world.AddFont("font");
  }
  GuiControlWorld world;
};

TEST_F(CheckboxTest, TheTextureFollowsTickedAndHovered) {
  struct Case {
    std::initializer_list<const char*> data;
    bool ticked, hovered;
    std::int32_t shown;
  } cases[] = {
      {{"off", "on", "onHover"}, false, false, 0},
      {{"off", "on", "onHover"}, false, true, 0},
      {{"off", "on", "onHover"}, true, false, 1},
      {{"off", "on", "onHover"}, true, true, 2},
      {{"off", "on"}, true, false, 1},
      {{"off", "on"}, true, true, 1},
      {{"off", "on"}, false, true, 0},
      {{"off"}, true, true, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The boxes of all cases live in one world and their members are registered under the
    // control's name, so each box gets a name of its own.
    const std::string name = "box" + std::to_string(n++);
    SCOPED_TRACE(std::to_string(c.data.size()) + " textures, ticked " + std::to_string(c.ticked) +
                 ", hovered " + std::to_string(c.hovered));
    Gui::Checkbox* box = world.Make<Gui::Checkbox>(name.c_str(), 0, 0, 0, 0, c.data);
    world.Frame(box);
    world.Send(box, "SetState", Gui::MessageBool(c.ticked));
    if (c.hovered) box->OnMouseEnter();
    world.Frame(box);
    EXPECT_EQ(box->GetRenderRect().GetTextureIndex(), c.shown);
    box->OnMouseExit();
    world.Frame(box);
    // After the mouse leaves, a ticked box with three pictures must be back at index 1, also when
    // it showed 2 before.
    if (c.data.size() == 3 && c.ticked) {
      EXPECT_EQ(box->GetRenderRect().GetTextureIndex(), 1);
    }
  }
}

TEST_F(CheckboxTest, AClickSendsTheNewStateAndSetStateIsSilent) {
  Gui::Checkbox* box = world.Make<Gui::Checkbox>("box", 0, 0, 0, 0, {"off", "on"});
  RecordingSlot<Gui::MessageBool> slot(&world.gui.GetEventManager(), "state");
  ASSERT_TRUE(slot.Listen("box", "LeftMouseBtn"));
  world.Send(box, "SetState", Gui::MessageBool(true));
  EXPECT_TRUE(box->IsTicked());
  EXPECT_EQ(slot.count, 0);
  // The message left the box ticked, so the first release unticks it and sends false.
  box->OnLeftReleased();
  EXPECT_EQ(slot.count, 1);
  EXPECT_FALSE(slot.last.value);
  box->OnLeftReleased();
  EXPECT_EQ(slot.count, 2);
  EXPECT_TRUE(slot.last.value);
}

TEST_F(CheckboxTest, TheLabelIsMadeOnceTextIsSetAndStandsBeside) {
  Gui::Checkbox* box = world.Make<Gui::Checkbox>("box", 100, 50, 0, 0, {"off", "on"});
  world.Frame(box);
  EXPECT_EQ(box->GetLabel(), nullptr);
  const std::size_t boxOnly = world.Frame(box).size();
  world.Input<Gui::GString<char16_t>>(box, "Text")->Set(Gui::GString<char16_t>(u"Sound"));
  world.Frame(box);
  ASSERT_NE(box->GetLabel(), nullptr);
  EXPECT_FLOAT_EQ(box->GetLabel()->GetTextSize(), 30.0f);
  EXPECT_GT(world.Frame(box).size(), boxOnly) << "the label draws";
  // Right of the box: x + width + 8; left: x - label width - 8.
  const float width = box->GetLabel()->GetTotalWidth();
  EXPECT_GT(width, 0.0f);
  const auto leftOfText = [&] {
    const auto drawn = world.Frame(box);
    float left = 1e9f;
    // Render draws the image before the label, so skipping draw 0 leaves the label's vertices
    // alone.
    for (std::size_t i = 1; i < drawn.size(); ++i)
      for (const auto& p : drawn[i].positions) left = std::min(left, p.x);
    return left;
  };
  // Box x 100, texture width 20 and the gap of 8 make 128.
  EXPECT_NEAR(leftOfText(), 128.0f, 0.5f);
  world.Input<bool>(box, "LeftAlign")->Set(true);
  EXPECT_NEAR(leftOfText(), 100.0f - width - 8.0f, 0.5f);
}

}  // namespace
