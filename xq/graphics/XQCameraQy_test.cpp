/*
 * Tests the camera first without an engine, where its own fields answer, and then over a headless
 * engine with a real current camera. The fixture brings the camera manager up and down around each
 * engine test, and Current gives direct access to the engine side for comparison.
 */
#include "xq/graphics/XQCameraQy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// Records the tangents it is told.
class RecordingCamera : public XQCameraQy {
 public:
  // Replaces the empty base handler, so the test sees each report that SetFieldOfView makes.
  void OnFieldOfViewChanged(const XQVector2& tangents) override { told.push_back(tangents); }
  std::vector<XQVector2> told;
};

TEST(XQCameraQyTest, WithoutAnEngineItKeepsItsOwnPlanes) {
  XQCameraQy camera;
  EXPECT_EQ(camera.GetEngineCamera(), nullptr);
  EXPECT_FLOAT_EQ(camera.GetNearPlane(), 0.1f);
  EXPECT_FLOAT_EQ(camera.GetFarPlane(), 10000.0f);
  camera.SetNearPlane(2.5f);
  EXPECT_EQ(camera.GetNearPlane(), 2.5f);
  EXPECT_EQ(camera.GetFieldOfView(), 60.0f);
  EXPECT_EQ(camera.GetFrame()->GetLocalTransform().right.x, 1.0f);
  EXPECT_EQ(camera.GetFrame()->GetLocalTransform().at.z, 1.0f);
  EXPECT_EQ(camera.IsAvailable(), 1);
  EXPECT_EQ(camera.GetKind(0), 2);
}

TEST(XQCameraQyTest, TheFieldOfViewReportsTheTangentsOfItsHalfWhileValid) {
  RecordingCamera camera;
  camera.SetFieldOfView(90.0f);
  ASSERT_EQ(camera.told.size(), 1u);
  // Half of 90 degrees has tangent 1; the default aspect mode 0 scales the second value by 3/4.
  EXPECT_NEAR(camera.told[0].x, 1.0f, 1e-6f);
  EXPECT_NEAR(camera.told[0].y, 0.75f, 1e-6f);
  EXPECT_EQ(camera.GetFieldOfView(), 90.0f);

  camera.SetValid(false);
  camera.SetFieldOfView(30.0f);
  // An invalid camera returns before storing or reporting, so both the count and the 90 degrees
  // remain.
  EXPECT_EQ(camera.told.size(), 1u);
  EXPECT_EQ(camera.GetFieldOfView(), 90.0f);
}

class XQCameraQyEngineTest : public ::testing::Test {
 protected:
  // The engine's cameras, the default one current.
  XQCameraQyEngineTest() { QyCameraManager::Find()->PostInit(); }
  ~XQCameraQyEngineTest() override { QyCameraManager::Find()->PreShutdown(); }
  QySgCameraNode* Current() {
    return static_cast<QySgCameraNode*>(QyCameraManager::Find()->GetCurrentCamera().Get());
  }
  // As a member, the engine is built before the fixture's constructor body and destroyed after its
  // destructor body, so the manager can be found in both.
  HeadlessEngine engine;
};

TEST_F(XQCameraQyEngineTest, ItHoldsTheCurrentEngineCameraAndSetsItsPlanes) {
  QySgCameraNode* current = Current();
  ASSERT_NE(current, nullptr);
  // Taken before the camera exists, so the one reference it adds and later gives back can be
  // measured.
  const int references = current->GetRefCount();
  {
    XQCameraQy camera;
    EXPECT_EQ(camera.GetEngineCamera(), current);
    EXPECT_EQ(current->GetRefCount(), references + 1);
    EXPECT_FLOAT_EQ(current->GetNearZ(), 0.1f);
    EXPECT_FLOAT_EQ(current->GetFarZ(), 10000.0f);
    // Cleared because the camera's constructor has already set the planes; the flag seen below
    // then comes from SetNearPlane alone.
    current->SetProjectionDirty(false);
    camera.SetNearPlane(0.25f);
    EXPECT_EQ(camera.GetNearPlane(), 0.25f);
    EXPECT_EQ(current->GetNearZ(), 0.25f);
    EXPECT_TRUE(current->IsProjectionDirty());
  }
  EXPECT_EQ(current->GetRefCount(), references);
}

TEST_F(XQCameraQyEngineTest, ProjectionIsOkOnlyStrictlyBetweenThePlanes) {
  XQCameraQy camera;
  camera.SetNearPlane(1.0f);
  camera.SetFarPlane(100.0f);
  QyMatrix44 view;
  view.SetIdentity();
  // With an identity view, a point's z is its depth.
  Current()->SetViewMatrix(view);
  struct Case {
    float z;
    std::int32_t ok;
  };
  // Both planes themselves are refused, as are depths in front of the near plane and behind the
  // camera. Only 4 passes, giving 2/4 = 0.5 and 1/4 = 0.25.
  for (const Case& c : {Case{1.0f, 0}, Case{100.0f, 0}, Case{0.5f, 0}, Case{-4.0f, 0}, Case{4.0f, 1}}) {
    // Starting values that no case would produce, so an untouched xy can be recognised.
    XQVector2 xy(-7.0f, -7.0f);
    std::int32_t ok = -1;
    camera.ProjectToView(XQVector3(2.0f, 1.0f, c.z), xy, ok);
    EXPECT_EQ(ok, c.ok) << c.z;
    if (c.ok) {
      EXPECT_FLOAT_EQ(xy.x, 0.5f);
      EXPECT_FLOAT_EQ(xy.y, 0.25f);
    } else {
      EXPECT_EQ(xy.x, -7.0f) << c.z;
    }
  }
  // Scales 0.5 to 320 and 0.25 to -120; the negative factor flips the vertical axis.
  camera.m_screenScale = XQVector2(640.0f, -480.0f);
  XQVector2 xy;
  std::int32_t ok = 0;
  camera.ProjectToScreen(XQVector3(2.0f, 1.0f, 4.0f), xy, ok);
  EXPECT_EQ(ok, 1);
  EXPECT_FLOAT_EQ(xy.x, 320.0f);
  EXPECT_FLOAT_EQ(xy.y, -120.0f);
}

}  // namespace
