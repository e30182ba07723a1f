/*
 * Drives the hacking puzzle's small controls through messages and frames, with no puzzle around
 * them. The fixture registers three textures of known size, Rotate sends an angle, and Turn steps
 * frames of 1/60 s while it records the rotation. At one turn a second such a frame turns a
 * picture by 6 degrees, which the expected angles rest on. The last tests cover the beam strip,
 * the drop slot and the bin in the same world.
 */
#include "game/puzzles/ZORHackingDragControl.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/puzzles/ZORHackingBeamControl.h"
#include "game/puzzles/ZORHackingDeleteEntryControl.h"
#include "game/puzzles/ZORHackingDragControl2.h"
#include "game/puzzles/ZORHackingDragSlotControl.h"
#include "game/puzzles/ZORPuzzleAngles.h"
#include "gui/AnimTextureWrapper.h"
#include "gui/AnimatedTexture.h"
#include "gui/DataManager.h"
#include "gui/Gui.h"
#include "gui/Signal.h"
#include "gui/SingleTexture.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/RecordingSlot.h"

namespace {

using ZORPuzzleAngles::kPi;

class ZORHackingDragControlTest : public ::testing::Test {
 protected:
  ZORHackingDragControlTest() {
    world.AddTexture("cell", 24, 24);
    world.AddTexture("frame", 32, 32);
    world.AddTexture("beam", 8, 32);
  }
  // Sends through the control's slot as a signal would, and fails the test if no slot takes the
  // message.
  void Rotate(Gui::Control* control, float degrees) {
    ASSERT_TRUE(world.Send(control, "rotate", Gui::MessageFloat(degrees)));
  }
  // Frames of 1/60 s; the rotation after each.
  std::vector<float> Turn(Gui::Control* control, int frames) {
    std::vector<float> angles;
    for (int i = 0; i < frames; ++i) {
      world.Frame(control, 1.0f / 60.0f);
      angles.push_back(control->GetRotationInput()->Get());
    }
    return angles;
  }

  GuiControlWorld world;
};

TEST_F(ZORHackingDragControlTest, TurnsTheShorterWayAtOneTurnASecond) {
  auto* picture = world.Make<ZORHackingDragControl>("p", 0, 0, 0, 0, {"cell"});
  EXPECT_FLOAT_EQ(picture->GetSize().x, 24.0f);
  Rotate(picture, 180.0f);
  EXPECT_FLOAT_EQ(picture->GetCurrentAngle(), kPi) << "the first message jumps";
  Rotate(picture, 270.0f);
  // 90 degrees at 6 a frame takes 15 frames. The sixteenth leaves room for rounding, and the
  // growth check stops before the last frames, where the angle is set to the target and stands
  // still.
  std::vector<float> angles = Turn(picture, 16);
  for (int i = 1; i < 14; ++i) EXPECT_GT(angles[i], angles[i - 1]) << i;
  EXPECT_FLOAT_EQ(angles.back(), 1.5f * kPi) << "a quarter second, then set to the target";

  Rotate(picture, 0.0f);
  angles = Turn(picture, 16);
  // The first step goes to 276 degrees. Turning the long way would have shown 264.
  EXPECT_GT(angles[0], 1.5f * kPi) << "from 270 to 0 grows through 360";
  EXPECT_FLOAT_EQ(angles.back(), 0.0f);

  Rotate(picture, 270.0f);
  angles = Turn(picture, 16);
  // The first step goes from 0 to -6 degrees, and Turn leaves it negative until its next call
  // wraps it.
  EXPECT_LT(angles[0], 0.0f) << "shrinks towards -90";
  EXPECT_FLOAT_EQ(angles.back(), 1.5f * kPi) << "then is set to the target";

  Rotate(picture, 1.0e9f);
  // A full second is enough for any target, as the shorter way is at most half a turn.
  Turn(picture, 60);
  // Near 1.7e7 radians neighbouring floats lie 2 apart, so the expected angle goes through the
  // same float arithmetic as the control. Working it out from the degrees would give another
  // angle.
  EXPECT_NEAR(std::fmod(picture->GetCurrentAngle(), 2 * kPi), std::fmod(1.0e9f / 360.0f * 2 * kPi, 2 * kPi),
              1e-3f)
      << "a huge angle settles without a loop per turn";
}

TEST_F(ZORHackingDragControlTest, AFlippingPictureSnapsAndAllowDragGatesDragging) {
  auto* picture = world.Make<ZORHackingDragControl>("p", 0, 0, 0, 0, {"cell"});
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> flip(
      Gui::NewSignal<Gui::MessageBool>(&world.gui, "cell_r", "flip"));
  // The signal is connected after the control was made. The control keeps the slot and counts its
  // signals at each turn, so a late connection still takes effect.
  ASSERT_TRUE(world.gui.GetEventManager().Connect(flip.get(), "p", "flip"));
  Rotate(picture, 0.0f);
  // The first message would jump in any case, so only this second one shows the snap. Without the
  // connected signal, one frame would reach just 6 degrees.
  Rotate(picture, 90.0f);
  world.Frame(picture, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(picture->GetCurrentAngle(), kPi / 2) << "no turning while flip is connected";
  Gui::MessageBool on(true);
  flip->Send(on);
  EXPECT_TRUE(picture->IsMirrored());
  EXPECT_TRUE(picture->CanDrag());
  ASSERT_TRUE(world.Send(picture, "allow_drag", Gui::MessageBool(false)));
  EXPECT_FALSE(picture->CanDrag());
}

TEST_F(ZORHackingDragControlTest, AnimationSlotsOnlyForAnimatedPictures) {
  auto spin = std::make_unique<Gui::AnimatedTexture>("spin");
  spin->AddFrame(world.gui.GetDataManager().FindTexture("cell")->AsSingleTexture(), 0.1f);
  spin->AddFrame(world.gui.GetDataManager().FindTexture("frame")->AsSingleTexture(), 0.1f);
  // The texture has to be registered before the controls are made, because Init looks it up by
  // name.
  world.gui.GetDataManager().InsertTexture(std::move(spin));
  auto* still = world.Make<ZORHackingDragControl>("still", 0, 0, 0, 0, {"cell"});
  auto* animated = world.Make<ZORHackingDragControl>("animated", 0, 0, 0, 0, {"spin"});
  // Send fails because a still picture has no such slot at all, not because the slot ignores the
  // message.
  EXPECT_FALSE(world.Send(still, "start_animate", Gui::MessageEmpty()));
  ASSERT_NE(animated->GetAnimation(), nullptr);
  EXPECT_FALSE(animated->GetAnimation()->IsPlaying()) << "stopped at the start";
  EXPECT_TRUE(world.Send(animated, "start_animate", Gui::MessageEmpty()));
  EXPECT_TRUE(animated->GetAnimation()->IsPlaying());
  EXPECT_TRUE(world.Send(animated, "stop_animate", Gui::MessageEmpty()));
  EXPECT_FALSE(animated->GetAnimation()->IsPlaying());
  EXPECT_TRUE(world.Send(animated, "reset_animate", Gui::MessageEmpty()));
  EXPECT_EQ(animated->GetAnimation()->GetFrameIndex(), 0u);
}

TEST_F(ZORHackingDragControlTest, TheSecondPictureStaysUpright) {
  auto* picture = world.Make<ZORHackingDragControl2>("p", 0, 0, 0, 0, {"cell", "frame"});
  // As the first angle it jumps, so a single frame shows the full quarter turn on the first
  // picture.
  Rotate(picture, 90.0f);
  world.Frame(picture, 0.1f);
  EXPECT_FLOAT_EQ(picture->GetPicture().GetRotation(), kPi / 2);
  EXPECT_FLOAT_EQ(picture->GetSecondPicture().GetRotation(), 0.0f);
  EXPECT_EQ(picture->GetSecondPicture().GetTextureCount(), 1u);
  // With one Data texture the second picture stays empty, and Render leaves it out.
  auto* single = world.Make<ZORHackingDragControl2>("q", 0, 0, 0, 0, {"cell"});
  EXPECT_EQ(single->GetSecondPicture().GetTextureCount(), 0u);
}

TEST_F(ZORHackingDragControlTest, BeamStripsHangFromTheirTopCentre) {
  auto* strip = world.Make<ZORHackingBeamControl>("b", 100, 50, 0, 64, {"beam"});
  ASSERT_NE(strip->GetPicture(), nullptr);
  // 100 less half of the texture's 8 pixels. The width of 0 asked for is replaced by the
  // texture's, while the height of 64 stays, although the texture is only 32 high.
  EXPECT_FLOAT_EQ(strip->GetPosition().x, 96.0f);
  EXPECT_FLOAT_EQ(strip->GetSize().x, 8.0f);
  EXPECT_FLOAT_EQ(strip->GetSize().y, 64.0f);
  auto* empty = world.Make<ZORHackingBeamControl>("e", 100, 50, 0, 64, {});
  EXPECT_EQ(empty->GetPicture(), nullptr);
  EXPECT_TRUE(world.Frame(empty).empty()) << "no data, nothing drawn";
}

TEST_F(ZORHackingDragControlTest, SlotsTakeDropsOnlyWhileEmptyAndTheBinDeletesThem) {
  auto* slot = world.Make<ZORHackingDragSlotControl>("grid_0_0", 0, 0, 32, 32);
  EXPECT_EQ(slot->AsDragReceiver(), slot);
  // Made as a child of the slot. That child alone is what makes the slot refuse further drops.
  auto* held = world.Make<ZORHackingDragControl>("held", 0, 0, 0, 0, {"cell"}, {}, slot);
  EXPECT_EQ(slot->AsDragReceiver(), nullptr);
  EXPECT_TRUE(world.Frame(slot).size() == 1u) << "only the held picture draws";
  (void)held;

  auto* bin = world.Make<ZORHackingDeleteEntryControl>("bin", 0, 0, 0, 0, {"frame"});
  RecordingSlot<Gui::MessageEmpty> received(&world.gui.GetEventManager(), "received");
  ASSERT_TRUE(received.Listen("bin", "receive_drag"));
  // Made with new and not deleted here: the bin hands it to the GUI, which deletes it.
  auto* dropped = new ZORHackingDragControl(Gui::ControlDef(&world.gui, "dropped"));
  bin->Receive(dropped);
  EXPECT_EQ(received.count, 1) << "the receiver's own signal, nothing more";
  // The control outlives the drop itself and is gone only after the next input pass, so code still
  // running in the drop may use it.
  EXPECT_NE(world.gui.FindControl("dropped"), nullptr);
  world.gui.ProcessInput();
  EXPECT_EQ(world.gui.FindControl("dropped"), nullptr);
}

}  // namespace
