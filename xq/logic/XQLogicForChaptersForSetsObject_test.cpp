// The logic objects of the sets level and their positioned typed part.

#include "xq/logic/XQLogicForChaptersForSetsObject.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "tests/support/FakeAnimation.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/SetsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/animation/XQAnimationControllerDMorph.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQLogicTestHelpers.h"
#include "xq/logic/XQNewChapterOrSetScriptEvent.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptEventManager.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQEuler.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

// Four tags whose coordinates are all different, so one coordinate tells which tag was used. The
// lamp has a chapter tag and a plain one, the door only a plain one, and "LOCT_window" matches no
// object. The fourth number, where given, is the tag's pan.
SetImageBuilder TaggedHall() {
  SetImageBuilder b;
  b.tags = {{"LOCT_door", 1, 2, 3, 0.5f},
            {"LOCT_ch1_lamp", 4, 5, 6},
            {"LOCT_lamp", 7, 8, 9},
            {"LOCT_window", 10, 11, 12, 0.25f}};
  return b;
}

// The fixture is built anew for each test, so changes to positions, variables or process states do
// not carry over to the next one.
class XQLogicForChaptersForSetsObjectTest : public ::testing::Test {
 protected:
  XQLogicForChaptersForSetsObjectTest() {
    w.manager.sets["sets/hall"] = TaggedHall().Build();
    // The number given to PositionedObjectVariables comes back as the render priority: 5 for the
    // door, 9 for the lamp. The clock has type 2 and no place. The set lists "DOOR" in capitals on
    // purpose for the case test, and leaves Chest out.
    w.Load({{"door", kPositioned, PositionedObjectVariables(5)},
            {"lamp", kPositioned, PositionedObjectVariables(9)},
            {"clock", 2, ""},
            {"Chest", kPositioned, PositionedObjectVariables(1)}},
           {{"hall", {"DOOR", "lamp", "clock"}}}, "\tM:\tChest = \"\"\r\n");
    w.core.ChangeSet("hall");
  }

  // The numbers follow the order of the objects given to Load, starting at 10, so reordering that
  // list would make these accessors return other objects.
  XQLogicForChaptersForSetsObject& Door() { return w.Object(10); }
  XQLogicForChaptersForSetsObject& Lamp() { return w.Object(11); }
  XQLogicForChaptersForSetsObject& Clock() { return w.Object(12); }
  XQLogicForChaptersForSetsObject& Chest() { return w.Object(13); }
  XQObjectForSetsRW& Graphic(XQLogicForChaptersForSetsObject& o) {
    // Only for positioned objects: for the clock, GetGraphicsObject ends in an assert.
    return *static_cast<XQObjectForSetsRW*>(o.GetGraphicsObject());
  }
  const XQNamedDataValue* List() {
    return w.core.GetStateVariables()->GetVariable("set_activation", "hall", XQ_NDT_NO_TYPE_SET);
  }

  // Declared before the world, so it is constructed first and destroyed last and is in place for
  // the world's whole life.
  ScopedThrowingFatalReporter reporter;
  SetsWorld w;
};

TEST_F(XQLogicForChaptersForSetsObjectTest, TypedPartsFollowTheType) {
  EXPECT_NE(dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(Door().GetTypedObject()), nullptr);
  EXPECT_NE(dynamic_cast<XQObjectForSetsRW*>(Door().GetGraphicsObject()), nullptr);
  EXPECT_EQ(dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(Clock().GetTypedObject()), nullptr);
  EXPECT_EQ(QyFatalTextOf([&] { Clock().GetGraphicsObject(); }),
            "Assert failure: (ContainsType( XQ_LFCFS_TYPE_BIT_WITH_POSITION ))");

  // These objects are made outside the world so that the type can be handed straight to
  // CreateTypedObject. The process is declared first and therefore outlives them.
  XQProcess process;
  XQLogicForChaptersForSetsObject odd(&process, "odd");
  EXPECT_EQ(QyFatalTextOf([&] { odd.CreateTypedObject(7); }),
            "Object type 7 not handled in XQLogicForChaptersForSets");
  XQLogicForChaptersForSetsObject scene(&process, "scene");
  scene.CreateTypedObject(XQ_LFC_TYPE_SCENE_MANAGER);
  EXPECT_NE(scene.GetTypedObject(), nullptr);
}

TEST_F(XQLogicForChaptersForSetsObjectTest, DispatchOwnsBlock0x3000AndPassesTheRestDown) {
  XQProcess& p = *Door().GetOwnerProcess();
  p.EmptyStacks();
  // One value is pushed to match the parameter count of 1 given to SetPendingFunction. After the
  // call both the pending function (-1) and the parameter count (0) must be reset, even though the
  // function itself does nothing.
  p.PushValue(XQExprCell::Int(7), TY_INT);
  p.SetPendingFunction(0x3016, 1, false);  // an empty function
  EXPECT_EQ(Door().CallScriptFunction(), 1);
  EXPECT_EQ(p.GetPendingFunction(), -1);
  EXPECT_EQ(p.GetNumParams(), 0);

  // Counted from 0x3000 this is index 0x2B, or 43, and the assert wants an index below the table's
  // size. A table grown beyond 43 entries would need a higher id here.
  p.SetPendingFunction(0x302B, 0, false);
  EXPECT_EQ(QyFatalTextOf([&] { Door().CallScriptFunction(); }),
            "Assert failure: (actualFunctionIndex < ms_functionTableXQLogicForChaptersForSetsObjectSize)");
  // The chapter level's id reaches the chapter level's table.
  p.SetPendingFunction(0x2013, 0, false);
  EXPECT_EQ(QyFatalTextOf([&] { Door().CallScriptFunction(); }),
            "a_missing_xqlogicforchapters_function1() called - scripts out-of-sync with engine?");
  // Ids no level owns, as 0x301A.
  p.SetPendingFunction(0x301A, 0, false);
  // The message prints the id in decimal: 0x301A is 12288 + 26 = 12314.
  EXPECT_EQ(QyFatalTextOf([&] { Door().CallScriptFunction(); }),
            "Function 12314 not implemented by any class");
}

TEST_F(XQLogicForChaptersForSetsObjectTest, ActivationListIgnoresCaseAndNeedsARunningProcess) {
  EXPECT_TRUE(Door().IsInSetActivationList(List()));  // listed as DOOR
  EXPECT_FALSE(Chest().IsInSetActivationList(List()));
  // The name is still listed; the stopped process alone turns the answer to false.
  Door().GetOwnerProcess()->SetStatus(RS_STOPPED);
  EXPECT_FALSE(Door().IsInSetActivationList(List()));
  XQNamedDataValue empty;
  // The lamp must be running, or the status could already give false before the empty list is
  // looked at.
  Lamp().GetOwnerProcess()->SetStatus(RS_RUNNING);
  EXPECT_EQ(QyFatalTextOf([&] { Lamp().IsInSetActivationList(&empty); }),
            "Assert failure: (numElements > 0)");
}

TEST_F(XQLogicForChaptersForSetsObjectTest, PositionAtLocationTagChoosesTheTag) {
  // "LOCT_<chapter>_<name>" before "LOCT_<name>".
  Lamp().PositionAtLocationTag("paris", "ch1", "hall");
  // x is 4 for the chapter tag and would be 7 for the plain one.
  EXPECT_FLOAT_EQ(Lamp().GetPosition().x, 4.0f);
  EXPECT_TRUE(Lamp().IsPositionSet());
  // The plain form, with the tag's pan.
  Door().PositionAtLocationTag("paris", "ch1", "hall");
  EXPECT_FLOAT_EQ(Door().GetPosition().z, 3.0f);
  EXPECT_NEAR(XQEuler(Door().GetGraphicsMatrix(), true).m_pan, 0.5f, 1e-6f);

  // A placed object without a remembered tag keeps its place...
  XQMatrix4 moved;
  moved.SetFromEulerAndPosition(XQEuler(), XQVector3(-1.0f, 0.0f, 0.0f));
  // The lamp is already placed, so the next call must leave x at -1; placing it again by its tag
  // would bring back 4.
  Lamp().SetTransform(moved);
  Lamp().PositionAtLocationTag("paris", "ch1", "hall");
  EXPECT_FLOAT_EQ(Lamp().GetPosition().x, -1.0f);
  // ...but its tag is still what GetLocationTagTransform answers, changing nothing.
  XQMatrix4 transform;
  Lamp().GetLocationTagTransform("paris", "ch1", "hall", transform);
  EXPECT_FLOAT_EQ(transform.pos.x, 4.0f);
  EXPECT_FLOAT_EQ(Lamp().GetPosition().x, -1.0f);

  // A remembered tag wins even over a placed object's place.
  XQNamedDataValue* remembered = w.core.GetStateVariables()->GetScopeDataStore("globals")->GetVar(
      "paris_ch1_hall", "Chest", XQ_NDT_MUTABLE_STRING);
  // The scope's key is the three arguments joined by underscores, and the variable has the
  // object's own name. The pointer is dereferenced below, so the test has to stop here if it is
  // null.
  ASSERT_NE(remembered, nullptr);
  Chest().PositionAtLocationTag("paris", "ch1", "hall");  // empty: no tag of its name -> identity
  EXPECT_FLOAT_EQ(Chest().GetPosition().x, 0.0f);
  EXPECT_TRUE(Chest().IsPositionSet());
  remembered->SetMutableString("LOCT_window");
  // The call before has already placed Chest at the identity, so x = 10 shows the remembered tag
  // overriding an existing place.
  Chest().PositionAtLocationTag("paris", "ch1", "hall");
  EXPECT_FLOAT_EQ(Chest().GetPosition().x, 10.0f);
  // Another set's block, or a key too long for its 256 characters, remembers nothing.
  Chest().ClearPositionSet();
  // "paris_ch1_" has 10 characters, so the whole key comes to 260 and exceeds 256.
  const std::string longSet(250, 's');
  Chest().PositionAtLocationTag("paris", "ch1", longSet.c_str());
  EXPECT_FLOAT_EQ(Chest().GetPosition().x, 0.0f);
}

TEST_F(XQLogicForChaptersForSetsObjectTest, LoadModelPrefersTheSectionsFileAndTakesTheVariables) {
  // The door exists on both sides, the lamp only globally and the chest on neither, which covers
  // the three outcomes of the search.
  w.platform.openable = {"section/door.dff", "global/door.dff", "global/lamp.dff"};
  Door().LoadModel("door", "anims");
  Lamp().LoadModel("lamp", "anims");
  // Each entry starts with the file and ends with the texture directory, so it also shows that
  // both come from the same side.
  EXPECT_EQ(w.platform.Loader().loads, (std::vector<std::string>{"section/door.dff door door section/tex",
                                                                 "global/lamp.dff lamp lamp global/tex"}));
  EXPECT_EQ(w.platform.Loader().GetModelDirectory(), "");
  ASSERT_NE(Door().GetModel(), nullptr);
  const XQObjectForSetsRW& door = Graphic(Door());
  EXPECT_EQ(door.GetModel(), Door().GetModel());
  EXPECT_EQ(door.m_renderingPriority, 5);
  EXPECT_EQ(door.m_isAffectedByShadow, 1u);
  EXPECT_EQ(door.m_castsShadow, 0u);
  EXPECT_FLOAT_EQ(door.m_shadowStrength, 0.5f);
  EXPECT_FLOAT_EQ(door.m_shadowRadius, 2.0f);
  EXPECT_EQ(door.m_collisionModelEnabled, 1u);
  // Registered by priority: the lamp (9) before the door (5).
  EXPECT_EQ(w.manager.GetObjects(), (std::vector<XQObject*>{&Graphic(Lamp()), &Graphic(Door())}));

  // The door still holds the model loaded above, and a second load is refused until that one is
  // removed.
  EXPECT_EQ(QyFatalTextOf([&] { Door().LoadModel("door", "anims"); }), "Assert failure: (!m_ptrModel)");
  EXPECT_EQ(
      QyFatalTextOf([&] { Chest().LoadModel("chest", "anims"); }),
      "Could not find model \"chest\".\nTried \"section/chest.dff\" (section),\nthen \"global/chest.dff\" "
      "(global).\n");
  EXPECT_EQ(QyFatalTextOf([&] { Chest().LoadModel("../chest", "anims"); }), "Invalid model name '../chest'");
  EXPECT_EQ(QyFatalTextOf([&] { Chest().LoadModel("", "anims"); }),
            "Assert failure: (strlen( loadNameModel ) > 0)");
  // Still the two loads from the start: none of the four refused calls got as far as the loader.
  EXPECT_EQ(w.platform.Loader().loads.size(), 2u);
}

TEST_F(XQLogicForChaptersForSetsObjectTest, ReleaseAndParkTakeTheModelOutOfTheManager) {
  w.platform.openable = {"section/door.dff"};
  Door().LoadModel("door", "anims");
  XQModel* model = Door().GetModel();
  model->CreateInstanceUserData(&Door());
  ASSERT_EQ(w.manager.GetObjects().size(), 1u);
  // Set to true beforehand so that the false after Park is a real change.
  Door().SetActiveInSet(true);
  Door().Park();
  EXPECT_EQ(Door().GetModel(), nullptr);
  EXPECT_EQ(Graphic(Door()).GetModel(), nullptr);
  EXPECT_EQ(Graphic(Door()).GetObjectManager(), nullptr);
  // Removal leaves an empty slot instead of shortening the list, so code that walks GetObjects has
  // to expect null entries.
  EXPECT_EQ(w.manager.GetObjects(), std::vector<XQObject*>{nullptr});
  EXPECT_FALSE(Door().IsActiveInSet());
  EXPECT_EQ(Door().GetOwnerProcess()->GetStatus(), RS_STOPPED);
}

TEST_F(XQLogicForChaptersForSetsObjectTest, PerFrameClearsTheBitsOfFinishedAnimations) {
  XQObjectForSetsRW& door = Graphic(Door());
  door.m_skeletalAnimationController = new XQAnimationControllerSkeleton(nullptr, 2);
  door.m_dmorphAnimationController = new XQAnimationControllerDMorph(nullptr, 2);
  FakeAnimation smile("smile");
  // Only the facial controller gets an animation; the skeletal one stays empty and so counts as
  // finished.
  door.m_dmorphAnimationController->AddAnimation(&smile, 0.0f, true);
  XQSyncChannels& channels = Door().GetSyncChannels();
  // Bit 1 stands for the skeletal controller and bit 2 for the facial one, both on the channel
  // with mask 0x2. The first PerFrame clears bit 1 and leaves 2, the second leaves 0.
  channels.Set(0x2, 1 | 2);
  Door().PerFrame();
  // The skeletal controller plays nothing: finished; the facial one still plays.
  EXPECT_EQ(channels.Test(0x2, 0xFFFFFFFFu), 2u);
  // Emptying the controller makes it count as finished. It also drops the pointer to "smile", a
  // local that is destroyed before the fixture's world.
  door.m_dmorphAnimationController->RemoveAllEntries();
  Door().PerFrame();
  EXPECT_EQ(channels.Test(0x2, 0xFFFFFFFFu), 0u);

  // A scene object waits on the camera animation.
  XQProcess process;
  XQLogicForChaptersForSetsObject scene(&process, "scene");
  scene.CreateTypedObject(XQ_LFC_TYPE_SCENE_MANAGER);
  // Set and Test take a mask while GetChannelTime takes an index: 0x4 is 1 << 2, hence channel 2
  // below.
  scene.GetSyncChannels().Set(0x4, 1);
  scene.PerFrame();
  EXPECT_EQ(scene.GetSyncChannels().Test(0x4, 1), 1u);
  w.application.cameras.finished = true;
  // The overrun reported by the camera has to turn up as the channel's time once the bit is
  // cleared.
  w.application.cameras.overrunToGive = 0.25f;
  scene.PerFrame();
  EXPECT_EQ(scene.GetSyncChannels().Test(0x4, 1), 0u);
  EXPECT_FLOAT_EQ(scene.GetSyncChannels().GetChannelTime(2), 0.25f);
}

TEST_F(XQLogicForChaptersForSetsObjectTest, PositionGoesToTheVariablesAndBack) {
  XQMatrix4 placed;
  // All six numbers differ from one another, so two swapped variables would show up.
  placed.SetFromEulerAndPosition(XQEuler(0.5f, 0.25f, 0.125f), XQVector3(1.0f, 2.0f, 3.0f));
  Door().SetTransform(placed);
  Door().GetTypedObject()->StoreStateInVariables();
  XQStateVariables* vars = w.core.GetStateVariables();
  EXPECT_FLOAT_EQ(vars->GetFloat("door", "position_y"), 2.0f);
  EXPECT_NEAR(vars->GetFloat("door", "pan"), 0.5f, 1e-5f);
  EXPECT_NEAR(vars->GetFloat("door", "roll"), 0.125f, 1e-5f);

  // Moved away first, so that a y of 2 can only come from the variables.
  Door().SetTransform(XQMatrix4::GetIdentity());
  Door().RestorePositionFromVariables();  // not valid: unchanged
  EXPECT_FLOAT_EQ(Door().GetPosition().y, 0.0f);
  const std::int32_t valid = 1;
  // Storing the place did not set this flag, so the test sets it itself. A boolean is handed over
  // as a pointer to a 32-bit integer.
  vars->SetValue("door", "is_position_valid", XQ_NDT_BOOLEAN, &valid, XQNDS_NOT_AN_ARRAY, nullptr, true);
  Door().RestorePositionFromVariables();
  EXPECT_FLOAT_EQ(Door().GetPosition().y, 2.0f);
  EXPECT_NEAR(XQEuler(Door().GetGraphicsMatrix(), true).m_tilt, 0.25f, 1e-5f);
}

TEST_F(XQLogicForChaptersForSetsObjectTest, ModelInSetIsAnOptionalBoolean) {
  // The door has no such variable at this point, and the answer is plain false instead of a fatal
  // error.
  EXPECT_FALSE(Door().IsModelInSet());
  const std::int32_t yes = 1;
  w.core.GetStateVariables()->SetValue("door", "model_is_in_set", XQ_NDT_BOOLEAN, &yes, XQNDS_NOT_AN_ARRAY,
                                       nullptr, false);
  // A variable that is not there is not made by SetValue: nothing changes.
  EXPECT_FALSE(Door().IsModelInSet());
}

TEST_F(XQLogicForChaptersForSetsObjectTest, TheNewChapterOrSetEventIsAddedOncePerCore) {
  XQScriptEventManager* events = w.core.GetScriptEventManager();
  int found = 0;
  // Compares addresses, since the event is one shared instance; a second registration would raise
  // the count to 2.
  for (std::uint32_t slot = 0; slot < 40; ++slot)
    if (events->GetEvent(slot) == &XQNewChapterOrSetScriptEvent::GetInstance()) ++found;
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(w.core.HasNewChapterOrSetEvent());

  XQLogicForChaptersForSetsObject::FireNewChapterOrSet();
  EXPECT_TRUE(w.core.GetStateVariables()->GetBoolean("global", "is_new_chapter_or_set"));
  EXPECT_NE(XQNewChapterOrSetScriptEvent::GetInstance().IsEventWaiting(), 0);
  // OnDone is what takes the variable back to false; until then it stays true and the event keeps
  // waiting.
  XQNewChapterOrSetScriptEvent::GetInstance().OnDone();
  EXPECT_FALSE(w.core.GetStateVariables()->GetBoolean("global", "is_new_chapter_or_set"));
}

// The result is the heading towards the reference, held within the tolerance of the heading
// opposite to forward, here 180. With 45 degrees the limits are 135 and -135: a reference at 90 is
// moved to 135, one at -90 to -135, and one at 180 stays. A tolerance of 180 allows any heading, 0
// only 180 itself.
TEST(XQLogicForChaptersForSetsObjectHeadingTest, RelativeAnimationsFaceTheReferenceWithinTheTolerance) {
  const XQVector3 forward(0.0f, 0.0f, 1.0f);  // heading 0
  const struct {
    XQVector3 toReference;
    float tolerance;
    float heading;
  } cases[] = {
      {{1.0f, 0.0f, 0.0f}, 180.0f, 90.0f},  // tolerance 180: always towards the reference
      {{0.0f, 0.0f, 1.0f}, 180.0f, 0.0f},
      {{1.0f, 0.0f, 0.0f}, 0.0f, 180.0f},  // tolerance 0: always against the forward vector
      {{0.0f, 0.0f, -1.0f}, 0.0f, 180.0f},
      {{0.0f, 0.0f, -1.0f}, 45.0f, 180.0f},  // straight in front: faces it
      {{1.0f, 0.0f, 0.0f}, 45.0f, 135.0f},   // 90 degrees off: turned to the limit on its side
      {{-1.0f, 0.0f, 0.0f}, 45.0f, -135.0f},
  };
  for (const auto& c : cases) {
    // The inputs are added to the failure text because all cases share this one check.
    EXPECT_NEAR(
        XQLogicForChaptersForSetsObject::GetRelativeAnimationHeading(c.toReference, forward, c.tolerance),
        c.heading, 1e-4f)
        << c.toReference.x << " " << c.toReference.z << " " << c.tolerance;
  }
}

}  // namespace
