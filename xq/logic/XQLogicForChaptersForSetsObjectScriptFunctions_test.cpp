// The native script functions of id block 0x3000 (sets-level objects).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/SetImageBuilder.h"
#include "tests/support/SetsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/animation/XQAnimationManager.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQLogicTestHelpers.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/logic/XQSyncChannels.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/objectmanager/XQSimpleRouter.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

// A positioned kind of the game's whose place is not remembered per set.
constexpr std::int32_t kActor = XQ_LFCFS_TYPE_WITH_POSITION | 0x20000;

// Names in the image carry the prefixes LOGICVOL_, CAMVOL_, LOCT_ and CAMERAANIM_, while the
// scripts pass the bare part, such as "porch". Tests address volumes by their position in these
// lists, so reordering them changes what Flags() and the sector override checks mean.
SetImageBuilder ScriptHall() {
  SetImageBuilder b;
  // Bit 0 is the active bit. Both volumes have the same box, so a different answer for the same
  // point comes from the flags alone; 0x6 gives the inactive one other bits that must survive a
  // switch.
  b.logicVolumes = {{"LOGICVOL_porch", 0x1, 0, SetImageBuilder::BoxPlanes({0, 0, 0}, {2, 2, 2})},
                    {"LOGICVOL_off", 0x6, 0, SetImageBuilder::BoxPlanes({0, 0, 0}, {2, 2, 2})}};
  // One camera volume starts off and the other on, so that activating the first and deactivating
  // the second each change a flag.
  b.cameraVolumes = {{"CAMVOL_hall", 0x0, 1}, {"CAMVOL_yard", 0x1, 0}};
  b.tags = {{"LOCT_door", 1, 1, 1, 0.5f}, {"LOCT_far", 50, 0, 0}};
  b.cameraAnimations = {{"CAMERAANIM_pan", 3}};
  return b;
}

// The tag is stored as "Walk" while the tests ask for "walk", so their successful calls also show
// that case does not matter. Only the door gets this list.
std::string Animations() {
  return StringArrayText("animation_tags", {"Walk"}) + StringArrayText("animation_filenames", {"walk_a"});
}

// Objects door (10), lamp (11), clock (12, no position), actor (13), all
// running, in set hall__night (base "hall").
class XQLogicForChaptersForSetsObjectScriptFunctionsTest : public ::testing::Test {
 protected:
  // The set image has to be registered before ChangeSet() can make it current, and the objects
  // must be loaded before their processes can be fetched by id.
  XQLogicForChaptersForSetsObjectScriptFunctionsTest() {
    w.manager.sets["sets/hall__night"] = ScriptHall().Build();
    // Ids follow the order of this list, starting at 10. The last argument declares a per-set
    // variable for the door and none for the lamp, which the teleport test relies on.
    w.Load({{"door", kPositioned, PositionedObjectVariables(5, Animations())},
            {"lamp", kPositioned, PositionedObjectVariables(9)},
            {"clock", 2, ""},
            {"actor", kActor, PositionedObjectVariables(1)}},
           {{"hall__night", {"door", "lamp", "clock", "actor"}}}, "\tM:\tdoor = \"\"\r\n");
    w.core.ChangeSet("hall__night");
    // The nearness functions count only running objects, so everything is put in that state up
    // front; a test that needs another status sets it itself.
    for (std::uint32_t id = 10; id < 14; ++id) w.core.GetProcessById(id)->SetStatus(RS_RUNNING);
  }

  XQLogicForChaptersForSetsObject& Lob(std::uint32_t id) { return w.Object(id); }
  // The cast is unchecked, so the id must belong to an object whose graphics object really is an
  // XQObjectForSetsRW; the tests use it for the door and the lamp.
  XQObjectForSetsRW& Graphic(std::uint32_t id) {
    return *static_cast<XQObjectForSetsRW*>(Lob(id).GetGraphicsObject());
  }
  XQProcess& P(std::uint32_t id) { return *w.core.GetProcessById(id); }
  // With y and z fixed at 1, x alone decides every outcome: 1 lies inside the 0..2 box of the
  // volumes and 3 outside, and the distance to LOCT_door at (1, 1, 1) is |x - 1|.
  void Place(std::uint32_t id, float x) {
    XQMatrix4 m = XQMatrix4::GetIdentity();
    m.pos = XQVector3(x, 1.0f, 1.0f);
    Lob(id).SetTransform(m);
  }

  // Runs `fn` for the caller with these parameters, as the script machine
  // leaves a pending call; every function of the block completes at once.
  std::int32_t Call(std::uint32_t id, std::int32_t fn, const std::vector<Arg>& params) {
    // An earlier call that ended in a fatal error may have left its parameters behind, so the
    // stacks are emptied before the new ones go on in script order, parameter 0 first.
    P(id).EmptyStacks();
    for (const Arg& arg : params) P(id).PushValue(arg.cell, arg.type);
    P(id).SetPendingFunction(fn, static_cast<std::int32_t>(params.size()), false);
    // The tested functions answer 0 or 1, so a -7 found afterwards means that no result was
    // written.
    P(id).SetFunctionResult(-7);
    EXPECT_EQ(Lob(id).CallScriptFunction(), 1);
    // A completed call must also take itself off the process. When a fatal error is thrown,
    // control leaves at the call above and neither this check nor the return is reached.
    EXPECT_EQ(P(id).GetPendingFunction(), -1);
    return P(id).GetFunctionResult();
  }
  // Returns the text of the fatal error that Call() is expected to raise. The process keeps
  // whatever state it had at the throw, which lets a test inspect the result slot afterwards.
  std::string Fatal(std::uint32_t id, std::int32_t fn, const std::vector<Arg>& params) {
    return QyFatalTextOf([&] { Call(id, fn, params); });
  }
  // Reads the image held by the manager, which is the one the script functions change, not the
  // builder's description of it.
  std::uint32_t Flags(XQSetList list, std::uint32_t i) { return w.manager.GetSetImage().Flags(list, i); }

  // Declared before the world so that it is constructed first and destroyed last; fatal errors
  // during the world's setup and teardown are then covered too.
  ScopedThrowingFatalReporter reporter;
  SetsWorld w;
};

TEST_F(XQLogicForChaptersForSetsObjectScriptFunctionsTest, VolumesOfTheCurrentBaseSetTurnOnAndOff) {
  // The second parameter is compared with the base name "hall", not with the full name
  // "hall__night" of the loaded set.
  Call(10, 0x300C, {Str("hall"), Str("hall")});
  EXPECT_EQ(Flags(XQSetList::CameraVolumes, 0), 1u);
  Call(10, 0x300D, {Str("yard"), Str("hall")});
  EXPECT_EQ(Flags(XQSetList::CameraVolumes, 1), 0u);
  Call(10, 0x300F, {Str("porch"), Str("hall")});
  Call(10, 0x300E, {Str("off"), Str("hall")});
  EXPECT_EQ(Flags(XQSetList::LogicVolumes, 0), 0u);
  // 0x6 with bit 0 added gives 0x7.
  EXPECT_EQ(Flags(XQSetList::LogicVolumes, 1), 0x7u);  // the other flags stay
  // Another set: nothing, not even a lookup.
  Call(10, 0x300C, {Str("nowhere"), Str("hall__night")});
  const struct {
    std::int32_t fn;
    const char* message;
  } missing[] = {
      {0x300C, "a_activate_camera_volume - failed to find camera volume 'nowhere'"},
      {0x300D, "a_deactivate_camera_volume - failed to find camera volume 'nowhere'"},
      {0x300E, "a_activate_logic_volume - failed to find logic volume 'nowhere'"},
      {0x300F, "a_deactivate_logic_volume - failed to find logic volume 'nowhere'"},
  };
  // The name that was ignored for another set is fatal for the current one, and the message shows
  // it without its prefix.
  for (const auto& m : missing) EXPECT_EQ(Fatal(10, m.fn, {Str("nowhere"), Str("hall")}), m.message);
  EXPECT_EQ(Fatal(10, 0x300C, {Str(""), Str("hall")}), "Assert failure: (strlen( PARAM_STR(0) ) > 0)");
}

TEST_F(XQLogicForChaptersForSetsObjectScriptFunctionsTest, LogicVolumeAndTagTestsAnswerForTheCurrentSetOnly) {
  Place(10, 1.0f);
  EXPECT_EQ(Call(11, 0x3007, {Str("door"), Str("porch"), Str("hall")}), 1);
  EXPECT_EQ(Call(11, 0x3007, {Str("door"), Str("off"), Str("hall")}), 0);  // inactive
  Place(10, 3.0f);
  EXPECT_EQ(Call(11, 0x3007, {Str("door"), Str("porch"), Str("hall")}), 0);     // outside
  EXPECT_EQ(Call(11, 0x3007, {Str("nobody"), Str("cellar"), Str("yard")}), 0);  // another set: no lookups
  EXPECT_EQ(Fatal(11, 0x3007, {Str("door"), Str("cellar"), Str("hall")}),
            "a_is_in_logic_volume 'door' - failed to find logic volume 'cellar'");
  EXPECT_EQ(Fatal(11, 0x3007, {Str("nobody"), Str("porch"), Str("hall")}), "Assert failure: (ptrLOB)");
  // The fatal error came before any answer was stored, so the value planted by Call() is still
  // there.
  EXPECT_EQ(P(11).GetFunctionResult(), -7);  // unchanged

  // The door now stands 0.5 from the tag. A limit of 1.0 accepts that and a limit of 0.5 does not,
  // so a distance equal to the limit is not near.
  Place(10, 1.5f);
  EXPECT_EQ(Call(11, 0x3008, {Str("door"), Str("door"), Str("hall"), Float(1.0f)}), 1);
  EXPECT_EQ(Call(11, 0x3008, {Str("door"), Str("door"), Str("hall"), Float(0.5f)}), 0);
  EXPECT_EQ(Call(11, 0x3008, {Str("door"), Str("door"), Str("yard"), Float(9.0f)}), 0);
  EXPECT_EQ(Fatal(11, 0x3008, {Str("door"), Str("gate"), Str("hall"), Float(1.0f)}),
            "a_is_near_location_tag( 'door', 'gate' ) - failed to find locator");
}

TEST_F(XQLogicForChaptersForSetsObjectScriptFunctionsTest, NearnessNeedsRunningObjects) {
  Place(10, 0.0f);
  Place(11, 1.0f);
  // The distance, here 1, is measured between the two named objects. The caller is the clock,
  // which has no position, so its own place plays no part.
  EXPECT_EQ(Call(12, 0x3006, {Str("door"), Str("lamp"), Float(1.5f)}), 1);
  EXPECT_EQ(Call(12, 0x3006, {Str("door"), Str("lamp"), Float(0.5f)}), 0);
  // Being runnable is not enough. The checks go in order: find object 1, test that it runs, then
  // find object 2, which is why the same unknown "ghost" is harmless in one position and fatal in
  // the other.
  P(10).SetStatus(RS_RUNNABLE);
  // Object 1 does not run: object 2 is not even looked for.
  EXPECT_EQ(Call(12, 0x3006, {Str("door"), Str("ghost"), Float(9.0f)}), 0);
  EXPECT_EQ(Fatal(12, 0x3006, {Str("ghost"), Str("door"), Float(9.0f)}),
            "Could not find object 1 in a_is_near_object (ghost)");
  P(10).SetStatus(RS_RUNNING);
  EXPECT_EQ(Fatal(12, 0x3006, {Str("door"), Str("ghost"), Float(9.0f)}),
            "Could not find object 2 in a_is_near_object (ghost)");

  // This variant answers 0 when object 2 is unknown, but still asserts that object 1 exists.
  EXPECT_EQ(Call(12, 0x3010, {Str("door"), Str("lamp"), Float(1.5f)}), 1);
  EXPECT_EQ(Call(12, 0x3010, {Str("door"), Str("ghost"), Float(9.0f)}), 0);  // no error
  P(11).SetStatus(RS_STOPPED);
  EXPECT_EQ(Call(12, 0x3010, {Str("door"), Str("lamp"), Float(9.0f)}), 0);
  EXPECT_EQ(Fatal(12, 0x3010, {Str("ghost"), Str("lamp"), Float(9.0f)}), "Assert failure: (ptrLOB)");
}

TEST_F(XQLogicForChaptersForSetsObjectScriptFunctionsTest, TeleportingRemembersTheTagPerSet) {
  Call(12, 0x3005, {Str("door"), Str("door")});
  EXPECT_FLOAT_EQ(Lob(10).GetPosition().x, 1.0f);
  EXPECT_TRUE(Lob(10).IsPositionSet());
  // The block name joins section, chapter and base set, so variants of one set share the entry.
  // The stored value is the full tag name with its prefix.
  XQNamedDataStore* globals = w.core.GetStateVariables()->GetScopeDataStore("globals");
  EXPECT_STREQ(globals->GetVar("paris_ch1_hall", "door", XQ_NDT_MUTABLE_STRING)->GetString(), "LOCT_door");
  // The game's kinds are placed but not remembered (they have no variable).
  Call(12, 0x3005, {Str("actor"), Str("far")});
  EXPECT_FLOAT_EQ(Lob(13).GetPosition().x, 50.0f);
  // Objects without a variable of their own in the block are asserted.
  EXPECT_EQ(Fatal(12, 0x3005, {Str("lamp"), Str("far")}), "Assert failure: (loctNameNdv)");
  // The lamp still has no variable, yet the unknown tag is what gets reported, so the tag is
  // looked up before the variable is needed.
  EXPECT_EQ(Fatal(12, 0x3005, {Str("lamp"), Str("gate")}),
            "Teleporting 'lamp' - failed to find locator 'LOCT_gate'");
  EXPECT_EQ(Fatal(12, 0x3005, {Str("ghost"), Str("door")}),
            "Unable to find object a_set_position_to_location_tag( 'ghost'->'ghost', 'door' )");

  // The lamp takes over the position of the door object, which the first teleport left at (1, 1,
  // 1); no location tag is involved here.
  Call(12, 0x301F, {Str("lamp"), Str("door")});
  EXPECT_FLOAT_EQ(Lob(11).GetPosition().z, 1.0f);
  EXPECT_EQ(
      Fatal(12, 0x301F, {Str("ghost"), Str("door")}),
      "Unable to find first object a_set_position_to_object_position( 'ghost'->'ghost', 'door'->'door' )");
  EXPECT_EQ(
      Fatal(12, 0x301F, {Str("lamp"), Str("ghost")}),
      "Unable to find second object a_set_position_to_object_position( 'lamp'->'lamp', 'ghost'->'ghost' )");

  // A null object clears every positioned object's flag.
  Call(12, 0x3019, {Str("door")});
  EXPECT_FALSE(Lob(10).IsPositionSet());
  // The door's flag is set again so that the call with the null name has something to clear. The
  // clock is left out of the check below because it has no position.
  Call(12, 0x3005, {Str("door"), Str("door")});
  Call(12, 0x3019, {Arg{XQExprCell::String(nullptr), TY_STRING}});
  for (std::uint32_t id : {10u, 11u, 13u}) EXPECT_FALSE(Lob(id).IsPositionSet()) << id;
}

TEST_F(XQLogicForChaptersForSetsObjectScriptFunctionsTest, ChangesArePushedAndRequested) {
  Call(12, 0x300A, {Str("rome"), Str("ch2"), Str("forum")});
  // The block's three change functions, 0x3009, 0x300A and 0x300B, raise requests 1, 2 and 3.
  // Their parameters wait on a stack, so they come off in reverse order.
  EXPECT_EQ(w.core.requests, std::vector<std::int32_t>{2});
  EXPECT_STREQ(w.core.PopForcedFunctionParameter(), "forum");
  EXPECT_STREQ(w.core.PopForcedFunctionParameter(), "ch2");
  EXPECT_STREQ(w.core.PopForcedFunctionParameter(), "rome");
  // A second request before the first was carried out is refused.
  Call(12, 0x300B, {Str("rome"), Str("ch2"), Str("forum")});
  EXPECT_EQ(Fatal(12, 0x3009, {Str("rome"), Str("ch2"), Str("forum")}),
            "Assert failure: (m_numforcedFunctionParameters < MAX_SCRIPT_FUNCTION_PARAMETERS)");
  // The refused call added no request. It failed because the three parameters of the request
  // before it had not been popped.
  EXPECT_EQ(w.core.requests, (std::vector<std::int32_t>{2, 3}));
  w.core.ClearForcedParameters();
  EXPECT_EQ(Fatal(12, 0x3004, {}), "a_set_active_set: this function has been disabled.");
}

TEST_F(XQLogicForChaptersForSetsObjectScriptFunctionsTest, CameraOverridesAndForcedSectors) {
  RecordingCameraManagerForSets& cameras = w.application.cameras;
  Call(12, 0x3001, {Str("yard")});
  EXPECT_STREQ(w.core.GetForcedVisibilityVolumeName(), "CAMVOL_yard");
  // The override is the volume's index in the image, 1 for the yard; it is not the last field of
  // its entry, which is 0.
  EXPECT_EQ(w.manager.GetSectorOverride(), 1);
  EXPECT_EQ(cameras.calls, std::vector<std::string>{"ClearTarget"});

  cameras.calls.clear();
  Call(12, 0x3022, {Float(0.5f)});
  EXPECT_EQ(cameras.calls,
            (std::vector<std::string>{"SetCameraOverride 0", "SetNormalMode 0.5", "ClearTarget"}));
  EXPECT_EQ(w.core.GetForcedVisibilityVolumeName(), nullptr);
  // -1 stands for no override, since 0 is a valid index, as the next call shows.
  EXPECT_EQ(w.manager.GetSectorOverride(), -1);

  // Forced, but not remembered: a saved game does not bring it back.
  Call(12, 0x3024, {Str("hall"), Float(0.25f)});
  EXPECT_EQ(w.manager.GetSectorOverride(), 0);
  EXPECT_EQ(w.core.GetForcedVisibilityVolumeName(), nullptr);
  EXPECT_EQ(Fatal(12, 0x3024, {Str("cellar"), Float(0.25f)}),
            "SetForcedVisibilityListByVolumeName() failed to find camera volume 'CAMVOL_cellar'");

  // Emptying the record lets the comparison below list exactly the calls made by these two
  // functions.
  cameras.calls.clear();
  Call(12, 0x3026, {});
  Call(12, 0x301E, {Float(1), Float(2), Float(3), Float(4)});
  EXPECT_EQ(cameras.calls, (std::vector<std::string>{"SetCameraOverride 1", "SetShake 1 2 3 4"}));
  Call(12, 0x3002, {});
  EXPECT_EQ(cameras.m_disableXQCamera, 0u);

  Call(12, 0x3023,
       {Str("door"), Str("lamp"), Float(1), Float(2), Float(3), Float(4), Float(5), Float(6), Float(0.75f)});
  EXPECT_EQ(cameras.m_cameraType, XQCameraManagerForSets::CT_SPEECH);
  // Entry 1 holds the second object of the call, so the order of the two names matters.
  EXPECT_EQ(cameras.m_spObjs[1].obj, &Lob(11));
  EXPECT_FLOAT_EQ(cameras.m_explicitTraData.time, 0.75f);
  EXPECT_EQ(Fatal(12, 0x3023,
                  {Str("door"), Str("ghost"), Float(1), Float(2), Float(3), Float(4), Float(5), Float(6),
                   Float(0)}),
            "a_set_override_speech_camera: unknown object 2, \"ghost\".");
}

TEST_F(XQLogicForChaptersForSetsObjectScriptFunctionsTest, CameraAnimationsSetTheGlobalBit) {
  Call(12, 0x3003, {Str("pan")});
  // Starting the animation clears the camera's target.
  const std::vector<std::string>& calls = w.application.cameras.calls;
  // Without this guard, size() - 2 would wrap around on a short list, as the type is unsigned, and
  // index far outside it.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "StartCameraAnimation CAMERAANIM_pan 0");
  EXPECT_EQ(calls.back(), "ClearTarget");
  EXPECT_EQ(w.core.GetGlobalSyncChannels()->Test(0x4, 1), 1u);
  EXPECT_EQ(w.application.cameras.m_currentCameraAnimation,
            w.core.FindCameraAnimationByName("CAMERAANIM_pan"));
  EXPECT_EQ(Fatal(12, 0x3003, {Str("zoom")}), "Play camera anim - failed to find anim 'zoom'");
}

TEST_F(XQLogicForChaptersForSetsObjectScriptFunctionsTest, AnimationsNeedALiveObjectAndSetTheirBits) {
  // Stands in for the files on disk: a name that is not listed cannot be opened.
  w.platform.openable = {"walk_a.QPC", "walk_a.JOVLIP", "section/door.dff"};
  // The door has its animation list but no model yet, which is what makes it not live.
  EXPECT_EQ(Fatal(12, 0x3000, {Str("door"), Str("walk"), Int(1)}),
            "a_anim - trying to play an animation on an object that is not live in this moment: 'door'");
  // The unknown tag is reported although the door still has no model, so the tag check comes
  // before the live check.
  EXPECT_EQ(Fatal(12, 0x3000, {Str("door"), Str("jump"), Int(0)}), "Assert failure: (tagNameInList)");
  EXPECT_EQ(Fatal(12, 0x3000, {Str("lamp"), Str("walk"), Int(0)}),
            "clock : Failed to find animation \"walk\" to play on object \"lamp\" (looped=FALSE)");

  Lob(10).LoadModel("door", "anims");
  // The controller is replaced by one built on the model just loaded. The pointer is raw, so the
  // old one must be deleted first or it would leak.
  delete Graphic(10).m_skeletalAnimationController;
  Graphic(10).m_skeletalAnimationController = new XQAnimationControllerSkeleton(Lob(10).GetModel(), 2);
  // Clears every bit of the channel, so that the 3 read after the call can only come from that
  // call.
  Lob(10).GetSyncChannels().Clear(0x2, 0xFFFFFFFFu, 0.0f);
  Call(12, 0x3025, {Str("door"), Str("walk"), Int(1), Float(0.5f)});
  EXPECT_EQ(Lob(10).GetSyncChannels().Test(0x2, 0xFFFFFFFFu), 3u);
  // Stopping clears the whole channel.
  Call(12, 0x3018, {Str("door")});
  EXPECT_EQ(Lob(10).GetSyncChannels().Test(0x2, 0xFFFFFFFFu), 0u);

  // Relative animations: the tolerance lies in 0..180; no "live" check (the
  // model goes, the controllers stay).
  Graphic(10).XQObject::RemoveModel();
  // 180 is accepted, so the upper limit is inclusive; 200 below is refused.
  Call(12, 0x3012, {Str("door"), Str("walk"), Int(0), Str("far"), Float(180.0f)});
  EXPECT_EQ(Lob(10).GetSyncChannels().Test(0x2, 1), 1u);
  EXPECT_EQ(Fatal(12, 0x3011, {Str("door"), Str("walk"), Int(0), Str("lamp"), Float(200.0f)}),
            "a_anim_relative_to_location_tag() - illegal tolerance parameter: '200.00' (expected 0 -> 180)");
  EXPECT_EQ(Fatal(12, 0x3012, {Str("door"), Str("walk"), Int(0), Str("gate"), Float(0.0f)}),
            "a_anim_relative_to_location_tag() - failed to find location tag \"gate\".");
  EXPECT_EQ(Fatal(12, 0x3027, {Str("door"), Str("walk"), Int(0), Str("ghost"), Float(0.0f)}),
            "Assert failure: (ptrLOB)");

  w.platform.openable = {"walk_a.QPC"};
  Call(12, 0x3020, {Str("door"), Str("walk"), Int(2)});
  EXPECT_EQ(w.platform.GetAnimationManager()->GetAnimationFlags("walk_a.QPC"), 2);
}

TEST_F(XQLogicForChaptersForSetsObjectScriptFunctionsTest, VisibilityAndPriorityGoToVariablesAndGraphics) {
  w.platform.openable = {"section/door.dff", "section/lamp.dff"};
  Lob(10).LoadModel("door", "anims");
  Lob(11).LoadModel("lamp", "anims");
  Call(12, 0x301C, {Str("door"), Int(0)});
  EXPECT_FALSE(w.core.GetStateVariables()->GetBoolean("door", "is_visible"));
  EXPECT_FALSE(Lob(10).GetModel()->IsVisible());
  // The clock was loaded with no variables at all. The message starts with the caller's name,
  // which here happens to be the object's name too.
  EXPECT_EQ(
      Fatal(12, 0x301C, {Str("clock"), Int(1)}),
      "clock : a_set_object_visibility( 'clock'->'clock', 1 ) - object doesn't have 'is_visible' variable");

  // The lamp comes before the door until the door's priority is raised to 20, which moves it to
  // the front: higher priorities come first.
  EXPECT_EQ(w.manager.GetObjects(), (std::vector<XQObject*>{&Graphic(11), &Graphic(10)}));
  Call(12, 0x301D, {Str("door"), Int(20)});
  EXPECT_EQ(w.core.GetStateVariables()->GetInteger("door", "render_priority"), 20);
  EXPECT_EQ(w.manager.GetObjects(), (std::vector<XQObject*>{&Graphic(10), &Graphic(11), nullptr}));
}

TEST_F(XQLogicForChaptersForSetsObjectScriptFunctionsTest, MovesAndTurnsNeedARouter) {
  EXPECT_EQ(Fatal(12, 0x3013, {Str("door"), Str("far"), Float(3), Float(0)}),
            "a_2d_move() - object 'door' has no router.");
  EXPECT_EQ(Fatal(12, 0x3014, {Str("door"), Int(0), Float(90), Float(30), Float(0)}),
            "a_2d_rotate() - object 'door' has no router.");
  // Both functions work through the router of the graphics object, so the same calls succeed once
  // it has one.
  Graphic(10).m_router = new XQSimpleRouter(&Graphic(10));
  Call(12, 0x3013, {Str("door"), Str("far"), Float(3), Float(0)});
  EXPECT_EQ(Graphic(10).m_router->m_routingType, XQ_ROUTE_MOVE);
  EXPECT_FLOAT_EQ(Graphic(10).m_router->m_routeEndPoint.x, 50.0f);
  EXPECT_EQ(Lob(10).GetSyncChannels().Test(0x8, 1), 1u);
  Call(12, 0x3014, {Str("door"), Int(1), Float(90), Float(30), Float(0)});
  EXPECT_EQ(Graphic(10).m_router->m_routingType, XQ_ROUTE_ROTATE);
  // A turn to 90 degrees in the negative direction ends at 90 - 360 = -270. The angle is kept in
  // the z component of the end point.
  EXPECT_FLOAT_EQ(Graphic(10).m_router->m_routeEndPoint.z, -270.0f);  // the negative way round
  EXPECT_EQ(Fatal(12, 0x3013, {Str("door"), Str("gate"), Float(3), Float(0)}),
            "a_2d_move() - failed to find location tag with name: 'gate'");
}

TEST_F(XQLogicForChaptersForSetsObjectScriptFunctionsTest, ReadinessAndTheRowsWithoutWork) {
  Call(10, 0x3021, {});
  EXPECT_TRUE(w.core.GetStateVariables()->GetBoolean("door", "is_position_valid"));
  EXPECT_EQ(Lob(10).GetReadyFlag(), 1);
  // The clock has no position, so only its ready flag is checked.
  Call(12, 0x3021, {});
  EXPECT_EQ(Lob(12).GetReadyFlag(), 1);
  // These three have no effect to check; the expectations inside Call() verify that they complete
  // and leave nothing pending.
  Call(12, 0x3015, {Str("door")});
  Call(12, 0x3016, {});
  Call(12, 0x3017, {});
  for (std::int32_t i = 1; i <= 3; ++i) {
    // Covers ids 0x3028 to 0x302A, with i as the number in the message.
    EXPECT_EQ(Fatal(12, 0x3027 + i, {}), "a_missing_xqlogicforchaptersforsets_function" + std::to_string(i) +
                                             "() called - scripts out-of-sync with engine?");
  }
  // 12315 is 0x301B in decimal.
  EXPECT_EQ(Fatal(12, 0x301B, {}), "Function 12315 not implemented by any class");
}

TEST_F(XQLogicForChaptersForSetsObjectScriptFunctionsTest, AChangeRunsInTheSetLevelsOrder) {
  w.manager.sets["sets/yard"] = ScriptHall().Build();
  w.core.files["paris/ch2.txt"] = w.core.files["paris/ch1.txt"];
  w.platform.openable = {"section/door.dff"};
  const std::int32_t no = 0;
  // The flag is forced to false first, so finding it true later proves that the change set it.
  w.core.GetStateVariables()->SetValue("global", "is_new_chapter_or_set", XQ_NDT_BOOLEAN, &no,
                                       XQNDS_NOT_AN_ARRAY, nullptr, true);
  // The same activation for the yard; the door's model comes from its file.
  Call(12, 0x3009, {Str("paris"), Str("ch2"), Str("hall__night")});
  // The script call only queues the request; the change itself happens in ChangeChapterOrSet()
  // below. An assertion is used because going on without the request would make the rest
  // meaningless.
  ASSERT_EQ(w.core.requests, std::vector<std::int32_t>{1});
  w.core.ChangeChapterOrSet(1);
  EXPECT_EQ(w.core.GetChapterName(), std::string("ch2"));
  EXPECT_TRUE(w.core.GetStateVariables()->GetBoolean("global", "is_new_chapter_or_set"));
  for (std::uint32_t id = 10; id < 14; ++id) {
    EXPECT_TRUE(Lob(id).IsActiveInSet()) << id;
    EXPECT_EQ(P(id).GetStatus(), RS_RUNNING) << id;
  }

  // A restore brings back the saved flags and the forced sector.
  XQNamedDataStore* header = w.logic.OpenSaveHeader();
  header->NewSingleValue("header", "section_name", XQ_NDT_STRING, "paris");
  header->NewSingleValue("header", "chapter_name", XQ_NDT_STRING, "ch2");
  header->NewSingleValue("header", "set_name", XQ_NDT_STRING, "hall__night");
  header->NewSingleValue("header", "camera_override", XQ_NDT_STRING, "CAMVOL_hall");
  // The array has one element per logic volume, in image order, and its elements must be added
  // before EndArrayValue() closes it.
  header->NewArrayValue("header", "logic_volumes_is_active", XQ_NDT_BOOLEAN, 2);
  // These are the opposite of the image's initial states, so both volumes have to change: porch
  // goes from 0x1 to 0 and the other from 0x6 to 0x7.
  const std::int32_t values[2] = {0, 1};
  for (std::int32_t i = 0; i < 2; ++i) header->NewArrayElement(XQ_NDT_BOOLEAN, i, &values[i]);
  header->EndArrayValue();
  w.core.RestoreSet();
  // The flag is raised before the change so that it runs as a restore, and the change lowers it
  // again, as the last check confirms.
  w.logic.SetRestoring(true);
  w.core.ChangeChapterOrSet(3);
  EXPECT_EQ(Flags(XQSetList::LogicVolumes, 0), 0u);
  EXPECT_EQ(Flags(XQSetList::LogicVolumes, 1), 7u);
  EXPECT_EQ(w.manager.GetSectorOverride(), 0);
  EXPECT_FALSE(w.logic.IsRestoring());
}

}  // namespace
