// The set core entering and leaving sets: models released and loaded,
// objects placed and restarted, the set's own entities as models.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QySgNode.h"
#include "engine/render/QyEntityManager.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyDefLocatorNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/SetsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQLogicObjectBase.h"
#include "xq/logic/XQLogicTestHelpers.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQModelQy.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"

namespace {

// The positions are distinct, so a coordinate tells which tag was used: x = 1 is the door's, y = 5
// the guard's and x = 7 the chest's. There is no tag for the lamp or the clock.
SetImageBuilder EnterHall() {
  SetImageBuilder b;
  b.tags = {{"LOCT_door", 1, 2, 3}, {"LOCT_guard", 4, 5, 6}, {"LOCT_chest", 7, 8, 9}};
  b.cameraAnimations = {{"CAMERAANIM_pan", 2}, {"CAMERAANIM_tilt", 0}};
  return b;
}

// State variable text naming a model and its animations. The model name doubles as the file's base
// name: "door" ends up as a load of section/door.dff.
std::string Loading(const char* model) {
  return std::string("\tS:\tloading_name_model = \"") + model +
         "\"\r\n\tS:\tloading_name_animations = \"anims\"\r\n";
}

// The entity manager's definitions for a test, and the instances they made
// (held here, as a scene holds them).
struct Definitions {
  ~Definitions() { Clear(); }
  // The instances are let go before the definitions they were initialised from are destroyed.
  void Clear() {
    held.clear();
    entities.DestroyDefNodes();
  }
  // A definition of that name (an entity's, or a locator's) with `instances` instances.
  QyDefNode* Add(const char* name, int instances, bool entity = true) {
    // The cast gives both branches of the conditional one type. A locator is wanted only by the
    // test of the definition's type.
    QyDefNode* def = entity ? static_cast<QyDefNode*>(new QyDefEntityNode) : new QyDefLocatorNode;
    // A null name leaves the definition unnamed, which is a case in itself for the search by name.
    if (name) def->SetName(name);
    entities.AddDefNode(def);
    for (int i = 0; i < instances; ++i) {
      auto* instance = new QySgEntityNode;
      // The instance is put in held before InitInstance sees it, so it has an owner from the
      // start.
      held.emplace_back(instance);
      def->InitInstance(instance, 0, nullptr, nullptr);
    }
    return def;
  }
  QyEntityManager entities;
  std::vector<QyNodePtr> held;
};

// Objects get the ids 10 to 14 in the order they are loaded: door, lamp, clock, guard, chest. Each
// test picks them out by these numbers, so a new object belongs at the end of the list.
class XQLogicForChaptersForSetsCoreEnterTest : public ::testing::Test {
 protected:
  XQLogicForChaptersForSetsCoreEnterTest() {
    w.manager.sets["sets/hall"] = EnterHall().Build();
    w.manager.sets["sets/yard"] = EnterHall().Build();
    w.manager.sets["sets/cellar"] = EnterHall().Build();
    w.platform.openable = {"section/door.dff", "section/chest.dff", "global/hollishot.dff"};
    // The first list gives each object's name, type and variables, the second each set's
    // activation list. Door and guard are in the hall alone, the chest in the yard alone, the lamp
    // in both of these, and the clock in the hall and the cellar. The clock has type 2, which has
    // no position, so calls such as GetModel must not be made on it.
    w.Load(
        {{"door", kPositioned, PositionedObjectVariables(0, Loading("door"))},
         {"lamp", kPositioned, PositionedObjectVariables()},
         {"clock", 2, ""},
         {"guard", kPositioned, PositionedObjectVariables(0, "\tB:\tmodel_is_in_set = TRUE\r\n")},
         {"chest", kPositioned, PositionedObjectVariables(0, Loading("chest"))}},
        {{"hall", {"door", "lamp", "clock", "guard"}}, {"yard", {"lamp", "chest"}}, {"cellar", {"clock"}}});
  }

  XQLogicForChaptersForSetsObject& Lob(std::uint32_t id) { return w.Object(id); }
  XQObjectForSetsRW& Graphic(std::uint32_t id) {
    return *static_cast<XQObjectForSetsRW*>(Lob(id).GetGraphicsObject());
  }
  // The full way into a set. ChangeSet comes first because the tags used for placing are in the
  // set data it loads. EnterSet lets go of models that do not belong in the new set, and the last
  // call loads and places what the set lists.
  void Enter(const char* set) {
    w.core.ChangeSet(set);
    w.core.EnterSet(set);
    w.core.LoadModelsAndPositionObjects(set);
  }

  ScopedThrowingFatalReporter reporter;
  // Members are destroyed in reverse order, so the world, whose models may refer to the guard's
  // entity, goes while the definitions still exist. The reporter is first and so covers the
  // building and the end of both.
  Definitions defs;
  SetsWorld w;
};

TEST_F(XQLogicForChaptersForSetsCoreEnterTest, EnteringASetGivesItsObjectsModelsAndPlaces) {
  // A prefix before the entity's name is allowed, as long as the definition's name ends with
  // QY_ENTITY_guard.
  QyDefNode* guardDef = defs.Add("hall.QY_ENTITY_guard", 1);
  // Were this one to match as well, there would be two candidates and the load would be fatal.
  defs.Add("QY_ENTITY_guard_QY_ENTITY_guard", 1);  // the first occurrence ends early
  defs.Add(nullptr, 1);                            // "NoName"
  // The chest starts out running, so that finding it RUNNABLE after the restart below shows a real
  // change.
  Lob(14).GetOwnerProcess()->SetStatus(RS_RUNNING);
  Enter("hall");
  EXPECT_FALSE(w.core.AreModelsPending());

  // door: its file from the section, placed at its tag.
  EXPECT_EQ(w.platform.Loader().loads, std::vector<std::string>{"section/door.dff door door section/tex"});
  ASSERT_NE(Lob(10).GetModel(), nullptr);
  EXPECT_FLOAT_EQ(Lob(10).GetPosition().x, 1.0f);
  // lamp: no model to load, but it takes part; clock has no position.
  EXPECT_EQ(Lob(11).GetModel(), nullptr);
  // guard: the set's entity is its model, the object is not moved.
  auto* guardModel = dynamic_cast<XQModelQy*>(Lob(13).GetModel());
  ASSERT_NE(guardModel, nullptr);
  // The very instance from the scene is used, not a copy or a second instance.
  EXPECT_EQ(guardModel->GetEntity().Get(), guardDef->GetInstances()[0]);
  EXPECT_EQ(guardModel->GetOwnerLogicObject(), &Lob(13));
  EXPECT_FALSE(Lob(13).IsPositionSet());
  // Starts at zero, so the 5 read below must have been written by the call. It equals the y of
  // LOCT_guard (4, 5, 6), even though the object itself does not count as placed.
  XQVector3 at(0.0f, 0.0f, 0.0f);
  Lob(13).GetGraphicsObjectPosition(at);
  EXPECT_FLOAT_EQ(at.y, 5.0f);
  // chest is not listed.
  EXPECT_EQ(Lob(14).GetModel(), nullptr);
  // Being active follows from the activation list and not from having a model or a position: the
  // lamp has no model and the clock no position, yet both are active.
  const bool active[] = {true, true, true, true, false};
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(Lob(10 + i).IsActiveInSet(), active[i]) << i;

  w.core.RestartObjectsInSet();
  for (std::uint32_t i = 0; i < 4; ++i)
    EXPECT_EQ(Lob(10 + i).GetOwnerProcess()->GetStatus(), RS_RUNNING) << i;
  EXPECT_EQ(Lob(14).GetOwnerProcess()->GetStatus(), RS_RUNNABLE);

  // Into the yard: the door is not listed and the guard's model belongs to
  // the hall; the lamp stays; the chest comes in.
  Enter("yard");
  EXPECT_EQ(Lob(10).GetModel(), nullptr);
  EXPECT_EQ(Lob(13).GetModel(), nullptr);
  ASSERT_NE(Lob(14).GetModel(), nullptr);
  EXPECT_FLOAT_EQ(Lob(14).GetPosition().x, 7.0f);
  // The second path is that of the base set. A name without a variant suffix is its own base, so
  // the two are alike.
  EXPECT_EQ(w.manager.calls.back(), "LoadSet sets/yard sets/yard");

  // Leaving altogether: every model goes and the manager is flushed.
  w.core.EnterSet(nullptr);
  // A null set name needs no activation list, unlike an unknown name, which is fatal.
  EXPECT_EQ(Lob(14).GetModel(), nullptr);
  EXPECT_EQ(w.manager.calls.back(), "Flush");
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_FALSE(Lob(10 + i).IsActiveInSet()) << i;
}

TEST_F(XQLogicForChaptersForSetsCoreEnterTest, AnObjectThatHasItsModelKeepsItAndItsPlace) {
  // Each test that enters the hall needs this one definition, because the guard is listed there
  // and a missing entity is fatal.
  defs.Add("QY_ENTITY_guard", 1);
  Enter("hall");
  XQModel* model = Lob(10).GetModel();
  // An x of -3 is far from the door tag's 1, so placing the door a second time would show.
  XQMatrix4 moved = XQMatrix4::GetIdentity();
  moved.pos = XQVector3(-3.0f, 0.0f, 0.0f);
  Lob(10).SetTransform(moved);
  // ChangeSet is left out, since the hall is still the current set.
  w.core.EnterSet("hall");
  w.core.LoadModelsAndPositionObjects("hall");
  EXPECT_EQ(Lob(10).GetModel(), model);
  EXPECT_FLOAT_EQ(Lob(10).GetPosition().x, -3.0f);
  EXPECT_TRUE(Lob(10).IsActiveInSet());
  // The one load is from the first entry; the second found the model in place.
  EXPECT_EQ(w.platform.Loader().loads.size(), 1u);
}

TEST_F(XQLogicForChaptersForSetsCoreEnterTest, ForcedDefaultModelIsHollishot) {
  defs.Add("QY_ENTITY_guard", 1);
  Lob(10).GetTypedObject()->SetForceDefaultModel(1);
  Enter("hall");
  // The record reads file, model name, object name, texture directory. The forced model changes
  // all but the object's name, and its file comes from the global directory instead of the
  // section's.
  EXPECT_EQ(w.platform.Loader().loads,
            std::vector<std::string>{"global/hollishot.dff hollishot door global/tex"});
}

TEST_F(XQLogicForChaptersForSetsCoreEnterTest, TheSetsEntityMustBeOneDefinitionWithOneInstance) {
  const char* kWhere = "XQLogicForChaptersForSetsCore::LoadModelsAndPositionObjects";
  // Each definition is given as its name and its number of instances.
  struct Case {
    std::vector<std::pair<const char*, int>> definitions;
    std::string message;
  };
  // In order: two names that both end in the entity's name; a name that contains it but goes on,
  // as guardian does; one match with no instance; one match with two.
  const Case cases[] = {
      {{{"a.QY_ENTITY_guard", 1}, {"b.QY_ENTITY_guard", 1}},
       std::string(kWhere) + ": found more than 1 potential defentity for \"guard\".\n"},
      {{{"QY_ENTITY_guardian", 1}},
       std::string(kWhere) + ": didn't find an defentity \"QY_ENTITY_guard\" for object \"guard\".\n"},
      {{{"QY_ENTITY_guard", 0}},
       std::string(kWhere) + ": there are no instances of defentity \"QY_ENTITY_guard\".\n"},
      {{{"QY_ENTITY_guard", 2}},
       std::string(kWhere) + ": defentity \"QY_ENTITY_guard\" has more than one instance.\n"},
  };
  w.core.ChangeSet("hall");
  for (const Case& c : cases) {
    // Without this the definitions of earlier cases would add up and each later case would report
    // more than one candidate.
    defs.Clear();
    for (const auto& [name, instances] : c.definitions) defs.Add(name, instances);
    EXPECT_EQ(QyFatalTextOf([&] { w.core.LoadModelsAndPositionObjects("hall"); }), c.message);
    // A failed search must leave the guard without a model. That also lets the next case reach the
    // same check again.
    EXPECT_EQ(Lob(13).GetModel(), nullptr);
  }
  defs.Clear();
  // A locator with the right name and one instance passes the checks above, so only its type can
  // be at fault.
  defs.Add("QY_ENTITY_guard", 1, false);
  EXPECT_EQ(QyFatalTextOf([&] { w.core.LoadModelsAndPositionObjects("hall"); }),
            "Assert failure: (def->DerivesFrom( QyDefEntityNode::m_QY_RTTI ))");
}

TEST_F(XQLogicForChaptersForSetsCoreEnterTest, ASetWithoutAnActivationListIsFatal) {
  const char* kMessage =
      "Unable to find variable 'set_activation.attic' positioning models in new Set (Set named "
      "correctly?)";
  // EnterSet and the load each look up the list themselves, so both report it. No set is loaded
  // here, which shows that the check does not depend on set data.
  EXPECT_EQ(QyFatalTextOf([&] { w.core.EnterSet("attic"); }), kMessage);
  EXPECT_EQ(QyFatalTextOf([&] { w.core.LoadModelsAndPositionObjects("attic"); }), kMessage);
  EXPECT_EQ(QyFatalTextOf([&] { w.core.LoadModelsAndPositionObjects(""); }),
            "Assert failure: (strlen( setName ) > 0)");
}

TEST_F(XQLogicForChaptersForSetsCoreEnterTest, RestartNeedsTheActiveObjectsToRun) {
  // The cellar lists just the clock, so no guard entity has to be defined.
  Enter("cellar");
  EXPECT_TRUE(Lob(12).IsActiveInSet());
  // Stopped only after entering: IsInSetActivationList turns down a process that is neither
  // running nor runnable, so a clock stopped earlier would not have become active.
  Lob(12).GetOwnerProcess()->SetStatus(RS_STOPPED);
  EXPECT_EQ(
      QyFatalTextOf([&] { w.core.RestartObjectsInSet(); }),
      "Assert failure: (( ptrProcess->GetStatus() == XQProcess::RS_RUNNING ) || ( ptrProcess->GetStatus() "
      "== XQProcess::RS_RUNNABLE ))");
}

TEST_F(XQLogicForChaptersForSetsCoreEnterTest, RestoringTakesThePlaceFromTheVariables) {
  XQStateVariables* vars = w.core.GetStateVariables();
  const std::int32_t valid = 1;
  // The lamp has no location tag and would otherwise be put at the identity, with x = 0. A 42 can
  // come only from the variables.
  const float x = 42.0f;
  vars->SetValue("lamp", "is_position_valid", XQ_NDT_BOOLEAN, &valid, XQNDS_NOT_AN_ARRAY, nullptr, true);
  vars->SetValue("lamp", "position_x", XQ_NDT_FLOAT, &x, XQNDS_NOT_AN_ARRAY, nullptr, true);
  // Set before the load, which has to know that it is restoring when it places the objects.
  w.logic.SetRestoring(true);
  w.core.ChangeSet("yard");
  w.core.LoadModelsAndPositionObjects("yard");
  EXPECT_FLOAT_EQ(Lob(11).GetPosition().x, 42.0f);
  EXPECT_TRUE(Lob(11).IsPositionSet());
  // A restore's flags are applied after the restart: it leaves the flag alone.
  w.core.RestartObjectsInSet();
  EXPECT_TRUE(w.logic.IsRestoring());
  w.logic.SetRestoring(false);
}

TEST_F(XQLogicForChaptersForSetsCoreEnterTest, ResetLeavesTheSetAndTheCameraChoosesAfresh) {
  defs.Add("QY_ENTITY_guard", 1);
  Enter("hall");
  // Both records are emptied so that the comparisons below hold just the calls made by Reset, in
  // their order.
  w.application.cameras.calls.clear();
  w.manager.calls.clear();
  w.core.Reset();
  // Every model left the manager before the flush, then the set went.
  EXPECT_EQ(w.manager.calls, (std::vector<std::string>{"Flush", "UnloadSet"}));
  EXPECT_TRUE(w.manager.GetObjects().empty());
  EXPECT_EQ(w.core.GetSetName(), "");
  EXPECT_FALSE(w.manager.HasSetData());
  EXPECT_EQ(w.application.cameras.calls, std::vector<std::string>{"SetNormalMode 0"});
  EXPECT_EQ(w.application.cameras.m_lastCamDefIdx, -2);
}

TEST_F(XQLogicForChaptersForSetsCoreEnterTest, SectionsLoadMusicAndSfxOnce) {
  XQStateVariables* vars = w.core.GetStateVariables();
  // These values were read when the fixture's world loaded its section; this test has loaded
  // nothing yet.
  EXPECT_EQ(vars->GetInteger("music", "tracks"), 2);
  EXPECT_EQ(vars->GetInteger("sfx", "sounds"), 3);
  // Text that would not give the value 2 again, so a second reading could not go unnoticed.
  w.core.files["global/music_definitions.txt"] = "broken";
  w.core.LoadSection("paris");  // the scopes exist: not read again
  EXPECT_EQ(vars->GetInteger("music", "tracks"), 2);
}

TEST_F(XQLogicForChaptersForSetsCoreEnterTest, CameraAnimationsAreTheSetsRecords) {
  w.core.ChangeSet("hall");
  const XQCameraAnimationData* pan = w.core.FindCameraAnimationByName("CAMERAANIM_pan");
  ASSERT_NE(pan, nullptr);
  EXPECT_EQ(pan->numKeys, 2);
  EXPECT_STREQ(w.core.GetCameraAnimationName(pan), "CAMERAANIM_pan");
  EXPECT_EQ(w.core.FindCameraAnimationByName("CAMERAANIM_zoom"), nullptr);
  // A record that is not one of the set's has no name and gives null, whereas a null pointer is a
  // caller's error and is fatal.
  const XQCameraAnimationData stray;
  EXPECT_EQ(w.core.GetCameraAnimationName(&stray), nullptr);
  EXPECT_EQ(QyFatalTextOf([&] { w.core.GetCameraAnimationName(nullptr); }), "Assert failure: (animData)");
}

}  // namespace
