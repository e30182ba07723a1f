/*
 * Checks that Init publishes the animation classes in a fixed order with the descriptor's flag and
 * icon, and that the manager shares ownership of the current animator until Shutdown. Each test
 * builds its own local manager, and the engine's static one is not used.
 */
#include "engine/scene/QyAnimationManager.h"

#include <gtest/gtest.h>

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefAnimHeader.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyDefAnimatorHeader.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "engine/scene/QySgAnimatorHeader.h"
#include "engine/scene/QySgAnimatorNode.h"

namespace {

TEST(QyAnimationManagerTest, InitListsTheAnimationClassesInOrderAndMarksItsDescriptor) {
  QyAnimationManager manager;
  EXPECT_EQ(manager.Init(), 1);
  EXPECT_STREQ(manager.GetName(), "QyAnimationManager");
  const QyClassDesc* expected[] = {
      QyDefAnimatorHeader::StaticClassDesc(), QySgAnimatorHeader::StaticClassDesc(),
      QyResAnimStreamNode::StaticClassDesc(), QyDefAnimHeader::StaticClassDesc(),
      QyDefAnimStreamNode::StaticClassDesc(), QyDefAnimatorNode::StaticClassDesc(),
      QySgAnimatorNode::StaticClassDesc(),    QySgAnimStreamNode::StaticClassDesc()};
  QyArray<QyClassDesc*>& classes = manager.GetClasses();
  // Asserted rather than expected, because the loop below indexes eight entries.
  ASSERT_EQ(classes.GetCount(), 8u);
  for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(classes[i], expected[i]) << i;
  EXPECT_EQ(QyAnimationManager::StaticClassDesc()->GetClassFlag(), 30u);
  EXPECT_STREQ(QyAnimationManager::StaticClassDesc()->GetIcon(0).GetText(), "Icons/QyAnimatorNode.bmp");
}

TEST(QyAnimationManagerTest, TheCurrentAnimatorIsHeldAndDroppedAtShutdown) {
  QyAnimationManager manager;
  QyNodePtr animator(new QySgAnimatorNode);
  manager.SetCurrentAnimator(animator.Get());
  EXPECT_EQ(manager.GetCurrentAnimator(), animator.Get());
  // One count belongs to the local handle and one to the manager. Shutdown gives back only the
  // manager's, so the count falls from 2 to 1 and the node outlives it.
  EXPECT_EQ(animator->GetRefCount(), 2);
  manager.Shutdown();
  EXPECT_EQ(manager.GetCurrentAnimator(), nullptr);
  EXPECT_EQ(animator->GetRefCount(), 1);
}

}  // namespace
