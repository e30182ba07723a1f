/*
 * Tests the slider's layout, snapping, drags, silent SetPos and edge cases. Make builds the
 * standard slider and runs a frame, so that Update places the knob; Drag then plays a grab and a
 * move by calling the mouse handlers in order, and runs another frame. With a 220 wide track, a 20
 * wide knob and 101 states, a step is 2 pixels, which the standard slider's expected positions
 * build on.
 */
#include "gui/HorizSlider.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "gui/CapturedControl.h"
#include "gui/EventManager.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/RecordingSlot.h"

namespace {

class HorizSliderTest : public ::testing::Test {
 protected:
  HorizSliderTest() {
    world.AddTexture("knob", 20, 10);
    world.AddTexture("knobLit", 20, 10);
  }
  ~HorizSliderTest() override { Gui::CapturedControl::Reset(); }

  // A 220 wide slider at (100, 40), 30 high, centred on its 10-high knob.
  Gui::HorizSlider* Make(const char* name = "slider") {
    Gui::HorizSlider* slider = world.Make<Gui::HorizSlider>(name, 100, 40, 220, 30, {"knob", "knobLit"});
    world.Frame(slider);
    return slider;
  }
  // Grabs the knob at `grab` pixels from its left edge and drags by `by`.
  void Drag(Gui::HorizSlider* slider, float grab, float by) {
    const auto x = static_cast<std::int32_t>(static_cast<float>(slider->GetKnob().GetX()) + grab);
    // The move before the press is needed: OnMouseMove records the grab offset and whether the
    // mouse is on the knob only while nothing is pressed. For the standard slider, y 55 is inside
    // the knob, which spans 50 to 60.
    world.MoveMouse(slider, x, 55);
    slider->OnLeftPressed();
    world.MoveMouse(slider, x + static_cast<std::int32_t>(by), 55, 0, 1);
    slider->OnLeftHeld();
    world.Frame(slider);
  }

  GuiControlWorld world;
};

TEST_F(HorizSliderTest, TheSliderCentresOnItsKnobAndStepsTwoPixels) {
  Gui::HorizSlider* slider = Make();
  // 40 + (30 - 10) / 2 = 50, and the height shrinks to the knob's 10.
  EXPECT_FLOAT_EQ(slider->GetPosition().y, 50.0f);
  EXPECT_FLOAT_EQ(slider->GetSize().y, 10.0f);
  EXPECT_FLOAT_EQ(slider->GetStep(), 2.0f);
  EXPECT_EQ(slider->GetKnob().GetWidth(), 20);
  EXPECT_EQ(slider->GetKnob().GetX(), 100);
  EXPECT_EQ(slider->GetKnob().GetY(), 50);
}

TEST_F(HorizSliderTest, DragsSnapToTheNearestStateAbove) {
  // Steps of 2 pixels: 0.6, 1.0 and 1.1 steps.
  EXPECT_EQ(Gui::HorizSlider::SnapState(1.2f, 2.0f, 101), 1);
  EXPECT_EQ(Gui::HorizSlider::SnapState(2.0f, 2.0f, 101), 1);
  EXPECT_EQ(Gui::HorizSlider::SnapState(2.2f, 2.0f, 101), 2);
  EXPECT_EQ(Gui::HorizSlider::SnapState(1.0f, 2.0f, 101), 0) << "half a step";
  // The mouse moves by whole pixels.
  struct Case {
    float pixels;
    std::int32_t state;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {400, 100}, {-5, 0}};
  // One pixel is exactly half a step and stays at 0; 3 pixels are 1.5 steps and go up to 2; 400 is
  // held at the track's 200 pixels of travel, state 100; -5 is held at 0.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pixels));
    const std::string name = "s" + std::to_string(n++);
    Gui::HorizSlider* slider = Make(name.c_str());
    RecordingSlot<Gui::MessageInt> changes(&world.gui.GetEventManager(), ("change" + name).c_str());
    ASSERT_TRUE(changes.Listen(name.c_str(), "OnChange"));
    Drag(slider, 5.0f, c.pixels);
    EXPECT_EQ(slider->GetState(), c.state);
    EXPECT_FLOAT_EQ(slider->GetKnobOffset(), static_cast<float>(c.state) * 2.0f);
    EXPECT_EQ(slider->GetKnob().GetX(), 100 + c.state * 2);
    EXPECT_EQ(changes.count, c.state == 0 ? 0 : 1);
    // At 400 pixels the mouse is far off the knob, which moves only in the later frame.
    if (c.pixels < 10) {
      EXPECT_EQ(slider->GetKnob().GetTextureIndex(), 1) << "over the knob";
    }
  }
}

TEST_F(HorizSliderTest, AReleaseEndsTheDragWithASoundAndASignal) {
  Gui::HorizSlider* slider = Make();
  RecordingSlot<Gui::MessageEmpty> released(&world.gui.GetEventManager(), "released");
  ASSERT_TRUE(released.Listen("slider", "left_released"));
  Drag(slider, 5.0f, 10.0f);
  EXPECT_EQ(Gui::CapturedControl::Get(), slider);
  slider->OnLeftReleased();
  EXPECT_EQ(Gui::CapturedControl::Get(), nullptr);
  EXPECT_EQ(released.count, 1);
  // Hover comes from the first move onto the knob, press from the release; the press itself is
  // silent.
  EXPECT_EQ(world.sounds.sounds, (std::vector<std::string>{"hover", "press"}));
  EXPECT_EQ(slider->GetKnob().GetTextureIndex(), 0);
}

TEST_F(HorizSliderTest, APressBesideTheKnobMovesNothing) {
  Gui::HorizSlider* slider = Make();
  RecordingSlot<Gui::MessageEmpty> released(&world.gui.GetEventManager(), "released");
  ASSERT_TRUE(released.Listen("slider", "left_released"));
  // The knob spans 100 to 120, so 200 is on the track but off the knob. OnLeftHeld then returns
  // early, and the release sends no signal and plays no sound.
  world.MoveMouse(slider, 200, 55);
  slider->OnLeftPressed();
  world.MoveMouse(slider, 250, 55, 0, 1);
  slider->OnLeftHeld();
  world.Frame(slider);
  EXPECT_EQ(slider->GetState(), 0);
  slider->OnLeftReleased();
  EXPECT_EQ(released.count, 0);
  EXPECT_TRUE(world.sounds.sounds.empty());
}

TEST_F(HorizSliderTest, SetPosClampsSilently) {
  Gui::HorizSlider* slider = Make();
  RecordingSlot<Gui::MessageInt> changes(&world.gui.GetEventManager(), "change");
  ASSERT_TRUE(changes.Listen("slider", "OnChange"));
  struct Case {
    std::int32_t to, state, knobX;
  } cases[] = {{500, 100, 300}, {-3, 0, 100}, {40, 40, 180}};
  // 500 is cut to the last state, 100, and 40 puts the knob at 100 + 40 x 2 = 180.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    world.Send(slider, "SetPos", Gui::MessageInt(c.to));
    world.Frame(slider);
    EXPECT_EQ(slider->GetState(), c.state);
    EXPECT_EQ(slider->GetKnob().GetX(), c.knobX);
  }
  EXPECT_EQ(changes.count, 0);
  // A new width recomputes the step and keeps the state.
  slider->SetSize(120, 10);
  // The frame notices the new size: (120 - 20) / 100 = 1 pixel a step, so state 40 lies at 140.
  world.Frame(slider);
  EXPECT_FLOAT_EQ(slider->GetStep(), 1.0f);
  EXPECT_EQ(slider->GetKnob().GetX(), 140);
}

TEST_F(HorizSliderTest, FewStatesNoKnobAndNarrowTracks) {
  struct Case {
    const char* name;
    std::int32_t states;
    float width;
    bool knob;
    std::int32_t setPos;
    std::int32_t state;
  } cases[] = {
      {"one", 1, 220, true, 5, 0},    {"none", 0, 220, true, 5, 0},     {"negative", -4, 220, true, 5, 0},
      {"narrow", 11, 10, true, 0, 0}, {"noKnob", 11, 220, false, 7, 7},
  };
  // The narrow track gives (10 - 20) / 10 = -1 a step. Without a knob texture the knob width is 0
  // and the whole 220 pixels are travel.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gui::HorizSlider* slider = c.knob ? world.Make<Gui::HorizSlider>(c.name, 0, 0, c.width, 30, {"knob"})
                                      : world.Make<Gui::HorizSlider>(c.name, 0, 0, c.width, 30);
    world.Input<std::int32_t>(slider, "NumStates")->Set(c.states);
    world.Frame(slider);
    world.Send(slider, "SetPos", Gui::MessageInt(c.setPos));
    EXPECT_EQ(slider->GetState(), c.state);
    if (!c.knob) {
      EXPECT_FLOAT_EQ(slider->GetSize().y, 30.0f) << "keeps its height";
    }
    Drag(slider, 0.0f, 100.0f);  // without a knob the press is never on it
    if (c.states <= 1 || !c.knob) {
      EXPECT_EQ(slider->GetState(), c.state);
    }
    if (std::string(c.name) == "narrow") {
      EXPECT_EQ(slider->GetState(), 0) << "a step below 0 gives state 0";
      EXPECT_EQ(slider->GetKnob().GetX(), 0) << "the lower bound wins";
    }
    slider->OnLeftReleased();
  }
}

TEST_F(HorizSliderTest, HugeStateCountsSnapWithoutLooping) {
  Gui::HorizSlider* slider = Make();
  // The step becomes about 9.3e-8 pixels, and a 100 pixel drag ends near state 1.07e9, too many to
  // count up one by one.
  world.Input<std::int32_t>(slider, "NumStates")->Set(std::numeric_limits<std::int32_t>::max());
  world.Frame(slider);
  Drag(slider, 5.0f, 100.0f);
  const float step = slider->GetStep();
  EXPECT_GT(step, 0.0f);
  const std::int32_t state = slider->GetState();
  EXPECT_GE(static_cast<double>(state) * step, 99.0);
  EXPECT_LE(static_cast<double>(state) * step, 101.0);
  struct Case {
    float offset, step;
    std::int32_t states, state;
  } cases[] = {{1.0f, 0.0f, 10, 0},
               {1.0f, -2.0f, 10, 0},
               {1e9f, 1e-9f, 1000, 999},
               {3.0f, 2.0f, 1, 0},
               {std::numeric_limits<float>::quiet_NaN(), 2.0f, 10, 0}};
  // 1e9 / 1e-9 is 1e18, beyond 32 bits, so it is capped at 999; the NaN offset, the steps not
  // above 0 and the single state give 0.
  for (const Case& c : cases) {
    EXPECT_EQ(Gui::HorizSlider::SnapState(c.offset, c.step, c.states), c.state) << c.offset << " " << c.step;
  }
}

}  // namespace
