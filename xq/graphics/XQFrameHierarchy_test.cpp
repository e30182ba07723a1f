/*
 * Builds a small tree that mixes owned and outside frames, deletes the hierarchy, and checks that
 * the outside frames are left as clean roots.
 */
#include "xq/graphics/XQFrameHierarchy.h"

#include <gtest/gtest.h>

#include <memory>

#include "xq/graphics/XQFrameHierarchyRW.h"
#include "xq/graphics/XQFrameQy.h"

namespace {

TEST(XQFrameHierarchyTest, DeletingItFreesOutsideFramesAndTakesItsRootFromItsParent) {
  // These three live on the stack and outlast the hierarchy, so they can be inspected after it is
  // gone.
  XQFrameQy holder;
  XQFrameQy attachedToRoot;
  XQFrameQy attachedToBone;
  auto hierarchy = std::make_unique<XQFrameHierarchyRW>();
  EXPECT_EQ(hierarchy->GetValue(), 0);
  auto root = std::make_unique<XQFrameQy>();
  auto bone = std::make_unique<XQFrameQy>();
  XQFrame* rootFrame = root.get();
  XQFrame* boneFrame = bone.get();
  holder.AddChild(rootFrame);
  rootFrame->AddChild(boneFrame);
  // Added after the bone, so it heads the root's child list with the bone as its sibling; the
  // destructor must detach the first and pass over the second.
  rootFrame->AddChild(&attachedToRoot);
  boneFrame->AddChild(&attachedToBone);
  hierarchy->Add(std::move(root));
  hierarchy->Add(std::move(bone));

  EXPECT_TRUE(hierarchy->Contains(rootFrame));
  EXPECT_TRUE(hierarchy->Contains(boneFrame));
  EXPECT_FALSE(hierarchy->Contains(&holder));
  EXPECT_FALSE(hierarchy->Contains(nullptr));
  EXPECT_EQ(hierarchy->GetCount(), 2);

  hierarchy.reset();
  EXPECT_EQ(holder.GetFirstChild(), nullptr);
  EXPECT_EQ(attachedToRoot.GetParent(), nullptr);
  EXPECT_EQ(attachedToBone.GetParent(), nullptr);
  // Its link to the bone is cleared, so it does not point at a deleted frame.
  EXPECT_EQ(attachedToRoot.GetNextSibling(), nullptr);
}

TEST(XQFrameHierarchyTest, AnEmptyHierarchyGoesQuietly) {
  XQFrameHierarchy hierarchy;
  EXPECT_EQ(hierarchy.GetCount(), 0);
}

}  // namespace
