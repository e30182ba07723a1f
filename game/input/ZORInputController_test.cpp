/*
 * Feeds an input controller by hand and reads back what it lets through. The first test follows
 * the wait for release over successive ApplySuppressUntilReleased calls, then checks that
 * ClearInputs zeroes the whole range of inputs. The second runs Update against a camera manager,
 * whose change flag is handed over once, and checks the plain controller's default answers and its
 * asserts on null.
 */
#include "game/input/ZORInputController.h"

#include <gtest/gtest.h>

#include "game/camera/ZORCameraManager.h"
#include "game/input/ZORMouseController.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(ZORInputControllerTest, TheWaitForReleaseHoldsTheActionInputsAtZeroUntilAllAreLetGo) {
  ZORInputController controller(nullptr);
  controller.SetInputValue(ZORInputController::INPUT_PAUSE, 1.0f);
  controller.SetInputValue(ZORInputController::INPUT_ICON_MAP_RIGHT, 1.0f);
  controller.SetInputValue(ZORInputController::INPUT_RUN, 1.0f);
  controller.SetSuppressUntilReleased(true);
  // The inputs are still held at this call, so it zeroes them and keeps waiting. Whether the wait
  // ends depends on the values found on entry, so it takes one more call with the action inputs at
  // 0.
  controller.ApplySuppressUntilReleased();
  EXPECT_TRUE(controller.IsSuppressingUntilReleased());
  EXPECT_EQ(controller.GetInputValue(ZORInputController::INPUT_PAUSE), 0.0f);
  EXPECT_EQ(controller.GetInputValue(ZORInputController::INPUT_ICON_MAP_RIGHT), 0.0f);
  EXPECT_EQ(controller.GetInputValue(ZORInputController::INPUT_RUN), 1.0f);  // not an action input
  // All action inputs read 0 now: the wait ends, and a new press counts.
  controller.ApplySuppressUntilReleased();
  EXPECT_FALSE(controller.IsSuppressingUntilReleased());
  controller.SetInputValue(ZORInputController::INPUT_PAUSE, 1.0f);
  controller.ApplySuppressUntilReleased();
  EXPECT_EQ(controller.GetInputValue(ZORInputController::INPUT_PAUSE), 1.0f);

  // An angle is signed and far outside 0..1, so the stored value must come back without clamping.
  controller.SetInputValue(ZORInputController::INPUT_MOVE_ANGLE, -135.0f);
  EXPECT_EQ(controller.GetInputValue(ZORInputController::INPUT_MOVE_ANGLE), -135.0f);
  controller.ClearInputs();
  for (std::uint32_t i = 0; i < ZORInputController::NUM_GAME_INPUTS; ++i)
    EXPECT_EQ(controller.GetInputValue(i), 0.0f) << i;
}

TEST(ZORInputControllerTest, TheCameraChangeIsTakenFromTheCameraManagerAndTheDefaultsAnswer) {
  ZORInputController controller(std::make_unique<ZORMouseController>(0));
  ZORCameraManager cameraManager;
  controller.SetCameraManager(&cameraManager);
  cameraManager.m_cameraChangedLastUpdate = 1;
  controller.Update(0.1f);
  EXPECT_TRUE(controller.HasCameraChanged());
  // Update takes the flag and resets the manager's copy to 0; that is why the second Update
  // reports no change.
  EXPECT_EQ(cameraManager.m_cameraChangedLastUpdate, 0u);
  controller.Update(0.1f);
  EXPECT_FALSE(controller.HasCameraChanged());
  EXPECT_FALSE(controller.MouseHasWheel());
  EXPECT_EQ(std::u16string(controller.GetInputName(3)), u"?");
  EXPECT_EQ(std::u16string(controller.GetDirectionInputName(0)), u"?");
  EXPECT_EQ(controller.GetFirstPressedKey(), -1);
  EXPECT_EQ(controller.GetPCController(), nullptr);
  ScopedThrowingFatalReporter reporter;
  EXPECT_EQ(QyFatalTextOf([&] { controller.SetCamera(nullptr); }), "Assert failure: (camera)");
  EXPECT_EQ(QyFatalTextOf([&] { controller.SetCameraManager(nullptr); }), "Assert failure: (cameraManager)");
}

}  // namespace
