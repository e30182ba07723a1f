// The character control script functions: moods, poses and switches, stares,
// IK, the queries, lip-sync caching, reacting, floor fixing and the player's
// run and creep permissions, and their refusals of objects that are no
// characters.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/characters/ZORActor.h"
#include "game/characters/ZORActorAgilePlayer.h"
#include "game/characters/ZORFacialAnimationControllerQy.h"
#include "game/characters/ZORSimpleActor.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/RowParams.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/SetsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQNamedDataStore.h"

namespace {

using Param = RowParam;
using Params = RowParams;

// The variable `marker` serves as a probe: reading 7 back shows that ordinary lookups still work
// after a mood row, and asking for it as a mood must fail.
std::string MarkedWalker() {
  return "\tS:\tloading_name_model = \"model\"\r\n\tI:\tscene_status = 0\r\n\tI:\tmarker = 7\r\n";
}

// An array variable of `count` entries 0.01, 0.02, ... (floats) or 1, 2, ...
std::string Mood(const std::string& name, int count, bool floats = true) {
  // The text follows the form that TextRead parses: a header with type and count, then one indexed
  // line per entry. Mood("short", 21) starts with F[21] and its entry 0 reads 0.010000.
  std::string text = std::string(floats ? "\tF[" : "\tI[") + std::to_string(count) + "]:\t" + name + "\r\n";
  for (int i = 0; i < count; ++i) {
    text += "\t\t[" + std::to_string(i) +
            "] = " + (floats ? std::to_string(0.01 * (i + 1)) : std::to_string(i + 1)) + "\r\n";
  }
  return text;
}

// Objects: the player (10), an agile actor (11), a prop (12), an object
// without position (13) and a simple character (14); moods of the agile
// actor in the scope "mood".
class ZORCharacterFunctionsTest : public ::testing::Test {
 protected:
  // Builds the state the rows depend on: a player id, accepted set data and a scope "mood" that
  // holds the guard's moods. The cases take these for granted.
  ZORCharacterFunctionsTest() {
    w.Core().SetPlayerProcessId(10);
    w.Objects().SetSetData(SetImageBuilder::Minimal().Build());
    EXPECT_EQ(w.Objects().AcceptSetData(), nullptr);
    // Two moods are usable, with 23 and 21 floats. The other two each break a single rule: "odd"
    // has a count between the accepted ones, and "not_floats" has the right count but integers.
    const std::string moods = GameObjectBlock(
        "guard", Mood("happy", 23) + Mood("short", 21) + Mood("odd", 22) + Mood("not_floats", 23, false));
    auto store = std::make_unique<XQNamedDataStore>();
    XQStreamMemory stream(moods.data(), static_cast<std::uint32_t>(moods.size()));
    store->TextRead(stream);
    // The store lands in the scope that is open while it is added, so the three calls must stay in
    // this order. Closing the scope puts later lookups back to normal.
    Vars().OpenScope("mood", nullptr);
    // The pointer is released because the state variables keep the store from here on; the
    // unique_ptr must not delete it as well.
    Vars().AddDataStore(store.release());
    Vars().CloseScope();
  }
  static XQStateVariables& Vars() { return *XQLogicObject::GetStateVars(); }
  ZORLogicObject& Guard() { return w.Object(11); }
  // Gives null when the graphic object is not of the class asked for, so a test that names the
  // wrong class fails at its first use.
  template <typename T>
  T* Body(std::uint32_t id) {
    return dynamic_cast<T*>(w.Object(id).GetGraphicsObject());
  }
  // Runs a script row the way a script does: parameters on the stack of the guard's process, then
  // the pending function. The guard is the caller in each case, whichever object the parameters
  // name.
  int Call(std::int32_t row, const Params& params) {
    XQProcess& process = *Guard().GetOwnerProcess();
    // A row that ended in an exception may leave values on the stack. Without emptying it, the
    // next call could read those as its parameters.
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    // Script functions are numbered from 0x4000 here, so row 25 becomes 0x4019 and row 296 becomes
    // 0x4128.
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), false);
    return Guard().CallScriptFunction();
  }
  std::int32_t Result() { return Guard().GetOwnerProcess()->GetFunctionResult(); }
  // Characters start these tests without a facial controller, so a mood row has no effect until
  // this has been called. The controller is handed over by raw pointer, and the test keeps only a
  // reference to it.
  ZORFacialAnimationControllerQy& GiveFace() {
    auto* face = new ZORFacialAnimationControllerQy(nullptr);
    Body<XQObject>(11)->m_dmorphAnimationController = face;
    return *face;
  }

  // Declared ahead of the world so that it is already in place while the world is built and is
  // destroyed after it. Reports during either step therefore reach it.
  ScopedThrowingFatalReporter reporter;
  // The order of the blocks gives the ids 10 to 14 that the tests use, so a new object belongs at
  // the end.
  GameLogicWorld w{
      GameObjectBlock("hero", MarkedWalker()) + GameObjectBlock("guard", MarkedWalker()) +
          GameObjectBlock("crate", PositionedObjectVariables()) + GameObjectBlock("note", "") +
          GameObjectBlock("kid", MarkedWalker()),
      {{"hero", ZOR_LOBTYPE_PLAYER}, {"guard", 0xF0006}, {"crate", 0x21000C}, {"note", 0}, {"kid", 0x30005}}};
};

TEST_F(ZORCharacterFunctionsTest, MoodsOfEitherLengthReachTheFaceAndTheLookupScopeIsAlwaysCleared) {
  // Without a facial controller nothing is looked up or reported.
  EXPECT_EQ(Call(25, {RowText("guard"), RowText("no_such_mood"), RowFloat(0.5f), RowFloat(1.0f)}), 1);
  // The throwing reporter is active, so returning 1 also proves that the unknown mood raised no
  // report.
  EXPECT_EQ(
      Call(296, {RowText("guard"), RowText("no_such_mood"), RowFloat(0.5f), RowFloat(1.0f), RowFloat(2.0f)}),
      1);

  ZORFacialAnimationControllerQy& face = GiveFace();
  EXPECT_EQ(Call(25, {RowText("guard"), RowText("happy"), RowFloat(1.0f), RowFloat(0.0f)}), 1);
  // Entry i of the mood holds 0.01 * (i + 1), so channel 5 must show 0.06. A shift by one channel
  // would give 0.05 or 0.07.
  EXPECT_FLOAT_EQ(face.m_mdTo[5], 0.06f);
  EXPECT_EQ(face.GetMoodTimer(), 0.0f);
  // The short form: its first two values swap places on the face.
  EXPECT_EQ(Call(296, {RowText("guard"), RowText("short"), RowFloat(1.0f), RowFloat(0.0f), RowFloat(3.0f)}),
            1);
  EXPECT_FLOAT_EQ(face.m_mdTo[0], 0.02f);
  EXPECT_FLOAT_EQ(face.m_mdTo[1], 0.01f);
  // The revert time of 3.0 has started the timer, which the plain mood row above left at 0.
  EXPECT_GT(face.GetMoodTimer(), 0.0f);

  const struct {
    std::int32_t row;
    const char* mood;
    const char* message;
  } refused[] = {
      {25, "odd", "Assert failure: (numElements==ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS||numElements==21)"},
      {296, "odd", "Assert failure: (numElements==ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS||numElements==21)"},
      {25, "not_floats", "Assert failure: (dataType == XQ_NDT_FLOAT)"},
      {25, "missing",
       "a_facial_mood( 'guard', 'missing', 1.000000, 0.500000 ) - failed to find this mood definition."},
      {296, "missing",
       "a_facial_mood_timer( 'guard', 'missing', 1.000000, 0.500000 ) - failed to find this mood "
       "definition."},
      // A mood of another object is not this one's.
      {25, "marker",
       "a_facial_mood( 'guard', 'marker', 1.000000, 0.500000 ) - failed to find this mood definition."},
  };
  // Each refusal runs twice. The throwing reporter yields the exact message, then the returning
  // one lets the row carry on past its report, which shows that it stops by itself before touching
  // the face.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.mood);
    // One list serves both rows: row 25 reads the first four values, and the fifth is the revert
    // time that only row 296 uses.
    const Params params = {RowText("guard"), RowText(c.mood), RowFloat(1.0f), RowFloat(0.5f), RowFloat(2.0f)};
    EXPECT_EQ(QyFatalTextOf([&] { Call(c.row, params); }), c.message);
    // Whatever happened, lookups see every scope again.
    EXPECT_EQ(Vars().GetInteger("guard", "marker"), 7);
    const ScopedReturningReporter returning;
    Call(c.row, params);
    // The short mood left 0.02 in channel 0. Had a refused mood been applied, its own first value,
    // such as 0.01 or 1, would stand there instead.
    EXPECT_FLOAT_EQ(face.m_mdTo[0], 0.02f);  // the face unchanged
  }
  // An amount of 1.5 lies above the permitted 0 to 1. The mood name is valid, so the range is the
  // only thing that can fail.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(25, {RowText("guard"), RowText("happy"), RowFloat(1.5f), RowFloat(0.0f)});
            }),
            "Assert failure: (PARAM_FLOAT(2) >= 0.0f && PARAM_FLOAT(2) <= 1.0f)");
}

TEST_F(ZORCharacterFunctionsTest, StaresTakeTheTargetsBoneOrTheTargetItself) {
  auto& crate = dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition&>(*w.Object(12).GetTypedObject());
  auto* model = new FakeBoneModel();
  model->position = XQVector3(2.0f, 0.0f, 0.0f);
  // The bone sits 3 units above the model's own position, so the y coordinate alone tells whether
  // the stare went to the bone or to the object.
  model->AddBone(77, XQVector3(2.0f, 3.0f, 0.0f));
  crate.SetModel(model);
  XQMatrix4 at;
  at.SetIdentity();
  // The object is moved to the same place as its model, which makes the expected fallback position
  // the same by either route.
  at.pos = XQVector3(2.0f, 0.0f, 0.0f);
  w.Object(12).SetTransform(at);
  auto* guard = Body<ZORSimpleActor>(11);
  EXPECT_EQ(Call(126, {RowText("guard"), RowText("crate"), RowInt(77), RowFloat(2.0f)}), 1);
  EXPECT_TRUE(guard->IsStaring());
  EXPECT_EQ(guard->GetStarePosition(), XQVector3(2.0f, 3.0f, 0.0f));
  // A bone the target's model lacks: the target itself.
  EXPECT_EQ(Call(169, {RowText("guard"), RowText("crate"), RowInt(5000), RowFloat(2.0f), RowFloat(45.0f)}),
            1);
  // The height is 0 and not the 3 of bone 77, so the earlier bone target has been replaced as
  // well.
  EXPECT_EQ(guard->GetStarePosition().y, 0.0f);
  // The script gives 45 degrees and the character stores radians, about 0.785.
  EXPECT_FLOAT_EQ(guard->GetHeadTurnRate(), 45.0f * 3.14159265f / 180.0f);
  EXPECT_EQ(Call(127, {RowText("guard")}), 1);

  EXPECT_EQ(QyFatalTextOf([&] {
              Call(126, {RowText("guard"), RowText("ghost"), RowInt(1), RowFloat(1.0f)});
            }),
            "a_stare_at_object: unknown object \"ghost\".");
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(169, {RowText("ghost"), RowText("crate"), RowInt(1), RowFloat(1.0f), RowFloat(9.0f)});
            }),
            "a_stare_at_object_speed: unknown object \"ghost\".");
  // The guard could stare, but the set has no such tag. The message shows the name with the prefix
  // that the row added.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(125, {RowText("guard"), RowText("door"), RowFloat(1.0f), RowFloat(4.0f)});
            }),
            "a_stare_at_location_tag( 'guard','LOCT_door', 4.000000 ) - failed to find location tag.");
  // Neither the object nor the tag exists here. The object is the one reported, since it is looked
  // up first.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(125, {RowText("ghost"), RowText("door"), RowFloat(1.0f), RowFloat(4.0f)});
            }),
            "a_stare_at_location_tag: unknown object \"ghost\".");
}

TEST_F(ZORCharacterFunctionsTest, RowsForCharactersRefuseOtherObjectsAndChangeNothing) {
  // The messages are written for "crate" and reworded for the second object in the loop, so a new
  // row needs just one text.
  const struct {
    std::int32_t row;
    const char* text;  // the message for the prop "crate"
  } rows[] = {
      {101,
       "a_use_default_pose( 'crate'->'crate' ): object must be at least an actor to have this "
       "functionality."},
      {118,
       "a_enable_idle_animations( 'crate'->'crate' ): object must be at least an actor to have this "
       "functionality."},
      {119,
       "a_disable_idle_animations( 'crate'->'crate' ): object must be at least an actor to have this "
       "functionality."},
      {121,
       "a_enable_engine_animations( 'crate'->'crate' ): object must be at least an actor to have this "
       "functionality."},
      {122,
       "a_disable_engine_animations( 'crate'->'crate' ): object must be at least an actor to have this "
       "functionality."},
      {123,
       "a_enable_auto_correction( 'crate'->'crate' ): object must be at least an actor simple to have this "
       "functionality."},
      {124,
       "a_disable_auto_correction( 'crate'->'crate' ): object must be at least an actor simple to have this "
       "functionality."},
      {127,
       "a_stop_staring( 'crate'->'crate' ): object must be at least an actor simple to have this "
       "functionality."},
      {132,
       "a_maintain_anim_looping_state( 'crate'->'crate' ): object must be at least an actor to have this "
       "functionality."},
      {145,
       "a_set_ik_always_on( 'crate'->'crate' ): object must be at least an actor simple to have this "
       "functionality."},
      {146,
       "a_set_ik_automatic( 'crate'->'crate' ): object must be at least an actor simple to have this "
       "functionality."},
      {147,
       "a_set_ik_always_off( 'crate'->'crate' ): object must be at least an actor simple to have this "
       "functionality."},
      {220, "a_react_to_player( \"crate\", TRUE ): crate is not an actor."},
      {312, "a_set_actor_fix_to_floor( 'crate' ) - can only be used on ACTOR objects!."},
  };
  for (const char* object : {"crate", "note"}) {
    for (const auto& r : rows) {
      SCOPED_TRACE(r.row);
      std::string expected = r.text;
      // The search resumes behind the inserted name. When the object is "crate" itself, starting
      // again at the same position would find the same word for ever.
      for (std::size_t at = expected.find("crate"); at != std::string::npos;
           at = expected.find("crate", at + std::strlen(object)))
        expected.replace(at, 5, object);
      // The extra 1 is what makes row 220 print TRUE and is the flag for row 312. The other rows
      // in the table read only the name.
      EXPECT_EQ(QyFatalTextOf([&] { Call(r.row, {RowText(object), RowInt(1)}); }), expected);
      // With a reporter that returns, the row has to cope with the refusal itself and still hand
      // back 1 to the script.
      const ScopedReturningReporter returning;
      EXPECT_EQ(Call(r.row, {RowText(object), RowInt(1)}), 1);
    }
  }
  // The stares refuse a looker that is no character; the queries answer 0.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(126, {RowText("crate"), RowText("guard"), RowInt(1), RowFloat(1.0f)});
            }),
            "a_stare_at_object( 'crate'->'crate' ): object must be at least an actor simple to have this "
            "functionality.");
  // The result is set to 9 first, so reading 0 afterwards proves that the row wrote an answer and
  // did not merely leave an old one.
  Guard().GetOwnerProcess()->SetFunctionResult(9);
  EXPECT_EQ(Call(131, {RowText("crate")}), 1);
  EXPECT_EQ(Result(), 0);
  EXPECT_EQ(QyFatalTextOf([&] { Call(119, {RowText("nobody")}); }), "Assert failure: (ptrLOB)");
  // A simple character has the simple rows only.
  EXPECT_EQ(Call(147, {RowText("kid")}), 1);
  EXPECT_EQ(Body<ZORSimpleActor>(14)->GetProceduralModificationsPermission(), ZOR_IK_OFF);
  // The kid passed the IK row above, yet this row needs a full actor. The message accordingly says
  // "actor" without "simple".
  EXPECT_EQ(QyFatalTextOf([&] { Call(118, {RowText("kid")}); }),
            "a_enable_idle_animations( 'kid'->'kid' ): object must be at least an actor to have this "
            "functionality.");
}

TEST_F(ZORCharacterFunctionsTest, FloorFixingReportsOnAnAgileActorButStillSetsTheFlag) {
  auto* guard = Body<ZORActor>(11);
  // The case depends on the guard being of type 105: an actor, so it has the flag, but not the
  // plain type 102 that the row accepts without a report.
  ASSERT_EQ(guard->m_type, 105);
  {
    const ScopedReturningReporter returning;
    // The argument 5 is deliberately neither 0 nor 1, as the flag checked below must come out as
    // exactly 1.
    EXPECT_EQ(Call(312, {RowText("guard"), RowInt(5)}), 1);
    EXPECT_EQ(ScopedReturningReporter::Messages(),
              std::vector<std::string>{
                  "a_set_actor_fix_to_floor( 'guard' ) - can only be used on ACTOR objects!."});
  }
  EXPECT_EQ(guard->m_fixedToFloor, 1u);
  // Only the type number changes and the class stays the same, which is enough because the row
  // decides on the number whether to report.
  guard->m_type = 102;  // a plain actor: no report
  EXPECT_EQ(Call(312, {RowText("guard"), RowInt(0)}), 1);
  EXPECT_EQ(guard->m_fixedToFloor, 0u);
  EXPECT_EQ(Call(220, {RowText("guard"), RowInt(1)}), 1);
  EXPECT_EQ(guard->m_reactToPlayer, 1u);
  EXPECT_EQ(Call(132, {RowText("guard")}), 1);
  EXPECT_EQ(guard->m_maintainAnimLoopingStateForNextAnim, 1u);
  EXPECT_EQ(Call(145, {RowText("guard")}), 1);
  EXPECT_EQ(guard->GetProceduralModificationsPermission(), ZOR_IK_ON);
  EXPECT_EQ(Call(146, {RowText("guard")}), 1);
  EXPECT_EQ(guard->GetProceduralModificationsPermission(), ZOR_IK_AUTO);
  // A pose needs the object's animation of that tag.
  EXPECT_EQ(
      QyFatalTextOf([&] {
        // The guard is a proper actor, so the missing animation is the only reason for this
        // refusal.
        Call(100, {RowText("guard"), RowText("sit")});
      }),
      "a_use_overridden_pose('guard'->'guard', 'sit'): failed to find such an animation to use as pose.");
}

TEST_F(ZORCharacterFunctionsTest, ThePlayersPermissionsAndQueries) {
  auto* player = Body<ZORActorAgilePlayer>(10);
  ASSERT_NE(player, nullptr);
  // The steps build on one another: after the first, each changes one flag and must leave the
  // other alone. The first row writes only the run flag, so its creep value of 0 is the player's
  // starting state.
  const struct {
    std::int32_t row;
    std::uint32_t run;
    std::uint32_t creep;
  } steps[] = {{320, 0, 0}, {323, 0, 1}, {321, 1, 1}, {322, 1, 0}};
  for (const auto& s : steps) {
    EXPECT_EQ(Call(s.row, {}), 1);
    EXPECT_EQ(player->m_canrun, s.run) << s.row;
    EXPECT_EQ(player->m_cancreep, s.creep) << s.row;
  }
  Guard().GetOwnerProcess()->SetFunctionResult(9);
  // The player exists but is not hanging, so this 0 comes from the query on the character and not
  // from a missing player.
  EXPECT_EQ(Call(299, {}), 1);
  EXPECT_EQ(Result(), 0);
  Guard().GetOwnerProcess()->SetFunctionResult(9);
  // The hero is of a kind that can push boxes, unlike the crate asked about earlier, so here the 0
  // means that no failed push is playing.
  EXPECT_EQ(Call(131, {RowText("hero")}), 1);
  EXPECT_EQ(Result(), 0);
}

TEST_F(ZORCharacterFunctionsTest, ALineWithoutALipSyncFileCachesNothing) {
  // The guard's type would pass the speaker test, so the missing file is what ends the row. The
  // second call names an unknown object and still raises no report, because the file is checked
  // first.
  EXPECT_EQ(Call(160, {RowText("guard"), RowInt(42)}), 1);
  EXPECT_EQ(Call(160, {RowText("ghost"), RowInt(42)}), 1);
}

}  // namespace
