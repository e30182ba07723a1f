// The prop with several positions: choosing the transition of a requested or
// explicit state change, the four kinds of transition, the commit once the
// transition has ended, and its saved fields.

#include "game/logic/ZORLogicObjectPropMultiPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/logic/ZORLogicObject.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/objectmanager/XQRouter.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

// Writes one integer array in the text form of the state variables. {1, 2} becomes a header with
// "I[2]" and the rows "[0] = 1" and "[1] = 2"; the count comes from the vector, so header and rows
// agree.
std::string Ints(const char* name, const std::vector<int>& values) {
  std::string text = "\tI[" + std::to_string(values.size()) + "]:\t" + name + "\r\n";
  for (std::size_t i = 0; i < values.size(); ++i)
    text += "\t\t[" + std::to_string(i) + "] = " + std::to_string(values[i]) + "\r\n";
  return text;
}
// std::to_string writes six decimals, so 0.5 appears as 0.500000.
std::string Floats(const char* name, const std::vector<float>& values) {
  std::string text = "\tF[" + std::to_string(values.size()) + "]:\t" + name + "\r\n";
  for (std::size_t i = 0; i < values.size(); ++i)
    text += "\t\t[" + std::to_string(i) + "] = " + std::to_string(values[i]) + "\r\n";
  return text;
}
// Each value is put in quotes as it stands, without escaping, so test strings must not contain
// quotes themselves.
std::string StringArrayLines(const char* name, const std::vector<std::string>& values) {
  std::string text = "\tS[" + std::to_string(values.size()) + "]:\t" + name + "\r\n";
  for (std::size_t i = 0; i < values.size(); ++i)
    text += "\t\t[" + std::to_string(i) + "] = \"" + values[i] + "\"\r\n";
  return text;
}
// The values are spelled TRUE and FALSE, in capitals, instead of as numbers.
std::string Bools(const char* name, const std::vector<bool>& values) {
  std::string text = "\tB[" + std::to_string(values.size()) + "]:\t" + name + "\r\n";
  for (std::size_t i = 0; i < values.size(); ++i)
    text += "\t\t[" + std::to_string(i) + "] = " + (values[i] ? "TRUE" : "FALSE") + "\r\n";
  return text;
}
// Each object starts in state 0 with 0 also requested, so nothing moves until a test changes
// "new_state".
std::string States(int count) {
  return "\tI:\tnumber_of_states = " + std::to_string(count) +
         "\r\n\tI:\tcurrent_state = 0\r\n\tI:\tnew_state = 0\r\n";
}

// The door: state 0 moves to "open_spot" (state 1) or waits half a second
// (state 2); state 1 turns back to 0; state 2 turns 90 degrees about y to
// state 1 or waits no time back to 0. State 1 is reached by a move from 0
// and a rotation from 2.
std::string Door() {
  // The arrays of a state run in parallel, so entries that a kind does not use are filled up. In
  // state 0, index 0 is the move to state 1 with speed 2, and index 1 is the wait to state 2,
  // whose 0.5 therefore stands second in "transition_dummy_times_0".
  return GameObjectBlock("door", States(3) + "\tI:\trotation_axis = 0\r\n" + Ints("transitions_0", {1, 2}) +
                                     Ints("transition_types_0", {2, 4}) +
                                     StringArrayLines("transition_linear_locators_0", {"open_spot", ""}) +
                                     Floats("transition_linear_speeds_0", {2.0f, 0.0f}) +
                                     Floats("transition_linear_accelerations_0", {0.0f, 0.0f}) +
                                     Floats("transition_dummy_times_0", {0.0f, 0.5f}) +
                                     Ints("transitions_1", {0}) + Ints("transition_types_1", {3}) +
                                     Floats("transition_rotation_degrees_1", {45.0f}) +
                                     Bools("transition_rotation_directions_1", {false}) +
                                     Floats("transition_rotation_speeds_1", {90.0f}) +
                                     Floats("transition_rotation_accelerations_1", {0.0f}) +
                                     Ints("transitions_2", {1, 0}) + Ints("transition_types_2", {3, 4}) +
                                     Floats("transition_rotation_degrees_2", {90.0f, 0.0f}) +
                                     Bools("transition_rotation_directions_2", {true, false}) +
                                     Floats("transition_rotation_speeds_2", {45.0f, 0.0f}) +
                                     Floats("transition_rotation_accelerations_2", {0.0f, 0.0f}) +
                                     Floats("transition_dummy_times_2", {0.0f, 0.0f}));
}

// The hatch: states 0 and 1 both swing open into state 2 (two animations);
// its animation files do not exist.
std::string Hatch() {
  // The tag "swing" does resolve to a path, so the lookup succeeds and it is the opening of the
  // files that fails. "rotation_axis" is left out because no transition of the hatch rotates.
  return GameObjectBlock("hatch", States(3) + Ints("transitions_0", {2}) + Ints("transition_types_0", {1}) +
                                      StringArrayLines("transition_anims_0", {"swing"}) +
                                      Ints("transitions_1", {2}) + Ints("transition_types_1", {1}) +
                                      StringArrayLines("transition_anims_1", {"swing"}) +
                                      Ints("transitions_2", {0}) + Ints("transition_types_2", {4}) +
                                      Floats("transition_dummy_times_2", {0.0f}) +
                                      StringArrayLines("animation_tags", {"swing"}) +
                                      StringArrayLines("animation_filenames", {"anims/hatch_swing"}));
}

// A plank of one state; a gate whose types list is one short.
std::string Others() {
  // The gate lists two targets but one type: target 2 is found at index 1, which
  // "transition_types_0" does not have. The plank has just state 0, so any other request is out of
  // range.
  return GameObjectBlock("plank", States(1) + Ints("transitions_0", {0}) + Ints("transition_types_0", {4}) +
                                      Floats("transition_dummy_times_0", {0.0f})) +
         GameObjectBlock("gate", States(3) + Ints("transitions_0", {1, 2}) + Ints("transition_types_0", {4}) +
                                     Floats("transition_dummy_times_0", {0.0f, 0.0f}));
}

}  // namespace

// Builds a small world with four props, whose ids follow the order of the object list: door 10,
// hatch 11, plank 12, gate 13. The door alone gets a model and a location tag to move to.
class ZORLogicObjectPropMultiPositionTest : public ::testing::Test {
 protected:
  ZORLogicObjectPropMultiPositionTest() {
    SetImageBuilder set = SetImageBuilder::Minimal();
    // The target of the door's move, named with the prefix that the movement code puts before
    // "open_spot".
    set.tags.push_back({"LOCT_open_spot", 3.0f, 0.0f, 1.0f});
    w.Objects().GetSetImage().Load(set.Build());
    // The clock is static and outlives the test, so the destructor puts it back to 0. Starting at
    // 10 makes an end time differ from a mere duration.
    XQLogic::SetLogicClock(10.0f);
    // A live model gives the door its router.
    DoorProp().GetGraphicObject()->SetModel(&doorModel);
  }
  ~ZORLogicObjectPropMultiPositionTest() override {
    // The model is taken off while the world and the model both still exist; the members are
    // destroyed only after this body.
    DoorProp().GetGraphicObject()->RemoveModel();
    XQLogic::SetLogicClock(0.0f);
  }

  ZORLogicObjectPropMultiPosition& Prop(std::uint32_t id) {
    // The cast to a reference throws when the object's typed part is of another class, so a wrong
    // id shows up at once.
    return dynamic_cast<ZORLogicObjectPropMultiPosition&>(*w.Object(id).GetTypedObject());
  }
  ZORLogicObjectPropMultiPosition& DoorProp() { return Prop(10); }
  ZORLogicObject& DoorObject() { return w.Object(10); }
  // Valid for the door only while its model is attached, since that is what gives it the router.
  XQRouter& Router() { return *DoorProp().GetGraphicObject()->m_router; }
  XQStateVariables& Vars() { return *w.Core().GetStateVariables(); }
  std::int32_t Var(const char* object, const char* name) { return Vars().GetInteger(object, name); }
  // Writes the variable directly, without the event signal that the prop puts around its own
  // writes.
  void Set(const char* object, const char* name, std::int32_t value) {
    Vars().SetValue(object, name, XQ_NDT_INTEGER, &value, XQNDS_NOT_AN_ARRAY, nullptr, true);
  }
  // Requests the state as a script does and starts the transition.
  std::int32_t Request(std::uint32_t id, std::int32_t state) {
    Set(w.Object(id).GetName(), "new_state", state);
    return Prop(id).StartTransition(-1, 0.0f);
  }

  // Declared first and so destroyed last: it is in force while the world is built and torn down,
  // not just during the test body.
  ScopedThrowingFatalReporter reporter;
  // Made before the world, so that the door lets go of it first.
  FakeBoneModel doorModel;
  GameLogicWorld w{Door() + Hatch() + Others(),
                   {{"door", ZOR_LOBTYPE_PROP_MULTI_POSITION},
                    {"hatch", ZOR_LOBTYPE_PROP_MULTI_POSITION},
                    {"plank", ZOR_LOBTYPE_PROP_MULTI_POSITION},
                    {"gate", ZOR_LOBTYPE_PROP_MULTI_POSITION}}};
};

TEST_F(ZORLogicObjectPropMultiPositionTest, AMoveRunsUntilTheRouterIsIdleThenCommits) {
  EXPECT_EQ(Request(10, 0), 0) << "the state it is in: nothing to do";
  // A request for the current state returns before any type is stored, so the prop still counts as
  // never having moved.
  EXPECT_EQ(DoorProp().GetTransitionType(), MPP_TT_NONE);

  EXPECT_EQ(Request(10, 1), 1);
  EXPECT_EQ(DoorProp().GetTransitionType(), MPP_TT_2D_MOVEMENT);
  EXPECT_EQ(DoorProp().GetNewState(), 1);
  EXPECT_EQ(Router().m_routingType, XQ_ROUTE_MOVE);
  // The end point is the position of the tag "LOCT_open_spot" set up by the fixture.
  EXPECT_EQ(Router().m_routeEndPoint, XQVector3(3.0f, 0.0f, 1.0f));
  EXPECT_NE(DoorProp().IsTransitionRunning(), 0u);
  EXPECT_EQ(Var("door", "current_state"), 0) << "not before the move ends";
  // The test plays the router's part here. Going idle is not enough by itself: CheckRoutingFlag
  // has to drop the sync flag, and the poll after it commits the state.
  Router().m_routingType = XQ_ROUTE_IDLE;
  DoorObject().CheckRoutingFlag();
  EXPECT_EQ(DoorProp().IsTransitionRunning(), 0u);
  EXPECT_EQ(Var("door", "current_state"), 1);

  // From state 1 a rotation turns it back.
  EXPECT_EQ(Request(10, 0), 1);
  EXPECT_EQ(Router().m_routingType, XQ_ROUTE_ROTATE);
  // "rotation_axis" 0 means y, which the router knows as axis 1.
  EXPECT_EQ(Router().m_rotationAxis, XQ_ROUTE_AXIS_1);
}

TEST_F(ZORLogicObjectPropMultiPositionTest, AWaitEndsWithItsTimer) {
  EXPECT_EQ(Request(10, 2), 1);
  EXPECT_EQ(DoorProp().GetTransitionType(), MPP_TT_DUMMY);
  // Clock 10 plus the 0.5 at index 1 of "transition_dummy_times_0".
  EXPECT_FLOAT_EQ(DoorObject().GetTimerEndTime(), 10.5f);
  EXPECT_NE(DoorProp().IsTransitionRunning(), 0u);
  // Just before the end time the check leaves the flag up; at exactly 10.5, below, it counts as
  // over.
  XQLogic::SetLogicClock(10.4f);
  DoorObject().CheckTimer();
  EXPECT_NE(DoorProp().IsTransitionRunning(), 0u);
  XQLogic::SetLogicClock(10.5f);
  DoorObject().CheckTimer();
  EXPECT_EQ(DoorProp().IsTransitionRunning(), 0u);
  EXPECT_EQ(Var("door", "current_state"), 2);

  // A wait of no time still runs until the next check of the timer.
  EXPECT_EQ(Request(10, 0), 1);
  EXPECT_NE(DoorProp().IsTransitionRunning(), 0u);
  DoorObject().CheckTimer();
  EXPECT_EQ(DoorProp().IsTransitionRunning(), 0u);
  EXPECT_EQ(Var("door", "current_state"), 0);
}

TEST_F(ZORLogicObjectPropMultiPositionTest, AnExplicitStateTakesTheLastTransitionIntoIt) {
  // A position away from the origin shows that the rotation keeps the place and changes the
  // orientation alone.
  XQMatrix4 placed = XQMatrix4::GetIdentity();
  placed.pos = XQVector3(5.0f, 0.0f, 5.0f);
  DoorObject().SetTransform(placed);
  // State 1: a move from 0 and a rotation from 2; the later (the rotation)
  // is applied in its final position, and nothing runs.
  DoorProp().SetStateImmediately(1);
  EXPECT_EQ(DoorProp().GetTransitionType(), MPP_TT_2D_ROTATION);
  EXPECT_EQ(Var("door", "current_state"), 1);
  EXPECT_EQ(Var("door", "new_state"), 1);
  EXPECT_EQ(Router().m_routingType, XQ_ROUTE_IDLE);
  const XQMatrix4& m = DoorObject().GetGraphicsMatrix();
  EXPECT_EQ(m.pos, XQVector3(5.0f, 0.0f, 5.0f));
  // After 90 degrees about y the forward vector lies along x and the right vector along z. The
  // absolute values leave the sense of the turn open; the up vector must stay as it was.
  EXPECT_NEAR(std::fabs(m.at.x), 1.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(m.right.z), 1.0f, 1e-5f);
  EXPECT_NEAR(m.up.y, 1.0f, 1e-5f);

  // State 2, reached only by a wait from 0: nothing moves.
  DoorProp().SetStateImmediately(2);
  EXPECT_EQ(DoorProp().GetTransitionType(), MPP_TT_DUMMY);
  EXPECT_EQ(Var("door", "current_state"), 2);
  // An explicit change raises no flag, not even for a wait, so there is nothing to poll for.
  EXPECT_EQ(DoorObject().GetSyncChannels().GetMainChannelMask(), 0u);
}

TEST_F(ZORLogicObjectPropMultiPositionTest, ImpossibleChangesAreReported) {
  // Each case pairs an action with the exact text of its first report, so a change of wording in
  // the prop's messages must be made here too.
  const struct {
    const char* what;
    std::function<void()> act;
    const char* message;
  } cases[] = {
      {"two steps away",
       [&] {
         // State 1 leads only back to 0, so 2 cannot be reached from it in one transition.
         Set("door", "current_state", 1);
         Request(10, 2);
       },
       "Transition 1->2 for object 'door' not allowed (has 3 states)"},
      {"out of range", [&] { Request(12, 1); },
       "Assert failure: (( targetState >= 0 ) && ( targetState < numberOfStates ))"},
      {"two animations into one state", [&] { Prop(11).SetStateImmediately(2); },
       "hatch MultiPositionProp: Unable to resolve transition in explicity setting state 2 (there is more "
       "than "
       "ANIMATING state change to get to it). - Please tell brelv"},
      {"a short types list", [&] { Request(13, 2); },
       "Cannot access Multi-Position Prop array variable 'gate.transition_types_0' with index 1 because it "
       "only "
       "has 1 elements)"},
      {"a negative explicit state", [&] { DoorProp().SetStateImmediately(-2); },
       "Assert failure: (targetState >= 0)"},
  };
  // The throwing reporter ends each action at its first report, so what the code does after a
  // report is checked separately below.
  for (const auto& c : cases) EXPECT_EQ(QyFatalTextOf(c.act), c.message) << c.what;

  // Let go on, nothing starts.
  const ScopedReturningReporter returning;
  EXPECT_EQ(Request(13, 2), 0);
  // The type could not be read, so StartTransition left before storing one or raising a flag.
  EXPECT_EQ(Prop(13).GetTransitionType(), MPP_TT_NONE);
  EXPECT_EQ(w.Object(13).GetSyncChannels().GetMainChannelMask(), 0u);
  // Writes 0 over the 1 that the out-of-range case had left in the plank's "new_state".
  EXPECT_EQ(Request(12, 0), 0) << "one state: nothing to do";
}

TEST_F(ZORLogicObjectPropMultiPositionTest, AnAnimationWithoutFilesIsOverAtOnce) {
  // The answer is 1 although no file opens, because it tells that an animated transition was
  // chosen, not that something plays.
  EXPECT_EQ(Request(11, 2), 1);
  EXPECT_EQ(Prop(11).GetTransitionType(), MPP_TT_ANIMATION);
  EXPECT_EQ(w.Object(11).GetSyncChannels().GetMainChannelMask(), 0u);
  // With no flag up, the first poll already commits the state.
  EXPECT_EQ(Prop(11).IsTransitionRunning(), 0u);
  EXPECT_EQ(Var("hatch", "current_state"), 2);
}

TEST_F(ZORLogicObjectPropMultiPositionTest, ARequestCommitsThePreviousOneFirst) {
  // Before any request there is nothing to commit.
  Set("door", "new_state", 2);
  EXPECT_EQ(DoorProp().StartRequestedTransition(), 1);
  // The prop's own state was still -1, so nothing was written, and the wait toward 2 has not been
  // polled to its end.
  EXPECT_EQ(Var("door", "current_state"), 0);
  // The next request starts from the state the last one went to.
  Set("door", "new_state", 1);
  EXPECT_EQ(DoorProp().StartRequestedTransition(), 1);
  // Proof of the order: from state 2 the way to 1 is a rotation, whereas from the uncommitted
  // state 0 it would have been a move.
  EXPECT_EQ(DoorProp().GetTransitionType(), MPP_TT_2D_ROTATION);
  EXPECT_EQ(Var("door", "current_state"), 2);
}

TEST_F(ZORLogicObjectPropMultiPositionTest, PlacingAtATagSetsTheReferenceOrientation) {
  XQLocationTag tag;
  // A quarter turn, so the reference differs from identity and the reset by a null tag further
  // down can be seen.
  tag.m_pan = 3.14159265f / 2.0f;
  DoorProp().OnPlacedAtLocationTag(&tag);
  EXPECT_EQ(DoorProp().GetOrigLoctMtx().pos, XQVector3(0.0f, 0.0f, 0.0f));
  // The router must hold the same reference as the prop, or animated and explicit rotations would
  // end in different orientations.
  EXPECT_EQ(Router().m_origLocalMtx.at, DoorProp().GetOrigLoctMtx().at);
  DoorProp().OnPlacedAtLocationTag(nullptr);
  EXPECT_EQ(DoorProp().GetOrigLoctMtx().at, XQMatrix4::GetIdentity().at);
}

TEST_F(ZORLogicObjectPropMultiPositionTest, TheSavedFieldsAndTheirChecks) {
  // 4 bytes of type, 4 of state and 64 of matrix.
  EXPECT_EQ(DoorProp().GetSaveItems().TotalBytes(), 72u);
  // Gives the saved fields values other than their defaults: type 4 and state 2.
  ASSERT_EQ(Request(10, 2), 1);
  XQSaveGame save(20);
  const std::uint32_t number = savedrecords::Save(save, DoorProp().GetSaveItems(), &DoorProp(), "TYPEDLOB");
  XQSaveGameImage image(save);
  const savedrecords::Bytes bytes = savedrecords::Data(image, number);
  ASSERT_EQ(bytes.size(), 72u);
  EXPECT_EQ(savedrecords::U32At(bytes, 0), 4u);
  EXPECT_EQ(savedrecords::U32At(bytes, 4), 2u);
  // The matrix starts at byte 8, and its last float stands at 8 + 60 = 68. Both are 1 because the
  // door still has the identity as its reference.
  EXPECT_EQ(savedrecords::FloatAt(bytes, 8), 1.0f);   // right.x
  EXPECT_EQ(savedrecords::FloatAt(bytes, 68), 1.0f);  // posw
  // Loaded into the hatch, which has had no request, so the values checked next can only come from
  // the record.
  ASSERT_EQ(savedrecords::Load(image, Prop(11).GetSaveItems(), &Prop(11), "TYPEDLOB", number),
            XQSaveItems::kLoadOk);
  EXPECT_EQ(Prop(11).GetTransitionType(), MPP_TT_DUMMY);
  EXPECT_EQ(Prop(11).GetNewState(), 2);

  const struct {
    std::uint32_t type;
    std::uint32_t state;
    int result;
  } cases[] = {{4, 0xFFFFFFFFu, XQSaveItems::kLoadOk},
               {5, 0, XQSaveItems::kLoadFailed},
               {0xFFFFFFFFu, 0, XQSaveItems::kLoadFailed},
               {1, 0xFFFFFFFEu, XQSaveItems::kLoadFailed}};
  for (const auto& c : cases) {
    // Starts from the good record and changes just its first eight bytes, so a refusal can come
    // only from the type or the state.
    savedrecords::Bytes record = bytes;
    SaveImageBuilder::PutU32(record, 0, c.type);
    SaveImageBuilder::PutU32(record, 4, c.state);
    const std::vector<std::uint8_t> built = SaveImageBuilder().Add("TYPEDLOB", record).Build();
    XQSaveGameImage damaged(built.data(), static_cast<std::uint32_t>(built.size()));
    EXPECT_EQ(savedrecords::Load(damaged, Prop(12).GetSaveItems(), &Prop(12), "TYPEDLOB", 0), c.result)
        << c.type << " " << c.state;
  }
}
