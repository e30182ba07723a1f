/*
 * Exercises the frame-windows interface against the window manager of a SceneWorld, built afresh
 * in each test. The tests select a window on the manager directly, then check what the interface
 * reports or changes on that window. Recording and drawing follow two separate selections, the
 * current update window and the current window. Tests that select a window set the selection back
 * to null before the world is torn down.
 */
#include "engine/draw/QyFrameWindows.h"

#include <gtest/gtest.h>

#include "engine/draw/QyDeferredSection.h"
#include "engine/input/QyVirtualScreen.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/SceneWorld.h"

namespace {

// Compares by address, so only this very node counts as present, not an equal one.
bool HasSceneRoot(const QySgWindowBaseNode* window, const QySgNode* root) {
  const QyNodePtrArray& roots = window->GetSceneRoots();
  for (std::uint32_t i = 0; i < roots.GetCount(); ++i) {
    if (roots[i].Get() == root) return true;
  }
  return false;
}

TEST(QyFrameWindowsTest, TheWindowManagerIsTheFramesWindowsAndVirtualScreenWhileItLives) {
  {
    // The inner block ends the world's life, so the last check can see that the lookup has gone
    // back to null.
    SceneWorld world;
    EXPECT_EQ(QyFrameWindows::Find(), static_cast<QyFrameWindows*>(&world.windows));
    world.windows.SetVirtualScreenSize(640.0f, 480.0f);
    // The casts matter because a base part of the manager may sit at a different address from the
    // manager itself.
    EXPECT_EQ(&QyVirtualScreen::Get(), static_cast<const QyVirtualScreen*>(&world.windows));
    EXPECT_EQ(QyVirtualScreen::Get().GetVirtualScreenWidth(), 640.0f);
    EXPECT_EQ(QyVirtualScreen::Get().GetVirtualScreenHeight(), 480.0f);
  }
  EXPECT_EQ(QyFrameWindows::Find(), nullptr);
}

TEST(QyFrameWindowsTest, SectionsGoToTheWindowBeingRecorded) {
  SceneWorld world;
  QyFrameWindows* windows = QyFrameWindows::Find();
  ASSERT_NE(windows, nullptr);
  // With no update window selected the interface must answer null, not fall back to some default
  // window.
  world.windows.SetCurrentUpdateWindow(nullptr);
  EXPECT_EQ(windows->GetRecordingWindow(), nullptr);

  QySgWindowBaseNode* window = world.windows.FindWindow("QyDefaultWindow");
  ASSERT_NE(window, nullptr);
  world.windows.SetCurrentUpdateWindow(window);
  QyRecordingWindow* recording = windows->GetRecordingWindow();
  EXPECT_EQ(recording, static_cast<QyRecordingWindow*>(window));
  ASSERT_NE(recording, nullptr);
  EXPECT_EQ(recording->GetWindowFlags(), window->GetWindowFlags());
  // Comparing addresses shows that the recording window exposes the window's own fog and not a
  // copy.
  EXPECT_EQ(&recording->GetFog(), &window->GetFog());
  const QyDeferredSection section;
  const std::uint32_t first = recording->AddDeferredSection(5, section);
  // Adding the same section twice to one layer gives two consecutive positions; equal sections are
  // not merged.
  EXPECT_EQ(recording->AddDeferredSection(5, section), first + 1);
  world.windows.SetCurrentUpdateWindow(nullptr);
}

TEST(QyFrameWindowsTest, TheWindowBeingDrawnGivesItsCameraAndTakesTheBloomMark) {
  SceneWorld world;
  QyFrameWindows* windows = QyFrameWindows::Find();
  ASSERT_NE(windows, nullptr);
  auto* window = static_cast<QySgWindowNode*>(world.windows.FindWindow("QyPreviewWindow"));
  QySgCameraNode* camera = world.cameras.CreateCamera();
  window->SetVisibilityCamera(camera);

  windows->SetDrawnWindowBloomMark(1);  // no window drawn: nothing to mark
  EXPECT_EQ(windows->GetDrawnWindowVisibilityCamera(), nullptr);
  EXPECT_EQ(window->GetBloomMark(), 0u);

  // Selecting the current window, not the update window, is what makes the camera and the bloom
  // mark reach it.
  world.windows.SetCurrentWindow(window);
  EXPECT_EQ(windows->GetDrawnWindowVisibilityCamera(), camera);
  windows->SetDrawnWindowBloomMark(1);
  EXPECT_EQ(window->GetBloomMark(), 1u);
  world.windows.SetCurrentWindow(nullptr);
  // The window lets go of the camera before the world that made both is destroyed.
  window->SetVisibilityCamera(nullptr);
}

TEST(QyFrameWindowsTest, SceneRootsGoToTheNamedWindowAndLeaveEveryWindow) {
  SceneWorld world;
  QyFrameWindows* windows = QyFrameWindows::Find();
  ASSERT_NE(windows, nullptr);
  const QyNodePtr scene = world.scenes.CreateScene();
  auto* root = static_cast<QySgNode*>(scene.Get());
  QySgWindowBaseNode* preview = world.windows.FindWindow("QyPreviewWindow");

  // An unknown window name is refused with false, and the root is not placed elsewhere.
  EXPECT_FALSE(windows->AddSceneRootToWindow("NoSuchWindow", root));
  ASSERT_TRUE(windows->AddSceneRootToWindow("QyPreviewWindow", root));
  EXPECT_TRUE(HasSceneRoot(preview, root));
  // Removal takes no window name, so the caller need not remember where the root was added.
  windows->RemoveSceneRootFromAllWindows(root);
  EXPECT_FALSE(HasSceneRoot(preview, root));
}

TEST(QyFrameWindowsTest, WindowClassesAreTheWindowNodesAndThoseBelowThem) {
  SceneWorld world;
  const QyFrameWindows* windows = QyFrameWindows::Find();
  ASSERT_NE(windows, nullptr);
  EXPECT_TRUE(windows->IsWindowClass(QySgWindowNode::StaticClassDesc()));
  EXPECT_FALSE(windows->IsWindowClass(QySgCameraNode::StaticClassDesc()));
  // A null class is answered with false, so callers may pass the result of a failed lookup.
  EXPECT_FALSE(windows->IsWindowClass(nullptr));
}

}  // namespace
