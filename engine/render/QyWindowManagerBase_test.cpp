/*
 * Checks that the scene walk reaches the nodes of every scene except the preview scene, by
 * counting updates on one child node in each.
 */
#include "engine/render/QyWindowManagerBase.h"

#include <gtest/gtest.h>

#include "engine/scene/QySgSceneNode.h"
#include "tests/support/SceneWorld.h"

namespace {

// Counts its updates.
struct CountingNode : QySgNode {
  void Update() override { ++updates; }
  int updates = 0;
};

TEST(QyWindowManagerBaseTest, TheSceneWalkUpdatesEverySceneButThePreview) {
  SceneWorld world;
  const QyNodePtr extra = world.scenes.CreateScene();
  CountingNode* nodes[3];
  QySgNode* parents[3] = {static_cast<QySgNode*>(world.scenes.GetDefaultScene().Get()),
                          static_cast<QySgNode*>(extra.Get()),
                          static_cast<QySgNode*>(world.scenes.GetPreviewScene().Get())};
  for (QySgNode* parent : parents) ASSERT_NE(parent, nullptr);
  for (int i = 0; i < 3; ++i) {
    parents[i]->SetBaseFlags(parents[i]->GetBaseFlags() | QY_FRAME_UPDATE_MASK);
    nodes[i] = new CountingNode;
    // Scene and child both get the mask's bits, so the preview child's count of 0 comes from the
    // skipped scene, not from its flags.
    nodes[i]->SetBaseFlags(nodes[i]->GetBaseFlags() | QY_FRAME_UPDATE_MASK);
    parents[i]->AddChild(nodes[i]);
  }
  QyWindowManagerBase::UpdateScenes(QY_FRAME_UPDATE_MASK);
  EXPECT_EQ(nodes[0]->updates, 1);
  EXPECT_EQ(nodes[1]->updates, 1);
  EXPECT_EQ(nodes[2]->updates, 0);
  // The counts are read first, because the plain pointers in the array hold no reference.
  for (QySgNode* node : nodes) node->Detach();
}

}  // namespace
