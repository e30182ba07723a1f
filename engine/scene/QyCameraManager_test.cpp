/*
 * Runs a real camera manager against a recording audio manager. The fixture performs PostInit and
 * both shutdown steps around each of its tests, so each starts with a fresh debug and default
 * camera. The tests follow the choice of the active camera, the lending of the listener and the
 * detaching from areas; the menu test needs only a bare manager.
 */
#include "engine/scene/QyCameraManager.h"

#include <gtest/gtest.h>

#include "engine/core/QyEditorMenu.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/RecordingAudioCameraListener.h"

namespace {

class QyCameraManagerTest : public ::testing::Test {
 protected:
  // EXPECT, because gtest's fatal assertions return from the function and cannot be used in a
  // constructor.
  QyCameraManagerTest() { EXPECT_EQ(manager.PostInit(), 1); }
  // Also runs after a test that has already called PreShutdown, which finds its slots empty the
  // second time.
  ~QyCameraManagerTest() override {
    manager.PreShutdown();
    manager.Shutdown();
  }
  QySgCameraNode* Debug() { return static_cast<QySgCameraNode*>(manager.GetDebugCamera().Get()); }
  QySgCameraNode* Default() { return static_cast<QySgCameraNode*>(manager.GetDefaultCamera().Get()); }

  // Declared before the manager, so it is destroyed after it. `last` is the listener PostInit
  // obtained for the default camera.
  RecordingAudioManager audio;
  QyCameraManager manager;
};

TEST_F(QyCameraManagerTest, PostInitMakesTheDebugAndDefaultCameras) {
  EXPECT_EQ(manager.GetPriority(), -971);
  ASSERT_NE(Debug(), nullptr);
  ASSERT_NE(Default(), nullptr);
  EXPECT_STREQ(Debug()->GetName(), "QyDebugCamera");
  EXPECT_STREQ(Default()->GetName(), "QyDefaultCamera");
  EXPECT_EQ(Debug()->GetAspectRatio(), 0.75f);
  EXPECT_EQ(Debug()->GetNearZ(), 0.1f);
  EXPECT_EQ(Debug()->GetLocalMatrix().m[3][1], 2.0f);
  EXPECT_EQ(Debug()->GetSavedLocalMatrix().m[3][2], -5.0f);  // its reset state
  // PostInit sets no near plane on this camera, so this is the camera's own initial value.
  EXPECT_EQ(Default()->GetNearZ(), 0.01f);
  EXPECT_EQ(Default()->GetListener(), audio.last);
  EXPECT_EQ(audio.last->GetCamera(), Default());
  // The debug camera gets a listener only when it replaces another camera.
  EXPECT_EQ(Debug()->GetListener(), nullptr);
  // Both on the runtime list, in order; the overlay's current camera is the default one.
  EXPECT_EQ(manager.GetFirstSgNode(), Debug());
  EXPECT_EQ(manager.GetCurrentCamera().Get(), Default());
  // No camera is active: the debug camera answers.
  EXPECT_EQ(manager.GetActiveCamera(), Debug());
}

TEST_F(QyCameraManagerTest, DebugCameraModeReplacesCamerasWithoutTheKeepFlag) {
  QySgCameraNode* other = manager.CreateCamera();
  QySgCameraNode* kept = manager.CreateCamera();
  // Adds the bit to the flags the camera already has.
  kept->SetBaseFlags(kept->GetBaseFlags() | QY_CAMERA_KEEP_WHEN_DEBUGGING);
  const struct {
    const char* what;
    std::uint32_t mode;
    QySgCameraNode* requested;
    QySgCameraNode* active;
  } cases[] = {
      {"mode off", 0, other, other},
      {"mode off, kept", 0, kept, kept},
      {"mode on", QY_CAMERA_MANAGER_DEBUG_CAMERA, other, Debug()},
      {"mode on, kept", QY_CAMERA_MANAGER_DEBUG_CAMERA, kept, kept},
      {"mode on, default", QY_CAMERA_MANAGER_DEBUG_CAMERA, Default(), Debug()},
      {"none", 0, nullptr, Debug()},
  };
  // The order of the cases matters: "mode on, default" is the last to lend a listener, and "none"
  // after it clears the active slot without touching the debug camera's listener.
  for (const auto& c : cases) {
    manager.SetCameraFlags(c.mode);
    manager.SetActiveCamera(c.requested);
    EXPECT_EQ(manager.GetActiveCamera(), c.active) << c.what;
  }
  // The last replacement of the default camera lent its listener.
  EXPECT_EQ(Debug()->GetListener(), Default()->GetListener());
  manager.SetCameraFlags(0);
}

TEST_F(QyCameraManagerTest, ReleasingTheDebugCameraNeverDeletesTheSharedListener) {
  manager.SetCameraFlags(QY_CAMERA_MANAGER_DEBUG_CAMERA);
  // The default camera lacks the keep flag, so the debug camera takes its place and borrows its
  // listener.
  manager.SetActiveCamera(Default());
  ASSERT_EQ(Debug()->GetListener(), audio.last);
  // The debug camera is let go with the listener it borrowed.
  QyNodePtr debug = manager.GetDebugCamera();
  // `debug` holds its own reference, so the camera can still be inspected once the slot is empty.
  manager.SetDebugCamera(nullptr);
  EXPECT_EQ(static_cast<QySgCameraNode*>(debug.Get())->GetListener(), nullptr);
  debug.Release();
  EXPECT_FALSE(audio.lastDestroyed);
  EXPECT_EQ(Default()->GetListener(), audio.last);
  manager.SetCameraFlags(0);
  // Shutdown deletes the default camera's listener.
  manager.PreShutdown();
  // The default camera's block in PreShutdown is the one that deletes the listener.
  EXPECT_TRUE(audio.lastDestroyed);
  EXPECT_EQ(manager.GetDefaultCamera().Get(), nullptr);
}

TEST_F(QyCameraManagerTest, DetachAreaTakesTheCamerasOutOfTheirArea) {
  QyNodePtr areaA(new QySgNode);
  QyNodePtr areaB(new QySgNode);
  auto* a = static_cast<QySgNode*>(areaA.Get());
  // The debug camera is both a child of `a` and in area `a`, while the default camera only has an
  // area. This covers detaching with and without a parent.
  a->AddChild(Debug());
  Debug()->SetArea(a);
  Default()->SetArea(areaB.Get());
  manager.DetachArea(areaB.Get());  // only the default camera stands there; it has no parent
  EXPECT_EQ(Default()->GetArea(), nullptr);
  EXPECT_EQ(Debug()->GetArea(), a);
  // The default camera has no area left and is skipped. The debug camera matches, and since null
  // accepts any parent it also leaves `a`.
  manager.DetachArea(nullptr);  // any area
  EXPECT_EQ(Debug()->GetArea(), nullptr);
  EXPECT_EQ(Debug()->GetParent(), nullptr);
  EXPECT_EQ(a->GetFirstChild(), nullptr);
}

}  // namespace

namespace {

TEST(QyCameraManagerMenuTest, TheEditorMenuOffersAddCamera) {
  QyCameraManager prototype;
  QyEditorMenu menu;
  // Neither Init nor PostInit has run: registering the menu does not depend on them.
  prototype.RegisterAttributes(nullptr, &menu);
  const QyArray<QyEditorMenuItem*>& items = menu.GetRoot().GetChildren();
  ASSERT_EQ(items.GetCount(), 1u);
  EXPECT_STREQ(items[0]->GetLabel().GetText(), "Add Camera");
  EXPECT_EQ(items[0]->GetParameter(), QyMakeTag("QCEN"));
  // The values 1, 1 and true given to the menu item must arrive in the message it creates.
  const QyMessage* message = items[0]->GetCreationMessage();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->GetHandlerIndex(), 1u);
  EXPECT_EQ(message->GetMessageIndex(), 1u);
  EXPECT_TRUE(message->IsFlagged());
}

}  // namespace
