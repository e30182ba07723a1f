/*
 * Exercises an entity node from its world box and point tests, through its update and debug
 * output, to its light records and the draw sections it puts into a window's buckets. In the
 * fixtures a definition holds a resource and creates the instance, and the entity reaches its
 * resource through that definition. Drawing passes its inputs through process-wide state: the
 * buffer indices, the current update window, the default camera, the frame delta and the current
 * area. Tests set that state before a call and take their local objects out of it before those
 * objects go away. The light tests use the entity of a LightWorld instead of the fixture's.
 */
#include "engine/scene/QySgEntityNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/common/QyFrustum.h"
#include "engine/common/QyPlane.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySceneTestHelpers.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgLightNode.h"
#include "tests/support/LightWorld.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/RecordingShadowManager.h"
#include "tests/support/SceneWorld.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// A resource that counts its draws and remembers the instance each drew.
class CountingResource : public QyResEntity {
 public:
  // The current node is read while the draw runs, because the entity clears it again afterwards;
  // reading it from the test body would give null.
  void Render() override {
    ++renders;
    drawn = QyFrameState::GetRenderState().m_pCurrentNode;
  }
  // Also records the instance the owning definition names as current during the call. A resource
  // without an owner records null instead of failing.
  void DebugRender() override {
    ++debugRenders;
    drawn = QyFrameState::GetRenderState().m_pCurrentNode;
    const QyDefNode* owner = GetOwner();
    current = owner ? owner->GetCurrentInstance() : nullptr;
  }
  int renders = 0;
  int debugRenders = 0;
  QySgNode* drawn = nullptr;
  QySgNode* current = nullptr;
};

// An entity "Props|lamp" at x = 5 whose resource's local box runs from
// (-1, -1, -1) to (1, 2, 3).
class QySgEntityNodeTest : public ::testing::Test {
 protected:
  // The window manager's settings are static and outlive a test, so each construction puts them
  // back to buffer 0 with separate drawing off.
  QySgEntityNodeTest() {
    QyWindowManagerBase::SetBufferIndices(0, 0);
    QyWindowManagerBase::SetSeparateDraw(0);
    definition.Reset(new QyDefEntityNode);
    Def().SetName("Props|lamp");
    resource.Reset(new CountingResource);
    Res().GetBounds().AddPoint(QyVector3(-1, -1, -1));
    Res().GetBounds().AddPoint(QyVector3(1, 2, 3));
    Def().SetResource(&Res());
    // CreateInstance hands the new node over through made; entity is a plain pointer to the same
    // node.
    Def().CreateInstance(made, 0, nullptr, nullptr);
    entity = static_cast<QySgEntityNode*>(made.Get());
    *entity->GetLocalMatrixForWrite() = TranslationMatrix(5, 0, 0);
    // The bounds are computed from the world matrix, so the local matrix written above has no
    // effect on them until it is carried over here. The box then spans x from -1 + 5 = 4 to 1 + 5
    // = 6.
    entity->UpdateWorldMatrix();
  }
  ~QySgEntityNodeTest() override {
    // This body runs before the members release their nodes, so the links between animator,
    // instance and definition are cut while the fixture still holds them.
    entity->SetAnimator(nullptr);
    entity->Detach();
    Def().Detach();
  }
  // The unchecked casts here and in Res() hold because the constructor put exactly these types
  // into the pointers.
  QyDefEntityNode& Def() { return *static_cast<QyDefEntityNode*>(definition.Get()); }
  CountingResource& Res() { return *static_cast<CountingResource*>(resource.Get()); }

  QyNodePtr definition;
  QyNodePtr resource;
  QyNodePtr made;
  // Borrowed from made and valid only as long as made holds the node.
  QySgEntityNode* entity = nullptr;
};

// The world box is the resource's local box moved by x = 5: minimum x -1 + 5 = 4, maximum x 1 + 5
// = 6, while z keeps its 3. A return of 1 means that bounds were written.
TEST_F(QySgEntityNodeTest, WorldBoundsUseTheNodesOwnMatrixWithoutAnAnimator) {
  entity->SetChannelIndex(2);  // no animator: the channel is ignored
  QyBounds bounds;
  ASSERT_EQ(entity->GetWorldBounds(bounds), 1);
  EXPECT_EQ(bounds.GetWorldMin().x, 4.0f);
  EXPECT_EQ(bounds.GetWorldMax().x, 6.0f);
  EXPECT_EQ(bounds.GetWorldMax().z, 3.0f);
  EXPECT_EQ(bounds.GetLocalMax().y, 2.0f);  // the resource's record
}

// The world box runs from (4, -1, -1) to (6, 2, 3) and its faces belong to it, so the corner (6,
// 2, 3) is inside and 6.01 is not. The origin lies inside the local box but outside the world box,
// which shows which of the two is tested.
TEST_F(QySgEntityNodeTest, ContainsPointCountsTheFacesOfTheWorldBox) {
  const struct {
    QyVector3 point;
    int inside;
  } cases[] = {
      {{5, 0, 0}, 1},     {{4, 0, 0}, 1},     {{6, 2, 3}, 1},      {{5, -1, 0}, 1},
      {{6.01f, 0, 0}, 0}, {{5, 2.01f, 0}, 0}, {{5, 0, -1.01f}, 0}, {{0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(entity->ContainsPoint(c.point), c.inside)
        << c.point.x << ", " << c.point.y << ", " << c.point.z;
  }
}

// Covers both ways to have no box: a node with no definition, and a definition whose resource was
// taken away. Both return 0 instead of failing.
TEST_F(QySgEntityNodeTest, WithoutDefinitionOrResourceThereAreNoBounds) {
  QyBounds bounds;
  // A recognisable value, so that the check below can tell whether the failing call wrote to the
  // caller's bounds.
  bounds.AddPoint(QyVector3(9, 9, 9));
  QySgEntityNode bare;
  EXPECT_EQ(bare.GetWorldBounds(bounds), 0);
  EXPECT_EQ(bare.ContainsPoint(QyVector3(9, 9, 9)), 0);
  EXPECT_EQ(bounds.GetWorldMin().x, 9.0f);  // untouched
  // The entity looks its resource up through the definition, so clearing it there is enough. The
  // counting resource stays alive through the fixture's own pointer, which is why its counter can
  // still be read after the render.
  Def().SetResource(nullptr);
  EXPECT_EQ(entity->GetResource(), nullptr);
  EXPECT_EQ(entity->GetWorldBounds(bounds), 0);
  EXPECT_EQ(entity->ContainsPoint(QyVector3(5, 0, 0)), 0);
  Res().renders = 0;
  entity->Render();
  EXPECT_EQ(Res().renders, 0);
}

// The draw matrix of the bounds with an animator: the skeleton's channel 1
// ("Hip") is its root, posed 2 above its bind pose; channel 2 is posed 1
// along x; the skeleton's placing node is at x = 10.
class QySgEntityNodeAnimatedTest : public QySgEntityNodeTest {
 protected:
  QySgEntityNodeAnimatedTest() {
    // The bind matrices are in model space, not relative to the parent: the knee's is (0, 2, 0)
    // although its parent sits at (0, 1, 0). The fourth channel is a deformer, so index 3 exists
    // but carries no transform.
    skeleton = MakeSkeleton({{"pelvis", -1, 0, TranslationMatrix(0, 0, 0)},
                             {"Hip", 0, 0, TranslationMatrix(0, 1, 0)},
                             {"knee", 1, 0, TranslationMatrix(0, 2, 0)}},
                            {{"blink", -1, QY_ANIMCHANNEL_DEFORMER, {}}});
    placement.Reset(new QySgTransformNode);
    *static_cast<QySgTransformNode*>(placement.Get())->GetWorldMatrixForWrite() = TranslationMatrix(10, 0, 0);
    static_cast<QyDefAnimatorNode*>(skeleton.Get())
        ->CreateInstance(animatorHold, 0, nullptr, static_cast<QySgNode*>(placement.Get()));
    animator = static_cast<QySgAnimatorNode*>(animatorHold.Get());
    // Writes the pose into frame copy 0, which matches the buffer indices set by the base fixture.
    // Against the bind pose the Hip moves by (0, 2, 0) and the knee by (1, 0, 0).
    animator->GetModelMatrices(0)[1] = TranslationMatrix(0, 3, 0);
    animator->GetModelMatrices(0)[2] = TranslationMatrix(1, 2, 0);
    entity->SetAnimator(animator);
  }
  // Runs before the base destructor, so the entity drops the animator before that is destroyed.
  // The base clears the entity's animator a second time, which has to stay harmless.
  ~QySgEntityNodeAnimatedTest() override {
    entity->SetAnimator(nullptr);
    animator->Destroy(0);
    static_cast<QySgTransformNode*>(placement.Get())->SetAnimator(nullptr);
  }
  // Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
  // function that returns a float. After a failure the result comes from bounds that were never
  // filled.
  float MinX() {
    QyBounds bounds;
    EXPECT_EQ(entity->GetWorldBounds(bounds), 1);
    return bounds.GetWorldMin().x;
  }
  float MinY() {
    QyBounds bounds;
    EXPECT_EQ(entity->GetWorldBounds(bounds), 1);
    return bounds.GetWorldMin().y;
  }

  // Declared ahead of the skeleton and the animator, so it is built before them and destroyed
  // after them.
  QyAnimationManager manager;
  QyNodePtr skeleton;
  QyNodePtr placement;
  QyNodePtr animatorHold;
  QySgAnimatorNode* animator = nullptr;
};

// The root's skin matrix is inverse bind (0, -1, 0) x pose (0, 3, 0) = (0, 2, 0). With the placing
// node at x = 10 the minimum is (-1 + 0 + 10, -1 + 2) = (9, 1). Channel 2 would have given (10,
// -1), so the two checks tell the channels apart.
TEST_F(QySgEntityNodeAnimatedTest, ASkinnedResourceFollowsTheRootChannel) {
  Res().SetResourceFlags(QY_RESENTITY_SKINNED);
  entity->SetChannelIndex(2);  // the root wins for a skinned resource
  EXPECT_EQ(MinX(), 9.0f);
  EXPECT_EQ(MinY(), 1.0f);
}

TEST_F(QySgEntityNodeAnimatedTest, ASkinnedResourceGivesItsDrawTheBonesInTheSpaceOfTheRoot) {
  EXPECT_EQ(entity->GetBoneCount(), 0u) << "not skinned: no palette";
  Res().SetResourceFlags(QY_RESENTITY_SKINNED);
  ASSERT_EQ(entity->GetBoneCount(), 3u);
  // The entity itself is the bone source that a draw reads from. GetSkinMatrix takes the bone
  // first and the frame copy second.
  const QyBoneSource* bones = entity;
  // The root: inverse bind (0, -1, 0) x pose (0, 3, 0) = (0, 2, 0); the knee:
  // (0, -2, 0) x (1, 2, 0) = (1, 0, 0), so (1, -2, 0) relative to the root.
  QyMatrix44 knee = bones->GetSkinMatrix(2, 0);
  EXPECT_EQ(knee.m[3][0], 1.0f);
  EXPECT_EQ(knee.m[3][1], -2.0f);
  EXPECT_EQ(knee.m[0][0], 1.0f);
  // Drawn with the root's world matrix the knee lands at its skin matrix x
  // the placing node: (1, 0, 0) + (10, 0, 0).
  QyMatrix44 root;
  // The root's world matrix is its skin matrix x the placing node: (0, 2, 0) + (10, 0, 0) = (10,
  // 2, 0). Adding the relative knee (1, -2, 0) gives (11, 0, 0), so the root's share cancels out
  // and is not applied twice.
  ASSERT_EQ(animator->GetRootWorldMatrix(root), 1);
  const QyMatrix44 drawn = QyMatrix44::Multiply(knee, root);
  EXPECT_EQ(drawn.m[3][0], 11.0f);
  EXPECT_EQ(drawn.m[3][1], 0.0f);
  EXPECT_EQ(bones->GetSkinMatrix(1, 0).m[3][1], 0.0f) << "the root itself";
  // The other frame copy holds its own pose.
  animator->GetModelMatrices(1)[1] = TranslationMatrix(0, 1, 0);
  // In copy 1 the root stands in its bind pose and adds nothing; the knee gives (0, -2, 0) x (0,
  // 2, 5) = (0, 0, 5).
  animator->GetModelMatrices(1)[2] = TranslationMatrix(0, 2, 5);
  EXPECT_EQ(bones->GetSkinMatrix(2, 1).m[3][2], 5.0f);
  // No such bone: the identity.
  EXPECT_EQ(bones->GetSkinMatrix(3, 0).m[3][1], 0.0f);
  EXPECT_EQ(bones->GetSkinMatrix(3, 0).m[0][0], 1.0f);
  // The resource is still flagged as skinned here, so the count of 0 comes from the missing
  // animator alone. A palette needs both.
  entity->SetAnimator(nullptr);
  EXPECT_EQ(entity->GetBoneCount(), 0u);
}

// A rigid resource uses the skin matrix of its channel, not the bare pose: in y that is -1 - 2 + 2
// = -1, whereas the pose (1, 2, 0) alone would give 1.
TEST_F(QySgEntityNodeAnimatedTest, ARigidResourceFollowsItsChannel) {
  entity->SetChannelIndex(2);
  EXPECT_EQ(MinX(), 10.0f);  // -1 + 1 + 10
  EXPECT_EQ(MinY(), -1.0f);
}

// Valid channels are 0 to 2. Index 3 is the deformer, 4 is one past the last channel, and the
// others are far outside or negative. GetDrawChannel reports -1 for each of them, not the number
// that was set.
TEST_F(QySgEntityNodeAnimatedTest, AChannelOutsideTheTransformChannelsCountsAsNone) {
  for (std::int32_t channel : {-1, 3, 4, 1000, -7}) {
    entity->SetChannelIndex(channel);
    EXPECT_EQ(MinX(), 4.0f) << channel;  // the node's own matrix
    EXPECT_EQ(entity->GetDrawChannel(), -1) << channel;
  }
}

TEST_F(QySgEntityNodeAnimatedTest, AnAnimatorThatWritesNoMatrixLeavesTheNodesOwn) {
  Res().SetResourceFlags(QY_RESENTITY_SKINNED);
  QyNodePtr empty(new QySgAnimatorNode);  // no animation data: GetRootWorldMatrix writes nothing
  // Replaces the fixture's animator. The root lookup fails, so the box stays at -1 + 5 = 4 and
  // does not pick up the placing node's x = 10.
  entity->SetAnimator(empty.Get());
  EXPECT_EQ(MinX(), 4.0f);
  // The local animator is released at the end of this test, before the fixture's destructor runs,
  // so the entity must let go of it here.
  entity->SetAnimator(nullptr);
}

// A draw is skipped in one combination only: the window has the reflection bit and the resource
// lacks the reflection flag. Without a current window the entity draws, and a flagged resource
// also draws in an ordinary window.
TEST_F(QySgEntityNodeTest, ReflectionWindowsDrawOnlyReflectionRenderResources) {
  SceneWorld world;
  QyNodePtr window(new QySgWindowNode);
  auto* w = static_cast<QySgWindowNode*>(window.Get());
  const struct {
    bool hasWindow;
    std::uint32_t windowWord;
    std::uint16_t resourceFlags;
    int drawn;
  } cases[] = {
      {false, 0, 0, 1},
      {true, 0x1F, 0, 1},
      {true, 0x1F, QY_RESENTITY_REFLECTION_RENDER, 1},
      {true, 0x1F | QY_WINDOWWORD_REFLECTION, 0, 0},
      {true, 0x1F | QY_WINDOWWORD_REFLECTION, QY_RESENTITY_REFLECTION_RENDER, 1},
      {true, QY_WINDOWWORD_REFLECTION, QY_RESENTITY_REFLECTION_RENDER | QY_RESENTITY_SKINNED, 1},
  };
  for (const auto& c : cases) {
    w->SetWindowFlags(c.windowWord);
    world.windows.SetCurrentUpdateWindow(c.hasWindow ? w : nullptr);
    Res().SetResourceFlags(c.resourceFlags);
    Res().renders = 0;
    // Cleared for each case, so a pointer left by the case before cannot satisfy the check on who
    // was drawn.
    Res().drawn = nullptr;
    entity->Render();
    EXPECT_EQ(Res().renders, c.drawn) << c.windowWord << " " << c.resourceFlags;
    if (c.drawn) {
      EXPECT_EQ(Res().drawn, entity);
    }
  }
  // The draw leaves no current instance behind.
  EXPECT_EQ(Def().GetCurrentInstance(), nullptr);
  EXPECT_EQ(QyFrameState::GetRenderState().m_pCurrentNode, nullptr);
  // The window node is local and dies before world does, so the manager must not keep pointing at
  // it.
  world.windows.SetCurrentUpdateWindow(nullptr);
}

TEST_F(QySgEntityNodeTest, UpdateHandsTheShadowManagerTheMatrixAndTheCaster) {
  std::vector<std::string> log;
  // Constructing the recorder is all it takes for the entity's Update to reach it; the log passed
  // in is not examined here.
  RecordingShadowManager shadows(&log);
  const struct {
    std::uint16_t flags;
    std::size_t matrices;
    std::size_t casters;
  } cases[] = {{0, 0, 0},
               {QY_RESENTITY_SHADOW_MATRIX, 1, 0},
               {QY_RESENTITY_SHADOW_CAST, 0, 1},
               {QY_RESENTITY_SHADOW_MATRIX | QY_RESENTITY_SHADOW_CAST, 1, 1}};
  for (const auto& c : cases) {
    shadows.matrices.clear();
    shadows.casters.clear();
    // Starts each case with the flags cleared, so a changed bit found after Update was set by that
    // Update.
    entity->SetTransformFlags(0);
    Res().SetResourceFlags(c.flags);
    entity->Update();
    ASSERT_EQ(shadows.matrices.size(), c.matrices) << c.flags;
    EXPECT_EQ(shadows.casters.size(), c.casters) << c.flags;
    if (c.matrices) {
      // Compares addresses: the manager is handed the entity's own world matrix, not a copy.
      EXPECT_EQ(shadows.matrices[0], &entity->GetWorldMatrix());
      EXPECT_NE(entity->GetTransformFlags() & QY_TRANSFORMFLAG_CHANGED, 0u);  // marked dirty
    }
    if (c.casters) {
      EXPECT_EQ(shadows.casters[0], entity);
    }
  }
}

// The text is compared as a whole, so order, commas and line breaks count. Names after
// RayCastLight bring their own leading comma, which is why the list opens with a comma when ray
// casting is off. The line about influencing lights appears only in the case that holds lights.
TEST_F(QySgEntityNodeTest, DebugTextNamesWhatIsMissingOrTheLightingAndResourceFlags) {
  QySgEntityNode bare;
  EXPECT_STREQ(bare.GetDebugText().GetText(), "QySgEntityNode:\nMissing Def!:");

  const struct {
    std::uint32_t entityFlags;
    std::uint32_t baseFlags;
    std::uint16_t resourceFlags;
    std::uint32_t lightCounts;
    const char* text;
  } cases[] = {
      {0, 0, 0, 0, "QySgEntityNode:\nRayCastLight"},
      {QY_ENTITYFLAG_NO_RAYCAST_LIGHT, 0, 0, 0, "QySgEntityNode:\n"},
      {0, QY_BASEFLAG_PRELIT, QY_RESENTITY_REFLECTION_RENDER, 0,
       "QySgEntityNode:\nRayCastLight,PreLit,ReflectionRender"},
      {QY_ENTITYFLAG_NO_RAYCAST_LIGHT, QY_BASEFLAG_RUNTIMELIGHT | QY_BASEFLAG_PRELIT, 0x3F, 0x20000,
       "QySgEntityNode:\n,RunTimeLight,PreLit,ProjectedShadowCast,ProjectedShadowRecieve,ProjectorRecieve,"
       "ReflectionRender,RenderTargetRender\nInfluencing Lights Total:2"},
  };
  for (const auto& c : cases) {
    Def().SetEntityFlags(c.entityFlags);
    // Replaces just the bits under the mask, so that lighting bits of the previous case do not
    // carry over and the remaining base flags keep their values.
    entity->SetBaseFlags((entity->GetBaseFlags() & ~0x6000000u) | c.baseFlags);
    Res().SetResourceFlags(c.resourceFlags);
    // The number of lights held sits in the upper 16 bits: 0x20000 reads as 2.
    entity->GetRenderParams().m_uiLightCounts = c.lightCounts;
    EXPECT_STREQ(entity->GetDebugText().GetText(), c.text);
  }
  Def().SetResource(nullptr);
  EXPECT_STREQ(entity->GetDebugText().GetText(), "QySgEntityNode:\nMissing Res!:");
}

TEST_F(QySgEntityNodeTest, DebugRenderLabelsTheNodeThenLetsTheResourceDrawIt) {
  RecordingDebugManager debug;
  LabelRecorder labels;
  // Kept to show that the debug draw puts back whatever node was current before it.
  QySgNode* const before = QyFrameState::GetRenderState().m_pCurrentNode;
  entity->DebugRender();
  ASSERT_EQ(labels.texts.size(), 1u);
  // The label uses the part of the name after the bar, followed by the world position with two
  // decimals.
  EXPECT_EQ(labels.texts[0], "(lamp:0), 5.00, 0.00, 0.00");
  EXPECT_EQ(labels.colours[0], 0x4F5F5F7Fu);
  ASSERT_EQ(debug.axes.size(), 1u);
  EXPECT_FLOAT_EQ(debug.axes[0].size, 0.2f);
  EXPECT_EQ(Res().debugRenders, 1);
  EXPECT_EQ(Res().drawn, entity);
  // The definition names the entity as its current instance while the resource draws, and the next
  // check shows that this is undone afterwards.
  EXPECT_EQ(Res().current, entity);
  EXPECT_EQ(Def().GetCurrentInstance(), nullptr);
  EXPECT_EQ(QyFrameState::GetRenderState().m_pCurrentNode, before);

  // A disabled node draws nothing.
  entity->SetBaseFlags(entity->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
  entity->DebugRender();
  // The counts are still those of the first call, so the disabled node added no label, no axes and
  // no resource draw.
  EXPECT_EQ(labels.texts.size(), 1u);
  EXPECT_EQ(debug.axes.size(), 1u);
  EXPECT_EQ(Res().debugRenders, 1);
}

TEST_F(QySgEntityNodeTest, DebugRenderDrawsALineFromTheMeshToEachLightHeld) {
  RecordingDebugManager debug;
  // The records are filled in directly, without a light manager; the debug draw needs just a
  // position, a visibility and the count.
  QyRenderParams& params = entity->GetRenderParams();
  params.m_aLights[0].m_vWorldPosition = QyVector3(4, 5, 6);
  params.m_aLights[0].m_uiVisible = 1;
  params.m_aLights[1].m_vWorldPosition = QyVector3(-4, 0, 0);
  params.m_aLights[1].m_uiVisible = 0;
  const struct {
    const char* what;
    std::uint32_t held;
    std::uint32_t entityFlags;
    // One colour per line expected, in record order: green for visible, red for hidden, white when
    // the entity takes no ray-cast visibility, whatever the record says.
    std::vector<std::uint32_t> colours;
  } cases[] = {
      {"no lights held", 0, 0, {}},
      {"a visible and a hidden light", 2, 0, {0x8000FF00, 0x80FF0000}},
      {"no ray-cast visibility", 2, QY_ENTITYFLAG_NO_RAYCAST_LIGHT, {0x80FFFFFF, 0x80FFFFFF}},
  };
  for (const auto& c : cases) {
    debug.lines.clear();
    // Puts the count into the upper half of the word. The two records stay filled in throughout,
    // so with a count of 0 they must be ignored.
    params.m_uiLightCounts = c.held << 16;
    Def().SetEntityFlags(c.entityFlags);
    entity->DebugRender();
    ASSERT_EQ(debug.lines.size(), c.colours.size()) << c.what;
    for (std::size_t i = 0; i < c.colours.size(); ++i) {
      EXPECT_EQ(debug.lines[i].colour.value, c.colours[i]) << c.what;
      // From the centre of the mesh's world box to the light.
      EXPECT_EQ(debug.lines[i].from.y, 0.5f) << c.what;
      // The centre of the box in y is (-1 + 2) / 2 = 0.5 and in z (-1 + 3) / 2 = 1.
      EXPECT_EQ(debug.lines[i].from.z, 1.0f) << c.what;
      EXPECT_EQ(debug.lines[i].to.x, params.m_aLights[i].m_vWorldPosition.x) << c.what;
    }
  }
}

// --- Light records -------------------------------------------------------------------------------

// The weight of the entity's record for `light`, or -1 when it holds none.
float WeightOf(const QySgEntityNode* node, const void* light) {
  const QyRenderParams& params = node->GetRenderParams();
  // Looks no further than the valid count, since slots beyond it are not held records. Lights are
  // matched by address.
  for (std::uint32_t i = 0; i < params.GetValidLightCount(); ++i) {
    if (params.m_aLights[i].m_pLight == light) return params.m_aLights[i].m_fWeight;
  }
  // Negative, so that "not held" stays distinct from a record that has faded to 0 but is still
  // held.
  return -1.0f;
}

// The weight moves by twice the frame time: 0.25 s gives a step of 0.5. The light that is switched
// off therefore reads 1, 0.5, 0 and then -1, because the record that reaches exactly 0 is dropped
// one pass later.
TEST_F(QySgEntityNodeTest, RecordsFadeInAndOutOverHalfASecond) {
  LightWorld world;
  QySgEntityNode* node = world.Entity();
  QySgLightNode* first = world.Light(QY_LIGHTTYPE_POINT, QyVector3(1, 0, 0), 1.0f);
  world.Push();
  world.SelectAndFade();
  // The first lights an entity takes are there at once.
  EXPECT_EQ(WeightOf(node, first), 1.0f);
  EXPECT_EQ(node->GetRenderParams().m_uiLightCounts >> 16, 1u);

  // A second light fades in while the first stays; a light leaving fades out.
  QyFrameState::SetFrameDelta(0.25f);
  QySgLightNode* second = world.Light(QY_LIGHTTYPE_POINT, QyVector3(-1, 0, 0), 1.0f);
  // A newly made light has to be pushed before the selection; a changed intensity further down
  // needs just the light's own Update.
  world.Push();
  world.SelectAndFade();
  EXPECT_FLOAT_EQ(WeightOf(node, second), 0.5f);
  EXPECT_EQ(WeightOf(node, first), 1.0f);
  // The first light keeps slot 0, so the newcomer is in slot 1. Its colour to draw with is the
  // light's full colour scaled by the weight.
  const QyShadowLightRecord& faded = node->GetRenderParams().m_aLights[1];
  EXPECT_FLOAT_EQ(faded.m_vColour.x, 0.5f * faded.m_vLightColour.x);

  first->SetIntensityMultiplier(0.0f);  // below 1/1024: no longer chosen
  first->Update();
  world.SelectAndFade();
  EXPECT_FLOAT_EQ(WeightOf(node, first), 0.5f);
  EXPECT_EQ(WeightOf(node, second), 1.0f);
  world.SelectAndFade();
  EXPECT_FLOAT_EQ(WeightOf(node, first), 0.0f);
  world.SelectAndFade();
  EXPECT_EQ(WeightOf(node, first), -1.0f);  // gone
  EXPECT_EQ(node->GetRenderParams().m_uiLightCounts >> 16, 1u);
}

// After 0.1 s the ordinary light is at 1 - 2 x 0.1 = 0.8, while the light with the instant flag
// has already lost its record.
TEST_F(QySgEntityNodeTest, InstantLightsGoAtOnceAndAStoppedClockEndsFades) {
  LightWorld world;
  QySgEntityNode* node = world.Entity();
  QySgLightNode* instant =
      world.Light(QY_LIGHTTYPE_POINT, QyVector3(1, 0, 0), 1.0f, 10.0f, QY_LIGHTFLAG_INSTANT);
  QySgLightNode* fading = world.Light(QY_LIGHTTYPE_POINT, QyVector3(-1, 0, 0), 1.0f);
  world.Push();
  world.SelectAndFade();
  // Both records must exist first, or the -1 checked below would not prove a removal.
  ASSERT_EQ(node->GetRenderParams().GetValidLightCount(), 2u);

  QyFrameState::SetFrameDelta(0.1f);
  for (QySgLightNode* light : {instant, fading}) {
    light->SetIntensityMultiplier(0.0f);
    light->Update();
  }
  world.SelectAndFade();
  EXPECT_EQ(WeightOf(node, instant), -1.0f);
  EXPECT_FLOAT_EQ(WeightOf(node, fading), 0.8f);

  // Frame time 0 (a paused clock): the fade ends in one step.
  QyFrameState::SetFrameDelta(0.0f);
  world.SelectAndFade();
  // The record is gone in the same call, without the extra pass at weight 0 seen in the test
  // before.
  EXPECT_EQ(WeightOf(node, fading), -1.0f);
  EXPECT_EQ(node->GetRenderParams().GetValidLightCount(), 0u);
}

TEST_F(QySgEntityNodeTest, AtMostThreeRecordsHiddenLightsNeverJoinAndAmbientFollows) {
  LightWorld world;
  QySgEntityNode* node = world.Entity();
  world.Light(QY_LIGHTTYPE_AMBIENT, QyVector3(), 0.4f);
  world.Wall(1.0f);
  QySgLightNode* hidden =
      world.Light(QY_LIGHTTYPE_DIRECTIONAL, QyVector3(), 1.0f, 1.0f, 0, QyVector3(-1, 0, 0));
  for (int i = 0; i < 4; ++i) world.Light(QY_LIGHTTYPE_POINT, QyVector3(-1, 0, static_cast<float>(i)), 1.0f);
  world.Push();
  world.SelectAndFade();
  // The hidden directional light is chosen (visible 0) but not taken.
  EXPECT_EQ(WeightOf(node, hidden), -1.0f);
  // Four point lights compete, yet just two records are held, and the hidden light, though chosen,
  // gets none.
  EXPECT_EQ(node->GetRenderParams().GetValidLightCount(), 2u);
  EXPECT_FLOAT_EQ(node->GetRenderParams().m_vAmbientColour.x, 0.4f);  // step 1 at frame time 0

  world.lights.SetSelectionFlag(0);
  world.lights.SetMaxVertexLights(3);
  world.lights.SetBaseFlags(world.lights.GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  // Selection and fade are called by hand after the manager has been switched off, to see what the
  // fade does when no new selection arrives.
  world.lights.SelectLightsForEntity(node);
  node->UpdateRuntimeLights();
  // Without a selection the records held stay; nothing new joins.
  EXPECT_EQ(node->GetRenderParams().GetValidLightCount(), 2u);
}

TEST_F(QySgEntityNodeTest, SectionsGetTheRecordsGroupedByType) {
  QyRenderParams& params = entity->GetRenderParams();
  // Given in the order radial, directional, point, so a plain copy would fail: the section must
  // hold directional, point, radial.
  const std::uint32_t types[3] = {QY_LIGHTTYPE_RADIAL, QY_LIGHTTYPE_DIRECTIONAL, QY_LIGHTTYPE_POINT};
  for (std::uint32_t i = 0; i < 3; ++i) {
    params.m_aLights[i] = QyShadowLightRecord();
    params.m_aLights[i].m_uiType = types[i];
    params.m_aLights[i].m_fStrength = static_cast<float>(i);
  }
  params.m_uiLightCounts = 3u << 16;
  params.m_vAmbientColour = QyVector4(0.2f, 0.3f, 0.4f, 1.0f);
  QySectionWithLights section;
  EXPECT_EQ(entity->CopyLightsToSection(section), 3u);
  // The upper half is the total, 3. The lower half, 0x1011, holds counts per type in four-bit
  // digits, with a 1 for each of the three types present.
  EXPECT_EQ(section.m_RenderParams.m_uiLightCounts, 0x31011u);
  EXPECT_EQ(section.m_RenderParams.m_aLights[0].m_uiType, QY_LIGHTTYPE_DIRECTIONAL);
  EXPECT_EQ(section.m_RenderParams.m_aLights[1].m_uiType, QY_LIGHTTYPE_POINT);
  EXPECT_EQ(section.m_RenderParams.m_aLights[2].m_uiType, QY_LIGHTTYPE_RADIAL);
  EXPECT_EQ(section.m_RenderParams.m_vAmbientColour.y, 0.3f);
}

// --- Through the resource's own drawing ---------------------------------------------------------

// A camera at the origin looking along +z (90 degrees across, near 1, far
// 100) whose view volume the draw-node walk tests against.
class LookingAlongZ final : public QyCameraView {
 public:
  LookingAlongZ() {
    const float n = 1.0f;
    const float f = 100.0f;
    for (int i = 0; i < 8; ++i) {
      // Bit 2 of i picks the near or far distance, bits 0 and 1 the side in x and y. At 90 degrees
      // the half width equals the distance, so at z = 30 the view runs from x = -30 to 30.
      const float d = i & 4 ? f : n;
      m_Frustum.AddCorner(QyVector3(i & 1 ? d : -d, i & 2 ? d : -d, d));
    }
    m_Frustum.SetBox(QyVector3(-f, -f, n), QyVector3(f, f, f));
    // The planes face inwards: a point is inside when normal x point + d is not negative. For a
    // point at (500, 0, 30) the plane for the right side gives 0.7071 x (30 - 500), about -332, so
    // it is out of sight. The factor 0.7071 keeps the slanted normals at unit length.
    m_Frustum.AddPlane(QyPlane(0, 0, 1, -n));
    m_Frustum.AddPlane(QyPlane(0, 0, -1, f));
    m_Frustum.AddPlane(QyPlane(0.7071f, 0, 0.7071f, 0));
    m_Frustum.AddPlane(QyPlane(-0.7071f, 0, 0.7071f, 0));
    m_Frustum.AddPlane(QyPlane(0, 0.7071f, 0.7071f, 0));
    m_Frustum.AddPlane(QyPlane(0, -0.7071f, 0.7071f, 0));
  }
  const QyMatrix44& GetViewMatrix() const override { return m_Identity; }
  const QyMatrix44& GetViewProjectionMatrix() const override { return m_Identity; }
  const QyFrustum& GetFrustum() const override { return m_Frustum; }

 private:
  QyMatrix44 m_Identity;
  QyFrustum m_Frustum;
};

// A draw node with one primitive group and a unit box at (x, 0, z).
QyEntityDrawNode DrawNode(float x, float z, std::int16_t next, std::int16_t child) {
  QyEntityDrawNode node;
  node.m_Bounds.AddPoint(QyVector3(x - 0.5f, -0.5f, z - 0.5f));
  node.m_Bounds.AddPoint(QyVector3(x + 0.5f, 0.5f, z + 0.5f));
  // Links are indices into the resource's array of draw nodes, with -1 for none.
  node.m_sNext = next;
  node.m_sChild = child;
  // With a single group a drawn node makes a single bucket entry, so the tests can count entries
  // as nodes.
  node.m_aGroups.emplace_back();
  return node;
}

// An entity at the origin whose real resource walks its draw nodes into the
// buckets of the window being recorded, seen by a camera looking along z.
class QySgEntityNodeDrawTest : public ::testing::Test {
 protected:
  QySgEntityNodeDrawTest() {
    QyWindowManagerBase::SetBufferIndices(0, 0);
    QyWindowManagerBase::SetSeparateDraw(0);
    cameraNode.Reset(new QySgTransformNode);
    QyFrameState::SetDefaultCamera(static_cast<QySgTransformNode*>(cameraNode.Get()), &camera);
    window.Reset(new QySgWindowNode);
    // Render is given no window or camera, it finds them in the shared state, so both must be in
    // place before a test draws.
    world.windows.SetCurrentUpdateWindow(Window());
    definition.Reset(new QyDefEntityNode);
    resource.Reset(new QyResEntity);
    Def().SetResource(&Res());
    Def().CreateInstance(made, 0, "lamp", nullptr);
    entity = static_cast<QySgEntityNode*>(made.Get());
  }
  ~QySgEntityNodeDrawTest() override {
    // Bucket entries point at the entity and at the resource's draw nodes, so they are emptied
    // first. The window and camera are then taken out of the shared state before the members
    // behind them are destroyed.
    Window()->ClearFrameBuckets();
    world.windows.SetCurrentUpdateWindow(nullptr);
    QyFrameState::SetDefaultCamera(nullptr, nullptr);
    entity->Detach();
    Def().Detach();
  }
  QyDefEntityNode& Def() { return *static_cast<QyDefEntityNode*>(definition.Get()); }
  QyResEntity& Res() { return *static_cast<QyResEntity*>(resource.Get()); }
  QySgWindowNode* Window() { return static_cast<QySgWindowNode*>(window.Get()); }
  // The nodes drawn (bucket 0), by index into the resource's draw nodes.
  std::vector<std::uint32_t> Drawn() {
    std::vector<std::uint32_t> drawn;
    QyRenderBucket& bucket = Window()->GetBucket(0, 0);
    for (std::uint32_t i = 0; i < bucket.GetCount(); ++i) {
      // The distance from the start of the array is the node's index. This holds only for entries
      // drawn from this resource, and only until SetDrawNodes replaces the array. The order is the
      // bucket's, so callers that compare exact lists sort first.
      drawn.push_back(static_cast<std::uint32_t>(static_cast<const QyEntityDrawNode*>(bucket[i].m_pMeshPart) -
                                                 Res().GetDrawNodes().data()));
    }
    return drawn;
  }
  // A tree: 0 (seen) with child 1 (out of sight); 1 has child 2 (in sight)
  // and next sibling 3 (in sight), whose next sibling is 4 (in sight).
  void SetTree() {
    std::vector<QyEntityDrawNode> nodes;
    nodes.push_back(DrawNode(0, 30, -1, 1));
    nodes.push_back(DrawNode(500, 30, 3, 2));
    nodes.push_back(DrawNode(2, 30, -1, -1));
    nodes.push_back(DrawNode(-2, 30, 4, -1));
    nodes.push_back(DrawNode(4, 30, -1, -1));
    // A failed ASSERT leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(Res().SetDrawNodes(std::move(nodes)));
    // The resource's box is entered by hand. It encloses the nodes near the axis but not node 1 at
    // x = 500.
    Res().GetBounds().AddPoint(QyVector3(-5, -1, 29));
    Res().GetBounds().AddPoint(QyVector3(5, 1, 31));
  }

  SceneWorld world;
  LookingAlongZ camera;
  QyNodePtr cameraNode;
  QyNodePtr window;
  QyNodePtr definition;
  QyNodePtr resource;
  QyNodePtr made;
  QySgEntityNode* entity = nullptr;
};

// Node 1 fails the view test, so its child 2 is passed over although it is in sight itself. The
// walk still follows the sibling link of node 1 to 3 and from there to 4.
TEST_F(QySgEntityNodeDrawTest, AnInvisibleDrawNodeHidesItsChildrenNotItsSiblings) {
  ASSERT_NO_FATAL_FAILURE(SetTree());
  entity->Render();
  std::vector<std::uint32_t> drawn = Drawn();
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<std::uint32_t>{0, 3, 4}));
  for (std::uint32_t i = 0; i < Window()->GetBucket(0, 0).GetCount(); ++i)
    EXPECT_EQ(Window()->GetBucket(0, 0)[i].m_pRenderNode, entity);
}

// Any one of the three receive or cast flags is enough to have the drawn sections offered, and
// then both managers get them.
TEST_F(QySgEntityNodeDrawTest, EverySectionDrawnOfAMeshWithACopyFlagIsOfferedForProjectionsAndShadows) {
  std::vector<std::string> log;
  RecordingShadowManager shadows(&log);
  ASSERT_NO_FATAL_FAILURE(SetTree());
  const struct {
    std::uint16_t flags;
    bool offered;
  } cases[] = {
      {QY_RESENTITY_SHADOW_CAST, true},
      {QY_RESENTITY_SHADOW_RECEIVE, true},
      {QY_RESENTITY_PROJECTOR_RECEIVE, true},
      // Neither manager copies these: nothing is offered.
      {0, false},
      {QY_RESENTITY_SHADOW_MATRIX, false},
  };
  for (const auto& c : cases) {
    // Buckets and recorders add up across draws, so they are emptied before each case.
    Window()->ClearFrameBuckets();
    world.projectors.offered.clear();
    shadows.offered.clear();
    Res().SetResourceFlags(c.flags);
    entity->Render();
    std::vector<const QyMeshPart*> drawn;
    for (std::uint32_t i = 0; i < Window()->GetBucket(0, 0).GetCount(); ++i)
      drawn.push_back(Window()->GetBucket(0, 0)[i].m_pMeshPart);
    ASSERT_EQ(drawn.size(), 3u) << c.flags;
    // Compared as whole lists: the same mesh parts in the same order as in the bucket, not merely
    // the same number.
    const std::vector<const QyMeshPart*> expected = c.offered ? drawn : std::vector<const QyMeshPart*>();
    EXPECT_EQ(world.projectors.offered, expected) << c.flags;
    EXPECT_EQ(shadows.offered, expected) << c.flags;
  }
}

TEST_F(QySgEntityNodeDrawTest, AReflectionWindowDrawsOnlyReflectionRenderEntities) {
  ASSERT_NO_FATAL_FAILURE(SetTree());
  // Adds the bit to the window's existing flags instead of replacing them.
  Window()->SetWindowFlags(Window()->GetWindowFlags() | QY_WINDOWWORD_REFLECTION);
  entity->Render();
  EXPECT_TRUE(Drawn().empty());
  Res().SetResourceFlags(QY_RESENTITY_REFLECTION_RENDER);
  entity->Render();
  // No clearing is needed before this draw, as the refused one left the bucket empty.
  EXPECT_EQ(Drawn().size(), 3u);
}

// Fog is dropped when far is below near, but equal distances pass: 1 / (15 - 15) is infinity,
// which differs from 0 and so goes through the checks for a fog. The mesh itself is drawn in each
// case.
TEST_F(QySgEntityNodeDrawTest, FogIsTakenOnlyWhenThereIsOneAndItsRangeIsNotReversed) {
  std::vector<QyEntityDrawNode> nodes;
  nodes.push_back(DrawNode(0, 30, -1, -1));
  ASSERT_TRUE(Res().SetDrawNodes(std::move(nodes)));
  Res().GetBounds().AddPoint(QyVector3(-1, -1, 29));
  Res().GetBounds().AddPoint(QyVector3(1, 1, 31));
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    bool pushed;
    std::uint32_t enableFog;
    std::uint32_t entityFlags;
    float fogNear;
    float fogFar;
    float scale;  // the section's 1 / (far - near); 0 for no fog
  } cases[] = {
      {"no fog on the stack", false, 1, 0, 10, 20, 0},
      {"the fog switch is off", true, 0, 0, 10, 20, 0},
      {"the entity takes no fog", true, 1, QY_ENTITYFLAG_NO_FOG, 10, 20, 0},
      {"far below near", true, 1, 0, 20, 10, 0},
      {"far equal to near", true, 1, 0, 15, 15, inf},
      {"a fog", true, 1, 0, 10, 20, 0.1f},
  };
  for (const auto& c : cases) {
    QyFogBlock fog;
    fog.m_fNear = c.fogNear;
    fog.m_fFar = c.fogFar;
    fog.m_fMin = 0.25f;
    fog.m_fMax = 1.0f;
    fog.m_afColour[0] = 0.5f;
    if (c.pushed) world.lights.PushFog(&fog);
    world.lights.SetEnableFog(c.enableFog);
    Def().SetEntityFlags(c.entityFlags);
    Window()->ClearFrameBuckets();
    entity->Render();
    // Popped right after the draw, because the stack was given a pointer to a block local to this
    // round. The section already carries its own constants, so they can be checked afterwards.
    if (c.pushed) world.lights.PopFog();
    ASSERT_EQ(Window()->GetBucket(0, 0).GetCount(), 1u) << c.what;
    const QyDeferredSection& section = Window()->GetBucket(0, 0)[0];
    EXPECT_FLOAT_EQ(section.m_FogConstants.z, c.scale) << c.what;
    if (c.scale != 0) {
      EXPECT_EQ(section.m_FogConstants.x, c.fogNear) << c.what;
      // The fourth constant is the maximum minus the minimum, 1 - 0.25 = 0.75.
      EXPECT_EQ(section.m_FogConstants.w, 0.75f) << c.what;
      EXPECT_EQ(section.m_Ps_FogColour.x, 0.5f) << c.what;
    } else {
      EXPECT_EQ(section.m_FogConstants.x, 0.0f) << c.what;
      EXPECT_EQ(section.m_Ps_FogColour.x, 0.0f) << c.what;
    }
  }
}

TEST_F(QySgEntityNodeDrawTest, InsideAnAreaTheSectionTakesTheCurrentFogWhichTheCameraAreaSteers) {
  std::vector<QyEntityDrawNode> nodes;
  nodes.push_back(DrawNode(0, 30, -1, -1));
  ASSERT_TRUE(Res().SetDrawNodes(std::move(nodes)));
  Res().GetBounds().AddPoint(QyVector3(-1, -1, 29));
  Res().GetBounds().AddPoint(QyVector3(1, 1, 31));
  QyFogBlock first;
  first.m_fNear = 10.0f;
  first.m_fFar = 20.0f;
  QyFogBlock second;
  second.m_fNear = 40.0f;
  second.m_fFar = 80.0f;
  QyNodePtr area(new QySgTransformNode);
  QySharedRenderState& state = QyFrameState::GetRenderState();
  // The near distance the section is drawn with.
  const auto drawnNear = [&] {
    // Sets the area only around the draw, so the shared state never keeps it beyond the call. The
    // -99 stands for a draw that did not give exactly one section and matches none of the expected
    // distances.
    Window()->ClearFrameBuckets();
    state.m_pCurrentArea = area.Get();
    entity->Render();
    state.m_pCurrentArea = nullptr;
    return Window()->GetBucket(0, 0).GetCount() == 1 ? Window()->GetBucket(0, 0)[0].m_FogConstants.x : -99.0f;
  };
  // Without a fog carried over from earlier, the first target is taken whole instead of being
  // blended towards.
  world.lights.ResetFrameState();

  // The camera stands in the area: the first target is taken at once.
  ASSERT_TRUE(static_cast<QySgNode*>(area.Get())->AddChild(static_cast<QySgNode*>(cameraNode.Get())));
  world.lights.PushFog(&first);
  EXPECT_EQ(drawnNear(), 10.0f);
  // A new fog becomes the target; the current fog follows it only as the
  // manager blends.
  world.lights.PushFog(&second);
  // Drawing moves the target to 40 but leaves the current fog at 10, since the manager has not
  // been updated in between.
  EXPECT_EQ(drawnNear(), 10.0f);
  EXPECT_EQ(world.lights.GetTargetFog().m_fNear, 40.0f);
  QyFrameState::SetFrameDelta(0.5f);
  world.lights.Update();
  QyFrameState::SetFrameDelta(0.0f);
  // Half a second of blending covers 6 of the 30 units between 10 and 40, giving 16. The frame
  // delta is back at 0 by then, as it is shared state.
  EXPECT_FLOAT_EQ(drawnNear(), 16.0f);

  // An area the camera is not in leaves the target alone...
  static_cast<QySgNode*>(cameraNode.Get())->Detach();
  // The first fog is on top of the stack again, yet with the camera outside the area neither the
  // target nor the current fog turns back to it.
  world.lights.PopFog();
  EXPECT_FLOAT_EQ(drawnNear(), 16.0f);
  EXPECT_EQ(world.lights.GetTargetFog().m_fNear, 40.0f);
  // ...unless blending is off, when the stack's top is used at once.
  world.lights.SetFogBlending(0);
  EXPECT_EQ(drawnNear(), 10.0f);
  world.lights.SetFogBlending(1);
  // Empties the stack before the two local fog blocks it points to go out of scope.
  world.lights.PopFog();
}

// The box from (x0, -10, 0) to (x1, 10, 100) as a view volume.
QyFrustum Slab(float x0, float x1) {
  // Uses the same corner numbering as the camera. Only the two x sides get planes, which face
  // inwards: x - x0 and x1 - x must not be negative.
  QyFrustum volume;
  for (int i = 0; i < 8; ++i)
    volume.AddCorner(QyVector3(i & 1 ? x1 : x0, i & 2 ? 10.0f : -10.0f, i & 4 ? 100.0f : 0.0f));
  volume.SetBox(QyVector3(x0, -10, 0), QyVector3(x1, 10, 100));
  volume.AddPlane(QyPlane(1, 0, 0, -x0));
  volume.AddPlane(QyPlane(-1, 0, 0, x1));
  return volume;
}

TEST_F(QySgEntityNodeDrawTest, InsideAnAreaDrawNodesAreTestedAgainstTheAreasVolumes) {
  ASSERT_NO_FATAL_FAILURE(SetTree());
  QyNodePtr area(new QySgAreaNode);
  auto* room = static_cast<QySgAreaNode*>(area.Get());
  QySharedRenderState& state = QyFrameState::GetRenderState();
  const auto drawnIn = [&] {
    // Draws with the room as current area and takes it out again, as the room is local to the
    // test. Sorting makes the result independent of the bucket's order.
    Window()->ClearFrameBuckets();
    state.m_pCurrentArea = room;
    entity->Render();
    state.m_pCurrentArea = nullptr;
    std::vector<std::uint32_t> drawn = Drawn();
    std::sort(drawn.begin(), drawn.end());
    return drawn;
  };
  // Seen through no volume yet: the camera's.
  EXPECT_EQ(drawnIn(), (std::vector<std::uint32_t>{0, 3, 4}));
  // Seen through a slab that holds nodes 0 and 3 only; node 4 is in the
  // camera's view but not in the area's.
  room->AddVisibleVolume(Slab(-3, 1));
  // Node 4 spans x from 3.5 to 4.5 and so lies beyond the slab's edge at 1. Node 2 is missing
  // because its parent at x = 500 is outside as well.
  EXPECT_EQ(drawnIn(), (std::vector<std::uint32_t>{0, 3}));
  // Any volume will do.
  room->AddVisibleVolume(Slab(3, 5));
  // The second slab holds node 4 but neither 0 nor 3, so the full list shows that a node needs to
  // be in just one of the volumes.
  EXPECT_EQ(drawnIn(), (std::vector<std::uint32_t>{0, 3, 4}));
}

// The resource's own box is in view both times; what changes is the box of the area's definition,
// so that one decides whether the mesh is drawn.
TEST_F(QySgEntityNodeDrawTest, AnAreaDrawsItsMeshOnlyWhenItsBoundsAreInView) {
  ASSERT_NO_FATAL_FAILURE(SetTree());
  QyNodePtr areaDefinition(new QyDefAreaNode);
  auto* def = static_cast<QyDefAreaNode*>(areaDefinition.Get());
  def->SetResource(&Res());
  QyNodePtr area(new QySgAreaNode);
  auto* room = static_cast<QySgAreaNode*>(area.Get());
  room->SetDefinition(def);
  for (const float z : {-50.0f, 30.0f}) {  // behind the camera, then ahead
    // AddPoint only ever grows a box, so without the reset the second box would still reach back
    // behind the camera.
    def->GetBounds().Reset();
    def->GetBounds().AddPoint(QyVector3(-5, -5, z - 5));
    def->GetBounds().AddPoint(QyVector3(5, 5, z + 5));
    // Cleared so that the rendered bit, if found, comes from this draw.
    def->SetStateBits(0);
    Window()->ClearFrameBuckets();
    room->Render();
    const bool seen = z > 0;
    EXPECT_EQ(Window()->GetBucket(0, 0).GetCount(), seen ? 3u : 0u) << z;
    EXPECT_EQ(def->GetStateBits(), seen ? QyDefAreaNode::STATE_RENDERED : 0u) << z;
  }
  // The resource belongs to the fixture and outlives this test, so the local area and its
  // definition let go of each other and of it before they are released.
  room->SetDefinition(nullptr);
  def->SetResource(nullptr);
}

}  // namespace
