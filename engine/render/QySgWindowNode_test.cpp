#include "engine/render/QySgWindowNode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/QySgCameraNode.h"
#include "tests/support/SceneWorld.h"

namespace {

class QySgWindowNodeTest : public ::testing::Test {
 protected:
  QySgWindowNodeTest() {
    world.windows.SetBackBufferSize(800, 600);
    main = static_cast<QySgWindowNode*>(world.windows.FindWindow("QyDefaultWindow"));
    preview = static_cast<QySgWindowNode*>(world.windows.FindWindow("QyPreviewWindow"));
    gameHold.Reset(world.cameras.CreateCamera());
    game = static_cast<QySgCameraNode*>(gameHold.Get());
    game->SetBaseFlags(game->GetBaseFlags() | QY_BASEFLAG_ACTIVEUPDATE);
  }
  ~QySgWindowNodeTest() override { world.windows.SetCurrentWindow(nullptr); }
  QySgCameraNode* Debug() { return static_cast<QySgCameraNode*>(world.cameras.GetDebugCamera().Get()); }

  SceneWorld world;
  QySgWindowNode* main = nullptr;
  QySgWindowNode* preview = nullptr;
  QyNodePtr gameHold;
  QySgCameraNode* game = nullptr;
};

TEST_F(QySgWindowNodeTest, UpdateFitsTheActiveCameraToTheViewportAndTarget) {
  struct Case {
    float width, height;
    std::uint32_t mode;
    float aspect;
  } cases[] = {
      {1000.0f, 1000.0f, 1, 0.75f},  // the whole screen: the back buffer's shape
      {500.0f, 1000.0f, 1, 1.5f},    // a tall half
      {1000.0f, 1000.0f, 0, 1.0f},   // mode 0 leaves the camera's own
      {0.0f, 1000.0f, 1, 1.0f},      // no area: left alone
  };
  for (const Case& c : cases) {
    game->SetAspectRatio(1.0f);
    world.cameras.SetActiveCamera(game);
    main->SetSize(c.width, c.height);
    main->SetCameraAspectMode(c.mode);
    main->Update();
    EXPECT_FLOAT_EQ(game->GetAspectRatio(), c.aspect) << c.width << " " << c.mode;
    // The camera was brought up to date for the window.
    EXPECT_FALSE(game->IsProjectionDirty());
    EXPECT_FLOAT_EQ(game->GetProjectionMatrix().m[0][0], c.aspect / std::tan(30.0f * 0.017453292f));
  }
}

TEST_F(QySgWindowNodeTest, EachWindowMakesItsCameraActiveInTurn) {
  main->SetCamera(game);
  main->SetBaseFlags(main->GetBaseFlags() | QY_BASEFLAG_ACTIVEUPDATE);
  preview->SetBaseFlags(preview->GetBaseFlags() | QY_BASEFLAG_ACTIVEUPDATE);
  preview->SetSize(1000.0f, 500.0f);
  preview->SetCamera(nullptr);  // a window without a camera of its own
  world.windows.UpdateWindowCameras();
  // The default window fitted its camera; the preview window, without one,
  // left no active camera, so the debug camera answers and was fitted.
  EXPECT_FLOAT_EQ(game->GetAspectRatio(), 0.75f);
  EXPECT_FALSE(world.cameras.GetActiveCameraSlot());
  EXPECT_FLOAT_EQ(Debug()->GetAspectRatio(), 0.375f);
  EXPECT_EQ(world.windows.GetCurrentWindow(), preview);
  main->SetCamera(nullptr);
}

TEST_F(QySgWindowNodeTest, ViewportInPixelsOfTheTarget) {
  struct Case {
    float x, y, width, height;
    std::uint32_t targetWidth, targetHeight;
    platform::GpuViewport expected;
  } cases[] = {
      {250, 0, 500, 1000, 800, 600, {200, 0, 400, 600, 0, 1}},
      {0, 0, 1000, 1000, 1024, 768, {0, 0, 1024, 768, 0, 1}},
      {-100, 900, 1200, 500, 100, 100, {0, 90, 100, 10, 0, 1}},
      {333, 333, 333, 333, 1000, 1000, {333, 333, 333, 333, 0, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QySgWindowNode::ViewportInPixels(c.x, c.y, c.width, c.height, c.targetWidth, c.targetHeight),
              c.expected)
        << c.x << "," << c.y << "," << c.width << "," << c.height;
  }
}

TEST_F(QySgWindowNodeTest, ScreenToWorldRayGoesThroughTheViewportAsTheActiveCameraSees) {
  // The game camera at (1, 2, 3) looking along +z, fitted to a right half
  // of the screen on the 800 x 600 back buffer.
  QyMatrix44* local = game->GetLocalMatrixForWrite();
  local->m[3][0] = 1.0f;
  local->m[3][1] = 2.0f;
  local->m[3][2] = 3.0f;
  game->UpdateWorldMatrix();
  main->SetPosition(500.0f, 0.0f);
  main->SetSize(500.0f, 1000.0f);
  world.cameras.SetActiveCamera(game);
  main->Update();
  const QyMatrix44& p = game->GetProjectionMatrix();
  struct Case {
    float x, y;
    float ndcX, ndcY;  // -1..1 across the viewport, y upwards
  } cases[] = {
      {750.0f, 500.0f, 0.0f, 0.0f},    // the viewport's centre: straight ahead
      {500.0f, 500.0f, -1.0f, 0.0f},   // its left edge
      {1000.0f, 0.0f, 1.0f, 1.0f},     // its top right corner
      {625.0f, 750.0f, -0.5f, -0.5f},  // a quarter in from the left, a quarter up from the bottom
  };
  for (const Case& c : cases) {
    QyVector3 origin;
    QyVector3 direction;
    ASSERT_TRUE(main->ScreenToWorldRay(c.x, c.y, origin, direction));
    EXPECT_FLOAT_EQ(origin.x, 1.0f);
    EXPECT_FLOAT_EQ(origin.z, 3.0f);
    // Back through the projection: the direction's slopes are ndc / scale.
    ASSERT_GT(direction.z, 0.0f);
    EXPECT_NEAR(direction.x / direction.z, c.ndcX / p.m[0][0], 1e-5f) << c.x << "," << c.y;
    EXPECT_NEAR(direction.y / direction.z, c.ndcY / p.m[1][1], 1e-5f) << c.x << "," << c.y;
    EXPECT_NEAR(QyVector3::Length(direction), 1.0f, 1e-5f);
  }
  world.cameras.SetActiveCamera(nullptr);
}

TEST_F(QySgWindowNodeTest, ScreenToWorldRayNeedsACameraAndAViewportWithArea) {
  QyVector3 origin(7.0f, 7.0f, 7.0f);
  QyVector3 direction(7.0f, 7.0f, 7.0f);
  main->SetCamera(game);
  main->SetSize(0.0f, 1000.0f);
  EXPECT_FALSE(main->ScreenToWorldRay(500.0f, 500.0f, origin, direction));
  EXPECT_FLOAT_EQ(origin.x, 7.0f);
  main->SetSize(1000.0f, 1000.0f);
  EXPECT_TRUE(main->ScreenToWorldRay(500.0f, 500.0f, origin, direction)) << "the window's own camera serves";
  main->SetCamera(nullptr);
}

}  // namespace
