/*
 * Checks positioned parts inside a small game world: the light setting's shape, what a model load
 * attaches, and where a simple character says it is. Each world is built from text blocks of
 * variables and a list of named, typed objects, and the first object has id 10. The world creates
 * the typed parts and their graphics objects itself, so some checks already run while it is being
 * constructed. The tests then call the part directly and look at its graphics object.
 */
#include "game/logic/ZORLogicObjectWithPosition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/characters/ZORSimpleActor.h"
#include "game/logic/ZORLogicObjectSimpleActor.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/SetsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionLevelPolygonal.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"

// "max_lights" of a positioned object: absent or a single integer passes, a
// float or an array stops the graphics object's creation.
TEST(ZORLogicObjectWithPositionTest, TheLightSettingMustBeASingleInteger) {
  ScopedThrowingFatalReporter reporter;
  const struct {
    const char* what;
    std::string variables;
    // The report expected; empty means that the world must come up without one.
    const char* message;
  } cases[] = {
      {"none", "", ""},
      {"integer", "\tI:\tmax_lights = 3\r\n", ""},
      {"float", "\tF:\tmax_lights = 3.0\r\n", "Assert failure: (dataType == XQ_NDT_INTEGER)"},
      {"array", "\tI[2]:\tmax_lights\r\n\t\t[0] = 1\r\n\t\t[1] = 2\r\n",
       "Assert failure: (numElements == XQNDS_NOT_AN_ARRAY)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QyFatalTextOf([&] {
                // Building the world is the whole test step, since creating "lamp" also makes its
                // graphics object and so runs the light check.
                GameLogicWorld world{GameObjectBlock("lamp", c.variables), {{"lamp", 0x21000C}}};
              }),
              c.message)
        << c.what;
  }
}

// A loaded model gets a collision model of one polygonal level holding one
// dynamic unit, and the "_s0" model of the section, else of "global".
TEST(ZORLogicObjectWithPositionTest, ALoadedModelGetsItsCollisionAndItsSecondModel) {
  const struct {
    const char* what;
    const char* secondFile;
  } cases[] = {
      {"in the section", "data/paris/graphics/objects/lamp/lamp_s0.qpc"},
      {"in global", "data/global/graphics/objects/lamp/lamp_s0.qpc"},
      {"missing", nullptr},
  };
  for (const auto& c : cases) {
    ScopedThrowingFatalReporter reporter;
    GameLogicWorld world{GameObjectBlock("lamp", PositionedObjectVariables()), {{"lamp", 0x21000C}}};
    auto loader = std::make_unique<RecordingLoaderQy>();
    // Taken before the move below, after which the unique_ptr no longer leads to the loader.
    RecordingLoaderQy& loads = *loader;
    world.Platform().SetLoader(std::move(loader));
    world.files = {"data/paris/graphics/objects/lamp/lamp.qpc"};
    // With no second file listed, both lookups fail and the load must still succeed quietly.
    if (c.secondFile) world.files.insert(c.secondFile);
    auto& typed = dynamic_cast<ZORLogicObjectWithPosition&>(*world.Object(10).GetTypedObject());
    typed.LoadModel("lamp", "");

    const XQObjectForSetsRW& object = *typed.GetGraphicObject();
    ASSERT_NE(object.GetCollisionModel(), nullptr) << c.what;
    XQCollisionModel& collision = *object.GetCollisionModel();
    ASSERT_EQ(collision.GetNumSecondaryLevels(), 1u) << c.what;
    const auto* level =
        dynamic_cast<const XQCollisionLevelPolygonal*>(collision.GetLevel(POLYGONAL_COLLISION_LEVEL(0)));
    ASSERT_NE(level, nullptr) << c.what;
    EXPECT_EQ(level->GetNumUnits(), 1u) << c.what;
    if (c.secondFile) {
      ASSERT_EQ(loads.loads.size(), 2u) << c.what;
      // Searching backwards from position 0 makes this a prefix test, so the rest of the recorded
      // line is left open.
      EXPECT_EQ(loads.loads[1].rfind(std::string(c.secondFile) + " lamp_s0 lamp", 0), 0u) << loads.loads[1];
      EXPECT_NE(object.GetSecondModel(), nullptr) << c.what;
    } else {
      EXPECT_EQ(loads.loads.size(), 1u) << c.what;
      EXPECT_EQ(object.GetSecondModel(), nullptr) << c.what;
    }
  }
}

// A character's place is its head when it has a look bone; without one, and
// for anything that is not a character, its transform's translation.
TEST(ZORLogicObjectSimpleActorTest, ACharacterWithoutALookBoneIsAtItsTranslation) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld world{GameObjectBlock("cop", ""), {{"cop", ZOR_LOBTYPE_ACTOR_SIMPLE}}};
  auto& typed = dynamic_cast<ZORLogicObjectSimpleActor&>(*world.Object(10).GetTypedObject());
  XQObjectForSetsRW& object = *typed.GetGraphicObject();
  XQMatrix4 place;
  place.pos = XQVector3(1.0f, 2.0f, 3.0f);
  object.SetLocalTransform(place, 1);
  // 100 and 107 are the ends of the character range and have no look bone here; 108 is just
  // outside it.
  for (const int type : {100, 107, 108}) {
    object.m_type = type;
    // Starts at values unlike the placement, so a call that leaves the output untouched fails.
    XQVector3 out(9.0f, 9.0f, 9.0f);
    typed.GetPosition(out);
    EXPECT_EQ(out.x, 1.0f) << type;
    EXPECT_EQ(out.y, 2.0f) << type;
    EXPECT_EQ(out.z, 3.0f) << type;
  }
}

TEST(ZORLogicObjectSimpleActorTest, ACharacterWithALookBoneIsAtItsHead) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld world{GameObjectBlock("cop", PositionedObjectVariables()),
                       {{"cop", ZOR_LOBTYPE_ACTOR_SIMPLE}}};
  auto& typed = dynamic_cast<ZORLogicObjectSimpleActor&>(*world.Object(10).GetTypedObject());
  auto* model = new FakeBoneModel();
  // The head's x of 4 differs from the placement's x of 1, so x alone tells which source was used.
  const std::int32_t head = model->AddBone(7, XQVector3(4.0f, 5.0f, 6.0f));
  typed.SetModel(model);
  auto& actor = dynamic_cast<ZORSimpleActor&>(*typed.GetGraphicObject());
  actor.SetLookBone(head);
  XQMatrix4 place;
  place.pos = XQVector3(1.0f, 2.0f, 3.0f);
  actor.SetLocalTransform(place, 1);
  const struct {
    int type;
    // The x expected: 4 is the head and 1 the translation. Types 99 and 108 lie just outside the
    // range, so the bone is ignored although it is there.
    float x;
  } cases[] = {{100, 4.0f}, {107, 4.0f}, {99, 1.0f}, {108, 1.0f}};
  for (const auto& c : cases) {
    actor.m_type = c.type;
    XQVector3 out;
    typed.GetPosition(out);
    EXPECT_EQ(out.x, c.x) << c.type;
  }
}
