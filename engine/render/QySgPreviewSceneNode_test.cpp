/*
 * Renders a preview scene node against the overlay's list of picked nodes and counts which of them
 * get drawn. One selection mixes an ordinary node, a window, the preview itself and a node with
 * the active debug flag, so a single Render call covers each case.
 */
#include "engine/scene/QySgPreviewSceneNode.h"

#include <gtest/gtest.h>

#include "engine/overlay/QyROSManager.h"
#include "engine/render/QySgWindowNode.h"
#include "tests/support/OverlayWorld.h"

namespace {

// Keeps draws and debug draws apart, since a node with the debug flag is expected to get one of
// each.
class Counted : public QySgNode {
 public:
  void Render() override { ++draws; }
  void DebugRender() override { ++debugDraws; }
  int draws = 0;
  int debugDraws = 0;
};

TEST(QySgPreviewSceneNodeTest, DrawsTheOverlaySelectionButNoWindowsNorItself) {
  OverlayWorld world;
  ASSERT_TRUE(world.IsReady());
  QyArray<QyNodeBase*>* selection = world.Overlay().GetPickedNodes();
  ASSERT_NE(selection, nullptr);
  QyNodePtr preview(new QySgPreviewSceneNode);
  QyNodePtr plain(new Counted);
  QyNodePtr debugged(new Counted);
  debugged->SetBaseFlags(debugged->GetBaseFlags() | QY_BASEFLAG_ACTIVEDEBUGRENDER);
  QyNodePtr realWindow(new QySgWindowNode);
  selection->Add(plain.Get());
  selection->Add(realWindow.Get());
  // The preview sits in its own selection; if it drew itself, Render would call itself without
  // end.
  selection->Add(preview.Get());
  selection->Add(debugged.Get());
  preview->Render();
  EXPECT_EQ(static_cast<Counted*>(plain.Get())->draws, 1);
  EXPECT_EQ(static_cast<Counted*>(plain.Get())->debugDraws, 0);
  EXPECT_EQ(static_cast<Counted*>(debugged.Get())->draws, 1);
  EXPECT_EQ(static_cast<Counted*>(debugged.Get())->debugDraws, 1);
  // The scene answers the scene node's class.
  EXPECT_EQ(preview->GetClassDesc(), QySgSceneNode::StaticClassDesc());
  while (!selection->IsEmpty()) selection->RemoveSwap((*selection)[0]);
}

}  // namespace
