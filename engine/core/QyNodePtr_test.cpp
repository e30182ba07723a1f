/*
 * Checks that one call on a handle both empties it and unlinks its node from the parent.
 */
#include "engine/core/QyNodePtr.h"

#include <gtest/gtest.h>

#include "engine/core/QySgNode.h"

namespace {

TEST(QyNodePtrTest, DetachAndReleaseTakesTheNodeOffItsParentAndLetsItGo) {
  QyNodePtr parent(new QySgNode);
  QySgNode* child = new QySgNode;
  QyNodePtr handle(child);
  static_cast<QySgNode*>(parent.Get())->AddChild(child);
  ASSERT_EQ(static_cast<QySgNode*>(parent.Get())->GetFirstChild(), child);
  // This second reference keeps the child alive after `handle` lets go, so its parent and count
  // can still be read.
  QyNodePtr watch(child);
  handle.DetachAndRelease();
  EXPECT_FALSE(handle);
  EXPECT_EQ(static_cast<QySgNode*>(parent.Get())->GetFirstChild(), nullptr);
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(child->GetRefCount(), 1);  // only the watching handle
  EXPECT_EQ(QyNodePtr().DetachAndRelease(), 0);
}

}  // namespace
