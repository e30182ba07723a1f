/*
 * Checks which point the camera manager follows, what it saves, and how it trades places with the
 * engine's scene camera. The first group follows logic objects by position and by bone, also
 * during a camera animation and across a save. The second works on the engine's default camera and
 * looks at its area and parent before and after an override. The last group builds a whole
 * application to test the fallback to the player and the use of an actor's head.
 */
#include "game/camera/ZORCameraManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORPlatformPC.h"
#include "game/characters/ZORSimpleActor.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/FakeLogic.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RecordingApplicationParts.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/graphics/XQCameraQy.h"
#include "xq/graphics/XQFrame.h"
#include "xq/objectmanager/XQObjectForSets.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"
#include "xq/objectmanager/XQSetImage.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

void ExpectNear(const XQVector3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

XQMatrix4 At(const XQVector3& position) {
  XQMatrix4 m;
  m.SetIdentity();
  m.pos = position;
  return m;
}

// A set of one camera volume whose camera follows the focus from (0, 0, -10),
// with one camera animation (1 key per second, 2 keys from the origin to
// (20, 0, 0), looking along +z), and a manager placing a camera over it.
class CameraWorld {
 public:
  // The set data must be built and accepted before the manager is given the objects, since the
  // manager works on that set.
  CameraWorld() {
    using Key = SetImageBuilder::Named::Key;
    SetImageBuilder b = SetImageBuilder::Minimal();
    b.cameras[0].z = -10.0f;
    b.cameraAnimations = {{"CAMERAANIM_pan",
                           0,
                           {},
                           1.0f,
                           {Key{0, 0, 0, 0, 1.0f, kPi, 0, 0}, Key{0, 20, 0, 0, 1.0f, kPi, 0, 0}}}};
    objects.SetSetData(b.Build());
    EXPECT_EQ(objects.AcceptSetData(), nullptr);
    manager.SetObjectManager(&objects);
    manager.SetCamera(&camera);
  }
  const XQMatrix4& Frame() const { return camera.GetFrame()->GetLocalTransform(); }

  // Declared in this order so that the manager is destroyed first, while the objects and the
  // camera it points to still exist.
  XQObjectManagerForSets objects;
  XQCameraQy camera;
  ZORCameraManager manager;
};

// Targets among logic objects: process 1 stands at (5, 0, 0) with a model
// whose bone 42 is at (1, 2, 3); process 2 has no model.
class ZORCameraManagerTest : public ::testing::Test {
 protected:
  ZORCameraManagerTest() {
    // Takes number 0, so that the two targets become processes 1 and 2; the save test expects to
    // read the 1 back.
    m_logic.Core().AddProcess();
    m_model.AddBone(42, XQVector3(1, 2, 3));
    m_graphic.AttachModel(&m_model);
    m_graphic.SetLocalTransform(At(XQVector3(5, 0, 0)), 0);
    m_target = &m_logic.Core().AddProcess(0x10004, &m_graphic);
    m_bare.SetLocalTransform(At(XQVector3(0, 0, 7)), 0);
    m_bareTarget = &m_logic.Core().AddProcess(0x10004, &m_bare);
  }

  FakeLogic m_logic{1};
  FakeBoneModel m_model;
  XQObjectForSets m_graphic;
  XQObjectForSets m_bare;
  XQLogicForChaptersForSetsObject* m_target = nullptr;
  XQLogicForChaptersForSetsObject* m_bareTarget = nullptr;
  CameraWorld m_world;
  ZORCameraManager& m_manager = m_world.manager;
};

TEST_F(ZORCameraManagerTest, ForcedTargetIsFollowedByItsPositionOrItsBone) {
  m_manager.SetTargetObject(m_target);
  // The 1 is the base class's answer, passed on unchanged.
  EXPECT_EQ(m_manager.Update(0.1f), 1);
  ExpectNear(m_manager.m_focusPoint, 5, 0, 0);
  EXPECT_TRUE(m_manager.m_forceFocusPoint);
  // From (0, 0, -10) towards (5, 0, 0).
  const float r = 1.0f / std::sqrt(5.0f);
  // The offset (5, 0, 10) has length 5 * sqrt(5), which gives a direction of about (0.447, 0,
  // 0.894).
  ExpectNear(m_world.Frame().at, r, 0, 2.0f * r);

  m_manager.SetTargetBone(42);
  m_manager.Update(0.1f);
  // The bone's own position wins over the object's (5, 0, 0).
  ExpectNear(m_manager.m_focusPoint, 1, 2, 3);

  EXPECT_EQ(m_manager.ClearTarget(), 0);
  EXPECT_EQ(m_manager.m_targetObject, nullptr);
  EXPECT_EQ(m_manager.m_boneID, 0u);
}

TEST_F(ZORCameraManagerTest, CameraAnimationsLookAtATargetSetAfterTheyStart) {
  const XQCameraAnimationData* pan = m_world.objects.GetSetImage().CameraAnimation(0);
  m_manager.SetTargetObject(m_target);
  m_manager.SetTargetBone(42);
  // Starting the animation clears the target; the script then sets one.
  EXPECT_EQ(m_manager.StartCameraAnimation("CAMERAANIM_pan", pan, 0.0f), 0);
  EXPECT_EQ(m_manager.m_targetObject, nullptr);
  // This target has no model, so a bone id of 42 left over from before would make the next update
  // fatal; it passes because starting the animation cleared the bone too.
  m_manager.SetTargetObject(m_bareTarget);
  m_manager.Update(0.1f);
  EXPECT_EQ(m_manager.m_animState, XQCameraManagerForSets::AS_PLAYING);
  // From (0, 0, 0) straight at (0, 0, 7); then from (2, 0, 0) it turns
  // part of the way (a pan of atan2(-2, 7) = -0.278) in half a second.
  ExpectNear(m_world.Frame().at, 0, 0, 1);
  m_manager.Update(0.5f);
  // The full turn would give x = -2 / sqrt(53), about -0.275. The two bounds, -0.1 and about
  // -0.265, show that the camera has begun to turn but has not arrived. The position (2, 0, 0) is
  // 0.1 s of travel at 20 units per second.
  EXPECT_LT(m_world.Frame().at.x, -0.1f);
  EXPECT_GT(m_world.Frame().at.x, std::sin(std::atan2(-2.0f, 7.0f)) + 0.01f);
}

TEST_F(ZORCameraManagerTest, ABoneTheTargetLacksIsFatal) {
  struct Case {
    const char* what;
    bool withModel;
    std::uint32_t bone;
  };
  // Two ways to the same message: the model is asked for 43 and knows only 42, or there is no
  // model to ask.
  const Case cases[] = {
      {"a bone its model lacks", true, 43},
      {"a target without a model", false, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_manager.SetTargetObject(c.withModel ? m_target : m_bareTarget);
    m_manager.SetTargetBone(c.bone);
    EXPECT_EQ(QyFatalTextOf([&] { m_manager.Update(0.1f); }),
              "Update(): currently set bone ID is not within model hierarchy.");
  }
}

TEST_F(ZORCameraManagerTest, TargetSurvivesASaveAfterItsParentsFields) {
  using namespace savedrecords;
  // The parent's fields take 364 bytes, and the bone id and the target's number add 4 each. A
  // field added to either list changes this total and the offsets below.
  EXPECT_EQ(m_manager.GetSaveItems().TotalBytes(), 372u);
  m_manager.SetTargetObject(m_target);
  m_manager.SetTargetBone(42);
  // A field of the parent class, set to show that the parent's list is saved and loaded along with
  // this one.
  m_manager.m_spT = 0.25f;
  XQSaveGame save(1);
  const std::uint32_t number =
      Save(save, m_manager.GetSaveItems(), &m_manager, ZORCameraManager::GetSaveId());
  const XQSaveGameImage image(save);
  const Bytes d = Data(image, number);
  ASSERT_EQ(d.size(), 372u);
  EXPECT_EQ(U32At(d, 364), 42u);
  // The target is stored as its process number, not as a pointer.
  EXPECT_EQ(U32At(d, 368), 1u);

  CameraWorld other;
  ASSERT_EQ(Load(image, other.manager.GetSaveItems(), &other.manager, ZORCameraManager::GetSaveId(), number),
            XQSaveItems::kLoadOk);
  // A different manager gets the same object back, because the logic system that resolves the
  // number is still the one that held it at the save.
  EXPECT_EQ(other.manager.m_targetObject, m_target);
  EXPECT_EQ(other.manager.m_boneID, 42u);
  EXPECT_EQ(other.manager.m_spT, 0.25f);
}

// The engine's cameras, the default one current.
class ZORCameraManagerSceneCameraTest : public ::testing::Test {
 protected:
  ZORCameraManagerSceneCameraTest() { QyCameraManager::Find()->PostInit(); }
  // Runs before the member `engine` is destroyed, so the camera manager can still be found.
  ~ZORCameraManagerSceneCameraTest() override { QyCameraManager::Find()->PreShutdown(); }
  QySgCameraNode* Current() {
    return static_cast<QySgCameraNode*>(QyCameraManager::Find()->GetCurrentCamera().Get());
  }
  HeadlessEngine engine;
};

TEST_F(ZORCameraManagerSceneCameraTest, OverrideCapturesTheSceneCameraAndLetsGoWhenItEnds) {
  CameraWorld world;
  QySgCameraNode* scene = Current();
  ASSERT_NE(scene, nullptr);
  QyMatrix44& w = *scene->GetWorldMatrixForWrite();
  w.SetIdentity();
  // Together with the identity this is a quarter turn about the y axis: right becomes (0, 0, -1)
  // and at becomes (1, 0, 0), so swapped rows or columns would show.
  w.m[0][0] = 0.0f;
  w.m[0][2] = -1.0f;
  w.m[2][0] = 1.0f;
  w.m[2][2] = 0.0f;
  w.m[3][0] = 4.0f;
  w.m[3][1] = 5.0f;
  w.m[3][2] = 6.0f;
  scene->SetHorizFov(45.0f);
  // Stands in as an area but is never made the parent of the scene camera, so this case covers
  // clearing the area without taking the camera from a parent.
  QySgCameraNode* area = QyCameraManager::Find()->CreateCamera();
  scene->SetArea(area);
  // A marker in the fourth component, which the capture has to leave alone.
  world.manager.m_curCamState.mtx.rightw = 7.0f;

  world.manager.SetCameraOverride(1);
  EXPECT_EQ(world.manager.m_disableXQCamera, 1u);
  ExpectNear(world.manager.m_curCamState.mtx.right, 0, 0, -1);
  ExpectNear(world.manager.m_curCamState.mtx.at, 1, 0, 0);
  ExpectNear(world.manager.m_curCamState.mtx.pos, 4, 5, 6);
  EXPECT_EQ(world.manager.m_curCamState.mtx.rightw, 7.0f);
  EXPECT_NEAR(world.manager.m_curCamState.hfov, kPi / 4.0f, 1e-6f);
  // Starting an override keeps the area; only its end lets go.
  EXPECT_EQ(scene->GetArea(), area);

  world.manager.SetCameraOverride(0);
  EXPECT_EQ(world.manager.m_disableXQCamera, 0u);
  EXPECT_TRUE(world.manager.m_returnToCameraFromCS);
  EXPECT_EQ(scene->GetArea(), nullptr);
}

// The override's end takes the camera out of the area it hung in, with the
// reference: that area's teardown no longer takes the camera and what hangs
// under it.
TEST_F(ZORCameraManagerSceneCameraTest, TheOverridesEndTakesTheCameraOutOfItsArea) {
  CameraWorld world;
  QySgCameraNode* scene = Current();
  ASSERT_NE(scene, nullptr);
  QyNodePtr area(new QySgAreaNode);
  auto* areaNode = static_cast<QySgAreaNode*>(area.Get());
  // Here the area is both the parent and the area of the camera, unlike in the case above, so the
  // end of the override has to undo both.
  ASSERT_TRUE(areaNode->AddChild(scene));
  scene->SetArea(areaNode);
  QyNodePtr held(new QySgNode);
  auto* lamp = static_cast<QySgNode*>(held.Get());
  ASSERT_TRUE(scene->AddChild(lamp));

  world.manager.SetCameraOverride(1);
  EXPECT_EQ(scene->GetParent(), areaNode);
  world.manager.SetCameraOverride(0);
  EXPECT_EQ(scene->GetArea(), nullptr);
  EXPECT_EQ(scene->GetParent(), nullptr);
  EXPECT_EQ(areaNode->GetFirstChild(), nullptr);
  areaNode->Detach();
  // The camera left the area before the area was detached, so it kept its own child and can still
  // be found by name.
  EXPECT_EQ(scene->GetFirstChild(), lamp);
  EXPECT_EQ(QyCameraManager::Find()->FindSgByName("QyDefaultCamera").Get(), scene);
  // Takes the lamp off the default camera, which the camera manager still holds when this test's
  // local nodes go.
  lamp->Destroy(0);
}

// The game application, whose player the camera follows by default.
class ZORCameraManagerPlayerTest : public ::testing::Test {
 protected:
  ZORCameraManagerPlayerTest()
      : m_platform(std::make_unique<ZORPlatformPC>(&m_engine.Platform(), "", 1)),
        m_application(std::make_unique<ZORApplicationPC>(m_platform.get(), &m_parts)) {}
  // The application was given a plain pointer to the platform, so it has to go first.
  ~ZORCameraManagerPlayerTest() override {
    m_application.reset();
    m_platform.reset();
  }

  HeadlessEngine m_engine;
  RecordingApplicationParts m_parts;
  std::unique_ptr<ZORPlatformPC> m_platform;
  std::unique_ptr<ZORApplicationPC> m_application;
  CameraWorld m_world;
};

TEST_F(ZORCameraManagerPlayerTest, WithoutATargetThePlayerIsFollowedUnforced) {
  XQObjectForSets player;
  player.SetLocalTransform(At(XQVector3(1, 2, 3)), 0);
  m_application->SetPlayerObject(&player);
  m_world.manager.Update(0.1f);
  ExpectNear(m_world.manager.m_focusPoint, 1, 2, 3);
  // Following the player sets the focus without forcing it, in contrast to a target object.
  EXPECT_FALSE(m_world.manager.m_forceFocusPoint);

  // An actor is followed by its head.
  FakeBoneModel model;
  model.AddBone(7, XQVector3(1, 1.5f, 0));
  ZORSimpleActor actor;
  // Lies within 102 to 107, which selects the head instead of the position.
  actor.m_type = 104;
  actor.SetLocalTransform(At(XQVector3(1, 0, 0)), 0);
  actor.AttachModel(&model);
  // The 0 is the place of the model's only bone, not its id, which is 7.
  actor.SetLookBone(0);
  m_application->SetPlayerObject(&actor);
  m_world.manager.Update(0.1f);
  // The y of 1.5 can only come from the bone, as the actor itself stands at (1, 0, 0).
  ExpectNear(m_world.manager.m_focusPoint, 1, 1.5f, 0);

  // An actor without a head fails the check.
  actor.SetLookBone(-1);
  EXPECT_EQ(QyFatalTextOf([&] { m_world.manager.Update(0.1f); }), "Assert failure: (good)");
  // The application outlives the local `actor`, so it must not keep pointing to it.
  m_application->ClearPlayerObject();
}

}  // namespace
