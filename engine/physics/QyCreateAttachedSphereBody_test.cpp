/*
 * Checks how an attached sphere body is linked, followed and freed, and how a rigid body follows
 * another node. The fixture supplies a headless engine and a transform node as parent; a stub
 * animator reports a chosen number of bones. Reference counts are compared throughout, because a
 * body that follows itself must not keep itself alive, while one that follows another node must
 * hold it.
 */
#include "engine/physics/QyCreateAttachedSphereBody.h"

#include <gtest/gtest.h>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyAnimatorChannels.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/physics/QyCollObject_Sphere.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// An animator with a number of bones and nothing else.
class BoneAnimator final : public QySgNode, public QyAnimatorChannels {
 public:
  explicit BoneAnimator(std::uint32_t bones) : m_uiBones(bones) {}
  std::uint32_t GetChannelCount() const override { return m_uiBones; }
  std::uint32_t GetTransformCount() const override { return m_uiBones; }
  bool ReadChannelHiddenWord(std::uint32_t, std::uint32_t, std::uint32_t&) override { return false; }
  QyMatrix44* GetChannelMatrices(std::uint32_t) override { return nullptr; }
  bool IsChannelHalfTurn(std::uint32_t) const override { return false; }
  // The function under test reaches the bone count by casting the animator to a scene node and
  // asking it for its channels, so the stub has to be both and return itself.
  QyAnimatorChannels* GetAnimatorChannels() override { return this; }

 private:
  std::uint32_t m_uiBones;
};

class QyCreateAttachedSphereBodyTest : public ::testing::Test {
 protected:
  // The parent and its children hold each other: they go together.
  ~QyCreateAttachedSphereBodyTest() override { parent.DetachAndRelease(); }

  // Declared before `parent`, so the engine is destroyed after it.
  HeadlessEngine engine;
  QyNodePtr parent{new QySgTransformNode};
  QySgTransformNode& Parent() { return *static_cast<QySgTransformNode*>(parent.Get()); }
};

TEST_F(QyCreateAttachedSphereBodyTest, MakesAFirstChildThatFollowsItself) {
  QyNodePtr other(new QySgNode);
  // With a child already present, the check on the first child proves that the body was inserted
  // in front and not appended.
  Parent().AddChild(static_cast<QySgNode*>(other.Get()));
  QyMatrix44 offset;
  offset.m[3][1] = 2.0f;
  // Bone -1 skips the whole animator branch, so no animator is held and the follow bone stays -1.
  QyNodePtr made = QyCreateAttachedSphereBody(&Parent(), 0.5f, 77, &offset, -1);
  auto* body = dynamic_cast<QySgRigidBodyNode*>(made.Get());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(Parent().GetFirstChild(), body);
  auto* sphere = dynamic_cast<QyCollObject_Sphere*>(body->GetShape());
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->GetRadius(), 0.5f);
  EXPECT_EQ(body->GetUserValue(), 77u);
  EXPECT_EQ(body->GetFollowNode(), body);
  EXPECT_EQ(body->GetFollowAnimator(), nullptr);
  EXPECT_EQ(body->GetFollowBone(), -1);
  EXPECT_EQ(body->GetOffsetMatrix().m[3][1], 2.0f);
  EXPECT_EQ(body->GetManager(), QyPhysicsManager::Find());
}

// The body takes no reference to itself: once it is detached and released
// it is gone (LeakSanitizer would report it otherwise).
TEST_F(QyCreateAttachedSphereBodyTest, ASelfFollowingBodyIsFreed) {
  QyNodePtr made = QyCreateAttachedSphereBody(&Parent(), 1.0f, 0, nullptr, -1);
  QyNodeBase* body = made.Get();
  // Keeps the body alive past the release below, so that its count can still be read through the
  // raw pointer.
  QyNodePtr watch(body);
  made.DetachAndRelease();
  EXPECT_EQ(Parent().GetFirstChild(), nullptr);
  // A reference taken by the body on itself, or one left behind by the parent, would make this 2.
  EXPECT_EQ(body->GetRefCount(), 1);  // the watching handle alone
}

TEST_F(QyCreateAttachedSphereBodyTest, BonesBelowTheAnimatorsCountAreFollowed) {
  QyNodePtr animator(new BoneAnimator(3));
  Parent().SetAnimator(animator.Get());
  struct Case {
    std::int32_t bone;
    bool holdsAnimator;
    std::int32_t followed;
  };
  // The animator has 3 bones, so 0 and 2 are followed. Bone 3 equals the count: the animator is
  // held but the bone stays -1. A negative bone takes neither.
  for (const Case& c : {Case{0, true, 0}, Case{2, true, 2}, Case{3, true, -1}, Case{-1, false, -1}}) {
    SCOPED_TRACE(c.bone);
    QyNodePtr made = QyCreateAttachedSphereBody(&Parent(), 1.0f, 0, nullptr, c.bone);
    auto* body = static_cast<QySgRigidBodyNode*>(made.Get());
    EXPECT_EQ(body->GetFollowAnimator() == animator.Get(), c.holdsAnimator);
    EXPECT_EQ(body->GetFollowBone(), c.followed);
    // Unlinks this round's body from the shared parent before the next one is made.
    made.DetachAndRelease();
  }
  // A null parent gives an empty handle, even with the engine running.
  EXPECT_EQ(QyCreateAttachedSphereBody(nullptr, 1.0f, 0, nullptr, 0).Get(), nullptr);
}

TEST(QySgRigidBodyNodeTest, FollowingANodeCopiesItsTransformAndHoldsIt) {
  HeadlessEngine engine;
  QyNodePtr target(new QySgTransformNode);
  auto* node = static_cast<QySgTransformNode*>(target.Get());
  // Written straight into the world matrix: a quarter turn about z in the upper rows and a
  // translation of (4, 0, -3) in row 3.
  QyMatrix44* world = node->GetWorldMatrixForWrite();
  world->m[0][0] = 0.0f;
  world->m[0][1] = 1.0f;
  world->m[1][0] = -1.0f;
  world->m[1][1] = 0.0f;
  world->m[0][3] = 5.0f;  // not part of a transform
  world->m[3][0] = 4.0f;
  world->m[3][2] = -3.0f;
  QyNodePtr made(new QySgRigidBodyNode);
  auto* body = static_cast<QySgRigidBodyNode*>(made.Get());
  // The count is taken just before following, so the checks below measure only the follow
  // reference.
  const int before = node->GetRefCount();
  body->SetFollowNode(node);
  // Following another node takes exactly one reference, unlike following itself.
  EXPECT_EQ(node->GetRefCount(), before + 1);
  const QyMatrix44& local = body->GetLocalMatrix();
  EXPECT_EQ(local.m[0][1], 1.0f);
  EXPECT_EQ(local.m[1][0], -1.0f);
  EXPECT_EQ(local.m[0][3], 0.0f);
  EXPECT_EQ(local.m[3][0], 4.0f);
  EXPECT_EQ(local.m[3][2], -3.0f);
  body->SetFollowNode(body);  // the previous reference goes, none is taken
  EXPECT_EQ(node->GetRefCount(), before);
  EXPECT_EQ(body->GetRefCount(), 1);
  // Followed again so that the body's destruction, and not a change of target, has to give the
  // reference back.
  body->SetFollowNode(node);
  made.Release();  // the last release drops the follow reference
  EXPECT_EQ(node->GetRefCount(), before);
}

}  // namespace
