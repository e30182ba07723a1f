// The game's script functions of game flow, saving and the camera.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/camera/ZORCameraManager.h"
#include "game/input/ZORInputController.h"
#include "game/input/ZORMouseController.h"
#include "game/interface/ZORFlashingIcon.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/RowParams.h"
#include "tests/support/SetsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/application/XQApplicationForChaptersForSets.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMatrix4.h"

namespace {

using Params = RowParams;

// Rows of the game's table.
constexpr std::int32_t kSetSaveEnabled = 0x59;
constexpr std::int32_t kMemorySave = 0x98;
constexpr std::int32_t kMemoryRestore = 0x99;
constexpr std::int32_t kMemoryDiscard = 0x9A;
constexpr std::int32_t kDefaultFloorSurface = 0x97;
constexpr std::int32_t kRemoveScope = 0x4A;
constexpr std::int32_t kCameraOnBone = 0x75;
constexpr std::int32_t kCameraTargetObject = 0xDD;
constexpr std::int32_t kCameraTargetBone = 0xDE;
constexpr std::int32_t kWaitForMovieFrame = 0x12D;
constexpr std::int32_t kWaitForClickOrKey = 0x13E;
constexpr std::int32_t kSetFlashingIconEnabled = 295;
constexpr std::int32_t kForceSubtitles = 308;

// A mouse whose buttons the test sets before each update.
class ScriptedMouse : public ZORMouseController {
 public:
  ScriptedMouse() : ZORMouseController(1) {}
  bool left = false;
  bool right = false;

 protected:
  // Passes the two flags on as button states, so a test sets left and right first and then calls
  // Update() for them to take effect.
  void UpdatePosition() override { SetButtonStates(left, right); }
};

// An input controller whose first held key the test sets.
class ScriptedInput : public ZORInputController {
 public:
  explicit ScriptedInput(std::unique_ptr<ZORMouseController> mouse) : ZORInputController(std::move(mouse)) {}
  // Replaces the real key lookup, so a key counts as held for as long as the test leaves it in
  // this field; kNoKey means none.
  std::int32_t GetFirstPressedKey() const override { return key; }
  std::int32_t key = kNoKey;
};

// The camera manager with its scripted camera open to the test.
class OpenCameraManager : public ZORCameraManager {
 public:
  const XQCameraStaticData& Scripted() const { return m_internalStaticCamera; }
  std::uint32_t Bone() const { return m_boneID; }
  XQLogicForChaptersForSetsObject* Target() const { return m_targetObject; }
};

// An application that holds only the camera manager.
class CameraApplication : public XQApplicationForChaptersForSets {
 public:
  CameraApplication(XQPlatform* platform, XQCameraManagerForSets* camera)
      : XQApplicationForChaptersForSets(platform) {
    m_ptrCameraManager = camera;
  }
  bool IsSfxOn() override { return true; }
  bool IsMusicOn() override { return true; }
};

class ZORGameFlowFunctionsTest : public ::testing::Test {
 protected:
  // Runs one script function on the world's first object as its process would, and hands back the
  // function's own return code. The tests read 1 as finished and 0 as still waiting; the value a
  // function gives to the script is separate and is read through GetFunctionResult().
  int Call(std::int32_t row, const Params& params = {}) {
    ZORLogicObject& lob = w.Object(GameLogicWorld::kFirstObjectId);
    XQProcess& process = *lob.GetOwnerProcess();
    // Tests call this several times on the same process, so values left from an earlier call must
    // not be taken for parameters of this one.
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    // Table rows are numbered from 0x4000 here, so row 0x59 becomes function 0x4059. The count
    // must match the values just pushed.
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), false);
    return lob.CallScriptFunction();
  }
  XQProcess& Process() { return *w.Object(GameLogicWorld::kFirstObjectId).GetOwnerProcess(); }
  static Params Int(std::int32_t value) { return {{XQExprCell::Int(value), TY_INT}}; }

  // Declared before the world, so it is constructed first and destroyed last, and covers errors
  // raised while the world is built or torn down.
  ScopedThrowingFatalReporter fatal;
  // The clerk has no variables of its own and is the object Call() runs on. The lamp has the
  // variables of a positioned object and gets the next id, kFirstObjectId + 1.
  GameLogicWorld w{GameObjectBlock("clerk", "") + GameObjectBlock("lamp", PositionedObjectVariables()),
                   {{"clerk", 0}, {"lamp", 0x21000C}}};
};

TEST_F(ZORGameFlowFunctionsTest, TheSaveSwitchAnswersWhetherSavingWasAllowedBeforeIt) {
  ZORLogic& logic = w.Logic();
  // Repeating 0 and 1 shows that the answer is the state before the call, not a sign that the call
  // changed something.
  for (const std::int32_t value : {0, 0, 1, 1, 0}) {
    const bool before = logic.IsSaveAllowed();
    // A planted 77 can be neither answer, so a function that failed to write its result would be
    // caught.
    Process().SetFunctionResult(77);
    EXPECT_EQ(Call(kSetSaveEnabled, Int(value)), 1);
    EXPECT_EQ(Process().GetFunctionResult(), before ? 1 : 0) << value;
    EXPECT_EQ(logic.IsSaveEnabled(), value != 0);
  }
}

TEST_F(ZORGameFlowFunctionsTest, AMemoryRestoreWithoutAMemorySaveIsReported) {
  ZORLogic& logic = w.Logic();
  ASSERT_FALSE(logic.HasMemorySave());
  EXPECT_EQ(QyFatalTextOf([&] { Call(kMemoryRestore); }), "a_memory_restore: there is no memory save.");
  // From here a fatal error returns to its caller, which shows that the function still finishes
  // with 1 after reporting. The list below holds one message because the call above reported
  // elsewhere.
  const ScopedReturningReporter returning;
  EXPECT_EQ(Call(kMemoryRestore), 1);
  EXPECT_EQ(ScopedReturningReporter::Messages(),
            std::vector<std::string>{"a_memory_restore: there is no memory save."});
  // Saving and discarding are requests of their own.
  EXPECT_EQ(Call(kMemorySave), 1);
  EXPECT_EQ(Call(kMemoryDiscard), 1);
  EXPECT_FALSE(logic.HasMemorySave());
}

TEST_F(ZORGameFlowFunctionsTest, TheDefaultFloorSurfaceAndScopesAreSetAtOnce) {
  // The surface type is a global that outlives the fixture, so it is put back for later tests. The
  // check in between is an EXPECT, which lets the restoring line run even when it fails.
  const std::int32_t kept = g_defaultFloorSurfaceType;
  EXPECT_EQ(Call(kDefaultFloorSurface, Int(9)), 1);
  EXPECT_EQ(g_defaultFloorSurfaceType, 9);
  g_defaultFloorSurfaceType = kept;
  XQStateVariables& vars = *w.Core().GetStateVariables();
  // Without this the last check would also pass if the scope had never existed.
  ASSERT_TRUE(vars.ScopeExists("section"));
  EXPECT_EQ(Call(kRemoveScope, {{XQExprCell::String("section"), TY_STRING}}), 1);
  EXPECT_FALSE(vars.ScopeExists("section"));
}

TEST_F(ZORGameFlowFunctionsTest, TheScriptsSubtitleSwitchShowsSubtitlesBesideThePlayersSetting) {
  ZORLogic& logic = w.Logic();
  // Shown is the setting or the forced switch: forcing 0 does not hide subtitles the player turned
  // on, and any nonzero value forces them, as -3 does in the last row.
  const struct {
    bool setting;
    std::int32_t forced;
    bool shown;
  } cases[] = {{false, 0, false}, {false, 1, true}, {true, 0, true}, {true, 1, true}, {false, -3, true}};
  for (const auto& c : cases) {
    logic.SetSubtitlesEnabled(c.setting);
    EXPECT_EQ(Call(kForceSubtitles, Int(c.forced)), 1);
    EXPECT_EQ(logic.AreSubtitlesForced(), c.forced != 0);
    EXPECT_EQ(logic.AreSubtitlesShown(), c.shown) << c.setting << " " << c.forced;
    // The player's setting is left as it was.
    EXPECT_EQ(logic.AreSubtitlesEnabled(), c.setting);
  }
}

TEST_F(ZORGameFlowFunctionsTest, TheFlashingIconIsSwitchedWhenThereIsOne) {
  EXPECT_EQ(Call(kSetFlashingIconEnabled, Int(0)), 1) << "no icon: nothing to switch";
  // The script call names no icon, so constructing this one has to be enough for the function to
  // find it.
  ZORFlashingIcon icon(nullptr);
  ASSERT_TRUE(icon.IsEnabled());
  EXPECT_EQ(Call(kSetFlashingIconEnabled, Int(0)), 1);
  EXPECT_FALSE(icon.IsEnabled());
  // Any nonzero value switches the icon on, not just 1.
  EXPECT_EQ(Call(kSetFlashingIconEnabled, Int(7)), 1);
  EXPECT_TRUE(icon.IsEnabled());
}

TEST_F(ZORGameFlowFunctionsTest, WithoutAMovieTheFrameWaitIsDoneAtOnce) {
  // The last value is the smallest 32-bit integer, written as a subtraction because 2147483648
  // does not fit an int.
  for (const std::int32_t before : {0, 5, -1, -2147483647 - 1})
    EXPECT_EQ(Call(kWaitForMovieFrame, Int(before)), 1);
}

TEST_F(ZORGameFlowFunctionsTest, AClickIsDoneWhenItsButtonIsReleasedAndAKeyWhileHeld) {
  auto mouse = std::make_unique<ScriptedMouse>();
  // Taken before the move: the pointer changes owner but the mouse stays where it is, so the
  // reference remains usable.
  ScriptedMouse& buttons = *mouse;
  ScriptedInput input(std::move(mouse));
  w.Logic().SetInputController(&input);
  const struct {
    bool left;
    bool right;
    std::int32_t key;
    // 1 marks a step that ends the wait; 2 marks one that goes on waiting, for which the function
    // must return 0.
    int done;
  } steps[] = {
      {false, false, ZORInputController::kNoKey, 2},
      {true, false, ZORInputController::kNoKey, 2},   // pressed: still pending
      {true, false, ZORInputController::kNoKey, 2},   // held
      {false, false, ZORInputController::kNoKey, 1},  // released
      {false, true, ZORInputController::kNoKey, 2},
      {false, false, ZORInputController::kNoKey, 1},
      {false, false, 32, 1},  // a key held down
  };
  for (const auto& step : steps) {
    buttons.left = step.left;
    buttons.right = step.right;
    input.key = step.key;
    // The buttons must be updated once per step before the call, since a release shows only
    // against the previous step. Left goes up, down, down, up, and the wait ends at the fourth
    // step alone.
    buttons.Update();
    EXPECT_EQ(Call(kWaitForClickOrKey), step.done == 1 ? 1 : 0) << step.left << step.right << step.key;
  }
  // The scripted input is a local, so the logic must get the world's own controller back before it
  // is destroyed.
  w.Logic().SetInputController(&w.Input());
}

class ZORGameFlowCameraTest : public ZORGameFlowFunctionsTest {
 protected:
  ZORGameFlowCameraTest() : app(&w.Platform(), &camera) {}
  // Declared before app, which keeps a pointer to it: the camera is constructed first and
  // destroyed after the application.
  OpenCameraManager camera;
  CameraApplication app;
};

TEST_F(ZORGameFlowCameraTest, TheCameraFollowsAnObjectAndItsBone) {
  // A bone other than 0 is set first, so the 0 found below proves that choosing a target object
  // resets the bone.
  camera.SetTargetBone(4);
  EXPECT_EQ(Call(kCameraTargetObject, {{XQExprCell::String("lamp"), TY_STRING}}), 1);
  EXPECT_EQ(camera.Target(), &w.Object(GameLogicWorld::kFirstObjectId + 1));
  EXPECT_EQ(camera.Bone(), 0u);
  // The number is stored as given; the lamp has no model here that could confirm such a bone.
  EXPECT_EQ(Call(kCameraTargetBone, Int(5000)), 1);
  EXPECT_EQ(camera.Bone(), 5000u);
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kCameraTargetObject, {{XQExprCell::String("nobody"), TY_STRING}});
            }),
            "Assert failure: (lob)");
}

TEST_F(ZORGameFlowCameraTest, ACameraOnABoneAtNoTiltAndPanLooksAlongTheBonesZ) {
  // The bone stands at (1, 2, 3) turned 90 degrees about y in the world, and
  // unturned in the animator: the camera looks along +x.
  auto& typed = dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition&>(
      *w.Object(GameLogicWorld::kFirstObjectId + 1).GetTypedObject());
  auto* model = new FakeBoneModel();
  XQMatrix4 world;
  world.SetRotationY(3.14159265f / 2.0f);
  world.pos = XQVector3(1.0f, 2.0f, 3.0f);
  // AddBone returns the index that GetBone takes, while 5000 is the id by which the script names
  // the bone.
  const std::int32_t bone = model->AddBone(5000, world, -1);
  model->GetBone(bone).applied.SetIdentity();
  typed.SetModel(model);
  const Params params = {{XQExprCell::String("lamp"), TY_STRING}, {XQExprCell::Int(5000), TY_INT},
                         {XQExprCell::Float(0.0f), TY_FLOAT},     {XQExprCell::Float(0.0f), TY_FLOAT},
                         {XQExprCell::Float(4.0f), TY_FLOAT},     {XQExprCell::Float(35.0f), TY_FLOAT}};
  // Starts from a nonzero bone so that clearing the target can be seen.
  camera.SetTargetBone(7);
  EXPECT_EQ(Call(kCameraOnBone, params), 1);
  EXPECT_EQ(camera.Bone(), 0u);  // the target is cleared
  EXPECT_EQ(camera.Scripted().sd.position, XQVector3(1.0f, 2.0f, 3.0f));
  XQEuler away;
  // The first point lies four units along +x from the bone, the way the camera should look. Taking
  // the expected angles from XQEuler keeps its sign conventions out of the test; they are compared
  // with a tolerance because the quarter turn uses a rounded pi.
  away.SetFromDirection(XQVector3(5.0f, 2.0f, 3.0f), XQVector3(1.0f, 2.0f, 3.0f));
  EXPECT_NEAR(camera.Scripted().ntd.pan, away.m_pan, 1e-4f);
  EXPECT_NEAR(camera.Scripted().ntd.tilt, away.m_tilt, 1e-4f);
}

TEST_F(ZORGameFlowCameraTest, ACameraOnABoneOfAnObjectWithoutAModelIsRefused) {
  camera.SetTargetBone(7);
  // The clerk has no position variables and the lamp has them but no model; both must end at the
  // same assertion.
  for (const char* name : {"clerk", "lamp"}) {
    const Params params = {{XQExprCell::String(name), TY_STRING}, {XQExprCell::Int(5000), TY_INT},
                           {XQExprCell::Float(0.0f), TY_FLOAT},   {XQExprCell::Float(0.0f), TY_FLOAT},
                           {XQExprCell::Float(4.0f), TY_FLOAT},   {XQExprCell::Float(35.0f), TY_FLOAT}};
    EXPECT_EQ(QyFatalTextOf([&] { Call(kCameraOnBone, params); }),
              "Assert failure: (a_set_camera_on_bone: model)")
        << name;
    // Lives for one pass of the loop, so the next name's first call meets the throwing reporter
    // again.
    const ScopedReturningReporter returning;
    EXPECT_EQ(Call(kCameraOnBone, params), 1);
    // The 7 was set once before the loop, so it must survive both refused calls for both names.
    EXPECT_EQ(camera.Bone(), 7u);  // the camera unchanged
  }
}

}  // namespace
