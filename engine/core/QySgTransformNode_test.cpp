/*
 * Builds small node trees and checks what QySgTransformNode derives from them: world matrices, the
 * shown bit, bounds, view answers, instancing and debug output. World matrices follow the parent
 * path or an animator channel, and sit in two buffers picked by indices in QyWindowManagerBase.
 * Those indices, the cameras and the scene state are shared by the whole process, so the base
 * fixture resets frame state after each test. Writing a local matrix does not move the world
 * matrix; a test must call an update first.
 */
#include "engine/core/QySgTransformNode.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/common/QyMatrixParts.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/core/QyDefNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/InstancingTransformDefNode.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/RecordingROSManager.h"

namespace {

// Writes the position into row 3, the row-vector layout. The other rows keep their default values,
// and the tests count on those being the identity axes.
QyMatrix44 Translation(float x, float y, float z) {
  QyMatrix44 m;
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

// Compares the first three columns of one row and leaves the fourth unchecked. The tolerance is
// absolute: near 101 neighbouring floats lie about 7.6e-6 apart, so 1e-5 allows roughly one step
// of rounding there.
void ExpectRow(const QyMatrix44& m, int row, float x, float y, float z, const std::string& what = "") {
  EXPECT_NEAR(m.m[row][0], x, 1e-5f) << what << " row " << row;
  EXPECT_NEAR(m.m[row][1], y, 1e-5f) << what << " row " << row;
  EXPECT_NEAR(m.m[row][2], z, 1e-5f) << what << " row " << row;
}

// Nodes of one test, broken up at its end.
class QySgTransformNodeTest : public ::testing::Test {
 protected:
  // Destroys every node while all the handles are still held, and only then releases them, so a
  // node stays alive while its neighbours are broken up. The cast holds because Make creates only
  // nodes derived from QySgNode.
  ~QySgTransformNodeTest() override {
    for (QyNodePtr& node : nodes) static_cast<QySgNode*>(node.Get())->Destroy(1);
    nodes.clear();
    QyWindowManagerBase::SetBufferIndices(0, 0);
    QyWindowManagerBase::SetSeparateDraw(0);
    QyWindowManagerBase::ResetFrameState();
  }

  // The handle goes into `nodes` before the node is linked, so the fixture owns it from the start.
  // The returned pointer is borrowed and good until the fixture is destroyed.
  template <typename Node = QySgTransformNode>
  Node* Make(QySgNode* parent = nullptr) {
    auto* node = new Node;
    nodes.emplace_back(node);
    if (parent) parent->AddChild(node);
    return node;
  }
  // Sets the local matrix only; the world matrix has to be brought up to date by the caller.
  QySgTransformNode* MakeAt(QySgNode* parent, float x, float y, float z) {
    QySgTransformNode* node = Make(parent);
    *node->GetLocalMatrixForWrite() = Translation(x, y, z);
    return node;
  }

  // One counted reference per node made, in order of creation.
  std::vector<QyNodePtr> nodes;
};

// The plain node in the middle has no matrix, so the inner node takes the outer one's: (0, 2, 0)
// moved by (1, 0, 0) gives (1, 2, 0).
TEST_F(QySgTransformNodeTest, WorldMatrixComesFromTheNearestPositionedAncestor) {
  QySgTransformNode* outer = MakeAt(nullptr, 1.0f, 0.0f, 0.0f);
  QySgNode* plain = Make<QySgNode>(outer);
  QySgTransformNode* inner = MakeAt(plain, 0.0f, 2.0f, 0.0f);
  // One call on the root is enough: the inner node is never updated by hand before its world
  // matrix and changed flag are checked.
  outer->PropagateChange(0);
  ExpectRow(outer->GetWorldMatrix(), 3, 1.0f, 0.0f, 0.0f, "a root's world is its local");
  ExpectRow(inner->GetWorldMatrix(), 3, 1.0f, 2.0f, 0.0f, "through a plain node");
  EXPECT_NE(inner->GetTransformFlags() & QY_TRANSFORMFLAG_CHANGED, 0u);
  // Bit 31 and the five lowest bits are set; the update must clear bit 31 alone and leave 0x1F.
  inner->SetSecondFlags(0x8000001F);
  inner->UpdateWorldMatrix();
  EXPECT_EQ(inner->GetSecondFlags(), 0x1Fu);
}

// An animator with three channels under a placement node at (0, 0, 5), and
// a node that follows channel 2 below a positioned node at (100, 0, 0).
class QySgTransformNodeAnimatorTest : public QySgTransformNodeTest {
 protected:
  QySgTransformNodeAnimatorTest() {
    placement = MakeAt(nullptr, 0.0f, 0.0f, 5.0f);
    animator = Make<QySgAnimatorNode>(placement);
    // The definition is a member, not a heap object. This reference keeps its count above zero
    // when the animator lets go of it.
    definition.AddRef();  // lives in the fixture
    definition.SetSkeleton(std::vector<QyMatrix44>(3), {{0, -1}, {0, 0}, {0, 1}}, {"a", "b", "c"});
    animator->SetDefinition(&definition);
    // The offset of 100 tells the two paths apart: x is 1 + 3 = 4 by way of the channel and 1 +
    // 100 = 101 by way of the parent.
    QySgTransformNode* between = MakeAt(animator, 100.0f, 0.0f, 0.0f);
    node = MakeAt(between, 1.0f, 0.0f, 0.0f);
    node->SetChannelIndex(2);
    // Computes the placement's world matrix, which the channel path multiplies in, and that of the
    // node in between, which the parent path needs.
    placement->PropagateChange(0);
  }
  // Members die before the base destructor runs, so the animator must drop the definition here,
  // before the base fixture destroys the nodes.
  ~QySgTransformNodeAnimatorTest() override { animator->SetDefinition(nullptr); }

  // Sizes the arrays for three channels with matrices and no deformers, then moves channel 2 by
  // (3, 0, 0) in the given buffer only.
  void GiveMatrices(std::uint32_t buffer) {
    animator->AllocateArrays(3, 0);
    animator->GetModelMatrices(buffer)[2] = Translation(3.0f, 0.0f, 0.0f);
  }
  // Word 16 of a channel's state hides the node when it is 1 and shows it when it is 0.
  static void SetHidden(QyAnimChannelState& state, std::uint32_t hidden) { state.SetWord(16, hidden); }

  QySgTransformNode* placement = nullptr;
  QySgAnimatorNode* animator = nullptr;
  QyDefAnimatorNode definition;
  QySgTransformNode* node = nullptr;
};

// The expected position is 1 + 3 = 4 in x with the placement's 5 in z; the parent's 100 must not
// appear.
TEST_F(QySgTransformNodeAnimatorTest, FollowsItsChannelInsteadOfItsParent) {
  GiveMatrices(0);
  node->UpdateWorldMatrix();
  EXPECT_EQ(node->GetAnimator(), animator);  // found among its ancestors
  // local x channel x the animator's placement.
  ExpectRow(node->GetWorldMatrix(), 3, 4.0f, 0.0f, 5.0f);

  // The channel state decides the shown bit.
  SetHidden(animator->GetChannelStates(0)[2], 1);
  node->UpdateWorldMatrix();
  EXPECT_EQ(node->GetBaseFlags() & QY_BASEFLAG_SHOWN, 0u);
  // The bit has to come back as well, so each update reads the state afresh.
  SetHidden(animator->GetChannelStates(0)[2], 0);
  node->UpdateWorldMatrix();
  EXPECT_NE(node->GetBaseFlags() & QY_BASEFLAG_SHOWN, 0u);

  // Half a turn about y negates the x and z rows.
  definition.SetChannelFlags(2, QY_ANIMCHANNEL_HALF_TURN);
  node->UpdateWorldMatrix();
  ExpectRow(node->GetWorldMatrix(), 0, -1.0f, 0.0f, 0.0f);
  ExpectRow(node->GetWorldMatrix(), 1, 0.0f, 1.0f, 0.0f);
  ExpectRow(node->GetWorldMatrix(), 2, 0.0f, 0.0f, -1.0f);
  // The position stays at x = 4, so the turn acts before the local translation. Applied after it,
  // the turn would make the local 1 a -1 and give 3 - 1 = 2.
  ExpectRow(node->GetWorldMatrix(), 3, 4.0f, 0.0f, 5.0f);
}

TEST_F(QySgTransformNodeAnimatorTest, ADeformerChannelSetsTheShownBitAndLeavesTheWorldMatrix) {
  // Channel 2 as a deformer: it has a state but no matrix.
  QyDefAnimatorNode deformers;
  deformers.AddRef();
  // Three channels but two matrices, because the deformer channel owns none. The allocation below
  // splits the same way, 2 and 1.
  deformers.SetSkeleton(std::vector<QyMatrix44>(2), {{0, -1}, {0, 0}, {QY_ANIMCHANNEL_DEFORMER, -1}},
                        {"a", "b", "c"});
  animator->SetDefinition(&deformers);
  animator->AllocateArrays(2, 1);
  *node->GetWorldMatrixForWrite() = Translation(7.0f, 7.0f, 7.0f);
  SetHidden(animator->GetChannelStates(0)[2], 1);
  node->UpdateWorldMatrix();
  // The marker position (7, 7, 7) survives only if the update writes no world matrix at all.
  ExpectRow(node->GetWorldMatrix(), 3, 7.0f, 7.0f, 7.0f);
  EXPECT_EQ(node->GetBaseFlags() & QY_BASEFLAG_SHOWN, 0u);  // the state is still read
  // The local definition ends with this test body, before the fixture's destructor runs, so the
  // animator has to return to the fixture's definition here.
  animator->SetDefinition(&definition);
}

TEST_F(QySgTransformNodeAnimatorTest, ChannelIndexOutsideTheChannelsReadsNothing) {
  GiveMatrices(0);
  // Channel 2 is hidden as a trap: an index of 3 clamped to the last channel would clear the shown
  // bit.
  SetHidden(animator->GetChannelStates(0)[2], 1);
  // -2 lies just below the "none" value and 3 just past the last channel; the two extremes catch
  // index arithmetic that overflows.
  for (std::int32_t channel : {-2, -5, INT_MIN, 3, 100, INT_MAX}) {
    node->SetChannelIndex(channel);
    *node->GetWorldMatrixForWrite() = Translation(7.0f, 7.0f, 7.0f);
    // Set again for each index, so that any hidden state read by mistake shows up as a cleared
    // bit.
    node->SetBaseFlags(node->GetBaseFlags() | QY_BASEFLAG_SHOWN);
    node->UpdateWorldMatrix();
    ExpectRow(node->GetWorldMatrix(), 3, 7.0f, 7.0f, 7.0f, "channel " + std::to_string(channel));
    EXPECT_NE(node->GetBaseFlags() & QY_BASEFLAG_SHOWN, 0u) << channel;
  }
  // Channel -1 means none: the parent's path.
  node->SetChannelIndex(-1);
  // The parent's path gives 1 + 100 = 101 in x and the placement's 5 in z.
  node->UpdateWorldMatrix();
  ExpectRow(node->GetWorldMatrix(), 3, 101.0f, 0.0f, 5.0f);
}

TEST_F(QySgTransformNodeAnimatorTest, TheUpdateWritesItsOwnBufferAndSyncCopiesItToTheDrawBuffer) {
  // The channel matrices go into buffer 1, the one the update is about to use.
  GiveMatrices(1);
  *node->GetWorldMatrixForWrite() = Translation(8.0f, 8.0f, 8.0f);  // buffer 0
  // Updates now write buffer 1 and drawing is assigned buffer 0.
  QyWindowManagerBase::SetBufferIndices(1, 0);
  // The fixture computed the placement in buffer 0 only. The node multiplies by the placement's
  // matrix of the update buffer, so this must come first.
  placement->UpdateWorldMatrix();  // its buffer 1 too
  node->UpdateWorldMatrix();
  ExpectRow(node->GetWorldMatrixOfBuffer(1), 3, 4.0f, 0.0f, 5.0f);
  ExpectRow(node->GetWorldMatrixOfBuffer(0), 3, 8.0f, 8.0f, 8.0f, "buffer 0 untouched");
  ExpectRow(node->GetDrawWorldMatrix(), 3, 4.0f, 0.0f, 5.0f, "one buffer while not drawing apart");
  // Nothing is recomputed here: the flag alone switches the draw matrix from buffer 1 to buffer 0.
  QyWindowManagerBase::SetSeparateDraw(1);
  ExpectRow(node->GetDrawWorldMatrix(), 3, 8.0f, 8.0f, 8.0f, "the draw buffer while drawing apart");
  node->SyncWorldMatrix();
  ExpectRow(node->GetWorldMatrixOfBuffer(0), 3, 4.0f, 0.0f, 5.0f, "after sync");
}

TEST_F(QySgTransformNodeTest, ResetReturnsToTheCommittedMatrix) {
  QySgTransformNode* node = MakeAt(nullptr, 1.0f, 0.0f, 0.0f);
  // Saves (1, 0, 0) as the state to return to; the later write of (9, 9, 9) is never committed.
  node->CommitTransform();
  *node->GetLocalMatrixForWrite() = Translation(9.0f, 9.0f, 9.0f);
  node->UpdateWorldMatrix();
  node->SetLocalTime(3.0f);
  // Reset also recomputes the world matrix, which the update above had moved to (9, 9, 9), and
  // marks the next update as a first one.
  EXPECT_EQ(node->Reset(), 1);
  ExpectRow(node->GetLocalMatrix(), 3, 1.0f, 0.0f, 0.0f);
  ExpectRow(node->GetWorldMatrix(), 3, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(node->GetLocalTime(), 0.0f);
  EXPECT_NE(node->GetBaseFlags() & QY_BASEFLAG_FIRSTUPDATE, 0u);
}

TEST_F(QySgTransformNodeTest, FaceCameraTurnsTheLocalAxesTowardsTheCamera) {
  QyNodePtr sceneState(new QySgNode);
  QySgCameraNode* camera = Make<QySgCameraNode>();
  *camera->GetWorldMatrixForWrite() = Translation(2.0f, 0.0f, 10.0f);
  QyWindowManagerBase::SetDefaultCamera(camera);
  QySgTransformNode* parent = MakeAt(nullptr, 2.0f, 0.0f, 0.0f);
  // The camera is brought into the parent's space through this world matrix: (2, 0, 10) less (2,
  // 0, 0) is (0, 0, 10).
  parent->UpdateWorldMatrix();
  struct Case {
    const char* what;
    bool withSceneState;
    std::uint32_t sceneFlags;
    float nodeZ;  // the node's local z position (the camera is at 10 in the parent's space)
    QyVector3 z;  // expected z row
    QyVector3 x;  // expected x row
  };
  // The z row is the unit direction from node to camera, and x is up cross z. With the node at 20
  // the direction is (0, 0, -10), so z is (0, 0, -1) and x is (-1, 0, 0). At 10 the difference is
  // zero and stays zero instead of being divided by its length.
  const Case cases[] = {
      {"camera ahead", true, 0, 0.0f, {0, 0, 1}, {1, 0, 0}},
      {"camera behind", true, 0, 20.0f, {0, 0, -1}, {-1, 0, 0}},
      {"camera at the node: unnormalised zero", true, 0, 10.0f, {0, 0, 0}, {0, 0, 0}},
      {"scene state says no", true, 0x20000, 0.0f, {0, 0, 1}, {1, 0, 0}},
      {"no scene state", false, 0, 0.0f, {0, 0, 1}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    QySgTransformNode* node = MakeAt(parent, 0.0f, 0.0f, c.nodeZ);
    node->SetFaceCamera(1);
    sceneState->SetBaseFlags(c.sceneFlags);
    QyWindowManagerBase::SetSceneState(c.withSceneState ? sceneState.Get() : nullptr);
    // The turn happens while rendering and changes the local matrix itself.
    node->Render();
    const QyMatrix44& local = node->GetLocalMatrix();
    // Turning needs a scene state whose base flags lack 0x20000.
    const bool turned = c.withSceneState && c.sceneFlags == 0;
    if (turned) {
      ExpectRow(local, 2, c.z.x, c.z.y, c.z.z, c.what);
      ExpectRow(local, 0, c.x.x, c.x.y, c.x.z, c.what);
      // The y row is z cross x. With the camera behind, (0, 0, -1) cross (-1, 0, 0) gives (0, 1,
      // 0), so up is kept.
      const QyVector3 y = QyVector3::Cross(QyMatrixRow(local, 2), QyMatrixRow(local, 0));
      ExpectRow(local, 1, y.x, y.y, y.z, c.what);
    } else {
      ExpectRow(local, 0, 1.0f, 0.0f, 0.0f, c.what);  // untouched
    }
    ExpectRow(local, 3, 0.0f, 0.0f, c.nodeZ, c.what);
  }
  // A node whose setting is 0 never turns.
  QySgTransformNode* still = MakeAt(parent, 0.0f, 0.0f, 20.0f);
  // The last case left the scene state null with its flags at 0. Setting it again makes turning
  // possible, so only the node's own setting holds it back; at z = 20 a turn would show as (0, 0,
  // -1).
  QyWindowManagerBase::SetSceneState(sceneState.Get());
  still->Render();
  ExpectRow(still->GetLocalMatrix(), 2, 0.0f, 0.0f, 1.0f);
}

TEST_F(QySgTransformNodeTest, BoundsAreAUnitBoxAroundTheNode) {
  QySgTransformNode* node = Make();
  QyMatrix44& world = *node->GetWorldMatrixForWrite();
  // The world matrix is written directly, without an update that would rebuild it from the local
  // one. At 45 degrees a half side of 0.5 reaches 0.5 * 0.7071 * 2 = 0.7071 along x and z, while y
  // keeps 0.5.
  world.SetRotationAxisAngle(QyVector3::UnitY, std::numbers::pi_v<float> / 4.0f);
  world.m[3][0] = 10.0f;
  QyBounds bounds;
  EXPECT_EQ(node->GetBounds(bounds), 1);
  EXPECT_NEAR(bounds.GetWorldMax().x - 10.0f, 0.7071f, 1e-4f);
  EXPECT_NEAR(bounds.GetWorldMin().z, -0.7071f, 1e-4f);
  EXPECT_NEAR(bounds.GetWorldMax().y, 0.5f, 1e-6f);
}

TEST_F(QySgTransformNodeTest, CentreIsTrackedOncePerClockFrame) {
  QySgTransformNode* node = MakeAt(nullptr, 1.0f, 0.0f, 0.0f);
  node->UpdateWorldMatrix();  // the first update measures
  EXPECT_FLOAT_EQ(node->GetBoundsCentre().x, 1.0f);
  // The first delta is measured from a centre of zero: 1 - 0 = 1.
  EXPECT_FLOAT_EQ(node->GetCentreDelta().x, 1.0f);
  *node->GetLocalMatrixForWrite() = Translation(3.0f, 0.0f, 0.0f);
  node->UpdateWorldMatrix();  // the same frame: not again
  EXPECT_FLOAT_EQ(node->GetBoundsCentre().x, 1.0f);

  QyClockManager clock;
  // Advancing the clock's frame count lets the next update measure again; the delta is then 3 - 1
  // = 2.
  clock.Update();
  node->UpdateWorldMatrix();
  EXPECT_EQ(node->GetCentreFrame(), clock.GetFrameCount());
  EXPECT_FLOAT_EQ(node->GetBoundsCentre().x, 3.0f);
  EXPECT_FLOAT_EQ(node->GetCentreDelta().x, 2.0f);
}

// A node without bounds.
class UnboundedNode : public QySgTransformNode {
 public:
  // Returning 0 reports that there are no bounds, which the view test answers with "in view".
  int GetBounds(QyBounds& /*bounds*/) override { return 0; }
};

TEST_F(QySgTransformNodeTest, CameraViewTests) {
  QySgTransformNode* node = MakeAt(nullptr, 0.0f, 0.0f, 0.0f);
  node->UpdateWorldMatrix();
  EXPECT_EQ(node->IsInCameraView(), 1);  // no camera
  QySgCameraNode* camera = Make<QySgCameraNode>();
  QyWindowManagerBase::SetDefaultCamera(camera);
  EXPECT_EQ(node->IsInCameraView(), 0);  // an empty view volume sees nothing
  // The node's box reaches 0.5 each way from the origin, well inside this volume.
  camera->GetFrustum().SetBox(QyVector3(-1, -1, -1), QyVector3(1, 1, 1));
  camera->GetFrustum().AddCorner(QyVector3(0, 0, 0));
  EXPECT_EQ(node->IsInCameraView(), 1);
  QySgCameraNode* other = Make<QySgCameraNode>();
  // The override camera's view volume is still empty, so the answer 0 proves that it is asked
  // instead of the default camera, which would give 1.
  QyWindowManagerBase::SetOverrideCamera(other);  // the override camera wins
  EXPECT_EQ(node->IsInCameraView(), 0);
  // IsInView uses the camera it is handed, whatever override is set.
  EXPECT_EQ(node->IsInView(camera), 1);
  EXPECT_EQ(Make<UnboundedNode>()->IsInCameraView(), 1);
}

TEST_F(QySgTransformNodeTest, InstancingCopiesTheDefinitionsMatrixChannelAndFaceCamera) {
  QyAnimationManager animation;
  QyNodePtr current(new QySgAnimatorNode);
  // Must be set before an instance is created: an instance without an animator of its own takes
  // the current one.
  animation.SetCurrentAnimator(current.Get());
  // Two different indices make the later checks cover both world buffers.
  QyWindowManagerBase::SetBufferIndices(0, 1);

  QyNodePtr held(new InstancingTransformDefNode);
  auto* def = static_cast<InstancingTransformDefNode*>(held.Get());
  def->SetMatrix(Translation(4.0f, 5.0f, 6.0f));
  def->SetChannelIndex(3);
  def->SetFaceCamera(1);
  QyNodePtr out;
  def->CreateInstance(out, 0, nullptr, nullptr);
  auto* instance = static_cast<QySgTransformNode*>(out.Get());
  ExpectRow(instance->GetLocalMatrix(), 3, 4.0f, 5.0f, 6.0f);
  ExpectRow(instance->GetWorldMatrixOfBuffer(0), 3, 4.0f, 5.0f, 6.0f);
  ExpectRow(instance->GetWorldMatrixOfBuffer(1), 3, 4.0f, 5.0f, 6.0f);  // synchronised
  ExpectRow(instance->GetSavedLocalMatrix(), 3, 4.0f, 5.0f, 6.0f);      // committed
  EXPECT_EQ(instance->GetAnimator(), current.Get());
  EXPECT_EQ(instance->GetChannelIndex(), 3);
  EXPECT_EQ(instance->GetFaceCamera(), 1u);

  // An instance that has an animator keeps it.
  QyNodePtr own(new QySgAnimatorNode);
  def->SetOwnAnimator(own.Get());
  QyNodePtr second;
  def->CreateInstance(second, 0, nullptr, nullptr);
  EXPECT_EQ(static_cast<QySgTransformNode*>(second.Get())->GetAnimator(), own.Get());
  // Locals are released in reverse order, so `own` goes before `held`; the definition must not
  // still refer to that animator then.
  def->SetOwnAnimator(nullptr);
}

// A definition that notes its debug drawing.
class DebugNotingDefNode : public QyDefNode {
 public:
  // Records the current instance at each call, null included, so both the number of calls and
  // their order can be checked.
  void DebugRender() override { instances.push_back(GetCurrentInstance()); }
  std::vector<QySgNode*> instances;
};

TEST_F(QySgTransformNodeTest, DebugDrawingShowsTheAxesAndAsksTheDefinitionTwice) {
  RecordingDebugManager debug;
  QySgTransformNode* node = MakeAt(nullptr, 1.0f, 2.0f, 3.0f);
  // The axes are drawn from the world matrix, which holds the node's position only after this
  // update.
  node->UpdateWorldMatrix();
  DebugNotingDefNode definition;
  definition.AddRef();
  node->SetDefinition(&definition);
  node->DebugRender();
  ASSERT_EQ(debug.axes.size(), 1u);
  ExpectRow(debug.axes[0].matrix, 3, 1.0f, 2.0f, 3.0f);
  EXPECT_FLOAT_EQ(debug.axes[0].size, 0.2f);
  EXPECT_EQ(debug.axes[0].screenSize, 1u);
  // The first request comes with the node as current instance, the second with none.
  EXPECT_EQ(definition.instances, (std::vector<QySgNode*>{node, nullptr}));
  // The definition is local to this test while the node lives until the fixture ends, so the link
  // is cut here.
  node->SetDefinition(nullptr);
}

TEST_F(QySgTransformNodeTest, DebugDrawingLabelsTheNodeWithClassShortNameAndPosition) {
  RecordingROSManager overlay;
  // Labels go to the target found here; if it were another one, the checks below would have
  // nothing to read.
  ASSERT_EQ(QyDebugTextTarget::Find(), &overlay);
  // The class's registered name (empty while the class is not registered).
  const std::string prefix =
      std::string("(") + QySgTransformNode::StaticClassDesc()->GetName().GetText() + ":";
  // The short name is whatever follows the last '|', '\' or '/', so "Ends/" leaves an empty name;
  // a null name becomes "NoName".
  struct Case {
    const char* name;
    std::string label;
  } cases[] = {
      {"Scene|Props\\Lamp", "Lamp), 1.50, -2.00, 300.25"},
      {"a/b|c", "c), 1.50, -2.00, 300.25"},
      {"Ends/", "), 1.50, -2.00, 300.25"},
      {nullptr, "NoName), 1.50, -2.00, 300.25"},
  };
  for (const Case& c : cases) {
    // These coordinates are exact in binary, so printing two decimals involves no rounding.
    QySgTransformNode* node = MakeAt(nullptr, 1.5f, -2.0f, 300.25f);
    node->SetName(c.name);
    node->UpdateWorldMatrix();
    // The overlay collects texts across cases; clearing it makes the count of one belong to this
    // node.
    overlay.texts3D.clear();
    node->DebugRender();
    ASSERT_EQ(overlay.texts3D.size(), 1u) << c.label;
    EXPECT_EQ(overlay.texts3D[0].text, prefix + c.label);
    EXPECT_EQ(overlay.texts3D[0].colour, 0x4F5F5F7Fu);
    EXPECT_FLOAT_EQ(overlay.texts3D[0].point.x, 1.5f);
    EXPECT_FLOAT_EQ(overlay.texts3D[0].point.y, -2.0f);
    EXPECT_FLOAT_EQ(overlay.texts3D[0].point.z, 300.25f);
  }
}

}  // namespace
