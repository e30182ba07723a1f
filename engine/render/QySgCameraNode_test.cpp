#include "engine/scene/QySgCameraNode.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/QyDebugTextTarget.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefCameraNode.h"
#include "engine/scene/QySceneTestHelpers.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "tests/support/RecordingAudioCameraListener.h"
#include "tests/support/RecordingDebugManager.h"

namespace {

QySgCameraNode* Camera(QyNodePtr& hold) {
  hold.Reset(new QySgCameraNode);
  return static_cast<QySgCameraNode*>(hold.Get());
}

void Place(QySgCameraNode* camera, float x, float y, float z) {
  QyMatrix44* local = camera->GetLocalMatrixForWrite();
  local->m[3][0] = x, local->m[3][1] = y, local->m[3][2] = z;
  camera->UpdateWorldMatrix();
}

TEST(QySgCameraNodeTest, DefaultsAndProjectionsOfTheLens) {
  QyNodePtr hold;
  QySgCameraNode* camera = Camera(hold);
  EXPECT_EQ(camera->GetVertFov(), 60.0f);
  EXPECT_EQ(camera->GetHorizFov(), 60.0f);
  EXPECT_EQ(camera->GetNearZ(), 0.01f);
  EXPECT_EQ(camera->GetFarZ(), 1000.0f);
  EXPECT_EQ(camera->GetAspectRatio(), 1.0f);
  EXPECT_TRUE(camera->IsProjectionDirty());

  const struct {
    const char* what;
    float vert, horiz, aspect;
  } cases[] = {{"60/60", 60, 60, 1.0f}, {"60/90", 60, 90, 1.0f}, {"aspect 0.75", 60, 60, 0.75f}};
  for (const auto& c : cases) {
    camera->SetVertFov(c.vert);
    camera->SetHorizFov(c.horiz);
    camera->SetAspectRatio(c.aspect);
    camera->Update();
    EXPECT_FALSE(camera->IsProjectionDirty()) << c.what;
    const QyMatrix44& p = camera->GetProjectionMatrix();
    // VertFov sets the horizontal scale with the aspect, HorizFov the vertical.
    EXPECT_FLOAT_EQ(p.m[0][0], c.aspect / std::tan(c.vert * kDeg / 2)) << c.what;
    EXPECT_FLOAT_EQ(p.m[1][1], 1.0f / std::tan(c.horiz * kDeg / 2)) << c.what;
    // The view volume takes HorizFov for x and VertFov for y.
    EXPECT_FLOAT_EQ(camera->GetTanHalfFovX(), std::tan(c.horiz * kDeg / 2) / c.aspect) << c.what;
    const QyVector3& far = camera->GetFrustum().GetCorners()[2];
    EXPECT_NEAR(far.x, camera->GetTanHalfFovX() * 1000.0f, 1e-2f) << c.what;
    EXPECT_NEAR(far.y, camera->GetTanHalfFovY() * 1000.0f, 1e-2f) << c.what;
  }
}

TEST(QySgCameraNodeTest, AMoveRebuildsViewAndVolumeOnce) {
  QyNodePtr hold;
  QySgCameraNode* camera = Camera(hold);
  Place(camera, 0, 0, -5);
  // The view puts the origin 5 ahead.
  const QyVector3 origin = QyVector3::TransformPoint(QyVector3(0, 0, 0), camera->GetViewMatrix());
  EXPECT_NEAR(origin.z, 5.0f, 1e-5f);
  EXPECT_EQ(camera->GetTransformFlags() & QY_TRANSFORMFLAG_CHANGED, 0u);
  EXPECT_EQ(camera->GetFrustum().GetApex().z, -5.0f);
  const QyMatrix44 expected = QyMatrix44::Multiply(camera->GetViewMatrix(), camera->GetProjectionMatrix());
  EXPECT_EQ(camera->GetViewProjectionMatrix().m[3][2], expected.m[3][2]);
  // Nothing changed: Update keeps everything, even a view set by hand.
  camera->SetViewMatrix(QyMatrix44());
  camera->Update();
  EXPECT_EQ(camera->GetViewMatrix().m[3][2], 0.0f);
  // Not active for update: nothing.
  camera->SetBaseFlags(camera->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVEUPDATE));
  camera->SetNearZ(1.0f);
  camera->Update();
  EXPECT_TRUE(camera->IsProjectionDirty());
}

// The eye offset moves the view's eye, not the camera's placement: a new
// offset rebuilds the view at the next update even when nothing moved.
TEST(QySgCameraNodeTest, TheEyeOffsetMovesTheViewsEye) {
  QyNodePtr hold;
  QySgCameraNode* camera = Camera(hold);
  Place(camera, 0, 0, -5);
  EXPECT_EQ(camera->GetEyeOffset().x, 0.0f);
  // The view of a camera placed where the offset puts the eye.
  QyNodePtr otherHold;
  QySgCameraNode* other = Camera(otherHold);
  Place(other, 1, 0, -3);
  camera->SetEyeOffset(QyVector3(1.0f, 0.0f, 2.0f));
  camera->Update();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(camera->GetViewMatrix().m[r][c], other->GetViewMatrix().m[r][c], 1e-5f);
  }
  EXPECT_EQ(camera->GetWorldMatrix().m[3][2], -5.0f);
  // Kept across moves until set again.
  Place(camera, 0, 0, -6);
  Place(other, 1, 0, -4);
  EXPECT_NEAR(camera->GetViewMatrix().m[3][2], other->GetViewMatrix().m[3][2], 1e-5f);
}

// Records the labels that debug drawing puts at world points.
struct RecordingLabels : QyDebugTextTarget {
  RecordingLabels() { RegisterAsDebugTextTarget(); }
  void DrawText3D(std::uint32_t /*colour*/, const QyVector3& point, std::int32_t /*alignment*/,
                  const char* text) override {
    labels.push_back(text);
    points.push_back(point);
  }
  std::vector<std::string> labels;
  std::vector<QyVector3> points;
};

// The figure every camera's debug drawing draws, placed at (x, y, z) with
// the default lens (60/60, aspect 1) out to `farZ`.
void ExpectCameraFigure(const RecordingDebugManager& debug, float x, float y, float z, float farZ) {
  ASSERT_EQ(debug.axes.size(), 1u);
  EXPECT_FLOAT_EQ(debug.axes[0].size, 0.2f);
  EXPECT_EQ(debug.axes[0].matrix.m[3][0], x);
  ASSERT_EQ(debug.cameraModels.size(), 1u);
  EXPECT_EQ(debug.cameraModels[0].matrix.m[3][1], y);
  // Twelve edges: the near and far rectangles and the four sides, each
  // joining two of the eight corners; the far ones lie at farZ in front.
  ASSERT_EQ(debug.lines.size(), 12u);
  int far = 0;
  for (const auto& line : debug.lines) {
    for (const QyVector3& end : {line.from, line.to}) {
      if (std::fabs(end.z - (z + farZ)) < 1e-3f * farZ) {
        ++far;
        EXPECT_NEAR(std::fabs(end.x - x), farZ * std::tan(30.0f * kDeg), 1e-3f * farZ);
      }
    }
  }
  EXPECT_EQ(far, 12);  // four far edges and four sides: 4 * 2 + 4
  // Its six faces as twelve translucent triangles.
  ASSERT_EQ(debug.coloured.size(), 1u);
  EXPECT_EQ(debug.coloured[0].positions.size(), 36u);
  EXPECT_EQ(debug.coloured[0].kind, QY_PRIMITIVE_TRIANGLELIST);
  EXPECT_LT(debug.coloured[0].colours[0].value >> 24, 0xFFu);
}

TEST(QySgCameraNodeTest, DebugDrawingLabelsAndOutlinesEveryCameraButTheOneDrawnFrom) {
  QyCameraManager manager;
  RecordingDebugManager debug;
  RecordingLabels overlay;
  QyNodePtr hold, otherHold;
  QySgCameraNode* camera = Camera(hold);
  camera->SetName("Set|Props\\Cam");
  camera->SetFarZ(100.0f);
  Place(camera, 1.0f, 2.0f, 3.0f);

  // The active camera, and the debug camera when none is active, draw nothing.
  manager.SetActiveCamera(camera);
  camera->DebugRender();
  manager.SetActiveCamera(nullptr);
  manager.SetDebugCamera(camera);
  camera->DebugRender();
  EXPECT_TRUE(overlay.labels.empty());
  EXPECT_TRUE(debug.lines.empty());

  manager.SetActiveCamera(Camera(otherHold));
  camera->DebugRender();
  ASSERT_EQ(overlay.labels.size(), 1u);
  EXPECT_EQ(overlay.labels[0], "[0][-1](Cam), 1.00, 2.00, 3.00");
  EXPECT_EQ(overlay.points[0].z, 3.0f);
  ExpectCameraFigure(debug, 1.0f, 2.0f, 3.0f, 100.0f);
  EXPECT_EQ(debug.cameraModels[0].camera, camera);

  // Unnamed.
  overlay.labels.clear();
  camera->SetName(nullptr);
  camera->DebugRender();
  ASSERT_EQ(overlay.labels.size(), 1u);
  EXPECT_EQ(overlay.labels[0], "[0][-1](NoName), 1.00, 2.00, 3.00");
  manager.Shutdown();
}

TEST(QySgCameraNodeTest, ADefinitionDrawsThroughATemporaryCamera) {
  RecordingDebugManager debug;
  RecordingLabels overlay;
  QyNodePtr hold(new QyDefCameraNode);
  auto* definition = static_cast<QyDefCameraNode*>(hold.Get());
  definition->SetName("Room/Door");
  definition->SetFarZ(50.0f);
  QyMatrix44 placed;
  placed.m[3][0] = -4.0f;
  placed.m[3][1] = 0.5f;
  definition->SetMatrix(placed);
  definition->DebugRender();
  ASSERT_EQ(overlay.labels.size(), 1u);
  EXPECT_EQ(overlay.labels[0], "(Door), -4.00, 0.50, 0.00");
  ExpectCameraFigure(debug, -4.0f, 0.5f, 0.0f, 50.0f);
}

class QySgCameraNodeAnimatedTest : public ::testing::Test {
 protected:
  QySgCameraNodeAnimatedTest() {
    QyWindowManagerBase::SetBufferIndices(0, 0);
    animatorHold.Reset(new QySgAnimatorNode);
    animator = static_cast<QySgAnimatorNode*>(animatorHold.Get());
    animator->AllocateArrays(1, 0);
    camera = Camera(cameraHold);
    camera->SetAnimator(animator);
    camera->SetChannelIndex(0);
    defaultCamera = Camera(defaultHold);
    manager.SetDefaultCamera(defaultCamera);
  }
  ~QySgCameraNodeAnimatedTest() override { manager.Shutdown(); }
  QyAnimChannelState& State() { return animator->GetChannelStates(0)[0]; }

  QyCameraManager manager;
  QyNodePtr animatorHold, cameraHold, defaultHold, debugHold;
  QySgAnimatorNode* animator = nullptr;
  QySgCameraNode* camera = nullptr;
  QySgCameraNode* defaultCamera = nullptr;
};

TEST_F(QySgCameraNodeAnimatedTest, ChannelOverridesNearFarAndFieldOfViewWhichForcesHorizFov) {
  State().m_uiFlags = QY_CAMERA_CHANNEL_NEAR | QY_CAMERA_CHANNEL_FAR | QY_CAMERA_CHANNEL_FOV;
  State().SetComponent(12, 0.5f);
  State().SetComponent(13, 200.0f);
  State().SetComponent(14, 30.0f * kDeg);
  camera->SetHorizFov(90.0f);
  camera->Update();
  EXPECT_EQ(camera->GetNearZ(), 0.5f);
  EXPECT_EQ(camera->GetFarZ(), 200.0f);
  EXPECT_NEAR(camera->GetVertFov(), 30.0f, 1e-4f);
  EXPECT_EQ(camera->GetHorizFov(), camera->GetVertFov());
  EXPECT_FLOAT_EQ(camera->GetProjectionMatrix().m[1][1], 1.0f / std::tan(camera->GetVertFov() * kDeg / 2));
  // An animated camera's half width uses VertFov.
  EXPECT_FLOAT_EQ(camera->GetTanHalfFovX(), std::tan(camera->GetVertFov() * kDeg / 2));
}

TEST_F(QySgCameraNodeAnimatedTest, ACutMovesTheDefaultCameraButNotFromItself) {
  State().m_uiFlags = QY_CAMERA_CHANNEL_CUT;
  State().SetWord(15, 1);
  camera->SetVertFov(40.0f);
  camera->SetAspectRatio(0.75f);
  Place(camera, 3, 4, 5);
  EXPECT_EQ(defaultCamera->GetLocalMatrix().m[3][0], 3.0f);
  EXPECT_EQ(defaultCamera->GetWorldMatrix().m[3][2], 5.0f);
  EXPECT_EQ(defaultCamera->GetVertFov(), 40.0f);
  EXPECT_EQ(defaultCamera->GetHorizFov(), 40.0f);
  EXPECT_EQ(defaultCamera->GetAspectRatio(), 0.75f);
  // Its debug label shows the cut word and the channel.
  {
    RecordingDebugManager debug;
    RecordingLabels overlay;
    camera->DebugRender();
    ASSERT_EQ(overlay.labels.size(), 1u);
    EXPECT_EQ(overlay.labels[0].rfind("[1][0](NoName)", 0), 0u) << overlay.labels[0];
  }
  // A zero cut word cuts nothing.
  State().SetWord(15, 0);
  Place(camera, 7, 7, 7);
  EXPECT_EQ(defaultCamera->GetLocalMatrix().m[3][0], 3.0f);
  // The default camera's own cut channel does nothing.
  State().SetWord(15, 1);
  defaultCamera->SetAnimator(animator);
  defaultCamera->SetChannelIndex(0);
  Place(defaultCamera, 1, 1, 1);
  EXPECT_EQ(defaultCamera->GetWorldMatrix().m[3][0], 1.0f);
  defaultCamera->SetAnimator(nullptr);
}

TEST_F(QySgCameraNodeAnimatedTest, TheListenerFollowsTheCameraDrawnFrom) {
  QySgCameraNode* debug = Camera(debugHold);
  manager.SetDebugCamera(debug);
  auto* listener = new RecordingAudioCameraListener;
  defaultCamera->SetListener(listener);
  Place(defaultCamera, 0, 0, 1);
  ASSERT_EQ(listener->updates.size(), 1u);
  EXPECT_EQ(listener->updates[0], defaultCamera);
  EXPECT_EQ(listener->GetPosition()[2], 1.0f);

  // Debug-camera mode: the default camera no longer moves the listener; the
  // debug camera borrows it, updates it once and lets it go.
  manager.SetCameraFlags(QY_CAMERA_MANAGER_DEBUG_CAMERA);
  manager.SetActiveCamera(defaultCamera);
  EXPECT_EQ(manager.GetActiveCamera(), debug);
  EXPECT_EQ(debug->GetListener(), listener);
  Place(defaultCamera, 0, 0, 2);
  EXPECT_EQ(listener->updates.size(), 1u);
  Place(debug, 4, 0, 0);
  ASSERT_EQ(listener->updates.size(), 2u);
  EXPECT_EQ(listener->updates[1], debug);
  EXPECT_EQ(listener->GetPosition()[0], -4.0f);  // x negated
  EXPECT_EQ(debug->GetListener(), nullptr);
  // The debug camera ignores resets.
  EXPECT_EQ(debug->Reset(), 1);
  EXPECT_EQ(debug->GetLocalMatrix().m[3][0], 4.0f);
  manager.SetCameraFlags(0);
}

}  // namespace
