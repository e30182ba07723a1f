/*
 * Checks the handler's event table, its pools and its floor lookup against the engine's audio and
 * navigation-mesh managers, with sound nodes that record what is done to them. The pool tests
 * script the floor, so they need no actor: Sound registers a definition, Event sends a message by
 * table position, and Cache shows what was kept. The closing tests go the other way and exercise
 * the climb from node to character and the floor number read from an actor in a small game world.
 */
#include "game/characters/JOVQyNavMeshHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/scene/QyNavMeshManager.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/characters/ZORActor.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActor.h"
#include "platform/Platform.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/RecordingAudioNodes.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/graphics/XQInstanceUserData.h"

namespace {

// Table position of "FOOTDOWN", which happens to equal its event number; from "LAND" on the two
// differ.
constexpr std::uint32_t kFootdown = 1;
// Index of "STONE" in the handler's material names, hence the "_STONE" ending of the definitions
// below.
constexpr std::int32_t kStone = 2;

TEST(JOVQyNavMeshHandlerTableTest, NamesItsSetItsEventsAndItsMaterials) {
  JOVQyNavMeshHandler handler;
  EXPECT_STREQ(handler.GetName().GetText(), "NAV_CHARACTER_EVENTS");
  struct Event {
    const char* name;
    std::uint32_t number;
  } events[] = {
      {"INVALID", 0},         {"FOOTDOWN", 1},        {"LAND", 3},      {"GRUNT", 4},
      {"LADDER_FOOTDOWN", 5}, {"SHIMMY_HANDDOWN", 6}, {"SIDESTEP", 7},  {"JUMP", 8},
      {"OBSTICLE", 9},        {"STUMBLE", 10},        {"FALLOVER", 11},
  };
  // Asserted rather than expected, because the loop below reads eleven records.
  ASSERT_EQ(handler.GetMessageCount(), 11u);
  for (std::uint32_t i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(handler.GetMessageRecord(i).m_strName.GetText(), events[i].name);
    EXPECT_EQ(handler.GetMessageRecord(i).m_uiValue, events[i].number);
  }
  // Messages address the table by position: "LAND" is the third.
  EXPECT_EQ(handler.FindMessage("LAND"), 2u);
  // 4 is the second "GENERIC" entry, and 16 is the first index past the end.
  EXPECT_STREQ(JOVQyNavMeshHandler::GetMaterialName(4), "GENERIC");
  EXPECT_STREQ(JOVQyNavMeshHandler::GetMaterialName(13), "BROKENGLASS");
  EXPECT_STREQ(JOVQyNavMeshHandler::GetMaterialName(15), "LEAVES");
  EXPECT_EQ(JOVQyNavMeshHandler::GetMaterialName(16), nullptr);
}

// A handler whose characters stand on the material the test sets (none
// while `hasCharacter` is false).
class ScriptedNavMeshHandler : public JOVQyNavMeshHandler {
 public:
  using JOVQyNavMeshHandler::FindCharacter;
  bool hasCharacter = true;
  std::int32_t material = kStone;

 protected:
  // Writes the material even when it reports no character; FindPool returns on false before it
  // looks at the number.
  bool FindFloorMaterial(QySgNode* /*target*/, std::int32_t& out) override {
    out = material;
    return hasCharacter;
  }
};

// A character entity placed at (1, 2, 3) with a node "X_more" below it that
// receives the events; the engine's audio and navigation-mesh managers.
class JOVQyNavMeshHandlerTest : public ::testing::Test {
 protected:
  JOVQyNavMeshHandlerTest() {
    // Without this flag an event makes no sound instance, as the last step of
    // NoDefinitionNoCharacterOrNoAudioCachesNothing shows.
    audio.SetBaseFlags(audio.GetBaseFlags() | QY_BASEFLAG_ENABLED);
    auto* entity = new QySgEntityNode;
    character.Reset(entity);
    // Row 3 of the matrix holds the translation; the reuse test reads the 3.0 back from the
    // sound's placement.
    QyMatrix44* world = entity->GetWorldMatrixForWrite();
    world->m[3][0] = 1.0f;
    world->m[3][1] = 2.0f;
    world->m[3][2] = 3.0f;
    // Deliberately a plain node and no transform node, so FindCharacter finds nothing from it; the
    // scripted floor lookup does not care.
    target = new QySgNode;
    entity->AddChild(target);
    target->SetName("X_more");
  }
  // Both managers are shut down while the entity and its child still exist; the entity is detached
  // last.
  ~JOVQyNavMeshHandlerTest() override {
    nav.PreShutdown();
    audio.PreShutdown();
    static_cast<QySgNode*>(character.Get())->Detach();
  }

  // Must run before the event that should find the sound, since the definition is looked up by
  // name when the event is handled.
  RecordingAudioDef* Sound(const char* name, RecordingAudioDef::Kind kind) {
    auto* definition = new RecordingAudioDef(kind);
    definition->SetName(name);
    audio.AppendDefNode(definition);
    return definition;
  }
  // Takes the position in the table and not the event number: 10 reaches "FALLOVER", whose number
  // is 11.
  void Event(std::uint32_t position) {
    QyMessage message;
    message.SetTarget(target);
    message.SetPackedWord(QyMessage::Pack(0, position, false));
    handler.Handle(message);
  }
  // Dereferences the result unchecked, so the material must be 0..15.
  QyNodePtrArray& Cache(std::int32_t material = kStone) {
    return *handler.GetCache(kFootdown, static_cast<std::uint32_t>(material));
  }

  // Members are destroyed in reverse order, so the platform and its scope outlive the managers,
  // and the managers outlive the handler.
  TestPlatform desktop;
  platform::CurrentPlatformScope current{desktop};
  QyAudioManager audio;
  QyNavMeshManager nav;
  ScriptedNavMeshHandler handler;
  QyNodePtr character;
  QySgNode* target = nullptr;
};

TEST_F(JOVQyNavMeshHandlerTest, TheSoundIsNamedAfterTheNodeTheEventAndTheFloor) {
  struct Case {
    const char* targetName;  // null: unnamed
    std::uint32_t event;
    const char* definition;
  };
  // The sound name starts with the node name up to its first underscore: "X_more_still" gives "X",
  // while "Bob" is taken whole. Positions 0 and 10 are the two ends of the table.
  const Case cases[] = {
      {"X_more", kFootdown, "X_FOOTDOWN_STONE"}, {"X_more_still", kFootdown, "X_FOOTDOWN_STONE"},
      {"Bob", kFootdown, "Bob_FOOTDOWN_STONE"},  {nullptr, kFootdown, "NoName_FOOTDOWN_STONE"},
      {"X_more", 0, "X_INVALID_STONE"},          {"X_more", 10, "X_FALLOVER_STONE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    RecordingAudioDef* definition = Sound(c.definition, RecordingAudioDef::Kind::Audio);
    target->SetName(c.targetName);
    Event(c.event);
    EXPECT_EQ(definition->instancesMade, 1);
    EXPECT_EQ(handler.GetCache(c.event, kStone)->GetCount(), 1u);
    // Empties pools and definitions between cases, so a repeated name such as "X_FOOTDOWN_STONE"
    // again makes its own instance and the count starts from zero.
    nav.PreShutdown();
    audio.PreShutdown();
  }
}

// Three events show the life of a pooled sound: the first makes and stores it, the second plays
// it, and the third finds it busy and makes another.
TEST_F(JOVQyNavMeshHandlerTest, AnIdleSoundIsReusedAndABusyOneGetsASecond) {
  RecordingAudioDef* definition = Sound("X_FOOTDOWN_STONE", RecordingAudioDef::Kind::Audio);
  Event(kFootdown);
  ASSERT_EQ(Cache().GetCount(), 1u);
  auto* first = dynamic_cast<RecordingAudioNode*>(Cache()[0].Get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->triggers, 0);  // cached, not played
  Event(kFootdown);
  EXPECT_EQ(first->triggers, 1);
  // The event went to the child node, yet the sound is placed at the entity's z of 3.
  EXPECT_EQ(first->placedAt.m[3][2], 3.0f);
  EXPECT_EQ(definition->instancesMade, 1);

  // Marks the only pooled instance as playing, so the next event cannot take it.
  first->SetStateFlags(QY_AUDIOSTATEFLAG_BUSY);
  Event(kFootdown);
  EXPECT_EQ(definition->instancesMade, 2);
  EXPECT_EQ(Cache().GetCount(), 2u);
  EXPECT_EQ(first->triggers, 1);
}

// Unlike a plain sound, a director is triggered during the very event that makes it: two triggers
// then, and one more on reuse, which gives 3.
TEST_F(JOVQyNavMeshHandlerTest, ADirectorPlaysAtOnceAndIsReusedOnceItsSoundEnds) {
  RecordingAudioDef* definition = Sound("X_FOOTDOWN_STONE", RecordingAudioDef::Kind::Director);
  Event(kFootdown);
  ASSERT_EQ(Cache().GetCount(), 1u);
  auto* director = dynamic_cast<RecordingDirectorNode*>(Cache()[0].Get());
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(director->triggers, 2);
  ASSERT_NE(director->sound, nullptr);
  EXPECT_EQ(director->sound->updates, 1);
  Event(kFootdown);
  EXPECT_EQ(definition->instancesMade, 1);
  EXPECT_EQ(director->triggers, 3);
}

// Each event lacks one thing while the rest is in place, so a failure points to a single
// condition.
TEST_F(JOVQyNavMeshHandlerTest, NoDefinitionNoCharacterOrNoAudioCachesNothing) {
  Event(kFootdown);
  EXPECT_EQ(Cache().GetCount(), 0u);
  // Registered only after the first event, so the later ones cannot come out empty merely for want
  // of a definition.
  RecordingAudioDef* definition = Sound("X_FOOTDOWN_STONE", RecordingAudioDef::Kind::Audio);
  handler.hasCharacter = false;
  Event(kFootdown);
  handler.hasCharacter = true;
  Event(11);  // beyond the table
  audio.SetBaseFlags(audio.GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
  Event(kFootdown);
  EXPECT_EQ(definition->instancesMade, 0);
}

// Floor 15 must not spill into the engine's pools: in a flat table 15 wide, (1, 15) would be slot
// 1 * 15 + 15 = 30, the same as (2, 0).
TEST_F(JOVQyNavMeshHandlerTest, LeavesHaveTheirOwnCacheAndUnnamedMaterialsPlayNothing) {
  handler.material = 15;
  RecordingAudioDef* leaves = Sound("X_FOOTDOWN_LEAVES", RecordingAudioDef::Kind::Audio);
  Event(kFootdown);
  EXPECT_EQ(leaves->instancesMade, 1);
  EXPECT_EQ(Cache(15).GetCount(), 1u);
  // The engine's next event's first column stays untouched.
  EXPECT_EQ(nav.GetPool(kFootdown + 1, 0).GetCount(), 0u);
  for (std::int32_t material = 0; material < 15; ++material)
    EXPECT_EQ(nav.GetPool(kFootdown, static_cast<std::uint32_t>(material)).GetCount(), 0u);

  // Just past the last name, far past it, and negative; FindPool returns false for all three, so
  // the instance count stays at 1.
  for (std::int32_t material : {16, 1000, -1}) {
    handler.material = material;
    Event(kFootdown);
  }
  EXPECT_EQ(leaves->instancesMade, 1);
  EXPECT_EQ(handler.GetCache(kFootdown, 16), nullptr);
}

TEST_F(JOVQyNavMeshHandlerTest, TheCharacterIsTheWalkingOwnerAboveTheNode) {
  // Without framework user data on the way up there is no character, nor
  // with user data that names no logic object.
  auto* bone = new QySgTransformNode;
  // A transform node below the entity, so the climb can pass through it and reach the entity.
  static_cast<QySgNode*>(character.Get())->AddChild(bone);
  EXPECT_EQ(ScriptedNavMeshHandler::FindCharacter(bone), nullptr);
  // From here the entity has user data whose m_value was never set, so the search ends there with
  // a null owner.
  character.Get()->SetUserData(new XQInstanceUserData);
  EXPECT_EQ(ScriptedNavMeshHandler::FindCharacter(bone), nullptr);
  EXPECT_EQ(ScriptedNavMeshHandler::FindCharacter(target), nullptr);  // not a transform node
}

// The real handler: the floor is the one the character's actor stands on.
class FloorReadingHandler : public JOVQyNavMeshHandler {
 public:
  using JOVQyNavMeshHandler::FindFloorMaterial;
};

TEST_F(JOVQyNavMeshHandlerTest, TheFloorMaterialIsTheOneTheCharactersActorReports) {
  ScopedThrowingFatalReporter reporter;
  // The guard's 0xF0006 contains the walking bit 0x40000; the lamp's 0 does not.
  GameLogicWorld world{GameObjectBlock("guard", "\tS:\tloading_name_model = \"guard\"\r\n"),
                       {{"guard", 0xF0006}, {"lamp", 0}}};
  ZORLogicObject& guard = world.Object(GameLogicWorld::kFirstObjectId);
  // Casting to references makes a wrong type throw instead of leaving a null pointer to be used
  // below.
  auto& body = dynamic_cast<ZORActor&>(
      *dynamic_cast<ZORLogicObjectActor&>(*guard.GetTypedObject()).GetGraphicObject());
  body.m_inContactWithFloor = 1;
  // The top byte carries the floor number: 0x0D is 13.
  body.m_floorTriangle.m_userData.m_flags = 0x0D000000;  // broken glass
  auto* data = new XQInstanceUserData;
  character.Get()->SetUserData(data);
  auto* bone = new QySgTransformNode;
  static_cast<QySgNode*>(character.Get())->AddChild(bone);
  FloorReadingHandler floors;
  // Starts at a value no floor has, so the 13 and the 0 checked below must have been written by
  // the call.
  std::int32_t material = -1;
  data->m_value = &world.Object(GameLogicWorld::kFirstObjectId + 1);  // not a walking object
  EXPECT_FALSE(floors.FindFloorMaterial(bone, material));
  data->m_value = &guard;
  ASSERT_TRUE(floors.FindFloorMaterial(bone, material));
  EXPECT_EQ(material, 13);
  // The triangle keeps its flags, yet without floor contact the actor reports 0.
  body.m_inContactWithFloor = 0;
  ASSERT_TRUE(floors.FindFloorMaterial(bone, material));
  EXPECT_EQ(material, 0);
}

}  // namespace
