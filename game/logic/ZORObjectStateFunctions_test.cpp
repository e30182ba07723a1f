// The object state script functions: multi-position prop requests, waits and
// forcing; attaching to bones; shadows, collisions, picking and
// sub-objects; killing, deactivating and refreshing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectPropMultiPosition.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/RowParams.h"
#include "tests/support/SetsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQObject.h"

namespace {

using Param = RowParam;
using Params = RowParams;

// A lever of two states that waits half a second either way.
std::string LeverVariables() {
  // The number at the end of each array name is the state being left: transitions_0 holds 1 and
  // transitions_1 holds 0, so each state leads only to the other. Each has one entry, with a time
  // of 0.5.
  return "\tI:\tnumber_of_states = 2\r\n\tI:\tcurrent_state = 0\r\n\tI:\tnew_state = 0\r\n"
         "\tI[1]:\ttransitions_0\r\n\t\t[0] = 1\r\n\tI[1]:\ttransition_types_0\r\n\t\t[0] = 4\r\n"
         "\tF[1]:\ttransition_dummy_times_0\r\n\t\t[0] = 0.5\r\n"
         "\tI[1]:\ttransitions_1\r\n\t\t[0] = 0\r\n\tI[1]:\ttransition_types_1\r\n\t\t[0] = 4\r\n"
         "\tF[1]:\ttransition_dummy_times_1\r\n\t\t[0] = 0.5\r\n";
}

// A model that records its flags and has one sub-object, "lid".
class FlagModel : public FakeBoneModel {
 public:
  // Changes only the bits in the mask, so a test would notice other flags being disturbed: 0x1
  // with mask 0x40000 switched on gives 0x40001, and switched off gives 0x1 again.
  void SetFlags(std::uint32_t mask, bool on) override { flags = on ? (flags | mask) : (flags & ~mask); }
  std::uint32_t flags = 0;
};

// Objects: a clerk without position (10), the lever (11), a crate (12) and
// a shelf (13), both plain props.
class ZORObjectStateFunctionsTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so the world is loaded before the clock is set to 10. Tests
  // count their times from there.
  ZORObjectStateFunctionsTest() { XQLogic::SetLogicClock(10.0f); }
  // The clock is shared by the whole process and must be put back for the tests that follow.
  ~ZORObjectStateFunctionsTest() override { XQLogic::SetLogicClock(0.0f); }

  // Calls a script function the way a script does, through the process stack. The stacks are
  // emptied first so that parameters left from an earlier call are not taken for this one's. The
  // row is added to 0x4000, so row 2 becomes 0x4002 and row 140 becomes 0x408C.
  int CallOn(ZORLogicObject& caller, std::int32_t row, const Params& params) {
    XQProcess& process = *caller.GetOwnerProcess();
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), false);
    return caller.CallScriptFunction();
  }
  // The clerk is the usual caller. It has no position, so effects on a placed object must come
  // from the name passed in.
  int Call(std::int32_t row, const Params& params) { return CallOn(w.Object(10), row, params); }
  ZORLogicObject& Lever() { return w.Object(11); }
  ZORLogicObjectPropMultiPosition& LeverProp() {
    return dynamic_cast<ZORLogicObjectPropMultiPosition&>(*Lever().GetTypedObject());
  }
  XQObject& Graphic(std::uint32_t id) { return *w.Object(id).GetGraphicsObject(); }
  static XQStateVariables& Vars() { return *XQLogicObject::GetStateVars(); }
  // The model is set through the position part. The typed pointer is returned so that tests can
  // inspect or extend the model afterwards.
  template <typename Model>
  Model* GiveModel(std::uint32_t id) {
    auto* model = new Model();
    dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition&>(*w.Object(id).GetTypedObject())
        .SetModel(model);
    return model;
  }

  // Declared before the world, so it is already in place while the world loads and outlives it.
  ScopedThrowingFatalReporter reporter;
  // The differences between the objects matter. The clerk's is_collisions_enabled is an integer,
  // to fail the type check; the lever has no such variable. The crate lacks new_state while the
  // shelf has it, so the two fail at different checks of the multi-position request.
  GameLogicWorld w{
      GameObjectBlock("clerk", "\tI:\tis_collisions_enabled = 1\r\n") +
          GameObjectBlock("lever", LeverVariables()) +
          GameObjectBlock("crate", PositionedObjectVariables() + "\tB:\tis_killed = FALSE\r\n") +
          GameObjectBlock("shelf", PositionedObjectVariables() + "\tI:\tnew_state = 0\r\n"),
      {{"clerk", 0}, {"lever", ZOR_LOBTYPE_PROP_MULTI_POSITION}, {"crate", 0x21000C}, {"shelf", 0x21000C}}};
};

TEST_F(ZORObjectStateFunctionsTest, ARequestedTransitionIsRunAndAwaitedByThePropsOwnScript) {
  // Without a request the wait is done at once.
  EXPECT_EQ(CallOn(Lever(), 140, {}), 1);

  // The lever rests in state 0, so asking for 1 starts a transition and sets both slots.
  EXPECT_EQ(Call(2, {RowText("lever"), RowInt(1)}), 1);
  EXPECT_EQ(Vars().GetInteger("lever", "new_state"), 1);
  EXPECT_EQ(Lever().m_persistentCallState[0], 1);
  EXPECT_EQ(Lever().m_interruptibleCallState[0], 1);
  // Asking again for the state already requested only marks it started.
  Lever().m_interruptibleCallState[0] = 0;
  // The requested state equals the stored one, so the call puts back the mark cleared above
  // without starting anything.
  EXPECT_EQ(Call(2, {RowText("lever"), RowInt(1)}), 1);
  EXPECT_EQ(Lever().m_interruptibleCallState[0], 1);

  // The function's own result of 2, not finished, comes out of CallScriptFunction as 0.
  EXPECT_EQ(CallOn(Lever(), 140, {}), 0);
  // The transition began at 10.0 and lasts 0.5, so 10.5 is the moment it ends. The timer has to be
  // checked by hand, since no game loop runs here.
  XQLogic::SetLogicClock(10.5f);
  Lever().CheckTimer();
  EXPECT_EQ(CallOn(Lever(), 140, {}), 1);
  // The finished wait has cleared both slots, which lets the request further down start afresh.
  EXPECT_EQ(Lever().m_persistentCallState[0], 0);
  EXPECT_EQ(Lever().m_interruptibleCallState[0], 0);
  EXPECT_EQ(Vars().GetInteger("lever", "current_state"), 1);

  // An event restarted the prop's script after the request: the wait
  // starts the requested transition itself.
  EXPECT_EQ(Call(2, {RowText("lever"), RowInt(0)}), 1);
  // Clearing the mark by hand stands for the restart; the persistent slot keeps the request alive.
  Lever().m_interruptibleCallState[0] = 0;
  // The result is 0 because the wait has just started the way back to state 0, and the clock has
  // not moved since.
  EXPECT_EQ(CallOn(Lever(), 140, {}), 0);
  EXPECT_EQ(Lever().m_interruptibleCallState[0], 1);

  // Forcing sets the state now.
  EXPECT_EQ(Call(90, {RowText("lever"), RowInt(1)}), 1);
  // The forced state shows at once, although the clock stands still and the move to 0 had just
  // been started.
  EXPECT_EQ(Vars().GetInteger("lever", "current_state"), 1);
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(2, {RowText("lever"), RowInt(-1)});
            }),
            "Assert failure: (PARAM_INT( 1 ) >= 0)");
}

TEST_F(ZORObjectStateFunctionsTest, PlainPropsAreRefusedByTheMultiPositionRows) {
  // The crate fails the first row at the new_state check, before its type is looked at. The shelf
  // passes that check and so reaches the type test.
  const struct {
    const char* what;
    std::function<int()> call;
    const char* message;
  } cases[] = {
      {"request",
       [&] {
         return Call(2, {RowText("crate"), RowInt(1)});
       },
       "Assert failure: (GetStateVars().GetIntegerVariable( objectNameHashed, ZOR_VARNAME_NEW_STATE ) >= 0)"},
      // A plain prop that carries "new_state" is refused by its type.
      {"request on a plain prop",
       [&] {
         return Call(2, {RowText("shelf"), RowInt(1)});
       },
       "a_set_multi_position_state( 'shelf' ): object is not a multi-position prop."},
      {"force",
       [&] {
         return Call(90, {RowText("crate"), RowInt(1)});
       },
       "a_force_multi_position_state( 'crate' ): object is not a multi-position prop."},
      {"wait", [&] { return CallOn(w.Object(12), 140, {}); },
       "a_wait_for_multi_position_transition( 'crate' ): object is not a multi-position prop."},
  };
  // Each case runs twice. The throwing reporter captures the message; then a returning one shows
  // that the function still ends normally with 1 after its report.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(QyFatalTextOf(c.call), c.message);
    // Lives for one pass of the loop, so the next case has the throwing reporter again.
    const ScopedReturningReporter returning;
    EXPECT_EQ(c.call(), 1);
  }
  // A name that matches no object is caught by the assertion, before state or type is examined.
  EXPECT_EQ(QyFatalTextOf([&] { Call(2, {RowText("nobody"), RowInt(1)}); }), "Assert failure: (ptrLOB)");
}

TEST_F(ZORObjectStateFunctionsTest, AttachingNeedsTheHoldersBoneAndStartsFromTheIdentity) {
  // Two bones are added so that the lookup has to pick one by its id. The value AddBone returns
  // for 2630 is what the attached object must hold later.
  auto* shelfModel = GiveModel<FakeBoneModel>(13);
  shelfModel->AddBone(5000, XQVector3(0.0f, 1.0f, 0.0f));
  const std::int32_t hand = shelfModel->AddBone(2630, XQVector3(0.0f, 2.0f, 0.0f));
  // The crate is moved away from the origin, so a transform reset by mistake would show.
  XQMatrix4 placed = XQMatrix4::GetIdentity();
  placed.pos = XQVector3(4.0f, 0.0f, 4.0f);
  w.Object(12).SetTransform(placed);

  // A bone the holder lacks leaves the object where it was.
  EXPECT_EQ(Call(99, {RowText("crate"), RowText("shelf"), RowInt(1234)}), 1);
  EXPECT_EQ(Graphic(12).m_pAttachedToModel, nullptr);
  EXPECT_EQ(Graphic(12).GetLocalTransform().pos, XQVector3(4.0f, 0.0f, 4.0f));

  EXPECT_EQ(Call(99, {RowText("crate"), RowText("shelf"), RowInt(2630)}), 1);
  // The attachment refers to the shelf's logic object, not to its model.
  EXPECT_EQ(Graphic(12).m_pAttachedToModel, &w.Object(13));
  EXPECT_EQ(Graphic(12).m_attachedToBone, hand);
  EXPECT_EQ(Call(103, {RowText("crate")}), 1);
  // Detaching clears the link again.
  EXPECT_EQ(Graphic(12).m_pAttachedToModel, nullptr);

  // A holder without a model.
  EXPECT_EQ(QyFatalTextOf([&] {
              // The roles are swapped: the crate is now the holder, and it was never given a
              // model.
              Call(99, {RowText("shelf"), RowText("crate"), RowInt(2630)});
            }),
            "Assert failure: (ptrLOB2->GetZORGraphicsObject()->GetModel())");
  // The second name has its own assertion, so the message tells which of the two was not found.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(99, {RowText("crate"), RowText("nobody"), RowInt(2630)});
            }),
            "Assert failure: (ptrLOB2)");
}

TEST_F(ZORObjectStateFunctionsTest, ShadowsCollisionsAndPickingSetTheVariableAndTheObject) {
  // The crate gets a model that keeps its flags, because picking is visible only there.
  auto* model = GiveModel<FlagModel>(12);
  XQObject& crate = Graphic(12);
  EXPECT_EQ(Call(136, {RowText("crate")}), 1);
  EXPECT_TRUE(Vars().GetBoolean("crate", "casts_shadow"));
  EXPECT_EQ(crate.m_castsShadow, 1u);
  // Radius and strength get different values, so writing one into the other's variable or field
  // would be noticed.
  EXPECT_EQ(Call(138, {RowText("crate"), RowFloat(2.5f)}), 1);
  EXPECT_EQ(Call(139, {RowText("crate"), RowFloat(0.25f)}), 1);
  EXPECT_EQ(Vars().GetFloat("crate", "shadow_radius"), 2.5f);
  EXPECT_EQ(crate.m_shadowRadius, 2.5f);
  EXPECT_EQ(Vars().GetFloat("crate", "shadow_strength"), 0.25f);
  EXPECT_EQ(crate.m_shadowStrength, 0.25f);
  EXPECT_EQ(Call(137, {RowText("crate")}), 1);
  EXPECT_FALSE(Vars().GetBoolean("crate", "casts_shadow"));
  EXPECT_EQ(crate.m_castsShadow, 0u);

  // Switched off before on, so that both directions are seen to change something.
  EXPECT_EQ(Call(144, {RowText("crate")}), 1);
  EXPECT_FALSE(Vars().GetBoolean("crate", "is_collisions_enabled"));
  EXPECT_FALSE(crate.IsCollisionModelEnabled());
  EXPECT_EQ(Call(143, {RowText("crate")}), 1);
  EXPECT_TRUE(crate.IsCollisionModelEnabled());
  // Both rows report the enabling row's text.
  for (const std::int32_t row : {143, 144}) {
    // The lever has no such variable. Its name resolves to itself, hence the same name on both
    // sides of the arrow.
    EXPECT_EQ(QyFatalTextOf([&] { Call(row, {RowText("lever")}); }),
              "clerk : a_collisions_enable( 'lever'->'lever' ) - object doesn't have 'is_collisions_enabled' "
              "variable")
        << row;
  }
  // Here the variable exists but is an integer, so the lookup succeeds and the type assertion
  // fails.
  EXPECT_EQ(QyFatalTextOf([&] { Call(144, {RowText("clerk")}); }),
            "Assert failure: (dataType == XQ_NDT_BOOLEAN)");

  // The flags start at 0, so the exact value shows that no other bit was set.
  EXPECT_EQ(Call(283, {RowText("crate")}), 1);
  EXPECT_EQ(model->flags, 0x40000u);
  EXPECT_EQ(Call(284, {RowText("crate")}), 1);
  EXPECT_EQ(model->flags, 0u);
  EXPECT_EQ(QyFatalTextOf([&] { Call(284, {RowText("nobody")}); }),
            "a_pnc_disable: object \"nobody\" not found.");
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(289, {RowText("crate"), RowText("lid"), RowInt(0)});
            }),
            "a_set_sub_object_visibility: \"crate\" does not have a sub object \"lid\".");
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(289, {RowText("nobody"), RowText("lid"), RowInt(0)});
            }),
            "a_set_sub_object_visibility: object \"nobody\" not found.");
}

TEST_F(ZORObjectStateFunctionsTest, KillingStopsTheScriptButKeepsTheObjectShown) {
  auto* model = GiveModel<FakeBoneModel>(12);
  // Set to running first, so the stopped status below must come from the kill.
  w.Object(12).GetOwnerProcess()->SetStatus(RS_RUNNING);
  EXPECT_EQ(Call(157, {RowText("crate")}), 1);
  EXPECT_EQ(w.Object(12).GetOwnerProcess()->GetStatus(), RS_STOPPED);
  EXPECT_TRUE(Vars().GetBoolean("crate", "is_killed"));
  // Model and rendering are untouched: a killed object is still drawn.
  EXPECT_EQ(Graphic(12).GetModel(), model);
  EXPECT_EQ(Graphic(12).m_renderingEnabled, 1u);

  EXPECT_EQ(Call(141, {RowText("crate")}), 1);
  EXPECT_EQ(Call(159, {RowText("crate")}), 1);
  EXPECT_EQ(QyFatalTextOf([&] { Call(159, {RowText("nobody")}); }), "Assert failure: (ptrLOB)");
}

}  // namespace
