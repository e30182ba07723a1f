// The game's table of script functions: every row's id and name, and the
// rows kept only for the compiled scripts' numbering.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/logic/ZORLogicObject.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/RowParams.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"

namespace {

// Builds the object text for the test world: beams 0 to 20 and halos 1 to 8, which is 21 + 8 = 29
// effects, plus a hero and the halos 0 and 9. Every effect starts with is_running TRUE, so a later
// FALSE can only come from a script call. Halos 0 and 9 sit just outside the range the mirror
// reset covers and show whether it runs one too far at either end.
std::string MirrorObjects() {
  std::string text;
  for (int i = 0; i <= 20; ++i)
    text += GameObjectBlock("fx_mirrorbeam" + std::to_string(i), "\tB:\tis_running = TRUE\r\n");
  for (int i = 1; i <= 8; ++i)
    text += GameObjectBlock("fx_mirrorhalo" + std::to_string(i), "\tB:\tis_running = TRUE\r\n");
  return text + GameObjectBlock("hero", "\tS:\tloading_name_model = \"hero\"\r\n") +
         GameObjectBlock("fx_mirrorhalo0", "\tB:\tis_running = TRUE\r\n") +
         GameObjectBlock("fx_mirrorhalo9", "\tB:\tis_running = TRUE\r\n");
}

}  // namespace

class ZORLogicObjectScriptFunctionsTest : public ::testing::Test {
 protected:
  // Calls row `row` of `lob` with the parameters: 1 when the call is done,
  // 0 while it stays pending.
  int Call(ZORLogicObject& lob, std::int32_t row, const RowParams& params = {}) {
    // The stacks are emptied first so that nothing left by an earlier call, finished or not, is
    // taken for a parameter. Values are pushed in list order, so the first entry is what the rows'
    // messages call parameter 0. The row becomes an id by adding 0x4000: row 120 is 0x4078. A
    // result of 0 leaves that id pending, and a test can then step it again with
    // CallScriptFunction alone.
    XQProcess& process = *lob.GetOwnerProcess();
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), false);
    return lob.CallScriptFunction();
  }
  int Call(std::int32_t row, const RowParams& params = {}) { return Call(Caller(), row, params); }
  ZORLogicObject& Player() { return w.Object(GameLogicWorld::kFirstObjectId); }
  ZORLogicObject& Caller() { return w.Object(GameLogicWorld::kFirstObjectId + 1); }
  XQProcess& Process() { return *Caller().GetOwnerProcess(); }

  // Declared before the world, so it is in place while the world is built and is destroyed after
  // it.
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{MirrorObjects(), {{"hero", 0x1F000B}, {"clerk", 0}}};
};

TEST_F(ZORLogicObjectScriptFunctionsTest, EveryIdHasItsName) {
  const struct {
    std::int32_t id;
    const char* name;
  } cases[] = {{0x4000, "a_spare_zor_function1"},
               {0x4001, "a_is_player"},
               {0x4016, "r_logic_player"},
               {0x4078, "a_congo2_mirrors_special_effects_reset"},
               {0x40CB, "r_next_action_in_sequence"},
               {0x4139, "a_spare_zor_function29"},
               {0x414C, "a_missing_zor_function3"}};
  for (const auto& c : cases) EXPECT_STREQ(ZORLogicObject::GetScriptFunctionName(c.id), c.name) << c.id;
  // The ids on either side of the table have no name: 0x4000 is row 0 and 0x414C is row 332, the
  // last. The -1 is also what the process holds as its pending function once a call is done.
  EXPECT_EQ(ZORLogicObject::GetScriptFunctionName(0x3FFF), nullptr);
  EXPECT_EQ(ZORLogicObject::GetScriptFunctionName(0x414D), nullptr);
  EXPECT_EQ(ZORLogicObject::GetScriptFunctionName(-1), nullptr);

  // Every name once; the spare rows numbered in row order.
  std::set<std::string> names;
  int spare = 0;
  // The row count is tied to the 0x414D bound above, so the two must change together. Each id in
  // the range needs a name, because a std::string cannot be built from a null pointer.
  for (std::int32_t row = 0; row < 333; ++row) {
    const std::string name = ZORLogicObject::GetScriptFunctionName(0x4000 + row);
    EXPECT_TRUE(name.rfind("a_", 0) == 0 || name.rfind("r_", 0) == 0) << name;
    EXPECT_TRUE(names.insert(name).second) << name;
    if (name.rfind("a_spare_zor_function", 0) == 0) {
      // The counter goes up before the comparison, so numbering starts at 1: row 0 must be spare
      // 1, and row 313 (0x4139) must be spare 29. Inserting or dropping a spare row shifts the
      // names after it.
      EXPECT_EQ(name, "a_spare_zor_function" + std::to_string(++spare));
    }
  }
  EXPECT_EQ(spare, 30);
}

TEST_F(ZORLogicObjectScriptFunctionsTest, SpareRowsAndQueriesAreDoneAtOnce) {
  // One parameter list has to suit every row in the loops. Rows 26 and 44 check parameter 1 for a
  // string, which "x" satisfies; the others take the same two values.
  const RowParams params = {{XQExprCell::Int(3), TY_INT}, {XQExprCell::String("x"), TY_STRING}};
  for (const std::int32_t row : {0,   48,  51,  52,  53,  63,  66,  67,  73,  79,  84,  93,  96, 108, 162,
                                 206, 224, 236, 237, 238, 244, 245, 249, 250, 266, 313, 317, 26, 44}) {
    // 77 is a marker set before the call. Finding it again afterwards shows that the row wrote no
    // result, while the pending id of -1 and the empty stack show that the call was fully cleared.
    Process().SetFunctionResult(77);
    EXPECT_EQ(Call(row, params), 1) << row;
    EXPECT_EQ(Process().GetPendingFunction(), -1) << row;
    EXPECT_EQ(Process().GetTopOfExprStack(), 0u) << row;
    EXPECT_EQ(Process().GetFunctionResult(), 77) << row;
  }
  // Row 201 checks parameter 0 for a string, so the shared list, which begins with an integer,
  // would stop it.
  EXPECT_EQ(Call(201, {{XQExprCell::String("x"), TY_STRING}}), 1);
  // These rows do write a result: the marker 77 must be replaced by 0.
  for (const std::int32_t row : {158, 243, 314}) {
    Process().SetFunctionResult(77);
    EXPECT_EQ(Call(row, params), 1) << row;
    EXPECT_EQ(Process().GetFunctionResult(), 0) << row;
  }
}

TEST_F(ZORLogicObjectScriptFunctionsTest, CheckingRowsStopOnTheirParameter) {
  // Row 44 gives the same message for an integer parameter 1 and for a missing one. Row 201 tells
  // two failures apart: an empty string fails the length check, an integer fails the check before
  // it.
  const struct {
    std::int32_t row;
    RowParams params;
    const char* message;
  } cases[] = {
      {26,
       {{XQExprCell::String("x"), TY_STRING}, {XQExprCell::String(""), TY_STRING}},
       "Assert failure: (strlen( PARAM_STR(1) ) > 0)"},
      {44,
       {{XQExprCell::String("x"), TY_STRING}, {XQExprCell::Int(4), TY_INT}},
       "Assert failure: (PARAM_STR(1))"},
      {44, {{XQExprCell::String("x"), TY_STRING}}, "Assert failure: (PARAM_STR(1))"},
      {201, {{XQExprCell::String(""), TY_STRING}}, "Assert failure: (strlen( PARAM_STR(0) ) > 0)"},
      {201, {{XQExprCell::Int(0), TY_INT}}, "Assert failure: (PARAM_STR(0))"},
  };
  for (const auto& c : cases) {
    // The first call runs under the throwing reporter and is cut short at the message. The second
    // call can reuse the process because Call empties the stacks and sets the pending function
    // anew.
    EXPECT_EQ(QyFatalTextOf([&] { Call(c.row, c.params); }), c.message) << c.row;
    // Let go on, the call is done and nothing else happens.
    const ScopedReturningReporter returning;
    Process().SetFunctionResult(77);
    EXPECT_EQ(Call(c.row, c.params), 1) << c.row;
    EXPECT_EQ(Process().GetFunctionResult(), 77) << c.row;
  }
}

TEST_F(ZORLogicObjectScriptFunctionsTest, RoutinesNeverFinish) {
  for (ZORLogicObject* lob : {&Player(), &Caller()}) {
    // Row 22 is r_logic_player (0x4016). Both rows run on both objects, so staying pending does
    // not depend on which object calls.
    for (const std::int32_t row : {22, 38}) {
      EXPECT_EQ(Call(*lob, row), 0) << row;
      // A second step without setting the function again: the id must still be pending from the
      // first one.
      EXPECT_EQ(lob->CallScriptFunction(), 0) << row;
      EXPECT_EQ(lob->GetOwnerProcess()->GetPendingFunction(), 0x4000 + row);
    }
  }
}

TEST_F(ZORLogicObjectScriptFunctionsTest, RetiredRowsReportThemselves) {
  const struct {
    std::int32_t row;
    const char* message;
    int answer;  // once the reporter returns: 1 done, 0 pending
  } cases[] = {
      {15, "a_cause_interaction()", 1},
      {31, "Function a_register_for_history() not implemented", 1},
      {32, "Function a_unregister_for_history() not implemented", 1},
      {33, "Function a_clear_history() not implemented", 1},
      {34, "Function a_has_history() not implemented", 1},
      {35, "Function a_process_history() not implemented", 1},
      {36, "Function a_create_idle_picker_list() not implemented", 1},
      {37, "Function a_do_idle_pick() not implemented", 1},
      {39, "Function r_logic_actor() not implemented", 1},
      {40, "Function r_logic_guard() not implemented", 1},
      {41, "Function r_logic_dog() not implemented", 1},
      {42, "Function r_logic_guard_with_dog() not implemented", 1},
      {43, "Function a_set_watch() not implemented", 1},
      {98, "a_set_active_set: this function has been disabled.", 1},
      {114, "ZORLogicObject::a_congo2_mirrors_special_effects_update: removed", 1},
      {133, "a_dragon_spit_fireball: not supported.", 1},
      {134, "a_dragon_spit_fireball: not supported.", 1},
      {135, "a_dragon_spit_fireball: not supported.", 1},
      {330, "a_missing_zor_function1() called - script problem", 1},
      {331, "a_missing_zor_function2() called - script problem", 1},
      {332, "a_missing_zor_function3() called - script problem", 1},
      {115, "ZORLogicObject::a_special_effect_update_parameters -- gone", 0},
      {116, "ZORLogicObject::a_special_effect_stop -- gone", 0},
      {150, "ZORLogicObject::a_special_effect_deallocate -- gone", 0},
      {142, "r_watch_for_congo1_popup_conditions not implemented.", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QyFatalTextOf([&] { Call(c.row); }), c.message) << c.row;
    // A new reporter for each case, so the message lists compared below hold only this case's
    // calls and not the one that threw above.
    const ScopedReturningReporter returning;
    EXPECT_EQ(Call(c.row), c.answer) << c.row;
    if (c.answer == 0) {
      // Pending: the message comes again on each step.
      EXPECT_EQ(Caller().CallScriptFunction(), 0) << c.row;
      // Two copies are expected, one from Call and one from the extra step.
      EXPECT_EQ(ScopedReturningReporter::Messages(), std::vector<std::string>(2, c.message)) << c.row;
    } else {
      EXPECT_EQ(ScopedReturningReporter::Messages(), std::vector<std::string>{c.message}) << c.row;
    }
  }
}

TEST_F(ZORLogicObjectScriptFunctionsTest, TheMirrorResetStopsItsTwentyNineEffects) {
  XQStateVariables& vars = *w.Core().GetStateVariables();
  // Row 120 takes no parameters and must finish in a single step, with all its effects stopped by
  // then.
  EXPECT_EQ(Call(120), 1);
  for (int i = 0; i <= 20; ++i)
    EXPECT_FALSE(vars.GetBoolean(("fx_mirrorbeam" + std::to_string(i)).c_str(), "is_running"));
  for (int i = 1; i <= 8; ++i)
    EXPECT_FALSE(vars.GetBoolean(("fx_mirrorhalo" + std::to_string(i)).c_str(), "is_running"));
  // The neighbours on both sides of halos 1 to 8 must keep the TRUE they started with.
  EXPECT_TRUE(vars.GetBoolean("fx_mirrorhalo0", "is_running"));
  EXPECT_TRUE(vars.GetBoolean("fx_mirrorhalo9", "is_running"));
}
