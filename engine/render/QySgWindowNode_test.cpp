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
  world.windows.UpdateWindowCameras();
  // The default window fitted its camera; the preview window, without one,
  // left no active camera, so the debug camera answers and was fitted.
  EXPECT_FLOAT_EQ(game->GetAspectRatio(), 0.75f);
  EXPECT_FALSE(world.cameras.GetActiveCameraSlot());
  EXPECT_FLOAT_EQ(Debug()->GetAspectRatio(), 0.375f);
  EXPECT_EQ(world.windows.GetCurrentWindow(), preview);
  main->SetCamera(nullptr);
}

}  // namespace
