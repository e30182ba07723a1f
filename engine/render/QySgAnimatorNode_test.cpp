/*
 * Checks how an animator node turns channel states into local, model-space and world matrices,
 * held in two copies for update and reading. The first fixture drives whole frames through its
 * Frame helper: clear the states, write some, update. The second sets model-space matrices by hand
 * and looks only at the world matrices derived from them. The window manager's buffer indices and
 * separate-draw setting are static and outlive a test, so both fixtures set them to 0 before
 * building anything.
 */
#include "engine/scene/QySgAnimatorNode.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/QySgTransformNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QySceneTestHelpers.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// A written state: identity rotation, unit scale, a translation.
void Write(QyAnimChannelState& s, float x, float y, float z) {
  // Starting from a default state keeps leftovers, such as a morph weight, out of the written one.
  s = QyAnimChannelState();
  s.m_qRotation = QyQuaternion(0, 0, 0, 1);
  s.m_afScale[0] = s.m_afScale[1] = s.m_afScale[2] = 1.0f;
  s.m_afTranslation[0] = x, s.m_afTranslation[1] = y, s.m_afTranslation[2] = z;
  // This flag is what makes Update use the state; a channel without it keeps the matrix it had.
  s.m_uiFlags = QY_ANIMSTATE_WRITTEN;
}

// A chain root <- a <- b plus a branch c under the root, instanced under a
// transform node; the animator has a child node (a stream stand-in).
class QySgAnimatorNodeTest : public ::testing::Test {
 protected:
  // With both buffer indices at 0, updating and reading use the same copy. Transform channels take
  // indices 0 to 3 and the deformer "blink" follows at 4, which is why the tests use index 4 for
  // it.
  QySgAnimatorNodeTest() {
    QyWindowManagerBase::SetBufferIndices(0, 0);
    QyWindowManagerBase::SetSeparateDraw(0);
    definition = MakeSkeleton({{"root", -1, 0, TranslationMatrix(0, 0, 0)},
                               {"a", 0, 0, TranslationMatrix(0, 1, 0)},
                               {"b", 1, 0, TranslationMatrix(0, 2, 0)},
                               {"c", 0, 0, TranslationMatrix(5, 0, 0)}},
                              {{"blink", -1, QY_ANIMCHANNEL_DEFORMER, {}}});
    parent.Reset(new QySgTransformNode);
    Def().CreateInstance(made, 0, "Animator", static_cast<QySgNode*>(parent.Get()));
    animator = static_cast<QySgAnimatorNode*>(made.Get());
    child.Reset(new QySgNode);
    // GetChannelMatrix yields the identity for an animator without children, so the tests that
    // read channel matrices need this node.
    animator->AddChild(static_cast<QySgNode*>(child.Get()));
  }
  // Goes from the child up to the parent. Instancing left the parent pointing at the animator, so
  // that pointer is cleared as well, and the static buffer settings go back to 0 for the next
  // test.
  ~QySgAnimatorNodeTest() override {
    static_cast<QySgNode*>(child.Get())->Destroy(0);
    animator->Destroy(0);
    static_cast<QySgTransformNode*>(parent.Get())->SetAnimator(nullptr);
    QyWindowManagerBase::SetBufferIndices(0, 0);
    QyWindowManagerBase::SetSeparateDraw(0);
  }
  QyDefAnimatorNode& Def() { return *static_cast<QyDefAnimatorNode*>(definition.Get()); }
  // One animator frame: states cleared (by a walk whose mask the animator
  // fails, so that its own Update waits), `write` fills them, Update.
  template <typename F>
  void Frame(F write) {
    animator->UpdateTree(kNoUpdate);
    // The states come from the copy being updated, so the helper still writes to the right place
    // after a test flips the indices.
    write(animator->GetChannelStates(QyWindowManagerBase::GetUpdateBufferIndex()));
    animator->Update();
  }

  // Declared first and so destroyed last: the manager outlives the nodes held by the pointers
  // below.
  QyAnimationManager manager;
  QyNodePtr definition;
  QyNodePtr parent;
  QyNodePtr made;
  QyNodePtr child;
  QySgAnimatorNode* animator = nullptr;
};

TEST_F(QySgAnimatorNodeTest, CreateInstanceAllocatesTheArraysAndStartsFromTheBindPose) {
  EXPECT_EQ(animator->GetTransformCount(), 4u);
  EXPECT_EQ(animator->GetDeformerCount(), 1u);
  EXPECT_EQ(static_cast<QySgTransformNode*>(parent.Get())->GetAnimator(), animator);
  EXPECT_EQ(manager.GetCurrentAnimator(), nullptr);  // restored after instancing
  // Both copies must start from the bind matrices, because either may be read before the first
  // update reaches it.
  for (std::uint32_t copy = 0; copy < 2; ++copy) {
    EXPECT_EQ(animator->GetModelMatrices(copy)[3].m[3][0], 5.0f);
    EXPECT_EQ(animator->GetLocalMatrices(copy)[2].m[3][1], 2.0f);
    EXPECT_EQ(animator->GetChannelStates(copy)[4].m_uiFlags, 0u);
  }
  EXPECT_FALSE(animator->GetOverrides()[1].IsActive());
}

TEST_F(QySgAnimatorNodeTest, WrittenChannelsChainThroughTheirParents) {
  // Translations add up along the chain: "a" gets (1, 0, 0) + (0, 1, 0) = (1, 1, 0), and "b" adds
  // (0, 0, 1) to reach (1, 1, 1). Channel "c" is not written and stays at x = 5 although its
  // parent has moved.
  Frame([](QyAnimChannelState* s) {
    Write(s[0], 1, 0, 0);
    Write(s[1], 0, 1, 0);
    Write(s[2], 0, 0, 1);
  });
  const QyMatrix44* m = animator->GetModelMatrices(0);
  ExpectMatrixNear(m[0], TranslationMatrix(1, 0, 0), "root");
  ExpectMatrixNear(m[1], TranslationMatrix(1, 1, 0), "a under root");
  ExpectMatrixNear(m[2], TranslationMatrix(1, 1, 1), "b under a");
  ExpectMatrixNear(m[3], TranslationMatrix(5, 0, 0), "c not written keeps its matrix");
  EXPECT_EQ(animator->GetDirty(), 1u);
  // The chain of local matrices for the reader.
  QyMatrix44 out;
  animator->GetChannelMatrix(2, out);
  ExpectMatrixNear(out, TranslationMatrix(1, 1, 1), "channel matrix");
}

TEST_F(QySgAnimatorNodeTest, OverridesReplaceOrLeaveThePose) {
  // The sine and cosine of 45 degrees, which makes the quaternion below a turn of 90 degrees about
  // y.
  const float h = std::sqrt(0.5f);
  QyAnimChannelOverride& o = animator->GetOverrides()[2];
  o.m_State.m_qRotation = QyQuaternion(0, h, 0, h);
  o.m_State.m_afScale[0] = o.m_State.m_afScale[1] = o.m_State.m_afScale[2] = 2.0f;
  o.m_State.m_afTranslation[0] = 7.0f;
  o.m_State.m_afTranslation[1] = 8.0f;
  o.m_State.m_afTranslation[2] = 9.0f;
  auto write = [](QyAnimChannelState* s) {
    Write(s[0], 0, 0, 0);
    Write(s[1], 0, 1, 0);
    Write(s[2], 0, 0, 1);
  };
  // Weights (0, 0, 0): no override.
  Frame(write);
  ExpectMatrixNear(animator->GetModelMatrices(0)[2], TranslationMatrix(0, 1, 1), "weights 0");

  // Weights (1, 1, 1): the override's pose.
  o.m_fRotationWeight = o.m_fTranslationWeight = o.m_fScaleWeight = 1.0f;
  // The override is a model-space pose and is not chained through the parent: the result has y =
  // 8, where adding the parent's y = 1 would give 9.
  Frame(write);
  ExpectMatrixNear(animator->GetModelMatrices(0)[2], o.m_State.ToMatrix(), "weights 1");
  const QyAnimChannelState& p = animator->GetModelStates(0)[2];
  EXPECT_NEAR(p.m_afTranslation[1], 8.0f, 1e-5f);
  EXPECT_NEAR(p.m_afScale[2], 2.0f, 1e-5f);

  // Channel 0 never takes an override.
  QyAnimChannelOverride& root = animator->GetOverrides()[0];
  // Copies the weights of 1 too, so only the special treatment of channel 0 can keep this pose
  // from showing.
  root = o;
  Frame(write);
  ExpectMatrixNear(animator->GetModelMatrices(0)[0], TranslationMatrix(0, 0, 0), "channel 0");
}

TEST_F(QySgAnimatorNodeTest, AChannelAfterTheFirstWithoutAParentTakesItsOwnLocalMatrix) {
  // Channel 3 ("c") loses its parent: its model-space matrix is its local
  // matrix alone, not chained through channel 0.
  auto infos = Def().GetChannelInfos();
  ASSERT_GE(infos.size(), 4u);
  infos[3].m_iParent = -1;
  // One bind matrix for each of the four transform channels, while the names below include the
  // deformer as well.
  const std::vector<QyMatrix44> binds(4);
  const std::vector<std::string> names = {"root", "a", "b", "c", "blink"};
  ASSERT_TRUE(Def().SetSkeleton(binds, infos, names));
  // If channel 3 were still chained through the root, it would come out at (1, 0, 3) instead of
  // (0, 0, 3).
  Frame([](QyAnimChannelState* s) {
    Write(s[0], 1, 0, 0);
    Write(s[3], 0, 0, 3);
  });
  ExpectMatrixNear(animator->GetModelMatrices(0)[0], TranslationMatrix(1, 0, 0), "root");
  ExpectMatrixNear(animator->GetModelMatrices(0)[3], TranslationMatrix(0, 0, 3), "c without parent");
  QyMatrix44 out;
  animator->GetChannelMatrix(3, out);
  ExpectMatrixNear(out, TranslationMatrix(0, 0, 3), "its channel matrix");
}

TEST_F(QySgAnimatorNodeTest, WarmFramesWithOverridesAllocateNothing) {
  QyAnimChannelOverride& o = animator->GetOverrides()[2];
  o.m_State.m_qRotation = QyQuaternion(0, 0, 0, 1);
  o.m_State.m_afScale[0] = o.m_State.m_afScale[1] = o.m_State.m_afScale[2] = 1.0f;
  // Half weights make the written pose and the override mix, so the blending is part of what is
  // measured.
  o.m_fRotationWeight = o.m_fTranslationWeight = o.m_fScaleWeight = 0.5f;
  auto write = [](QyAnimChannelState* s) {
    Write(s[0], 0, 0, 0);
    Write(s[1], 0, 1, 0);
    Write(s[2], 0, 0, 1);
  };
  Frame(write);  // the first frame may size what it keeps
  // Counting starts after the warm-up frame. The loop then alternates written and idle frames so
  // that both paths are covered.
  AllocationCountScope scope;
  for (int i = 0; i < 3; ++i) {
    Frame(write);
    Frame([](QyAnimChannelState*) {});  // an idle frame copies the pose on
  }
  EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(QySgAnimatorNodeTest, AnIdleFrameCopiesTheReadCopyOnceAndStateUnwrittenChannelsStay) {
  // Frame 1 writes into copy 0; the engine then flips the indices.
  QyWindowManagerBase::SetSeparateDraw(1);
  // The first index is the copy to update, the second the copy to read. The flip further down
  // swaps them.
  QyWindowManagerBase::SetBufferIndices(0, 1);
  Frame([](QyAnimChannelState* s) { Write(s[1], 3, 3, 3); });
  EXPECT_EQ(animator->GetDirty(), 1u);
  QyWindowManagerBase::SetBufferIndices(1, 0);
  // Frame 2 writes nothing: copy 0 (read) is carried into copy 1 (update).
  Frame([](QyAnimChannelState*) {});
  EXPECT_EQ(animator->GetDirty(), 0u);
  ExpectMatrixNear(animator->GetModelMatrices(1)[1], TranslationMatrix(3, 3, 3), "carried over");
  // Frame 3, still idle: no second copy.
  animator->GetModelMatrices(1)[1] = TranslationMatrix(9, 9, 9);
  Frame([](QyAnimChannelState*) {});
  ExpectMatrixNear(animator->GetModelMatrices(1)[1], TranslationMatrix(9, 9, 9), "copied once only");
}

// Transform states lose their written flag in the walk, while the deformer at index 4 keeps its
// weight of 0.5.
TEST_F(QySgAnimatorNodeTest, TheUpdateWalkClearsTransformStatesButNotDeformers) {
  QyAnimChannelState* s = animator->GetChannelStates(0);
  Write(s[1], 1, 1, 1);
  s[4].m_fMorphWeight = 0.5f;
  animator->UpdateTree(0);
  EXPECT_EQ(s[1].m_uiFlags, 0u);
  EXPECT_EQ(s[4].m_fMorphWeight, 0.5f);
  // Without a definition the walk does nothing at all.
  Write(s[1], 1, 1, 1);
  animator->SetDefinition(nullptr);
  animator->UpdateTree(0);
  EXPECT_EQ(s[1].m_uiFlags, QY_ANIMSTATE_WRITTEN);
  EXPECT_EQ(animator->Reset(), 0);
  // Puts the definition back before the fixture's destructor takes the animator down.
  animator->SetDefinition(&Def());
}

TEST_F(QySgAnimatorNodeTest, ChannelMatrixIsTheIdentityOutsideTheTransformChannelsOrWithoutChildren) {
  QyMatrix44 out = TranslationMatrix(4, 4, 4);
  // One index below the range, the deformer at 4, the first index past all channels, and one far
  // outside.
  for (std::int32_t channel : {-1, 4, 5, 1000}) {
    animator->GetChannelMatrix(channel, out);
    ExpectMatrixNear(out, QyMatrix44(), "channel " + std::to_string(channel));
  }
  static_cast<QySgNode*>(child.Get())->Destroy(0);
  animator->GetChannelMatrix(2, out);
  ExpectMatrixNear(out, QyMatrix44(), "no child");
}

TEST_F(QySgAnimatorNodeTest, ResetRestoresTheBindPose) {
  // Both copies are spoiled, since a reset of only one would leave a wrong pose after the next
  // flip.
  animator->GetModelMatrices(0)[3] = TranslationMatrix(9, 9, 9);
  animator->GetModelMatrices(1)[3] = TranslationMatrix(9, 9, 9);
  EXPECT_EQ(animator->Reset(), 1);
  EXPECT_EQ(animator->GetModelMatrices(0)[3].m[3][0], 5.0f);
  EXPECT_EQ(animator->GetModelMatrices(1)[3].m[3][0], 5.0f);
}

// With only a deformer there are no transform channels: the matrix array is null, and walking and
// updating must cope with that.
TEST(QySgAnimatorNodeEdgeTest, ASkeletonWithoutTransformChannelsUpdatesNothing) {
  QyNodePtr definition = MakeSkeleton({}, {{"blink", -1, QY_ANIMCHANNEL_DEFORMER, {}}});
  QyNodePtr made;
  static_cast<QyDefAnimatorNode*>(definition.Get())->CreateInstance(made, 0, nullptr, nullptr);
  auto* animator = static_cast<QySgAnimatorNode*>(made.Get());
  animator->UpdateTree(0);
  animator->Update();
  EXPECT_EQ(animator->GetModelMatrices(0), nullptr);
  EXPECT_EQ(animator->GetDirty(), 0u);
  animator->Destroy(0);
}

}  // namespace

namespace {

// A skeleton whose channel 1 ("L_Hip") is its root channel, instanced under
// a placing node at x = 10 (or without one); its read copy's model-space
// matrices are set by hand.
class QySgAnimatorNodeWorldTest : public ::testing::Test {
 protected:
  // withRoot changes nothing but the name of channel 1, since the root channel is recognised by
  // name. withTarget decides whether there is a placing node at x = 10 to instance under.
  void Make(bool withTarget, bool withRoot) {
    QyWindowManagerBase::SetBufferIndices(0, 0);
    QyWindowManagerBase::SetSeparateDraw(0);
    definition = MakeSkeleton({{"pelvis", -1, 0, TranslationMatrix(0, 0, 0)},
                               {withRoot ? "Skel|L_Hip" : "Skel|leg", 0, 0, TranslationMatrix(0, 1, 0)},
                               {"knee", 1, 0, TranslationMatrix(0, 2, 0)}},
                              {{"blink", -1, QY_ANIMCHANNEL_DEFORMER, {}}});
    if (withTarget) {
      target.Reset(new QySgTransformNode);
      *static_cast<QySgTransformNode*>(target.Get())->GetWorldMatrixForWrite() = TranslationMatrix(10, 0, 0);
    }
    static_cast<QyDefAnimatorNode*>(definition.Get())
        ->CreateInstance(made, 0, nullptr, static_cast<QySgNode*>(target.Get()));
    animator = static_cast<QySgAnimatorNode*>(made.Get());
    // Set directly, without an update, so the expected values follow from these numbers alone:
    // channel 1 stands at y = 3 against a bind of y = 1, and channel 2 at (1, 2) against (0, 2).
    animator->GetModelMatrices(0)[1] = TranslationMatrix(0, 3, 0);
    animator->GetModelMatrices(0)[2] = TranslationMatrix(1, 2, 0);
  }
  // Tests choose whether there is a target, and one clears the animator pointer half way, so both
  // are tested before use.
  void TearDown() override {
    if (animator) animator->Destroy(0);
    if (target) static_cast<QySgTransformNode*>(target.Get())->SetAnimator(nullptr);
  }

  QyAnimationManager manager;
  QyNodePtr definition;
  QyNodePtr target;
  QyNodePtr made;
  QySgAnimatorNode* animator = nullptr;
};

TEST_F(QySgAnimatorNodeWorldTest, RootMatrixCarriesTheBindPoseToThePoseAndTheTarget) {
  Make(true, true);
  // Filled with a value no case expects, so an output left unwritten would show.
  QyMatrix44 out = TranslationMatrix(7, 7, 7);
  EXPECT_EQ(animator->GetRootWorldMatrix(out), 1);
  // Inverse bind (y - 1), pose (y + 3), target (x + 10).
  ExpectMatrixNear(out, TranslationMatrix(10, 2, 0), "root");
  // At rest the root matrix is the target's.
  animator->GetModelMatrices(0)[1] = TranslationMatrix(0, 1, 0);
  EXPECT_EQ(animator->GetRootWorldMatrix(out), 1);
  ExpectMatrixNear(out, TranslationMatrix(10, 0, 0), "rest");
}

TEST_F(QySgAnimatorNodeWorldTest, WithoutARootChannelTheRootMatrixIsTheTargets) {
  Make(true, false);
  QyMatrix44 out;
  // The result is 1 only when there is both a root channel and a target. A result of 0 does not
  // mean the matrix was left alone: here it holds the target's.
  EXPECT_EQ(animator->GetRootWorldMatrix(out), 0);
  ExpectMatrixNear(out, TranslationMatrix(10, 0, 0), "target");
}

TEST_F(QySgAnimatorNodeWorldTest, WithoutATargetTheRootMatrixIsTheSkinMatrixOrTheIdentity) {
  Make(false, true);
  QyMatrix44 out = TranslationMatrix(7, 7, 7);
  EXPECT_EQ(animator->GetRootWorldMatrix(out), 0);
  // The inverse bind takes y down by 1 and the pose adds 3, leaving y = 2 with no target to add x
  // = 10.
  ExpectMatrixNear(out, TranslationMatrix(0, 2, 0), "root, no target");
  // The first animator is destroyed and its pointer released before Make builds another. The raw
  // pointer is cleared too, so TearDown could not destroy the old one again.
  animator->Destroy(0);
  made.Release();
  animator = nullptr;
  Make(false, false);
  EXPECT_EQ(animator->GetRootWorldMatrix(out), 0);
  ExpectMatrixNear(out, QyMatrix44(), "no root, no target");
}

TEST_F(QySgAnimatorNodeWorldTest, ChannelMatricesOnlyForTransformChannelsWithATarget) {
  Make(true, true);
  QyMatrix44 out;
  EXPECT_EQ(animator->GetChannelWorldMatrix(2, out), 1);
  ExpectMatrixNear(out, TranslationMatrix(11, 0, 0), "knee");  // (1, 2) less its bind (0, 2), at x + 10
  // Negative indices, the deformer at 3 and indices past the end all return 0, and the output is
  // overwritten with the identity.
  for (std::int32_t channel : {-1, -2, 3, 4, 1000}) {
    out = TranslationMatrix(7, 7, 7);
    EXPECT_EQ(animator->GetChannelWorldMatrix(channel, out), 0) << channel;
    ExpectMatrixNear(out, QyMatrix44(), "channel " + std::to_string(channel));
  }
}

// Unlike the root matrix, which falls back to the skin matrix, a channel matrix without a target
// is the identity even for a valid transform channel.
TEST_F(QySgAnimatorNodeWorldTest, ChannelMatrixWithoutATargetIsTheIdentity) {
  Make(false, true);
  QyMatrix44 out = TranslationMatrix(7, 7, 7);
  EXPECT_EQ(animator->GetChannelWorldMatrix(2, out), 0);
  ExpectMatrixNear(out, QyMatrix44(), "no target");
}

// The two calls differ without a definition: the root query leaves the output as it was, while the
// channel query writes the identity. Both return 0.
TEST(QySgAnimatorNodeWorldEdgeTest, AnAnimatorWithoutAnimationDataWritesNothing) {
  QySgAnimatorNode animator;
  QyMatrix44 out = TranslationMatrix(7, 7, 7);
  EXPECT_EQ(animator.GetRootWorldMatrix(out), 0);
  ExpectMatrixNear(out, TranslationMatrix(7, 7, 7), "untouched");
  EXPECT_EQ(animator.GetChannelWorldMatrix(0, out), 0);
  ExpectMatrixNear(out, QyMatrix44(), "identity");
}

}  // namespace
