/*
 * Exercises the frame tree through two concrete kinds: XQFrameQy, which uses the base tree
 * operations, and XQFrameRW, whose own AddChild and Detach do nothing. Most checks compare a
 * parent's whole child list, in order, after frames are added, moved, detached or deleted. The
 * last test covers the matrices instead.
 */
#include "xq/graphics/XQFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "xq/graphics/XQFrameQy.h"
#include "xq/graphics/XQFrameRW.h"

namespace {

// The children of `parent`, first to last.
std::vector<XQFrame*> ChildrenOf(const XQFrame& parent) {
  std::vector<XQFrame*> children;
  for (XQFrame* child = parent.GetFirstChild(); child; child = child->GetNextSibling())
    children.push_back(child);
  return children;
}

using Frames = std::vector<XQFrame*>;

TEST(XQFrameTest, ANewFrameIsARootAndChildrenStandNewestFirst) {
  XQFrameQy parent;
  XQFrameQy a;
  XQFrameQy b;
  EXPECT_EQ(parent.GetParent(), nullptr);
  EXPECT_EQ(parent.GetFirstChild(), nullptr);
  EXPECT_EQ(parent.GetNextSibling(), nullptr);

  parent.AddChild(&a);
  parent.AddChild(&b);
  EXPECT_EQ(ChildrenOf(parent), (Frames{&b, &a}));
  EXPECT_EQ(a.GetParent(), &parent);
  EXPECT_EQ(b.GetParent(), &parent);

  // Added again: once in the list, at the front.
  parent.AddChild(&a);
  // The list was b, a. Adding a first unlinks it, leaving b, and then puts it in front.
  EXPECT_EQ(ChildrenOf(parent), (Frames{&a, &b}));
}

TEST(XQFrameTest, AddingToASecondParentTakesTheChildFromTheFirst) {
  XQFrameQy first;
  XQFrameQy second;
  XQFrameQy a;
  XQFrameQy b;
  XQFrameQy c;
  first.AddChild(&a);
  first.AddChild(&b);
  first.AddChild(&c);
  // From the middle of the list.
  second.AddChild(&b);
  // The list was c, b, a; unlinking b joins c to a.
  EXPECT_EQ(ChildrenOf(first), (Frames{&c, &a}));
  EXPECT_EQ(ChildrenOf(second), (Frames{&b}));
  EXPECT_EQ(b.GetParent(), &second);

  // Here c is the head of the list, so the parent's first-child pointer moves on to a.
  c.Detach();
  EXPECT_EQ(ChildrenOf(first), (Frames{&a}));
  EXPECT_EQ(c.GetParent(), nullptr);
  // A root's detach does nothing.
  c.Detach();
  EXPECT_EQ(c.GetParent(), nullptr);
}

TEST(XQFrameTest, DeletingAFrameMakesItsChildrenRootsAndLeavesItsParent) {
  XQFrameQy grandparent;
  XQFrameQy sibling;
  XQFrameQy a;
  XQFrameQy b;
  auto middle = std::make_unique<XQFrameQy>();
  grandparent.AddChild(&sibling);
  grandparent.AddChild(middle.get());
  middle->AddChild(&a);
  middle->AddChild(&b);
  middle.reset();
  EXPECT_EQ(ChildrenOf(grandparent), (Frames{&sibling}));
  EXPECT_EQ(a.GetParent(), nullptr);
  EXPECT_EQ(b.GetParent(), nullptr);
  // Before the deletion b stood first with a as its sibling; the destructor clears that link along
  // with the parent.
  EXPECT_EQ(b.GetNextSibling(), nullptr);

  // A read-write frame deleted as a child leaves its parent's list too,
  // though its own Detach does nothing.
  auto child = std::make_unique<XQFrameRW>();
  grandparent.AddChild(child.get());
  // The base destructor calls Unlink directly, which is why the empty Detach does not matter here.
  child.reset();
  EXPECT_EQ(ChildrenOf(grandparent), (Frames{&sibling}));
}

TEST(XQFrameTest, AReadWriteFrameMovedToASecondParentLeavesTheFirstParentsList) {
  XQFrameQy first;
  XQFrameQy second;
  XQFrameQy before;
  XQFrameQy after;
  XQFrameRW frame;
  first.AddChild(&after);
  first.AddChild(&frame);
  first.AddChild(&before);
  // AddChild calls the child's Detach and then Unlink. Only the second has an effect on this
  // frame, and without it the first list would run on into the second parent's.
  second.AddChild(&frame);
  EXPECT_EQ(ChildrenOf(first), (Frames{&before, &after}));
  EXPECT_EQ(ChildrenOf(second), (Frames{&frame}));
  EXPECT_EQ(frame.GetParent(), &second);
}

TEST(XQFrameTest, AReadWriteFrameBuildsNoTreeButCanBeAChild) {
  XQFrameRW frame;
  XQFrameQy child;
  // The override ignores the call, so neither frame's links change.
  frame.AddChild(&child);
  EXPECT_EQ(frame.GetFirstChild(), nullptr);
  EXPECT_EQ(child.GetParent(), nullptr);

  XQFrameQy parent;
  // The parent's AddChild is the one that runs, so the frame's own empty override plays no part.
  parent.AddChild(&frame);
  EXPECT_EQ(frame.GetParent(), &parent);
  frame.Detach();  // ignored
  EXPECT_EQ(frame.GetParent(), &parent);
  EXPECT_EQ(ChildrenOf(parent), (Frames{&frame}));
}

TEST(XQFrameTest, MatricesOfBothKindsAndTheirSetters) {
  XQFrameQy inline_;
  XQFrameRW owned;
  // Inline matrices start as the framework's default matrix, owned ones as
  // the identity.
  EXPECT_EQ(inline_.GetLocalTransform().right.x, 0.0f);
  // Only the last element is 1; the diagonal is 0, so this is not an identity until the owner sets
  // one.
  EXPECT_EQ(inline_.GetLocalTransform().posw, 1.0f);
  EXPECT_EQ(inline_.GetSecondTransform().at.z, 0.0f);
  EXPECT_EQ(owned.GetLocalTransform().right.x, 1.0f);
  EXPECT_EQ(owned.GetSecondTransform().at.z, 1.0f);

  XQMatrix4 m;
  m.SetIdentity();
  m.pos = XQVector3(1.0f, 2.0f, 3.0f);
  // The casts give the list one element type, which the loop needs to deduce it.
  for (XQFrame* frame : {static_cast<XQFrame*>(&inline_), static_cast<XQFrame*>(&owned)}) {
    frame->SetLocalTransform(m);
    EXPECT_EQ(frame->GetLocalTransform().pos, m.pos);
    // The second matrix still has 0 here, showing that SetLocalTransform writes the local one
    // alone.
    EXPECT_NE(frame->GetSecondTransform().pos.y, 2.0f);
  }
}

}  // namespace
