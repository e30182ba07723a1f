/*
 * Checks the scene manager's registration, its editor menu entry, the hand-over of its scenes to
 * windows and the creation of new scenes. Tests that need windows and standing scenes build a
 * SceneWorld; the others make bare managers to see what happens without that setup.
 */
#include "engine/scene/QySceneGraphManager.h"

#include <gtest/gtest.h>

#include "engine/common/QyFatal.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyDefSceneHeader.h"
#include "engine/scene/QyDefSceneNode.h"
#include "engine/scene/QySgPreviewSceneNode.h"
#include "engine/scene/QySgSceneNode.h"
#include "tests/support/SceneWorld.h"

namespace {

TEST(QySceneGraphManagerTest, InitNamesTheManagerAndListsTheSceneClasses) {
  QySceneGraphManager manager;
  // Read before Init so the test shows that Init sets the priority, not the constructor.
  const std::int32_t before = manager.GetPriority();
  EXPECT_EQ(manager.Init(), 1);
  EXPECT_NE(before, -945);
  EXPECT_EQ(manager.GetPriority(), -945);
  EXPECT_STREQ(manager.GetName(), "QySceneGraphManager");
  QyArray<QyClassDesc*>& classes = manager.GetClasses();
  // A fatal check, because the indexed reads below need all three entries. Their order is part of
  // what is tested.
  ASSERT_EQ(classes.GetCount(), 3u);
  EXPECT_EQ(classes[0], QyDefSceneNode::StaticClassDesc());
  EXPECT_EQ(classes[1], QySgSceneNode::StaticClassDesc());
  EXPECT_EQ(classes[2], QyDefSceneHeader::StaticClassDesc());
}

TEST(QySceneGraphManagerTest, TheEditorMenuOffersAddScene) {
  QySceneGraphManager prototype;
  QyEditorMenu menu;
  prototype.RegisterAttributes(nullptr, &menu);
  const QyArray<QyEditorMenuItem*>& items = menu.GetRoot().GetChildren();
  // Stops the test here if the menu is empty, before items[0] is read.
  ASSERT_EQ(items.GetCount(), 1u);
  EXPECT_STREQ(items[0]->GetLabel().GetText(), "Add Scene");
  EXPECT_EQ(items[0]->GetParameter(), QyMakeTag("QSDN"));
  const QyMessage* message = items[0]->GetCreationMessage();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->GetHandlerIndex(), 1u);
  EXPECT_EQ(message->GetMessageIndex(), 1u);
  EXPECT_TRUE(message->IsFlagged());
  EXPECT_STREQ(QySceneGraphManager::StaticClassDesc()->GetIcon(0).GetText(), "Icons/QyLevelNode.bmp");
}

TEST(QySceneGraphManagerTest, PostInitHandsTheStandingScenesToTheirWindows) {
  SceneWorld world;
  QySgWindowBaseNode* main = world.windows.FindWindow("QyDefaultWindow");
  QySgWindowBaseNode* preview = world.windows.FindWindow("QyPreviewWindow");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(main->GetSceneRoots().GetCount(), 1u);
  ASSERT_EQ(preview->GetSceneRoots().GetCount(), 1u);
  EXPECT_EQ(main->GetSceneRoots()[0].Get(), world.scenes.GetDefaultScene().Get());
  EXPECT_EQ(preview->GetSceneRoots()[0].Get(), world.scenes.GetPreviewScene().Get());
  EXPECT_STREQ(world.scenes.GetDefaultScene()->GetName(), "QyDefaultScene");

  // "QyPreviewScene" is found by name, and as a scene node by kind.
  const QyNodePtr found = world.scenes.FindSgByName("QyPreviewScene");
  ASSERT_NE(found.Get(), nullptr);
  EXPECT_NE(dynamic_cast<QySgPreviewSceneNode*>(found.Get()), nullptr);
  // The object's C++ type is the preview node, yet its descriptor is that of the plain scene node,
  // so a check by descriptor does not tell the two apart.
  EXPECT_EQ(found->GetClassDesc(), QySgSceneNode::StaticClassDesc());
  EXPECT_TRUE(QyClassDesc::IsKindOf(found->GetClassDesc(), QySgSceneNode::StaticClassDesc()));
}

TEST(QySceneGraphManagerTest, PostInitStopsAtAMissingWindowWhenTheAssertionReturns) {
  // The reporter lambda captures nothing, so its counter has to be static. It is set to 0 again in
  // case the test runs more than once in a process.
  static int reports = 0;
  reports = 0;
  const QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) { ++reports; });
  {
    // The block destroys this manager before the next case makes its own. The count runs on across
    // both cases, from 1 to 2.
    QySceneGraphManager scenes;
    EXPECT_EQ(scenes.PostInit(), 0);  // no window manager
    EXPECT_EQ(reports, 1);
  }
  {
    QyWindowManager windows;  // made, but without its windows
    QySceneGraphManager scenes;
    EXPECT_EQ(scenes.PostInit(), 0);
    EXPECT_EQ(reports, 2);
  }
  // Without this, fatal reports from later tests would end up in this test's counter.
  QySetFatalReporter(previous);
}

TEST(QySceneGraphManagerTest, CreateSceneHeadsTheRuntimeList) {
  SceneWorld world;
  const QyNodePtr scene = world.scenes.CreateScene();
  ASSERT_NE(scene.Get(), nullptr);
  EXPECT_EQ(world.scenes.GetFirstSgNode(), scene.Get());
  EXPECT_EQ(scene->GetRefCount(), 2);  // the list and the caller
  EXPECT_EQ(static_cast<QySgSceneNode*>(scene.Get())->GetFog().m_fFar, -1.0f);
}

}  // namespace
