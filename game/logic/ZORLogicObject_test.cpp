// The game's logic objects: typed parts, script-function dispatch, the saved
// record, the reach and sight tests and the sequence helpers.

#include "game/logic/ZORLogicObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/QyPhysicsManager.h"
#include "game/audio/ZORLogicObjectBgm.h"
#include "game/characters/ZORActor.h"
#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORActorAgilePlayer.h"
#include "game/characters/ZORActorBird.h"
#include "game/characters/ZORLogicObjectActorBird.h"
#include "game/interface/ZORNotepadManager.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicObjectActor.h"
#include "game/logic/ZORLogicObjectActorPartner.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "game/logic/ZORLogicObjectAudioEnvironmental.h"
#include "game/logic/ZORLogicObjectAudioReverb.h"
#include "game/logic/ZORLogicObjectNoPosition.h"
#include "game/logic/ZORLogicObjectNotepad.h"
#include "game/logic/ZORLogicObjectProp.h"
#include "game/logic/ZORLogicObjectPropMultiPosition.h"
#include "game/logic/ZORLogicObjectSceneManager.h"
#include "game/logic/ZORLogicObjectSimpleActor.h"
#include "game/logic/ZORLogicTestHelpers.h"
#include "tests/support/BirdWorld.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/RowParams.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptEventManager.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

using ZORLogicTestHelpers::ModelLine;

// The objects every test has: ids 10 on in this order.
std::vector<std::pair<std::string, std::int32_t>> CommonObjects() {
  // The order matters, because the fixture's accessors turn positions into ids: "hero" is 10,
  // "guard" 11, "door" 14 and "c" 17. Inserting an object in the middle would silently shift the
  // ones after it, so add new ones at the end.
  return {{"hero", ZOR_LOBTYPE_PLAYER},
          {"guard", 0xF0006},
          {"crate", 0x21000C},
          {"ctrl", 0},
          {"door", 0x21000E},
          {"a", 0},
          {"b", 0},
          {"c", 0}};
}

// The values are chosen for particular tests. The guard's 5.0 is the edge of its sight, "crate"
// leaves out settings whose absence must be reported, and "ctrl" has a positioning entity of the
// wrong type. The group ids of "a", "b" and "c" are 0, 4 and 0, so the next sync group is 5.
std::string CommonVariables() {
  return GameObjectBlock("hero", ModelLine("hero")) +
         GameObjectBlock("guard", ModelLine("guard") + "\tF:\tsight_distance = 5.0\r\n") +
         GameObjectBlock("crate",
                         "\tF:\tinteract_distance = 1.5\r\n\tS:\tpositioning_entity = \"hinge\"\r\n") +
         GameObjectBlock("ctrl", "\tI:\tpositioning_entity = 3\r\n") +
         GameObjectBlock("door",
                         "\tS[2]:\tseq_names\r\n\t\t[0] = \"open_seq\"\r\n\t\t[1] = \"close_seq\"\r\n"
                         "\tI[3]:\topen_seq\r\n\t\t[0] = 7\r\n\t\t[1] = 8\r\n\t\t[2] = 9\r\n"
                         "\tI:\tobjcode_offset = 10\r\n\tB:\tseq_sync_ready = TRUE\r\n") +
         GameObjectBlock("a", "\tI:\tseq_sync_grp_id = 0\r\n\tS:\tpositioning_entity = \"\"\r\n") +
         GameObjectBlock("b", "\tI:\tseq_sync_grp_id = 4\r\n") +
         GameObjectBlock("c", "\tI:\tseq_sync_grp_id = 0\r\n");
}

// Shared world for most tests below. Its objects are reached by id, and state variables are read
// back through the core, so a test sees what other parts of the game would see.
class ZORLogicObjectTest : public ::testing::Test {
 protected:
  // The alias makes "hero" the player, which is what an empty object parameter resolves to.
  ZORLogicObjectTest() { w.Core().GetAliasManager()->SetAlias("player", "hero"); }

  ZORLogicObject& Hero() { return w.Object(10); }
  ZORLogicObject& Guard() { return w.Object(11); }
  ZORLogicObject& Crate() { return w.Object(12); }
  ZORLogicObject& Ctrl() { return w.Object(13); }
  ZORLogicObject& Door() { return w.Object(14); }
  std::int32_t Var(const char* object, const char* name) {
    return w.Core().GetStateVariables()->GetInteger(object, name);
  }

  // Members are constructed in order and destroyed in reverse, so as the first one the reporter is
  // in force while the world is built and while it is torn down.
  ScopedThrowingFatalReporter reporter;
  // Made before the world, so that the objects let go of them first.
  FakeBoneModel guardModel;
  FakeBoneModel heroModel;
  GameLogicWorld w{CommonVariables(), CommonObjects()};
};

// --- Typed parts ------------------------------------------------------------------------------

TEST(ZORLogicObjectTypedPartTest, EachTypeGetsItsPartAndPositionedPartsTheirBody) {
  ScopedThrowingFatalReporter reporter;
  struct Case {
    std::int32_t type;
    std::function<bool(XQLogicObjectBase*)> isPart;
    std::function<bool(XQObject*)> isBody;  // null: no position
  };
  // The argument carries nothing but a type: a null ZORLogicObjectProp pointer makes
  // decltype(sample) the target of the cast. The pointer itself is never followed.
  auto part = [](auto* sample) {
    return [](XQLogicObjectBase* p) { return dynamic_cast<decltype(sample)>(p) != nullptr; };
  };
  auto body = [](auto* sample) {
    return [](XQObject* o) { return dynamic_cast<decltype(sample)>(o) != nullptr; };
  };
  const std::vector<Case> cases = {
      {0, part(static_cast<ZORLogicObjectNoPosition*>(nullptr)), nullptr},
      {1, part(static_cast<ZORLogicObjectNoPosition*>(nullptr)), nullptr},
      {2, part(static_cast<ZORLogicObjectNoPosition*>(nullptr)), nullptr},
      {22, part(static_cast<ZORLogicObjectNoPosition*>(nullptr)), nullptr},
      {23, part(static_cast<ZORLogicObjectNoPosition*>(nullptr)), nullptr},
      {32, part(static_cast<ZORLogicObjectNoPosition*>(nullptr)), nullptr},
      {3, part(static_cast<ZORLogicObjectSceneManager*>(nullptr)), nullptr},
      {25, part(static_cast<ZORLogicObjectNotepad*>(nullptr)), nullptr},
      {34, part(static_cast<ZORLogicObjectBgm*>(nullptr)), nullptr},
      {0x30005, part(static_cast<ZORLogicObjectSimpleActor*>(nullptr)),
       body(static_cast<ZORSimpleActor*>(nullptr))},
      {0x70021, part(static_cast<ZORLogicObjectActorBird*>(nullptr)),
       body(static_cast<ZORActorBird*>(nullptr))},
      {0xF0006, part(static_cast<ZORLogicObjectActor*>(nullptr)), body(static_cast<ZORActorAgile*>(nullptr))},
      {0xF000A, part(static_cast<ZORLogicObjectActorPartner*>(nullptr)),
       body(static_cast<ZORActorAgile*>(nullptr))},
      {0x1F000B, part(static_cast<ZORLogicObjectActorPlayer*>(nullptr)),
       body(static_cast<ZORActorAgilePlayer*>(nullptr))},
      {0x21000C, part(static_cast<ZORLogicObjectProp*>(nullptr)),
       body(static_cast<XQObjectForSetsRW*>(nullptr))},
      {0x21000D, part(static_cast<ZORLogicObjectProp*>(nullptr)),
       body(static_cast<XQObjectForSetsRW*>(nullptr))},
      {0x21000F, part(static_cast<ZORLogicObjectProp*>(nullptr)),
       body(static_cast<XQObjectForSetsRW*>(nullptr))},
      {0x210010, part(static_cast<ZORLogicObjectProp*>(nullptr)),
       body(static_cast<XQObjectForSetsRW*>(nullptr))},
      {0x21000E, part(static_cast<ZORLogicObjectPropMultiPosition*>(nullptr)),
       body(static_cast<XQObjectForSetsRW*>(nullptr))},
      {0x810012, part(static_cast<ZORLogicObjectAudioEnvironmental*>(nullptr)),
       body(static_cast<XQObjectForSetsRW*>(nullptr))},
      {0x810013, part(static_cast<ZORLogicObjectAudioReverb*>(nullptr)),
       body(static_cast<XQObjectForSetsRW*>(nullptr))},
  };
  // All the cases share one world, so objects and variables are gathered first and the checks run
  // afterwards, matched up by index.
  std::vector<std::pair<std::string, std::int32_t>> objects;
  std::string variables;
  for (const Case& c : cases) {
    // The name holds the type in decimal, so 0x30005 becomes "object_196613". Names have to differ
    // because the variables are looked up by object name.
    const std::string name = "object_" + std::to_string(c.type);
    objects.emplace_back(name, c.type);
    // The extra settings of the background music part. The list name "quiet" is the one that the
    // "aml_quiet" block further down provides.
    const std::string bgm =
        "\tS:\taml_name = \"quiet\"\r\n\tI:\tmin_time = 1\r\n\tI:\tmax_time = 2\r\n"
        "\tB:\tprint_debug_info = FALSE\r\n\tB:\tignore_delay_initially = FALSE\r\n";
    // Each object names a model, whether or not its part uses one. The music and bird types also
    // get their own variables, without which their parts could not be set up from this text.
    variables += GameObjectBlock(
        name, ModelLine("any") + (c.type == 34 ? bgm : "") + (c.type == 0x70021 ? BirdVariableLines() : ""));
  }
  // The background music reads its list from the music catalogue.
  variables +=
      GameObjectBlock("aml_quiet", "\tS[0]:\ttags\r\n\tF[0]:\tattenuations\r\n") +
      GameObjectBlock("music",
                      "\tS[0]:\tmusic_tags\r\n\tS[0]:\tmusic_filenames\r\n\tI[0]:\tmusic_num_layers\r\n");
  GameLogicWorld w(variables, objects);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Ids follow the order of the list, so case i is the object i places after the first id.
    ZORLogicObject& lob = w.Object(GameLogicWorld::kFirstObjectId + static_cast<std::uint32_t>(i));
    SCOPED_TRACE(cases[i].type);
    EXPECT_EQ(lob.GetType(), cases[i].type);
    EXPECT_TRUE(cases[i].isPart(lob.GetTypedObject()));
    if (cases[i].isBody) {
      EXPECT_TRUE(cases[i].isBody(lob.GetGraphicsObject()));
    } else {
      // A type without a position must not come from the positioned base at all; checking just for
      // a missing graphics object would let such a mistake through.
      EXPECT_EQ(dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(lob.GetTypedObject()), nullptr);
    }
  }
  // The first game object of the core added the player's event, once.
  std::int32_t added = 0;
  // Goes through all the slots instead of stopping at the first match, because a second
  // registration of the same event is what this has to catch. The world holds many game objects,
  // and each of them could have added it.
  for (std::uint32_t slot = 0; slot < XQ_MAX_SCRIPT_EVENTS; ++slot) {
    added += w.Core().GetScriptEventManager()->GetEvent(slot) == &ZORPlayerScriptEvent::Instance() ? 1 : 0;
  }
  EXPECT_EQ(added, 1);
  EXPECT_TRUE(w.Core().HasPlayerScriptEvent());
}

TEST_F(ZORLogicObjectTest, AnUnknownTypeIsFatalInDecimalAndHex) {
  XQProcess process;
  // Made outside the world, so the type under test is passed straight to CreateTypedObject.
  ZORLogicObject odd(&process, "odd");
  // 24 is a gap between the handled types 23 and 25. The second number, 0x10004, is 65540 in
  // decimal, which shows that the two notations in the message agree.
  EXPECT_EQ(QyFatalTextOf([&] { odd.CreateTypedObject(24); }),
            "Object type 24 (00000018) not handled in ZORLogic");
  EXPECT_EQ(QyFatalTextOf([&] { odd.CreateTypedObject(0x10004); }),
            "Object type 65540 (00010004) not handled in ZORLogic");
  // The neighbour on the other side of the gap still gets its part.
  ZORLogicObject notepad(&process, "note");
  notepad.CreateTypedObject(25);
  EXPECT_NE(dynamic_cast<ZORLogicObjectNotepad*>(notepad.GetTypedObject()), nullptr);
}

TEST(ZORLogicObjectNotepadTest, ItsStateCanBeStoredOnlyWhenItsVariableNamesANotepad) {
  // Each save, a notepad object has the notepad its "notepad_script_name"
  // names write its entries back: a missing or mistyped name, or one no
  // notepad has, would be a fatal report there, so a restore asks first.
  ScopedThrowingFatalReporter reporter;
  const std::string variables = GameObjectBlock("diary_note", "\tS:\tnotepad_script_name = \"diary\"\r\n") +
                                GameObjectBlock("lost_note", "\tS:\tnotepad_script_name = \"lost\"\r\n") +
                                GameObjectBlock("number_note", "\tI:\tnotepad_script_name = 3\r\n") +
                                GameObjectBlock("bare_note", "\tI:\tother = 3\r\n");
  GameLogicWorld w(variables, {});
  // The one notepad that exists. "lost_note" therefore has a variable of the right type and fails
  // only because no notepad goes by that name.
  w.Logic().GetNotepadManager()->CreateNotepad("diary");
  XQStateVariables& vars = *w.Core().GetStateVariables();
  const struct {
    const char* object;
    bool can;
  } cases[] = {{"diary_note", true}, {"lost_note", false}, {"number_note", false}, {"bare_note", false}};
  XQProcess process;
  for (const auto& c : cases) {
    ZORLogicObject note(&process, c.object);
    note.CreateTypedObject(25);
    // The four cases cover a good name, an unknown one, a variable of the wrong type and a missing
    // variable. The question itself must not raise a report, since the throwing reporter would end
    // the test.
    EXPECT_EQ(note.GetTypedObject()->HasStateVariables(vars), c.can) << c.object;
    // Storing is tried where the answer was yes, to show that the answer can be relied on; in the
    // other cases a report would be expected.
    if (c.can) {
      EXPECT_NO_THROW(note.GetTypedObject()->StoreStateInVariables()) << c.object;
    }
  }
}

TEST_F(ZORLogicObjectTest, TheFallbackModelFlagFollowsTheModelFiles) {
  w.files = {"data/paris/graphics/objects/hero/hero.qpc", "data/global/graphics/objects/guard/guard.qpc"};
  // Makes a fresh object for each question, because the flag is settled while the typed part is
  // created and later changes to the file list would not show in an old part.
  const auto flagOf = [&](const char* name, std::int32_t type) {
    XQProcess process;
    ZORLogicObject lob(&process, name);
    lob.CreateTypedObject(type);
    return static_cast<int>(lob.GetTypedObject()->GetForceDefaultModel());
  };
  EXPECT_EQ(flagOf("hero", ZOR_LOBTYPE_PLAYER), 0);  // in the section
  EXPECT_EQ(flagOf("guard", 0xF0006), 0);            // only in "global"
  w.files.clear();
  EXPECT_EQ(flagOf("guard", ZOR_LOBTYPE_PARTNER), 1);  // nowhere
  w.files = {"data/paris/graphics/objects/hero/hero.qpc"};
  // The hero's file is listed again just above, so a 1 here can come from the core's switch and
  // not from a missing file.
  w.Core().m_alwaysForceDefaultModel = 1;
  EXPECT_EQ(flagOf("hero", ZOR_LOBTYPE_PLAYER), 1);  // forced though it exists
  // A walking character must name its model.
  EXPECT_EQ(QyFatalTextOf([&] { flagOf("crate", 0xF0006); }),
            "String variable 'crate.loading_name_model' not found in any scope");
}

// --- Script-function dispatch ------------------------------------------------------------------

// A game object whose game table is the test's: every row records the row
// index and answers from the script of answers.
class TableObject : public ZORLogicObject {
 public:
  using ZORLogicObject::ZORLogicObject;
  // Rows are plain functions, so the test object is recovered from the caller. The row logs the
  // index of the latest lookup with the first two parameters, then takes the next scripted answer,
  // or 1 when none is left. It reads two parameters without checking, so calls must be made with
  // at least two.
  static int Row(XQLogicObject* caller, XQExprCell* params) {
    auto* self = static_cast<TableObject*>(caller);
    self->seen.push_back({self->row, params[0].i, params[1].i});
    if (self->answers.empty()) return 1;
    const int answer = self->answers.front();
    self->answers.erase(self->answers.begin());
    return answer;
  }
  struct Seen {
    std::size_t row;
    std::int32_t first;
    std::int32_t second;
  };
  std::vector<Seen> seen;
  std::vector<int> answers;
  // Counts table reads, so that a test can show that a refused id was turned away before the table
  // was touched.
  std::size_t lookups = 0;

 protected:
  // Stores the index for Row, which cannot otherwise tell through which entry it was called. The
  // lookup is const, hence the cast; the test's objects are not const themselves.
  XQScriptFunction GetGameScriptFunction(std::size_t index) const override {
    auto* self = const_cast<TableObject*>(this);
    ++self->lookups;
    self->row = index;
    return &Row;
  }

 private:
  std::size_t row = 0;
};

// Drives an object of type 0 on a process of the test's own, apart from the objects and scripts of
// the world.
class ZORLogicObjectDispatchTest : public ZORLogicObjectTest {
 protected:
  ZORLogicObjectDispatchTest() { lob.CreateTypedObject(0); }
  // Plays the part of a script making a call: two integers on the stack, then a pending function
  // id with a parameter count of 2. The stacks are emptied first because a call that is still
  // waiting keeps its parameters there. To run a waiting call again, use CallScriptFunction, not
  // this.
  int Dispatch(std::int32_t id, std::int32_t first = 5, std::int32_t second = 6) {
    process.EmptyStacks();
    process.PushValue(XQExprCell::Int(first), TY_INT);
    process.PushValue(XQExprCell::Int(second), TY_INT);
    process.SetPendingFunction(id, 2, false);
    return lob.CallScriptFunction();
  }

  // Declared before the object, which is given its address; the process is then constructed first
  // and destroyed last.
  XQProcess process;
  TableObject lob{&process, "table"};
};

// Uses both ends of the table. The row is the id less 0x4000, so 0x414C gives 0x14C, which is 332,
// the last row.
TEST_F(ZORLogicObjectDispatchTest, TheBlockRunsItsRowsInIdOrder) {
  EXPECT_EQ(Dispatch(0x4000), 1);
  EXPECT_EQ(Dispatch(0x414C, 7, 8), 1);
  ASSERT_EQ(lob.seen.size(), 2u);
  EXPECT_EQ(lob.seen[0].row, 0u);
  EXPECT_EQ(lob.seen[1].row, 332u);
  EXPECT_EQ(lob.seen[1].first, 7);
  EXPECT_EQ(lob.seen[1].second, 8);
  // Done: the parameters are gone and no call is pending.
  EXPECT_EQ(process.GetPendingFunction(), -1);
  EXPECT_EQ(process.GetTopOfExprStack(), 0u);
}

// A game object whose row 2 is not built yet (the shared row), whatever
// the table holds.
class UnbuiltRowObject : public ZORLogicObject {
 public:
  using ZORLogicObject::ZORLogicObject;

 protected:
  // Replaces a single row and leaves the rest to the real table, so the same object has a row that
  // is built and one that is not.
  XQScriptFunction GetGameScriptFunction(std::size_t index) const override {
    return index == 2 ? &XQLogicObject::NotImplementedScriptFunction
                      : ZORLogicObject::GetGameScriptFunction(index);
  }
};

// A restored save may name a function that its process was waiting in. This asks beforehand
// whether that id can be called, with no call being made.
TEST_F(ZORLogicObjectDispatchTest, ARestoredCallMayWaitOnTheGameBlockButNotPastIt) {
  EXPECT_TRUE(lob.HasScriptFunction(0x4000));
  EXPECT_TRUE(lob.HasScriptFunction(0x414C));
  EXPECT_FALSE(lob.HasScriptFunction(0x414D)) << "past the game's table";
  EXPECT_FALSE(lob.HasScriptFunction(0x4FFF));
  // The framework's blocks keep their own answer.
  EXPECT_EQ(lob.HasScriptFunction(0x3000), lob.XQLogicForChaptersForSetsObject::HasScriptFunction(0x3000));
  // A row that is not built yet cannot be waited on.
  UnbuiltRowObject plain(&process, "plain");
  // 0x4002 is row 2, the one this object replaces; 0x4000 is row 0 and comes from the real table.
  EXPECT_FALSE(plain.HasScriptFunction(0x4002));
  EXPECT_TRUE(plain.HasScriptFunction(0x4000));
}

// The table has 333 rows, 0 to 332, so 0x414D is the first id past it, while 0x4FFF is row 4095 of
// the same block. Both must be refused by the same size check.
TEST_F(ZORLogicObjectDispatchTest, IdsPastTheTableAndBelowTheBlockGoElsewhere) {
  EXPECT_EQ(QyFatalTextOf([&] { Dispatch(0x414D); }),
            "Assert failure: (actualFunctionIndex < ms_functionTableZORLogicObjectSize)");
  EXPECT_EQ(QyFatalTextOf([&] { Dispatch(0x4FFF); }),
            "Assert failure: (actualFunctionIndex < ms_functionTableZORLogicObjectSize)");
  // 0x3FFF belongs to the sets level, whose table is shorter.
  EXPECT_EQ(QyFatalTextOf([&] { Dispatch(0x3FFF); }),
            "Assert failure: (actualFunctionIndex < ms_functionTableXQLogicForChaptersForSetsObjectSize)");
  // None of the three ids got as far as a lookup, so the size check comes before the table is
  // read.
  EXPECT_EQ(lob.lookups, 0u);
  {
    // With a reporter that returns, the code after the failed check runs too. The call must then
    // give 0 after a single report and stay pending, not count as done.
    const ScopedReturningReporter returning;
    EXPECT_EQ(Dispatch(0x414D), 0);
    EXPECT_EQ(ScopedReturningReporter::Messages().size(), 1u);
  }
  EXPECT_EQ(lob.lookups, 0u);  // no row is read past the table
  EXPECT_EQ(process.GetPendingFunction(), 0x414D);
}

TEST_F(ZORLogicObjectDispatchTest, AWaitingCallRunsAgainWithTheSameParameters) {
  // What the row answers on its three runs. Both 2 and 0 mean that the call is not finished and
  // come out as 0; the 1 ends it.
  lob.answers = {2, 0, 1};
  EXPECT_EQ(Dispatch(0x4010, 11, 12), 0);
  // Runs the pending call directly. Dispatch would push the parameters afresh and so hide the loss
  // of the first ones.
  EXPECT_EQ(lob.CallScriptFunction(), 0);
  EXPECT_EQ(process.GetPendingFunction(), 0x4010);
  EXPECT_EQ(lob.CallScriptFunction(), 1);
  ASSERT_EQ(lob.seen.size(), 3u);
  // The row must see the same values on each run, so a waiting call may not take its parameters
  // off the stack until it is done.
  for (const TableObject::Seen& s : lob.seen) {
    EXPECT_EQ(s.row, 0x10u);
    EXPECT_EQ(s.first, 11);
    EXPECT_EQ(s.second, 12);
  }
  EXPECT_EQ(process.GetPendingFunction(), -1);
  EXPECT_EQ(process.GetTopOfExprStack(), 0u);
}

TEST_F(ZORLogicObjectTest, RowsStillToComeAreTheSharedNotImplementedRow) {
  XQProcess process;
  UnbuiltRowObject lob(&process, "plain");
  lob.CreateTypedObject(0);
  // 0x4002 is 16386 in decimal, the form used in the message. No parameters are pushed, as the
  // shared row reports before any would matter.
  process.SetPendingFunction(0x4002, 0, false);
  EXPECT_EQ(QyFatalTextOf([&] { lob.CallScriptFunction(); }), "Function 16386 not implemented by any class");
}

// --- Player parameter, positioning entity, cached settings ------------------------------------

TEST_F(ZORLogicObjectTest, AnEmptyObjectParameterMeansThePlayer) {
  const char* out = nullptr;
  Crate().ResolvePlayerParameter("", out);
  EXPECT_STREQ(out, "hero");
  Crate().ResolvePlayerParameter(nullptr, out);
  EXPECT_STREQ(out, "hero");
  Crate().ResolvePlayerParameter("guard", out);
  EXPECT_STREQ(out, "guard");
  // Done last, because the calls above depend on the alias. Without it there is no player to fall
  // back on, and that is reported instead of giving an empty name.
  w.Core().GetAliasManager()->RemoveAlias("player");
  EXPECT_EQ(QyFatalTextOf([&] { Crate().ResolvePlayerParameter("", out); }),
            "Assert failure: (GetLogicCore().GetAliasManager().RetrieveAliasValueAsString( ZOR_NAME_PLAYER, "
            "outParam ))");
}

// A positioned part whose model is the test's, loaded without files.
class HandedModelPart : public ZORLogicObjectProp {
 public:
  // Takes the model from the test, which also remains responsible for it; the part just points to
  // it.
  HandedModelPart(XQLogicObject* owner, XQModel* model) : ZORLogicObjectProp(owner), m_model(model) {}
  // Ignores both names, so the code around the load runs as usual although no file exists.
  void LoadModel(const char* /*model*/, const char* /*animations*/) override { m_ptrModel = m_model; }
  // Drops the pointer without deleting, because the model lives on the test's stack.
  void RemoveModel() override { m_ptrModel = nullptr; }

 private:
  XQModel* m_model;
};

// Keeps each name it is given, so that a call with a wrong name and a call that should not have
// been made can both be seen.
class EntityModel : public FakeBoneModel {
 public:
  void SetPositioningEntity(const char* name) override { entities.emplace_back(name); }
  std::vector<std::string> entities;
};

class HandedObject : public ZORLogicObject {
 public:
  using ZORLogicObject::ZORLogicObject;
  // Puts in a part made by the test, where CreateTypedObject would make the part for the type
  // itself.
  void Use(std::int32_t type, XQLogicObjectBase* part) {
    m_type = type;
    SetTypedObject(part);
  }
};

TEST_F(ZORLogicObjectTest, ThePositioningEntityComesFromAStringVariable) {
  // Declared before the objects whose parts point to it, so it is still there when they are
  // destroyed.
  EntityModel model;
  XQProcess process;
  // A new object, but with the name of one in the world; the variables are found by name, so it
  // gets the "hinge" setting.
  HandedObject crate(&process, "crate");
  crate.Use(0x21000C, new HandedModelPart(&crate, &model));
  crate.LoadModel("crate", "crate");
  EXPECT_EQ(model.entities, std::vector<std::string>{"hinge"});

  HandedObject empty(&process, "a");  // an empty "positioning_entity"
  empty.Use(0x21000C, new HandedModelPart(&empty, &model));
  empty.LoadModel("a", "a");
  // Still the one entry from "crate": an empty name must not reach the model as a call with an
  // empty string.
  EXPECT_EQ(model.entities.size(), 1u);

  HandedObject ctrl(&process, "ctrl");  // an integer "positioning_entity"
  ctrl.Use(0x21000C, new HandedModelPart(&ctrl, &model));
  // The wrong type is noticed while the model loads, not when the object is made, so the load is
  // what has to be wrapped.
  EXPECT_EQ(QyFatalTextOf([&] { ctrl.LoadModel("ctrl", "ctrl"); }),
            "\"ctrl\": \"positioning_entity\" property must be a single string.");
  HandedObject door(&process, "door");  // no variable
  door.Use(0x21000C, new HandedModelPart(&door, &model));
  door.LoadModel("door", "door");
  EXPECT_EQ(model.entities.size(), 1u);
  crate.ReleaseModel();
  empty.ReleaseModel();
}

// The settings are not alike when they are missing: interactability has a default and passes
// silently, whereas the height and the route are reported by name.
TEST_F(ZORLogicObjectTest, InteractionSettingsAreReadOnceAndMissingOnesReported) {
  EXPECT_TRUE(Crate().IsInteractable());  // no variable: interactable
  EXPECT_FLOAT_EQ(Crate().GetInteractDistance(), 1.5f);
  EXPECT_EQ(QyFatalTextOf([&] { Crate().GetInteractHeight(); }),
            "Float variable 'crate.interact_height' not found in any scope");
  EXPECT_EQ(QyFatalTextOf([&] { Crate().GetAutoRoute(); }),
            "Integer variable 'crate.auto_route' not found in any scope");
  // Asks for the same two settings again with a reporter that returns, to show the value that
  // callers then carry on with: zero for both.
  const ScopedReturningReporter returning;
  EXPECT_EQ(Crate().GetInteractHeight(), 0.0f);
  EXPECT_EQ(Crate().GetAutoRoute(), 0);
}

// --- The saved record ---------------------------------------------------------------------------

class ZORLogicObjectRecordTest : public ZORLogicObjectTest {
 protected:
  // Returns a copy of the bytes, since the buffer goes away with the local writer. The version is
  // read after the object has written its chunk, so it is the one the object chose.
  std::vector<std::uint8_t> Write(const ZORLogicObject& lob, std::uint32_t* version = nullptr) {
    XQSaveGameChunkWriter writer("LOB_____", 0);
    lob.WriteSaveChunk(writer);
    if (version) *version = writer.GetId().GetVersion();
    const unsigned char* data = writer.GetDataBuffer().GetData();
    return {data, data + writer.GetDataBuffer().GetSize()};
  }
  // Wraps the bytes in a whole save image with a single chunk and finds that chunk again by name
  // and version, so the object reads it as it would from a real save. The result is the object's
  // own code, or -1 when the chunk is not found, which no test expects.
  std::int32_t Read(ZORLogicObject& lob, const std::vector<std::uint8_t>& data, std::uint32_t version = 1) {
    image = SaveImageBuilder().Add("LOB_____", data, {}, 0, version).Build();
    saveImage = std::make_unique<XQSaveGameImage>(image.data(), static_cast<std::uint32_t>(image.size()));
    const XQSaveGameChunkHeader* chunk =
        saveImage->FindChunk(nullptr, XQSaveGameChunkId("LOB_____", 0, version), 0);
    EXPECT_NE(chunk, nullptr);
    return chunk ? lob.ReadSaveChunk(*chunk) : -1;
  }
  // Holds the bytes that the save image is given a pointer to. It is declared first so that it
  // outlives the image.
  std::vector<std::uint8_t> image;
  std::unique_ptr<XQSaveGameImage> saveImage;
};

TEST_F(ZORLogicObjectRecordTest, TheRecordIsPinnedByteForByte) {
  XQLogic::SetLogicClock(100.0f);
  ZORLogicObject& crate = Crate();
  crate.GetSyncChannels().Set(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE);
  crate.SetTimer(2.5f, 1);
  // Three different values in three different slots, so that arrays written in the wrong order, or
  // a slot that has moved, show up in the offsets checked below.
  crate.m_reentrantCallState[0] = 11;
  crate.m_interruptibleCallState[1] = 22;
  crate.m_persistentCallState[3] = 33;
  crate.SetReadyFlag(1);
  std::uint32_t version = 0;
  const std::vector<std::uint8_t> record = Write(crate, &version);
  EXPECT_EQ(version, 1u);
  // The fixed layout adds up to this size: two markers at 0 and 4, sync channels from 12, three
  // arrays of four 32-bit values at 84, 100 and 116, then the type at 132 and the ready flag at
  // 136. Existing saves are read by these offsets, so a change in one of them needs a new version.
  ASSERT_EQ(record.size(), 140u);
  EXPECT_EQ(SaveImageBuilder::GetU32(record, 0), 4u);
  EXPECT_EQ(SaveImageBuilder::GetU32(record, 4), 8u);
  EXPECT_EQ(SaveImageBuilder::GetU32(record, 12 + 4 * 3), ZOR_SYNC_ROUTE_ACTIVE);  // channel 3's bits
  EXPECT_EQ(SaveImageBuilder::GetU32(record, 84), 11u);
  EXPECT_EQ(SaveImageBuilder::GetU32(record, 100 + 4), 22u);
  EXPECT_EQ(SaveImageBuilder::GetU32(record, 116 + 12), 33u);
  EXPECT_EQ(SaveImageBuilder::GetU32(record, 132), 0x21000Cu);
  EXPECT_EQ(SaveImageBuilder::GetU32(record, 136), 1u);

  // Read back an hour of logic time later into a fresh object of the type.
  XQLogic::SetLogicClock(3700.0f);
  XQProcess process;
  ZORLogicObject copy(&process, "copy");
  copy.CreateTypedObject(0x21000C);
  EXPECT_EQ(Read(copy, record), 0);
  EXPECT_EQ(copy.GetReadyFlag(), 1);
  EXPECT_EQ(copy.m_persistentCallState[3], 33);
  EXPECT_NE(copy.GetSyncChannels().Test(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE), 0u);
  // What has to survive is the time left, not the end time itself. Each end is compared with the
  // clock of its own moment, so the restored end must lie 3600 later than the saved one.
  EXPECT_FLOAT_EQ(copy.GetTimerEndTime() - 3700.0f, crate.GetTimerEndTime() - 100.0f);
  // The clock is shared by the whole program, so it is set back for the tests that follow.
  XQLogic::SetLogicClock(0.0f);
}

TEST_F(ZORLogicObjectRecordTest, RejectedRecordsChangeNothing) {
  Crate().SetReadyFlag(1);
  Crate().m_persistentCallState[0] = 5;
  const std::vector<std::uint8_t> good = Write(Crate());
  // Copies the good record and overwrites one 32-bit field, so each case is wrong in exactly one
  // way.
  auto with = [&](std::size_t at, std::uint32_t value) {
    std::vector<std::uint8_t> r = good;
    SaveImageBuilder::PutU32(r, at, value);
    return r;
  };
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  std::vector<std::uint8_t> shorter = good;
  shorter.pop_back();
  // Code 3 stands for a version that is not accepted, and 2 for a record of the wrong size or with
  // a wrong marker or type. The 136-byte record is the good one without its ready flag. Offset 132
  // holds the type, so writing 0x21000D there makes it the record of a different kind of prop.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> record;
    std::uint32_t version;
    std::int32_t result;
  } cases[] = {
      {"version 4", good, 4, 3},
      {"version 0", good, 0, 3},
      {"141 bytes", longer, 1, 2},
      {"139 bytes", shorter, 1, 2},
      {"136 bytes", std::vector<std::uint8_t>(good.begin(), good.end() - 4), 1, 2},
      {"object marker", with(0, 5), 1, 2},
      {"sync marker", with(4, 9), 1, 2},
      {"another type", with(132, 0x21000D), 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XQProcess process;
    ZORLogicObject target(&process, "target");
    target.CreateTypedObject(0x21000C);
    // Unlike the 5 in the record. Together with the ready flag, which is 1 in the record and 0
    // here, it shows whether a rejected record was partly applied before the error was found.
    target.m_persistentCallState[0] = 9;
    EXPECT_EQ(Read(target, c.record, c.version), c.result);
    EXPECT_EQ(target.GetReadyFlag(), 0);
    EXPECT_EQ(target.m_persistentCallState[0], 9);
  }
}

// --- Direct reach ---------------------------------------------------------------------------------

class ZORLogicObjectReachTest : public ZORLogicObjectTest {
 protected:
  // Gives the guard the bone that its path starts from, at height 0.1, and sets the physics
  // options to a known value that each query has to put back.
  ZORLogicObjectReachTest() {
    guardModel.AddBone(4600, XQVector3(1.0f, 0.1f, 2.0f));
    // The qualified name calls the base version of SetModel and passes by whatever the character
    // classes do in theirs.
    Body().XQObject::SetModel(&guardModel);
    physics.SetOptions(0x1);
  }
  // The model belongs to the fixture, so the body lets go of it here, while both still exist.
  ~ZORLogicObjectReachTest() override { Body().XQObject::SetModel(nullptr); }
  XQObject& Body() { return *Guard().GetGraphicsObject(); }

  QyPhysicsManager physics;
};

TEST_F(ZORLogicObjectReachTest, AClearWayOverFloorIsReachable) {
  bool collisionsDuringTests = true;
  // Tells the two queries apart by their options: the path query uses 0x3 and gets false, the
  // floor probe uses 0x1 and gets true. It also notes whether the guard's own collisions were on
  // during each of them.
  w.Objects().answer = [&](const ScriptedSegmentObjects::Segment& s) {
    collisionsDuringTests = collisionsDuringTests && Body().IsCollisionModelEnabled();
    return s.physicsOptions == 0x1;  // the floor probe hits, the way is clear
  };
  EXPECT_TRUE(ZORLogicObject::CanReachDirectly(&Guard(), XQVector3(5.0f, 3.0f, 2.0f)));
  // The way is tested first and the floor second, and the checks below rely on that order.
  ASSERT_EQ(w.Objects().segments.size(), 2u);
  const auto& way = w.Objects().segments[0];
  EXPECT_EQ(way.physicsOptions, 0x3u);  // a path query
  EXPECT_FLOAT_EQ(way.from.y, 0.1f);    // from the foot, at foot height
  EXPECT_FLOAT_EQ(way.to.x, 5.0f);
  // The target was given at height 3.0, yet the segment ends at 0.1: the path is tested level, at
  // the height of the foot.
  EXPECT_FLOAT_EQ(way.to.y, 0.1f);
  const auto& probe = w.Objects().segments[1];
  // The probe starts 0.1 above the foot's height and ends 0.2 below it, from 0.2 down to -0.1.
  EXPECT_FLOAT_EQ(probe.from.y, 0.2f);
  EXPECT_FLOAT_EQ(probe.to.y, 0.1f - 0.2f);
  EXPECT_FALSE(collisionsDuringTests);
  EXPECT_TRUE(Body().IsCollisionModelEnabled());
  // The path query ran with 0x3, so this shows that the earlier options were put back.
  EXPECT_EQ(physics.GetOptions(), 0x1u);
}

TEST_F(ZORLogicObjectReachTest, AHoleOrAnObstacleIsNotAndEverythingIsRestored) {
  w.Objects().answer = [](const ScriptedSegmentObjects::Segment&) { return false; };  // over a hole
  EXPECT_FALSE(ZORLogicObject::CanReachDirectly(&Guard(), XQVector3(5.0f, 0.0f, 2.0f)));
  // False means a clear way for the first query but no floor for the second, so both have to run
  // before the target is refused.
  EXPECT_EQ(w.Objects().segments.size(), 2u);
  w.Objects().segments.clear();
  w.Objects().answer = [](const ScriptedSegmentObjects::Segment&) { return true; };  // blocked
  EXPECT_FALSE(ZORLogicObject::CanReachDirectly(&Guard(), XQVector3(5.0f, 0.0f, 2.0f)));
  // A blocked way settles the matter, and the floor is not probed any more.
  EXPECT_EQ(w.Objects().segments.size(), 1u);
  EXPECT_EQ(physics.GetOptions(), 0x1u);
  EXPECT_TRUE(Body().IsCollisionModelEnabled());
  // Collisions that were off stay off.
  Body().DisableCollisions();
  EXPECT_FALSE(ZORLogicObject::CanReachDirectly(&Guard(), XQVector3(5.0f, 0.0f, 2.0f)));
  EXPECT_FALSE(Body().IsCollisionModelEnabled());
  // "ctrl" has type 0 and no body, so it is refused before any geometry is used.
  EXPECT_EQ(QyFatalTextOf([&] { ZORLogicObject::CanReachDirectly(&Ctrl(), XQVector3(0, 0, 0)); }),
            "Assert failure: (ptrTarget->ContainsType( ZOR_LOBTYPE_ACTOR_SIMPLE ))");
}

// --- Sight ------------------------------------------------------------------------------------------

// A model whose eye bone (id 200) stands where the test puts it.
class EyeModel : public FakeBoneModel {
 public:
  EyeModel() { AddBone(200, XQVector3(0.0f, 0.0f, 0.0f)); }
  // Ignores the index and answers with the eye's place for any bone, so moving the eye takes one
  // assignment and no change to the skeleton.
  void GetBoneTransform(std::int32_t /*index*/, XQMatrix4& out) override {
    out.SetIdentity();
    out.pos = eye;
  }
  XQVector3 eye{0.0f, 0.0f, 0.0f};
};

// The crate's type shares bits with every character's (0x10000 among them),
// so its eye is its model's eye bone as well.
class ZORLogicObjectSightTest : public ZORLogicObjectTest {
 protected:
  // The guard stands at the origin with its eye at height 1, facing pan 0, which is towards
  // positive z. The crate's eye can be moved, so a test sets distance and direction by placing
  // that single point.
  ZORLogicObjectSightTest() {
    guardModel.AddBone(200, XQVector3(0.0f, 1.0f, 0.0f));
    Guard().GetGraphicsObject()->XQObject::SetModel(&guardModel);
    Crate().GetGraphicsObject()->XQObject::SetModel(&crateModel);
    Face(0.0f);
  }
  ~ZORLogicObjectSightTest() override {
    Guard().GetGraphicsObject()->XQObject::SetModel(nullptr);
    Crate().GetGraphicsObject()->XQObject::SetModel(nullptr);
  }
  // Turns the guard on the spot; its position stays at the origin, so distances do not change with
  // the facing.
  void Face(float pan) {
    XQMatrix4 m;
    m.SetFromEulerAndPosition(XQEuler(pan, 0.0f, 0.0f), XQVector3(0.0f, 0.0f, 0.0f));
    Guard().SetTransform(m);
  }
  // The crate's eye at that point.
  void PlaceCrate(float x, float y, float z) { crateModel.eye = XQVector3(x, y, z); }
  bool Sees() { return ZORLogicObject::CanSee(&Guard(), &Crate()); }

  EyeModel crateModel;
};

TEST_F(ZORLogicObjectSightTest, DistanceCountsUpToSightDistance) {
  // Both eyes are at height 1 and x is 0, so the distance is just the difference in z.
  PlaceCrate(0.0f, 1.0f, 5.0f);
  EXPECT_TRUE(Sees());  // exactly at the distance
  PlaceCrate(0.0f, 1.0f, 5.01f);
  EXPECT_FALSE(Sees());
  // A viewer without "sight_distance" sees nothing, however near.
  EXPECT_FALSE(ZORLogicObject::CanSee(&Crate(), &Guard()));
}

TEST_F(ZORLogicObjectSightTest, TheFieldOfViewIsStrictlyUnderSixtyDegreesAndWraps) {
  // The target direction whose pan is exactly the half field of view.
  const XQVector3 eye(0.0f, 1.0f, 0.0f);
  // A point 2 units away, well within the sight distance of 5, so that the angle alone decides.
  // Rounding in the sine and cosine means that the pan computed from it may miss the wanted float
  // by a little.
  float x = std::sin(1.0471976f) * 2.0f;
  const float z = std::cos(1.0471976f) * 2.0f;
  XQEuler towards;
  // Moves x one representable float at a time until the computed pan equals the limit bit for bit.
  // With z fixed, a larger x gives a larger pan, which decides the direction of the step. Without
  // an exact hit the test could not tell "less than" from "less than or equal".
  for (int i = 0; i < 64; ++i) {
    towards.SetFromDirection(eye, XQVector3(x, 1.0f, z));
    if (towards.m_pan == 1.0471976f) break;
    x = std::nextafter(x, towards.m_pan < 1.0471976f ? 10.0f : 0.0f);
  }
  // Stops here if 64 steps did not reach the limit, since the check below would then prove nothing
  // about the edge.
  ASSERT_EQ(towards.m_pan, 1.0471976f);
  PlaceCrate(x, 1.0f, z);
  EXPECT_FALSE(Sees());
  // Cutting x by a thousandth, from about 1.732 to 1.730, brings the pan just under the limit, and
  // the target comes into view.
  PlaceCrate(std::nextafter(x, 0.0f) * 0.999f, 1.0f, z);
  EXPECT_TRUE(Sees());

  // Across the seam: facing pan 3.0, the target lies at pan -3.0.
  Face(3.0f);
  // The plain difference between the pans is 6.0, far beyond the limit. Taken round the circle it
  // is about 0.28, or 16 degrees, so the target must be seen.
  PlaceCrate(std::sin(-3.0f) * 2.0f, 1.0f, std::cos(-3.0f) * 2.0f);
  EXPECT_TRUE(Sees());
  // Behind the viewer.
  PlaceCrate(0.0f, 1.0f, 2.0f);
  EXPECT_FALSE(Sees());
}

TEST_F(ZORLogicObjectSightTest, TheLineOfSightIsFilteredAndBlocks) {
  // Straight ahead and near enough, so the blocked line is the one thing that can hide the target.
  PlaceCrate(0.0f, 1.0f, 2.0f);
  w.Objects().answer = [](const ScriptedSegmentObjects::Segment&) { return true; };
  EXPECT_FALSE(Sees());
  // A single segment is tested, from the guard's eye at height 1 to the crate's eye at z 2.
  ASSERT_EQ(w.Objects().segments.size(), 1u);
  EXPECT_FLOAT_EQ(w.Objects().segments[0].from.y, 1.0f);
  EXPECT_FLOAT_EQ(w.Objects().segments[0].to.z, 2.0f);
  // Both objects must be able to collide again after the query, also when it ends with a blocked
  // line.
  EXPECT_TRUE(Guard().GetGraphicsObject()->IsCollisionModelEnabled());
  EXPECT_TRUE(Crate().GetGraphicsObject()->IsCollisionModelEnabled());
}

TEST_F(ZORLogicObjectSightTest, ACharacterWithoutAnEyeBoneSeesNothing) {
  PlaceCrate(0.0f, 1.0f, 2.0f);
  // This model has no bones, so looking up the hero's eye fails while the crate's would succeed.
  Hero().GetGraphicsObject()->XQObject::SetModel(&heroModel);
  EXPECT_EQ(QyFatalTextOf([&] { ZORLogicObject::CanSee(&Hero(), &Crate()); }),
            "Assert failure: (eyeBoneIndex != -1)");
  {
    const ScopedReturningReporter returning;
    // After a report that returns, the viewer must count as blind; going on with index -1 would
    // ask the model for a bone that does not exist.
    EXPECT_FALSE(ZORLogicObject::CanSee(&Hero(), &Crate()));
  }
  // The fixture's destructor takes care of the guard and the crate, so the hero's model is
  // detached here.
  Hero().GetGraphicsObject()->XQObject::SetModel(nullptr);
}

// --- Routing flag ---------------------------------------------------------------------------------

TEST_F(ZORLogicObjectTest, TheFloorMaterialIsTheFloorsSurfaceOrTheDefault) {
  auto& guard = dynamic_cast<ZORLogicObjectActor&>(*Guard().GetTypedObject());
  auto& body = dynamic_cast<ZORActor&>(*guard.GetGraphicObject());
  // The default is a global, so it is saved here and put back at the end for other tests.
  const std::int32_t before = g_defaultFloorSurfaceType;
  const struct {
    std::uint32_t contact;
    std::uint32_t flags;
    std::int32_t defaultSurface;
    std::int32_t material;
  } cases[] = {
      {1, 0x05000000u | 0x200u, 7, 5},  // the floor's own surface, other markup ignored
      {1, 0x200u, 7, 7},                // a floor without one: the default
      {1, 0, 0, 0},
      {0, 0x05000000u, 7, 0},  // in the air
      {1, 0xFF000000u, 7, 255},
  };
  for (const auto& c : cases) {
    body.m_inContactWithFloor = c.contact;
    // The surface is in the top byte of the flags: 0x05000000 gives 5, and the 0x200 below it does
    // not count. With 0xFF000000 the stored value is negative, and the answer must still be 255,
    // not -1. When that byte is zero the default is used, but without floor contact the answer is
    // 0 whatever the flags say.
    body.m_floorTriangle.m_userData.m_flags = static_cast<std::int32_t>(c.flags);
    g_defaultFloorSurfaceType = c.defaultSurface;
    EXPECT_EQ(guard.GetFloorMaterial(), c.material) << c.flags << " " << c.contact;
  }
  g_defaultFloorSurfaceType = before;
}

TEST_F(ZORLogicObjectTest, TheRoutingFlagClearsOnceNothingMovesTheObject) {
  // Set by hand on a prop that has no route, so the first check already has to clear it.
  Crate().GetSyncChannels().Set(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE);
  Crate().CheckRoutingFlag();
  EXPECT_EQ(Crate().GetSyncChannels().Test(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE), 0u);

  auto& body = *dynamic_cast<ZORActorAgile*>(Hero().GetGraphicsObject());
  // A real route keeps the flag alive through the check; cancelling it below takes that reason
  // away, and the next check clears the flag.
  body.RouteTo(XQVector3(1.0f, 0.0f, 1.0f), 1, 0.05f);
  Hero().GetSyncChannels().Set(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE);
  Hero().CheckRoutingFlag();
  EXPECT_NE(Hero().GetSyncChannels().Test(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE), 0u);
  body.CancelPathFinding();
  Hero().CheckRoutingFlag();
  EXPECT_EQ(Hero().GetSyncChannels().Test(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE), 0u);
}

// --- Sequences and sync groups -----------------------------------------------------------------

TEST_F(ZORLogicObjectTest, SequencesAreFoundAndJumpedTo) {
  const std::int32_t* actions = nullptr;
  std::int32_t count = 0;
  // Index 0 picks "open_seq" from the object's list of names, and the variable of that name holds
  // the actions 7, 8 and 9.
  ASSERT_TRUE(ZORLogicObject::FindSequenceActions("door", 0, actions, count));
  ASSERT_EQ(count, 3);
  EXPECT_EQ(actions[2], 9);
  EXPECT_FALSE(ZORLogicObject::FindSequenceActions("door", 1, actions, count));  // "close_seq" is missing

  // Its length is what matters here: position 15 lies within 64 bytes, while the far jump further
  // down does not.
  const std::vector<unsigned char> code(64, 0);
  XQProcess& process = *Door().GetOwnerProcess();
  process.SetCode(code.data(), static_cast<std::int32_t>(code.size()));
  // The sign is dropped and the object's "objcode_offset" added: 5 and 10 give position 15.
  ZORLogicObject::JumpToSequenceAction("door", -5);
  EXPECT_EQ(process.GetProgramCounter(), 15);
  // The variable starts as TRUE, so the jump itself has withdrawn the ready state.
  EXPECT_FALSE(w.Core().GetStateVariables()->GetBoolean("door", "seq_sync_ready"));
  // The offset's magnitude is added in 64 bits: past every script, refused.
  EXPECT_EQ(QyFatalTextOf([&] { ZORLogicObject::JumpToSequenceAction("door", INT_MIN); }),
            "Assert failure: (pc <= XQuint32(m_effectiveScriptLength))");
  EXPECT_EQ(QyFatalTextOf([&] { ZORLogicObject::JumpToSequenceAction("nobody", 1); }),
            "Assert failure: (lob)");
  // The code buffer is local to the test but the process belongs to the world, so the process must
  // not keep pointing to it.
  process.ClearCode();
}

class ZORLogicObjectSyncGroupTest : public ZORLogicObjectTest {
 protected:
  // Sets up the parameters as a script call from "ctrl" would, then calls the group function
  // directly with them. The count comes from the list in both places, so the function is told
  // exactly how many were pushed.
  int Make(const RowParams& params) {
    XQProcess& process = *Ctrl().GetOwnerProcess();
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    process.SetPendingFunction(0x4100, static_cast<std::int32_t>(params.size()), false);
    return ZORLogicObject::CreateSyncGroupFromParameters(&Ctrl(), process.GetFunctionParameters(),
                                                         static_cast<std::int32_t>(params.size()));
  }
};

TEST_F(ZORLogicObjectSyncGroupTest, TheNamedObjectsGetTheNextGroup) {
  EXPECT_EQ(Make({{XQExprCell::String("a"), TY_STRING}, {XQExprCell::String("c"), TY_STRING}}), 1);
  // The highest id in use is the 4 of "b", so the new group is 5. The old id of "a" and "c" is
  // replaced, and "b", which was not named, keeps its own.
  EXPECT_EQ(Var("a", "seq_sync_grp_id"), 5);
  EXPECT_EQ(Var("c", "seq_sync_grp_id"), 5);
  EXPECT_EQ(Var("b", "seq_sync_grp_id"), 4);
}

TEST_F(ZORLogicObjectSyncGroupTest, ANumberIsNoNameAndNineAreTooMany) {
  // An integer where a name belongs is reported, never read as an address.
  EXPECT_EQ(QyFatalTextOf([&] {
              Make({{XQExprCell::String("a"), TY_STRING}, {XQExprCell::Int(0x1234), TY_INT}});
            }),
            "Assert failure: (PARAM_STR(n))");
  {
    const ScopedReturningReporter returning;
    // After a report that returns, the number is passed over and the remaining name still joins
    // the group, so the call finishes with 1.
    EXPECT_EQ(Make({{XQExprCell::Int(0x1234), TY_INT}, {XQExprCell::String("c"), TY_STRING}}), 1);
    EXPECT_EQ(ScopedReturningReporter::Messages(),
              std::vector<std::string>{"Assert failure: (PARAM_STR(n))"});
  }
  // Still 5, so the call that was stopped by the exception before did not use up a group id.
  EXPECT_EQ(Var("c", "seq_sync_grp_id"), 5);
  // The same valid name nine times, so the count is the one thing wrong with the call.
  const RowParams nine(9, {XQExprCell::String("a"), TY_STRING});
  EXPECT_EQ(QyFatalTextOf([&] { Make(nine); }), "Assert failure: (numParams <= g_maxSyncGrpSize)");
  {
    const ScopedReturningReporter returning;
    // Too many names also finish the call with 1, so the script goes on instead of waiting for a
    // group that will not be made.
    EXPECT_EQ(Make(nine), 1);
  }
  // "a" came first in the call that threw and nine times in the one refused, and still has its
  // first value: neither call changed it before its error was found.
  EXPECT_EQ(Var("a", "seq_sync_grp_id"), 0);
}

}  // namespace
