// The script functions about the player's interaction and what characters
// perceive: alias tests, interaction and item tests that take the event,
// sight with shadows, hearing, the floor surface and the player's scene.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/characters/ZORActor.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/RowParams.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQSceneEntry.h"
#include "xq/logic/XQSceneManager.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQNamedDataStore.h"

namespace {

using Params = RowParams;

// Rows of the game's table.
enum InteractionRow : std::int32_t {
  // Call adds 0x4000 to a row before it is made pending, so kIsPlayer reaches the process as
  // function 0x4001. The numbers must match the table, or a test calls another function.
  kIsPlayer = 1,
  kIsInteractionWithItem = 8,
  kIsItemInteraction = 10,
  kIsItemInUse = 11,
  kIsAction = 12,
  kIsInteraction = 14,
  kIsItemUsed = 23,
  kIsItemUsedBy = 24,
  kCanSeeObject = 28,
  kIsPartner = 49,
  kCanHearObject = 60,
  kGetFloorSurface = 64,
  kResetPlayerScriptEvent = 109,
  kPlayerKilled = 149,
  kDoBookings = 166,
  kIsInteracting = 167,
  kIsSeeingWithShadows = 216,
  kIsCombinationUsed = 300,
};

// Hero and guard get a scene_status because the booking tests read and write it, and the guard's
// sight_distance of 10 covers the 3 units of the sight test. Hearing distances are left out on
// purpose: the hearing fixture puts them in a scope of its own, which a test can remove and
// replace.
std::string InteractionVariables() {
  return GameObjectBlock("hero", "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n") +
         GameObjectBlock("guard",
                         "\tS:\tloading_name_model = \"guard\"\r\n\tF:\tsight_distance = "
                         "10.0\r\n\tI:\tscene_status = 0\r\n") +
         GameObjectBlock("crate", "") + GameObjectBlock("ally", "") + GameObjectBlock("ctrl", "");
}

// A model whose eye bone (id 200) stands where the test puts it.
class SightEyeModel : public FakeBoneModel {
 public:
  SightEyeModel() { AddBone(200, XQVector3(0.0f, 0.0f, 0.0f)); }
  // The index is ignored, so every bone answers with the eye position. The field is read at each
  // call, which lets a test move the eye without setting the model again.
  void GetBoneTransform(std::int32_t /*index*/, XQMatrix4& out) override {
    out.SetIdentity();
    out.pos = eye;
  }
  XQVector3 eye{0.0f, 0.0f, 0.0f};
};

}  // namespace

// Every test runs against a small world of five objects. Most calls go through Ask, with the plain
// object "ctrl" as caller, so the answers come from the parameters, the aliases and the shared
// player event and not from who asks.
class ZORInteractionFunctionsTest : public ::testing::Test {
 protected:
  ZORInteractionFunctionsTest() {
    w.Core().GetAliasManager()->SetAlias("player", "hero");
    w.Core().GetAliasManager()->SetAlias("partner", "ally");
    // The event is one instance for the whole process, so without this reset a test would start
    // with whatever an earlier test recorded.
    Event().Reset(0);
  }
  // Runs before the members are destroyed and leaves the shared event clear for tests of other
  // fixtures in the same program.
  ~ZORInteractionFunctionsTest() override { Event().Reset(0); }

  static ZORPlayerScriptEvent& Event() { return ZORPlayerScriptEvent::Instance(); }
  // Calls the row for `lob`: 1 done, 0 pending. The function result starts
  // at 77, so that a row that sets none leaves it.
  int Call(ZORLogicObject& lob, std::int32_t row, const Params& params = {}) {
    XQProcess& process = *lob.GetOwnerProcess();
    // The stacks are emptied first, so that the cells pushed next are the only ones the function
    // can read as its parameters.
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    // The count must equal the number of cells just pushed. As an example, kIsInteracting (167, or
    // 0xA7) with two names becomes function 0x40A7 with 2 parameters.
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), false);
    // No row tested here answers 77, so a test can tell "answered 0" from "set no answer".
    process.SetFunctionResult(77);
    // A pending call stays set in the process. A test continues it by calling CallScriptFunction
    // on the object again, not by coming back here, which would set up a new call.
    return lob.CallScriptFunction();
  }
  // The function result of the caller's call of the row (done at once).
  std::int32_t Ask(std::int32_t row, const Params& params = {}) {
    // When a row reports a fatal error under the throwing reporter, the exception leaves from
    // inside Call and this comparison is not reached. That is why the error tests can wrap Ask in
    // QyFatalTextOf.
    EXPECT_EQ(Call(Ctrl(), row, params), 1) << row;
    return Ctrl().GetOwnerProcess()->GetFunctionResult();
  }
  // The player interacts with the target, as the interface records it.
  static void Interact(std::int32_t kind, std::int32_t mode, std::int32_t action, const char* target,
                       const char* item = nullptr, const char* second = nullptr) {
    // Resetting first keeps the kind, mode and items of the previous case out of this one. The
    // interactor is fixed as "hero", and even action 0 leaves the event waiting.
    Event().Reset(0);
    Event().Record(action, "hero", target);
    Event().SetInteractionKind(kind);
    Event().SetMode(mode);
    Event().SetItems(item, second);
  }

  // Object numbers start at 10 and follow the order of the list given to the world: hero 10, guard
  // 11, crate 12, ally 13, ctrl 14. Inserting an object in that list shifts the numbers after it.
  ZORLogicObject& Hero() { return w.Object(10); }
  ZORLogicObject& Guard() { return w.Object(11); }
  ZORLogicObject& Crate() { return w.Object(12); }
  ZORLogicObject& Ctrl() { return w.Object(14); }
  // The first scene process's object, bound to the first scene entry.
  ZORLogicObject& Scene() {
    // The cast is to a reference, so a process object of another type throws std::bad_cast instead
    // of giving null.
    return dynamic_cast<ZORLogicObject&>(*w.Core().GetProcessById(PROC_FIRST_SCENE_MANAGER)->GetLob());
  }
  // Use it for the hero and the guard. An object whose graphics object is no ZORActor, such as the
  // crate, makes the reference cast throw.
  ZORActor& Body(ZORLogicObject& lob) { return dynamic_cast<ZORActor&>(*lob.GetGraphicsObject()); }
  XQStateVariables& Vars() { return *w.Core().GetStateVariables(); }
  // The rotation is the identity and the height 0. An object placed this way looks along +z, which
  // the sight test relies on when it puts the hero at z = 3 (ahead) and z = -3 (behind).
  void Place(ZORLogicObject& lob, float x, float z) {
    XQMatrix4 m;
    m.SetIdentity();
    m.pos = XQVector3(x, 0.0f, z);
    lob.SetTransform(m);
  }
  // A scope of its own holding the objects' blocks of `text`.
  void AddScope(const char* name, const std::string& text) {
    // The unique_ptr owns the store while the text is read. Ownership then passes to the state
    // variables with release(), between OpenScope and CloseScope, so that the store belongs to the
    // named scope and goes away with RemoveScope(name).
    auto store = std::make_unique<XQNamedDataStore>();
    XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
    store->TextRead(stream);
    Vars().OpenScope(name, nullptr);
    Vars().AddDataStore(store.release());
    Vars().CloseScope();
  }

  // Declared before the world, so that it is already installed when the world's constructor runs.
  ScopedThrowingFatalReporter reporter;
  // The types decide who counts as a character: the bit 0x20000 is set in the guard's 0xF0006 and
  // clear in the crate's 0x21000C. The ally and ctrl have type 0 and are plain objects.
  GameLogicWorld w{
      InteractionVariables(),
      {{"hero", ZOR_LOBTYPE_PLAYER}, {"guard", 0xF0006}, {"crate", 0x21000C}, {"ally", 0}, {"ctrl", 0}}};
};

// The name given is compared with what the alias points to, ignoring case. "player" stands for
// "hero", so "HERO" answers 1, while "player" itself answers 0.
TEST_F(ZORInteractionFunctionsTest, AliasTestsCompareTheAliasTargetWithTheName) {
  const struct {
    std::int32_t row;
    const char* name;
    std::int32_t result;
  } cases[] = {
      {kIsPlayer, "hero", 1},  {kIsPlayer, "HERO", 1},
      {kIsPlayer, "guard", 0}, {kIsPlayer, "player", 0},  // the parameter is not an alias here
      {kIsPartner, "ally", 1}, {kIsPartner, "hero", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Ask(c.row, {RowText(c.name)}), c.result) << c.row << " " << c.name;

  // Without a target for the alias there is nothing to compare with. The row reports this as an
  // error and does not answer 0.
  w.Core().GetAliasManager()->RemoveAlias("partner");
  EXPECT_EQ(QyFatalTextOf([&] { Ask(kIsPartner, {RowText("ally")}); }), "Unable to find current 'partner'");
  EXPECT_EQ(QyFatalTextOf([&] { Ask(kIsPlayer, {RowText("")}); }),
            "Assert failure: (strlen( PARAM_STR(0) ) > 0)");
}

// Each row looks at its own part of the event: the action number, kind 2 together with an item,
// the item's name regardless of case, or mode 5 for an item in use. The cases change one of these
// at a time.
TEST_F(ZORInteractionFunctionsTest, ItemAndActionTestsReadTheEvent) {
  const struct {
    const char* what;
    // The order is the same as in the parameters of Interact.
    std::int32_t kind, mode, action;
    const char* item;
    std::int32_t row;
    Params params;
    std::int32_t result;
  } cases[] = {
      {"action 0 is no action", 1, 0, 0, nullptr, kIsAction, {RowInt(0)}, 0},
      {"the action chosen", 1, 0, 7, nullptr, kIsAction, {RowInt(7)}, 1},
      {"another action", 1, 0, 7, nullptr, kIsAction, {RowInt(8)}, 0},
      {"item interaction", 2, 0, 1, "key", kIsItemInteraction, {}, 1},
      {"item interaction without item", 2, 0, 1, nullptr, kIsItemInteraction, {}, 0},
      {"plain interaction", 1, 0, 1, "key", kIsItemInteraction, {}, 0},
      {"with that item", 2, 0, 1, "Key", kIsInteractionWithItem, {RowText("key")}, 1},
      {"with another item", 2, 0, 1, "rope", kIsInteractionWithItem, {RowText("key")}, 0},
      {"item in use", 0, 5, 0, nullptr, kIsItemInUse, {}, 1},
      {"no item in use", 0, 4, 0, nullptr, kIsItemInUse, {}, 0},
  };
  for (const auto& c : cases) {
    Interact(c.kind, c.mode, c.action, "crate", c.item);
    EXPECT_EQ(Ask(c.row, c.params), c.result) << c.what;
    // Several scripts may ask these questions about the same event, so a positive answer must not
    // take it from the others.
    EXPECT_TRUE(Event().IsWaiting()) << c.what << ": these tests take nothing";
  }
}

// Two rows ask the same question but differ in their effect: kIsInteracting peeks at the event,
// while kIsInteraction clears its waiting state on a match. The peeking calls come first to show
// that they leave the event for the consuming one.
TEST_F(ZORInteractionFunctionsTest, OnlyTheConsumingInteractionTestTakesTheEvent) {
  // Asking without consuming answers alike every time.
  Interact(1, 0, 2, "crate");
  // Both names go through the aliases here, unlike in kIsPlayer: "player" matches the recorded
  // "hero".
  EXPECT_EQ(Ask(kIsInteracting, {RowText("player"), RowText("crate")}), 1);
  EXPECT_EQ(Ask(kIsInteracting, {RowText("hero"), RowText("CRATE")}), 1);
  // The consuming test answers once.
  EXPECT_EQ(Ask(kIsInteraction, {RowText("player"), RowText("crate")}), 1);
  EXPECT_FALSE(Event().IsWaiting());
  // The event no longer waits, so the same question now fails in both forms, even though the names
  // still fit.
  EXPECT_EQ(Ask(kIsInteraction, {RowText("player"), RowText("crate")}), 0);
  EXPECT_EQ(Ask(kIsInteracting, {RowText("player"), RowText("crate")}), 0);

  const struct {
    const char* what;
    std::int32_t kind, action;
    const char* interactor;
    const char* target;
  } misses[] = {
      {"action 4 is never an interaction", 1, 4, "hero", "crate"},
      {"kind 3", 3, 2, "hero", "crate"},
      {"kind 0", 0, 2, "hero", "crate"},
      {"another target", 1, 2, "hero", "guard"},
      {"another interactor", 1, 2, "guard", "crate"},
  };
  // Each case breaks one condition and keeps the others fulfilled, so a 0 can be traced to that
  // condition. The event must still be waiting after a miss, or a failed question would take it
  // from the script it was meant for.
  for (const auto& m : misses) {
    Interact(m.kind, 0, m.action, "crate");
    EXPECT_EQ(Ask(kIsInteraction, {RowText(m.interactor), RowText(m.target)}), 0) << m.what;
    EXPECT_TRUE(Event().IsWaiting()) << m.what;
  }
  // Kinds 1 and 2 both count as an interaction, so using an item on the crate satisfies the same
  // test as touching it.
  Interact(2, 0, 2, "crate", "key");
  EXPECT_EQ(Ask(kIsInteraction, {RowText("player"), RowText("crate")}), 1) << "an item on the object";
}

// The two rows consume differently. kIsItemUsed clears mode and item, while kIsItemUsedBy ends the
// waiting and changes the kind in one case.
TEST_F(ZORInteractionFunctionsTest, ItemUsesConsumeTheEvent) {
  // An item used: the whole event is reset.
  Interact(2, 5, 3, "crate", "key");
  // The wrong item must leave the event whole, since the next question with "KEY" still has to
  // succeed.
  EXPECT_EQ(Ask(kIsItemUsed, {RowText("rope")}), 0);
  EXPECT_EQ(Ask(kIsItemUsed, {RowText("KEY")}), 1);
  EXPECT_EQ(Event().GetMode(), 0);
  EXPECT_EQ(Event().GetItemName(), nullptr);
  // The item name went with the reset, so the right name fails the second time.
  EXPECT_EQ(Ask(kIsItemUsed, {RowText("key")}), 0);

  // Used by an interactor with an action: taken, and kind 3 becomes 0.
  Interact(3, 5, 6, "crate", "key");
  // Interactor and action must both fit. Here 5 differs from the recorded action 6, and in the
  // next call the guard is not the hero. Neither miss takes the event.
  EXPECT_EQ(Ask(kIsItemUsedBy, {RowText("player"), RowInt(5)}), 0);
  EXPECT_EQ(Ask(kIsItemUsedBy, {RowText("guard"), RowInt(6)}), 0);
  EXPECT_EQ(Ask(kIsItemUsedBy, {RowText("player"), RowInt(6)}), 1);
  EXPECT_FALSE(Event().IsWaiting());
  EXPECT_EQ(Event().GetInteractionKind(), 0);
  EXPECT_EQ(Ask(kIsItemUsedBy, {RowText("player"), RowInt(6)}), 0);
  Interact(2, 5, 6, "crate", "key");
  EXPECT_EQ(Ask(kIsItemUsedBy, {RowText("hero"), RowInt(6)}), 1);
  // A kind of 2 is kept when the use is taken; the change to 0 applies to kind 3.
  EXPECT_EQ(Event().GetInteractionKind(), 2);
  // Everything fits except mode 4, where 5 is needed.
  Interact(2, 4, 6, "crate", "key");
  EXPECT_EQ(Ask(kIsItemUsedBy, {RowText("hero"), RowInt(6)}), 0) << "no item in use";
}

// Both names must be covered by the two items, in any order. With "key" and "rope" in use, asking
// for "rope" and "key" matches crosswise, while "key" and "key" fails because one item cannot
// stand for both names.
TEST_F(ZORInteractionFunctionsTest, CombinationsMatchEitherOrder) {
  const struct {
    const char* item;
    const char* second;
    const char* first;
    const char* other;
    std::int32_t result;
  } cases[] = {
      {"key", "rope", "key", "rope", 1},  {"key", "rope", "rope", "key", 1}, {"key", "rope", "key", "key", 0},
      {"key", "key", "key", "key", 1},  // an item with itself: reset twice, one answer
      {"key", nullptr, "key", "rope", 0},
  };
  for (const auto& c : cases) {
    Interact(2, 5, 1, "crate", c.item, c.second);
    EXPECT_EQ(Ask(kIsCombinationUsed, {RowText(c.first), RowText(c.other)}), c.result) << c.first << c.other;
    // Each case starts in mode 5, so mode 0 shows that the event was reset. This must happen on a
    // match and at no other time.
    EXPECT_EQ(Event().GetMode() == 0, c.result == 1);
  }
  Interact(2, 4, 1, "crate", "key", "rope");
  EXPECT_EQ(Ask(kIsCombinationUsed, {RowText("key"), RowText("rope")}), 0) << "no item in use";
}

// The row reports done in both cases, so a script cannot tell from the call whether the event was
// cleared. Without the booked mark it leaves the player's event waiting.
TEST_F(ZORInteractionFunctionsTest, TheScriptsResetOnlyABookedEvent) {
  Interact(1, 0, 2, "crate");
  EXPECT_EQ(Call(Ctrl(), kResetPlayerScriptEvent), 1);
  EXPECT_TRUE(Event().IsWaiting());
  Event().SetBooked(true);
  EXPECT_EQ(Call(Ctrl(), kResetPlayerScriptEvent), 1);
  EXPECT_FALSE(Event().IsWaiting());
  EXPECT_FALSE(Event().IsBooked());
  EXPECT_EQ(Event().GetActionId(), 0);
}

// --- Hearing ----------------------------------------------------------------------------------------

class ZORInteractionFunctionsHearingTest : public ZORInteractionFunctionsTest {
 protected:
  // The base constructor has already built the world, so the scope can be added here. The guard
  // stands at the origin, which makes the hero's z coordinate the distance between them.
  ZORInteractionFunctionsHearingTest() {
    AddScope("hearing", Distances(1.0f, 2.0f, 3.0f, 4.0f));
    Place(Guard(), 0.0f, 0.0f);
  }
  // The names count from 1 while the array counts from 0, so h[0] becomes hearing_distance_1.
  static std::string Distances(float h1, float h2, float h3, float h4) {
    std::string text;
    const float h[4] = {h1, h2, h3, h4};
    for (int i = 0; i < 4; ++i)
      text += "\tF:\thearing_distance_" + std::to_string(i + 1) + " = " + std::to_string(h[i]) + "\r\n";
    return GameObjectBlock("guard", text);
  }
  // The hero at distance d from the guard, moving at `speed` on `surface`.
  void PlaceHero(float d, float speed, std::uint32_t surface) {
    Place(Hero(), 0.0f, d);
    ZORActor& body = Body(Hero());
    body.m_currentSpeed = speed;
    body.m_inContactWithFloor = 1;
    // The surface number sits in the top byte of the floor flags: surface 3 becomes 0x03000000.
    // The shift is done on the unsigned value and converted afterwards, so a number of 128 or more
    // does not overflow a signed shift.
    body.m_floorTriangle.m_userData.m_flags = static_cast<std::int32_t>(surface << 24);
  }
  std::int32_t Hears() { return Ask(kCanHearObject, {RowText("guard"), RowText("player")}); }
};

TEST_F(ZORInteractionFunctionsHearingTest, TheNoiseMustExceedTheDistanceBand) {
  // Noise by speed and surface with the default constants: 0.5 on surface 8
  // is 0, on surface 2 is 1, 2.0 on surface 3 is 4.
  const struct {
    float distance;
    float speed;
    std::uint32_t surface;
    std::int32_t heard;
  } cases[] = {
      {0.5f, 0.0f, 3, 0},   // standing still: never heard
      {0.5f, 0.09f, 3, 0},  // slower than 0.1 is still
      {0.5f, 0.5f, 8, 0},   // noise 0
      {0.5f, 0.5f, 2, 1},   // band 0 < noise 1
      {1.0f, 0.5f, 2, 1},   // exactly at h1 is band 0
      {1.5f, 0.5f, 2, 0},   // band 1
      {1.5f, 0.5f, 3, 1},   // noise 2
      {2.5f, 0.5f, 3, 0},   // band 2
      {2.5f, 2.0f, 2, 1},   // noise 3
      {3.5f, 2.0f, 2, 0},   // band 3
      {3.5f, 2.0f, 3, 1},   // noise 4
      {4.0f, 2.0f, 3, 1},   // exactly at h4
      {4.01f, 2.0f, 3, 0},  // past h4, whatever the noise
  };
  for (const auto& c : cases) {
    PlaceHero(c.distance, c.speed, c.surface);
    EXPECT_EQ(Hears(), c.heard) << c.distance << " " << c.speed << " " << c.surface;
  }
  // A target that is no character makes no noise.
  Place(Crate(), 0.0f, 0.5f);
  // The crate is in band 0, where any noise above 0 would do, so the 0 comes from its not being a
  // character.
  EXPECT_EQ(Ask(kCanHearObject, {RowText("guard"), RowText("crate")}), 0);
  // An unknown name is an error, in contrast to a known object that makes no noise.
  EXPECT_EQ(QyFatalTextOf([&] {
              Ask(kCanHearObject, {RowText("guard"), RowText("nobody")});
            }),
            "Assert failure: (ptrLOB2)");
}

TEST_F(ZORInteractionFunctionsHearingTest, AShortFourthDistanceHearsNothing) {
  // The old scope goes first, so that the guard has one set of distances and not two.
  Vars().RemoveScope("hearing");
  AddScope("hearing", Distances(1.0f, 2.0f, 3.0f, 0.4f));
  PlaceHero(0.5f, 2.0f, 3);
  EXPECT_EQ(Hears(), 0);
}

TEST_F(ZORInteractionFunctionsHearingTest, RecordsOfARemovedScopeAreLookedUpAgain) {
  // At 1.5 the hero is past the first distance of 1.0, so band 1 meets noise 1 and nothing is
  // heard.
  PlaceHero(1.5f, 0.5f, 2);
  EXPECT_EQ(Hears(), 0);  // the records are kept now
  // The scope goes (a script may remove any scope) and comes back wider.
  Vars().RemoveScope("hearing");
  AddScope("hearing", Distances(2.0f, 3.0f, 4.0f, 5.0f));
  // With a first distance of 2.0 the same hero is in band 0 and noise 1 suffices. An answer from
  // the old records would still be 0.
  EXPECT_EQ(Hears(), 1);
  Vars().RemoveScope("hearing");
  EXPECT_EQ(Hears(), 0) << "no distances: nothing heard";
}

// --- Floor, sight, scenes -----------------------------------------------------------------------------

TEST_F(ZORInteractionFunctionsTest, TheFloorSurfaceIsAskedOfCharactersOnly) {
  // Both fields matter: the surface is the top byte of the flags, so 0x06000000 gives 6, but it
  // counts only while the character touches the floor.
  Body(Guard()).m_inContactWithFloor = 1;
  Body(Guard()).m_floorTriangle.m_userData.m_flags = 0x06000000;
  EXPECT_EQ(Ask(kGetFloorSurface, {RowText("guard")}), 6);
  // The flags still hold surface 6; the lost contact alone turns the answer into 0.
  Body(Guard()).m_inContactWithFloor = 0;
  EXPECT_EQ(Ask(kGetFloorSurface, {RowText("guard")}), 0);
  // A prop has no floor: reported, and the result is left alone.
  EXPECT_EQ(QyFatalTextOf([&] { Ask(kGetFloorSurface, {RowText("crate")}); }), "Assert failure: (ptrActor)");
  // From here to the end of the test a reported error returns to the row, which then finishes. The
  // 77 set by Call shows that no result was written.
  const ScopedReturningReporter returning;
  EXPECT_EQ(Ask(kGetFloorSurface, {RowText("crate")}), 77);
  EXPECT_EQ(Ask(kGetFloorSurface, {RowText("ctrl")}), 77);
}

// The same pair is asked about with and without shadows while one thing changes at a time: first
// the floor flag, then the side on which the hero stands.
TEST_F(ZORInteractionFunctionsTest, ACharacterOnAShadowFloorIsNotSeen) {
  SightEyeModel guardEye;
  SightEyeModel heroEye;
  // Both eyes are 1 above the ground and 3 apart, well inside the guard's sight_distance of 10.
  guardEye.eye = XQVector3(0.0f, 1.0f, 0.0f);
  heroEye.eye = XQVector3(0.0f, 1.0f, 3.0f);
  // The qualified name calls the base class version directly and bypasses any override in the
  // actor. The models are local variables, so the objects must give them up before the test ends.
  Guard().GetGraphicsObject()->XQObject::SetModel(&guardEye);
  Hero().GetGraphicsObject()->XQObject::SetModel(&heroEye);
  Place(Guard(), 0.0f, 0.0f);
  Body(Hero()).m_inContactWithFloor = 1;

  Body(Hero()).m_floorTriangle.m_userData.m_flags = 0;
  EXPECT_EQ(Ask(kCanSeeObject, {RowText("guard"), RowText("player")}), 1);
  EXPECT_EQ(Ask(kIsSeeingWithShadows, {RowText("guard"), RowText("player")}), 1);
  // The shadow mark 0x20000 lies below the top byte, so the surface number stays 0. The plain
  // sight row ignores the mark and still answers 1.
  Body(Hero()).m_floorTriangle.m_userData.m_flags = 0x20000;
  EXPECT_EQ(Ask(kCanSeeObject, {RowText("guard"), RowText("player")}), 1);
  EXPECT_EQ(Ask(kIsSeeingWithShadows, {RowText("guard"), RowText("player")}), 0);
  // The distance is still 3 and the shadow mark is gone, so the direction alone makes the guard
  // miss the hero.
  heroEye.eye = XQVector3(0.0f, 1.0f, -3.0f);  // behind the guard
  Body(Hero()).m_floorTriangle.m_userData.m_flags = 0;
  EXPECT_EQ(Ask(kIsSeeingWithShadows, {RowText("guard"), RowText("player")}), 0);

  EXPECT_EQ(QyFatalTextOf([&] {
              Ask(kIsSeeingWithShadows, {RowText("guard"), RowText("ghost")});
            }),
            "a_is_seeing_with_shadows: unknown object \"ghost\"");
  EXPECT_EQ(QyFatalTextOf([&] {
              Ask(kCanSeeObject, {RowText("ghost"), RowText("player")});
            }),
            "Assert failure: (ptrLOB1)");
  {
    const ScopedReturningReporter returning;
    EXPECT_EQ(Ask(kIsSeeingWithShadows, {RowText("ghost"), RowText("player")}), 77);
  }
  // The world outlives this function while the two models do not. Without this the objects would
  // hold pointers to destroyed models during teardown.
  Guard().GetGraphicsObject()->XQObject::SetModel(nullptr);
  Hero().GetGraphicsObject()->XQObject::SetModel(nullptr);
}

// Adds a running scene "Chase" to the world, so that the booking row can be called from the
// scene's own object and the player's death can be seen to stop it or not.
class ZORInteractionFunctionsSceneTest : public ZORInteractionFunctionsTest {
 protected:
  ZORInteractionFunctionsSceneTest() {
    Scenes().AllocateStoredScenes(1, 16);
    // The returned pointer is the storage of the scene itself. The code is copied straight into
    // it, and its length of 4 bytes is set before the scene starts.
    unsigned char* at = Scenes().AddStoredScene("Chase");
    const unsigned char code[] = {2, 0, 3, 0};
    std::memcpy(at, code, sizeof code);
    Scenes().SetStoredSceneLength(sizeof code);
    for (ZORLogicObject* lob : {&Hero(), &Guard()}) lob->GetOwnerProcess()->SetStatus(RS_RUNNING);
    // An EXPECT is used because the ASSERT forms return from the function, which a constructor
    // does not allow.
    EXPECT_EQ(Scenes().StartScene("Chase"), 1);
  }
  XQSceneManager& Scenes() { return *w.Core().GetSceneManager(); }
  XQSceneEntry& Entry() { return Scenes().GetSceneEntry(0); }
};

// The bookings are made together: while the guard is busy the hero is not taken either, and the
// call stays pending. Once the guard is free, the hero's scene_status becomes 2 and the player's
// event is marked as booked.
TEST_F(ZORInteractionFunctionsSceneTest, BookingsWaitUntilTheSceneCanBegin) {
  Entry().AddBooking("hero", 1);
  Entry().AddBooking("guard", 0);
  const std::int32_t busy = 2;
  Vars().SetValue("guard", "scene_status", XQ_NDT_INTEGER, &busy, XQNDS_NOT_AN_ARRAY, nullptr, true);
  EXPECT_EQ(Call(Scene(), kDoBookings), 0);
  EXPECT_EQ(Call(Scene(), kDoBookings), 0);
  EXPECT_FALSE(Event().IsBooked());
  const std::int32_t free = 0;
  Vars().SetValue("guard", "scene_status", XQ_NDT_INTEGER, &free, XQNDS_NOT_AN_ARRAY, nullptr, true);
  // The pending call is continued, not made again, as happens to a script that waits.
  EXPECT_EQ(Scene().CallScriptFunction(), 1);
  EXPECT_TRUE(Event().IsBooked()) << "the player is in the scene";
  EXPECT_EQ(Vars().GetInteger("hero", "scene_status"), 2);

  // The player killed: the scene that has booked the player stops.
  EXPECT_EQ(Call(Ctrl(), kPlayerKilled), 1);
  // An index of -1 means that no entry has this name, so the scene has ended.
  EXPECT_EQ(Scenes().FindSceneEntryByName("Chase"), -1);
  EXPECT_EQ(Call(Ctrl(), kPlayerKilled), 1) << "no scene: nothing to stop";
}

TEST_F(ZORInteractionFunctionsSceneTest, BookingsWithoutThePlayerLeaveTheEventAlone) {
  Entry().AddBooking("guard", 0);
  // The guard's scene_status is 0 from the start, so the booking succeeds in the first call.
  EXPECT_EQ(Call(Scene(), kDoBookings), 1);
  EXPECT_FALSE(Event().IsBooked());
  EXPECT_EQ(Call(Ctrl(), kPlayerKilled), 1);
  EXPECT_NE(Scenes().FindSceneEntryByName("Chase"), -1) << "the player is not in it";
  // Only a scene's own script books.
  EXPECT_EQ(QyFatalTextOf([&] { Call(Ctrl(), kDoBookings); }), "Assert failure: (ptrSceneManager)");
  // The player's name comes from the alias, so its absence is an error even though the world still
  // has its hero.
  w.Core().GetAliasManager()->RemoveAlias("player");
  EXPECT_EQ(QyFatalTextOf([&] { Call(Ctrl(), kPlayerKilled); }),
            "Unable to find current 'player' in a_player_killed()");
}
