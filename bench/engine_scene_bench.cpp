// Benchmarks of the scene graph's hot paths against plain baselines in the
// same run: the update walk over 10,000 nodes, the view-volume test of a box,
// the 4x4 matrix product, the animator's pose update, the camera's update
// after a move, a scene's drawing walk and an entity's drawing of its
// draw-node tree. Before timing, each checks that both sides give the same
// answer.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "engine/common/QyBounds.h"
#include "engine/common/QyFrustum.h"
#include "engine/common/QyMatrix44.h"
#include "engine/common/QyPlane.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QyAnimChannelState.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgSceneNode.h"

namespace {

// Sizes for the three update-walk trees. With 100 branches and 10,000 / 100 - 1 = 99 leaves each,
// a tree holds 1 + 100 + 9,900 = 10,001 nodes, which is kTreeNodes and what the checks expect. The
// item rates use kNodes and so leave out the root, on both sides of the comparison. Keep kNodes a
// multiple of kBranches, or the integer division makes the tree smaller than the rate claims.
constexpr int kNodes = 10000;
constexpr int kBranches = 100;  // 100 nodes under the root, 99 under each of those
constexpr int kTreeNodes = 1 + kBranches * (kNodes / kBranches);  // with the root

// --- Update walk --------------------------------------------------------------------------

// A tree of 10,000 nodes: the root, 100 children, 99 grandchildren under each.
template <typename Node>
QyNodePtr BuildTree() {
  // The smart pointer holds the root from the start and is what the function returns. The cast to
  // QySgNode gives access to AddChildFirst whatever Node is. Each new node goes in at the front,
  // so siblings end up in the reverse of their creation order.
  QyNodePtr root(new Node);
  auto* r = static_cast<QySgNode*>(root.Get());
  for (int i = 0; i < kBranches; ++i) {
    auto* branch = new Node;
    r->AddChildFirst(branch);
    for (int j = 0; j < kNodes / kBranches - 1; ++j) branch->AddChildFirst(new Node);
  }
  return root;
}

// Counts the nodes the update walk visits.
int g_visits = 0;

// Counts a visit and then runs the base update, so the checked walk does the same work per node as
// one over plain QySgNode objects. The timed run uses QySgNode itself, which keeps the counter out
// of the measurement.
class CountingSgNode : public QySgNode {
 protected:
  void UpdateNode(std::uint32_t mask) override {
    ++g_visits;
    QySgNode::UpdateNode(mask);
  }
};

void BM_UpdateTreeTransformNodes(benchmark::State& state) {
  QyNodePtr root = BuildTree<QySgTransformNode>();
  auto* r = static_cast<QySgNode*>(root.Get());
  // The update walk adds the transform nodes to this shared queue, so its length after one walk
  // tells how many were reached: 10,001 with the root. It is emptied after the check so that
  // timing starts from an empty queue. Without the release inside the loop the queue would grow by
  // a whole tree per iteration.
  QyRefArray& queue = QyWindowManagerBase::GetRenderQueue(QY_RENDER_QUEUE_MAIN);
  r->UpdateTree(0x101);
  BenchCheckEqual(queue.GetCount(), kTreeNodes, "transform nodes queued by the update walk");
  queue.ReleaseAll();
  for (auto _ : state) {
    r->UpdateTree(0x101);
    queue.ReleaseAll();  // what the renderer does with the queue each frame
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
  r->Detach();
}
BENCHMARK(BM_UpdateTreeTransformNodes);

void BM_UpdateTreePlainNodes(benchmark::State& state) {
  {
    // The counting tree lives in its own scope, so it is gone before the timed tree is built. The
    // counter is shared with the plain baseline's check and therefore has to be set to zero before
    // each counted walk.
    QyNodePtr counted = BuildTree<CountingSgNode>();
    g_visits = 0;
    static_cast<QySgNode*>(counted.Get())->UpdateTree(0x101);
    BenchCheckEqual(g_visits, kTreeNodes, "nodes visited by the update walk");
    static_cast<QySgNode*>(counted.Get())->Detach();
  }
  QyNodePtr root = BuildTree<QySgNode>();
  auto* r = static_cast<QySgNode*>(root.Get());
  for (auto _ : state) r->UpdateTree(0x101);
  state.SetItemsProcessed(state.iterations() * kNodes);
  r->Detach();
}
BENCHMARK(BM_UpdateTreePlainNodes);

// Baseline: the same tree of plain objects, children first, each node's
// flags tested and a virtual update called.
struct PlainNode {
  virtual ~PlainNode() = default;
  virtual void Update() {}
  unsigned flags = 0x40080381;
  PlainNode* firstChild = nullptr;
  PlainNode* nextSibling = nullptr;
};

// Recursion goes down through the children and the loop goes across the siblings, so call depth
// follows the depth of the tree and not its width. A node lacking one of the two flag bits is
// passed over with its whole subtree, but its later siblings are still visited. A null node ends
// the walk at once.
void PlainUpdate(PlainNode* node) {
  for (; node; node = node->nextSibling) {
    if ((node->flags & 0x101) != 0x101) continue;
    PlainUpdate(node->firstChild);
    node->Update();
  }
}

struct CountingPlainNode : PlainNode {
  void Update() override { ++g_visits; }
};

// Builds the same shape as BuildTree, also linking new nodes at the front of their sibling list.
// The vector owns the nodes through unique_ptr, so the raw links stay valid when it reallocates:
// only the pointers move, not the objects. The returned root is usable as long as the vector
// lives.
template <typename Node>
PlainNode* BuildPlainTree(std::vector<std::unique_ptr<PlainNode>>* nodes) {
  nodes->push_back(std::make_unique<Node>());
  PlainNode* root = nodes->back().get();
  for (int i = 0; i < kBranches; ++i) {
    nodes->push_back(std::make_unique<Node>());
    PlainNode* branch = nodes->back().get();
    branch->nextSibling = root->firstChild;
    root->firstChild = branch;
    for (int j = 0; j < kNodes / kBranches - 1; ++j) {
      nodes->push_back(std::make_unique<Node>());
      nodes->back()->nextSibling = branch->firstChild;
      branch->firstChild = nodes->back().get();
    }
  }
  return root;
}

void BM_UpdateTreePlainBaseline(benchmark::State& state) {
  {
    std::vector<std::unique_ptr<PlainNode>> counted;
    g_visits = 0;
    PlainUpdate(BuildPlainTree<CountingPlainNode>(&counted));
    BenchCheckEqual(g_visits, kTreeNodes, "plain nodes visited");
  }
  std::vector<std::unique_ptr<PlainNode>> nodes;
  PlainNode* root = BuildPlainTree<PlainNode>(&nodes);
  for (auto _ : state) {
    // The walk returns nothing, so the memory clobber after it keeps the compiler from assuming
    // that memory is unchanged from one iteration to the next.
    PlainUpdate(root);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_UpdateTreePlainBaseline);

// --- View-volume test -------------------------------------------------------------------------

// A view volume like a camera's: a frustum looking down +z from the origin,
// near 1, far 100, 45 degrees each side.
QyFrustum CameraVolume() {
  QyFrustum volume;
  const float n = 1.0f;
  const float f = 100.0f;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the corner: bit 0 the sign of x, bit 1 the sign of y, bit 2
    // the near or far end. At 45 degrees the half width equals the depth, so d serves for all
    // three coordinates. For example, i = 5 gives (100, -100, 100).
    const float d = i & 4 ? f : n;
    volume.AddCorner(QyVector3(i & 1 ? d : -d, i & 2 ? d : -d, d));
  }
  // The box has to hold the whole volume, so it takes its width and height from the far end, where
  // the volume is widest: x and y from -100 to 100, z from 1 to 100.
  volume.SetBox(QyVector3(-f, -f, n), QyVector3(f, f, f));
  volume.AddPlane(QyPlane(0, 0, 1, -n));              // near
  volume.AddPlane(QyPlane(0, 0, -1, f));              // far
  volume.AddPlane(QyPlane(0.7071f, 0, 0.7071f, 0));   // left
  volume.AddPlane(QyPlane(-0.7071f, 0, 0.7071f, 0));  // right
  volume.AddPlane(QyPlane(0, 0.7071f, 0.7071f, 0));   // bottom
  volume.AddPlane(QyPlane(0, -0.7071f, 0.7071f, 0));  // top
  return volume;
}

// Boxes that reach every step of the test: visible ones that hold no corner
// point (all six planes are tested) and ones beside the volume.
std::vector<QyBounds> TestBoxes() {
  std::vector<QyBounds> boxes;
  for (int i = 0; i < 64; ++i) {
    QyBounds bounds;
    const float x = static_cast<float>(i % 8) * 6.0f - 21.0f;
    const float z = 30.0f + static_cast<float>(i / 8);
    bounds.AddPoint(QyVector3(x - 0.5f, -0.5f, z - 0.5f));
    bounds.AddPoint(QyVector3(x + 0.5f, 0.5f, z + 0.5f));
    boxes.push_back(bounds);
  }
  return boxes;
}

// Declared ahead of its definition because the check shared by both benchmarks needs it.
int PlainPlaneTest(const QyVector3& lo, const QyVector3& hi, const QyFrustum& volume);

// Both tests see the same boxes, and see some.
void CheckBoxesSeen(const QyFrustum& volume, const std::vector<QyBounds>& boxes) {
  int seen = 0;
  for (const QyBounds& box : boxes) {
    const int plain = PlainPlaneTest(box.GetWorldMin(), box.GetWorldMax(), volume);
    // Both answers are reduced to seen or not seen before they are compared, so the engine's test
    // may return any nonzero value for a visible box. The plain test returns exactly 0 or 1, which
    // is why its results can be summed into the count. That count guards against a set of boxes
    // where both sides agree only because everything is rejected.
    BenchCheckEqual(box.IsInFrustum(volume) != 0, plain != 0, "box seen by the view volume");
    seen += plain;
  }
  BenchCheck(seen > 0, "no box seen");
}

void BM_IsInFrustum(benchmark::State& state) {
  const QyFrustum volume = CameraVolume();
  const std::vector<QyBounds> boxes = TestBoxes();
  CheckBoxesSeen(volume, boxes);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(boxes[i].IsInFrustum(volume));
    i = (i + 1) & 63;
  }
}
BENCHMARK(BM_IsInFrustum);

// Baseline: the usual plane test alone (the corner nearest along each normal).
int PlainPlaneTest(const QyVector3& lo, const QyVector3& hi, const QyFrustum& volume) {
  for (std::uint32_t p = 0; p < volume.GetPlaneCount(); ++p) {
    const QyPlane& plane = volume.GetPlanes()[p];
    const float v = plane.x * (plane.x >= 0 ? hi.x : lo.x) + plane.y * (plane.y >= 0 ? hi.y : lo.y) +
                    plane.z * (plane.z >= 0 ? hi.z : lo.z) + plane.d;
    if (v < 0.0f) return 0;
  }
  return 1;
}

void BM_PlanesOnlyBaseline(benchmark::State& state) {
  const QyFrustum volume = CameraVolume();
  const std::vector<QyBounds> boxes = TestBoxes();
  CheckBoxesSeen(volume, boxes);
  std::size_t i = 0;
  for (auto _ : state) {
    // The accessors are called inside the timed loop, so reading the box's corners is part of the
    // baseline's cost. The index steps through the same boxes in the same order as in the engine's
    // benchmark.
    benchmark::DoNotOptimize(PlainPlaneTest(boxes[i].GetWorldMin(), boxes[i].GetWorldMax(), volume));
    i = (i + 1) & 63;
  }
}
BENCHMARK(BM_PlanesOnlyBaseline);

// --- Matrix product ------------------------------------------------------------------------------

std::vector<QyMatrix44> Matrices() {
  std::vector<QyMatrix44> matrices(64);
  for (int k = 0; k < 64; ++k) {
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) matrices[k].m[r][c] = static_cast<float>((k + 3 * r + 5 * c) % 7) - 3.0f;
    }
  }
  return matrices;
}

// The plain triple loop, summed in the same order as the engine's product.
void PlainMultiply(const QyMatrix44& a, const QyMatrix44& b, float out[4][4]) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = a.m[r][0] * b.m[0][c];
      for (int k = 1; k < 4; ++k) sum += a.m[r][k] * b.m[k][c];
      out[r][c] = sum;
    }
  }
}

// Both give the same products, exactly.
void CheckProducts(const std::vector<QyMatrix44>& m) {
  for (std::size_t i = 0; i < m.size(); ++i) {
    const QyMatrix44 product = QyMatrix44::Multiply(m[i], m[(i + 1) & 63]);
    float plain[4][4];
    PlainMultiply(m[i], m[(i + 1) & 63], plain);
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) BenchCheckEqual(product.m[r][c], plain[r][c], "matrix product element");
    }
  }
}

void BM_QyMatrix44Multiply(benchmark::State& state) {
  const std::vector<QyMatrix44> m = Matrices();
  CheckProducts(m);
  std::size_t i = 0;
  for (auto _ : state) {
    QyMatrix44 product = QyMatrix44::Multiply(m[i], m[(i + 1) & 63]);
    // Marking the product as used keeps the compiler from dropping the multiplication, whose
    // result nothing else reads.
    benchmark::DoNotOptimize(product);
    i = (i + 1) & 63;
  }
}
BENCHMARK(BM_QyMatrix44Multiply);

// Baseline: the plain triple loop.
void BM_PlainMultiplyBaseline(benchmark::State& state) {
  const std::vector<QyMatrix44> m = Matrices();
  CheckProducts(m);
  std::size_t i = 0;
  for (auto _ : state) {
    float out[4][4];
    PlainMultiply(m[i], m[(i + 1) & 63], out);
    benchmark::DoNotOptimize(out);
    i = (i + 1) & 63;
  }
}
BENCHMARK(BM_PlainMultiplyBaseline);

// --- Animator pose update ------------------------------------------------------------------------

constexpr std::uint32_t kChannels = 80;

// Channel c's state: a small turn about a per-channel axis, unit scale, an offset.
QyAnimChannelState ChannelState(std::uint32_t c) {
  QyAnimChannelState s;
  const float angle = 0.01f * static_cast<float>(c + 1);
  const float h = std::sin(angle * 0.5f);
  s.m_qRotation = QyQuaternion(c % 3 == 0 ? h : 0.0f, c % 3 == 1 ? h : 0.0f, c % 3 == 2 ? h : 0.0f,
                               std::cos(angle * 0.5f));
  s.m_afScale[0] = s.m_afScale[1] = s.m_afScale[2] = 1.0f;
  s.m_afTranslation[0] = 0.1f;
  s.m_afTranslation[1] = 0.2f * static_cast<float>(c % 5);
  s.m_afTranslation[2] = 0.0f;
  s.m_uiFlags = QY_ANIMSTATE_WRITTEN;
  return s;
}

// Parent of channel c: a chain of 8-channel limbs hanging off channel 0.
std::int32_t ParentOf(std::uint32_t c) {
  return c == 0 ? -1 : (c % 8 == 1 ? 0 : static_cast<std::int32_t>(c) - 1);
}

// Holds an animator definition with 80 channels and one instance made from it. The animator
// pointer is borrowed from the made node and is valid only while that node is held.
struct AnimatorRig {
  QyNodePtr definition;
  QyNodePtr made;
  QySgAnimatorNode* animator = nullptr;
  explicit AnimatorRig(std::uint32_t overrides) {
    definition.Reset(new QyDefAnimatorNode);
    std::vector<QyMatrix44> binds(kChannels);
    std::vector<QyAnimChannelInfo> infos(kChannels);
    std::vector<std::string> names(kChannels, "bone");
    for (std::uint32_t c = 0; c < kChannels; ++c) infos[c].m_iParent = ParentOf(c);
    auto* def = static_cast<QyDefAnimatorNode*>(definition.Get());
    def->SetSkeleton(std::move(binds), std::move(infos), std::move(names));
    def->CreateInstance(made, 0, nullptr, nullptr);
    animator = static_cast<QySgAnimatorNode*>(made.Get());
    for (std::uint32_t i = 0; i < overrides; ++i) {
      // Overrides go to every seventh channel from 1 on: ten of them land on channels 1, 8, 15 up
      // to 64. The index stays below the 80 channels for at most 12 overrides, since the
      // thirteenth would land on 85. All three weights are one half, so the override is blended
      // with the written state and not simply ignored or taken whole.
      QyAnimChannelOverride& o = animator->GetOverrides()[1 + i * 7];
      o.m_State = ChannelState(i);
      o.m_fRotationWeight = o.m_fTranslationWeight = o.m_fScaleWeight = 0.5f;
    }
  }
  // Runs before the members are released, so the instance is still held when Destroy is called on
  // it.
  ~AnimatorRig() { animator->Destroy(0); }
  // Fills the channel states of the current update buffer and must come before Update.
  // CheckSamePose reads the matrices back at the same buffer index.
  void Write() {
    QyAnimChannelState* states = animator->GetChannelStates(QyWindowManagerBase::GetUpdateBufferIndex());
    for (std::uint32_t c = 0; c < kChannels; ++c) states[c] = ChannelState(c);
  }
};

// Baseline: the same 80 matrices from quaternion, scale and translation,
// each times its parent's model-space matrix.
void PlainPose(const std::vector<QyAnimChannelState>& states, std::vector<QyMatrix44>& model) {
  for (std::uint32_t c = 0; c < kChannels; ++c) {
    const QyAnimChannelState& s = states[c];
    QyMatrix44 local = QyMatrix44::FromQuaternion(s.m_qRotation);
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) local.m[r][k] *= s.m_afScale[r];
    local.m[3][0] = s.m_afTranslation[0];
    local.m[3][1] = s.m_afTranslation[1];
    local.m[3][2] = s.m_afTranslation[2];
    const std::int32_t parent = ParentOf(c);
    model[c] = parent < 0 ? local : QyMatrix44::Multiply(local, model[parent]);
  }
}

// Compares the animator without overrides against PlainPose, which knows none. Elements must match
// exactly, so the baseline has to keep its order of operations in step with the animator's; a
// change in either that only alters rounding already stops the run. The message names the first
// channel that differs, and as parents come first, that is where the difference begins.
void CheckSamePose() {
  AnimatorRig rig(0);
  rig.Write();
  rig.animator->Update();
  std::vector<QyAnimChannelState> states(kChannels);
  for (std::uint32_t c = 0; c < kChannels; ++c) states[c] = ChannelState(c);
  std::vector<QyMatrix44> model(kChannels);
  PlainPose(states, model);
  const QyMatrix44* m = rig.animator->GetModelMatrices(QyWindowManagerBase::GetUpdateBufferIndex());
  for (std::uint32_t c = 0; c < kChannels; ++c)
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k)
        if (m[c].m[r][k] != model[c].m[r][k]) {
          std::fprintf(stderr, "animator and baseline differ at channel %u\n", c);
          std::abort();
        }
}

// The argument is the number of overrides: 0 for the plain pose, 10 for one with blending. The
// states are written again in each iteration, inside the timing, so the sines and cosines of
// ChannelState count here as they do in the baseline.
void BM_AnimatorUpdate(benchmark::State& state) {
  CheckSamePose();
  AnimatorRig rig(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) {
    rig.Write();
    rig.animator->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kChannels);
}
BENCHMARK(BM_AnimatorUpdate)->Arg(0)->Arg(10);

// Comparable with the animator's run at 0 overrides. The vectors are allocated before timing, so
// an iteration only fills the states and computes the matrices.
void BM_AnimatorPlainBaseline(benchmark::State& state) {
  std::vector<QyAnimChannelState> states(kChannels);
  std::vector<QyMatrix44> model(kChannels);
  for (auto _ : state) {
    for (std::uint32_t c = 0; c < kChannels; ++c) states[c] = ChannelState(c);
    PlainPose(states, model);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kChannels);
}
BENCHMARK(BM_AnimatorPlainBaseline);

// --- Camera update ---------------------------------------------------------------------------------

// Baseline: what a camera's update after a move computes, written plainly:
// the view from eye, forward and up, its product with the projection, the
// eight corners of the view volume in world space and its six planes.
struct PlainCamera {
  float view[4][4] = {};
  float viewProjection[4][4] = {};
  QyVector3 corners[8];
  float planes[6][4] = {};
};

QyVector3 Cross(const QyVector3& a, const QyVector3& b) {
  return QyVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const QyVector3& a, const QyVector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The vector must not have zero length: the division would then give values that are not numbers,
// which spread into whatever is built from the result.
QyVector3 Normalised(const QyVector3& v) {
  const float length = std::sqrt(Dot(v, v));
  return QyVector3(v.x / length, v.y / length, v.z / length);
}

// Reads the camera's axes from the rows of its world matrix: row 1 is up, row 2 forward, row 3 the
// position. The up row must not be parallel to forward, since nothing would be left of it to
// normalise once its forward part is removed. Near and far are distances along forward, and the
// tangents belong to half the field of view.
void PlainCameraUpdate(const QyMatrix44& world, const QyMatrix44& projection, float tanX, float tanY, float n,
                       float f, PlainCamera& out) {
  const QyVector3 eye(world.m[3][0], world.m[3][1], world.m[3][2]);
  const QyVector3 fwd = Normalised(QyVector3(world.m[2][0], world.m[2][1], world.m[2][2]));
  const QyVector3 up(world.m[1][0], world.m[1][1], world.m[1][2]);
  // Takes away the part of up that runs along forward, so the two are at right angles even if the
  // world matrix is not quite orthogonal. The cross products then give the side axis and a
  // matching up axis. With forward (0, 0, 1) and up (0, 1, 0) the side axis is (1, 0, 0).
  const float along = Dot(up, fwd);
  const QyVector3 u = Normalised(QyVector3(up.x - along * fwd.x, up.y - along * fwd.y, up.z - along * fwd.z));
  const QyVector3 s = Cross(u, fwd);
  const QyVector3 u2 = Cross(fwd, s);
  float(&v)[4][4] = out.view;
  // The axes fill the columns, with the side axis negated, so view x runs opposite to s. The last
  // row moves the eye to the origin, and its first entry is positive because of that negated axis.
  // An eye at x = 0.25 with the axes unturned gives 0.25 * -1 + 0.25 = 0.
  v[0][0] = -s.x, v[1][0] = -s.y, v[2][0] = -s.z;
  v[0][1] = u2.x, v[1][1] = u2.y, v[2][1] = u2.z;
  v[0][2] = fwd.x, v[1][2] = fwd.y, v[2][2] = fwd.z;
  v[0][3] = v[1][3] = v[2][3] = 0.0f;
  v[3][0] = Dot(eye, s), v[3][1] = -Dot(eye, u2), v[3][2] = -Dot(eye, fwd), v[3][3] = 1.0f;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += v[r][k] * projection.m[k][c];
      out.viewProjection[r][c] = sum;
    }
  const float fx = tanX * f, fy = tanY * f, nx = tanX * n, ny = tanY * n;
  // Corners 0 to 3 are the far end and 4 to 7 the near end, each going round in the same order:
  // left bottom, left top, right top, right bottom. The index triples below depend on this order.
  const QyVector3 local[8] = {{-fx, -fy, f}, {-fx, fy, f}, {fx, fy, f}, {fx, -fy, f},
                              {-nx, -ny, n}, {-nx, ny, n}, {nx, ny, n}, {nx, -ny, n}};
  for (int i = 0; i < 8; ++i) out.corners[i] = QyVector3::TransformPoint(local[i], world);
  // Three corners span each plane, listed as left, right, top, bottom, near, far. Their order
  // makes the cross product of the two edges point into the volume; swapping two of them would
  // turn the normal outward. For the near plane, 5, 4, 6 goes down the left edge and then across
  // to the right top, which gives a normal along forward. CheckSameCamera compares plane by plane,
  // so the sequence matters too.
  static constexpr int kPlanes[6][3] = {{1, 0, 4}, {2, 6, 3}, {2, 1, 6}, {0, 3, 4}, {5, 4, 6}, {0, 1, 2}};
  for (int p = 0; p < 6; ++p) {
    const QyVector3& a = out.corners[kPlanes[p][0]];
    const QyVector3& b = out.corners[kPlanes[p][1]];
    const QyVector3& c = out.corners[kPlanes[p][2]];
    const QyVector3 normal = Normalised(
        Cross(QyVector3(b.x - a.x, b.y - a.y, b.z - a.z), QyVector3(c.x - b.x, c.y - b.y, c.z - b.z)));
    out.planes[p][0] = normal.x, out.planes[p][1] = normal.y, out.planes[p][2] = normal.z;
    // Chosen so that corner a gives zero, as the plane passes through it.
    out.planes[p][3] = -Dot(normal, a);
  }
}

// The tolerance grows with the size of the baseline value: 0.00001 near zero and about 0.01 at
// 1,000. The fixed part keeps values around zero from needing an exact match. If either value is
// not a number, the comparison is false and the check fails.
bool Near(float a, float b) {
  return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(b));
}

void CheckSameCamera() {
  QyNodePtr hold(new QySgCameraNode);
  auto* camera = static_cast<QySgCameraNode*>(hold.Get());
  // The move is written to the local matrix, and UpdateWorldMatrix must run before anything is
  // read back, since the baseline takes its world matrix from the camera. A small shift in x makes
  // sure the eye's position enters the result and is not hidden by zeros.
  camera->GetLocalMatrixForWrite()->m[3][0] = 0.25f;
  camera->UpdateWorldMatrix();
  PlainCamera plain;
  PlainCameraUpdate(camera->GetWorldMatrix(), camera->GetProjectionMatrix(), camera->GetTanHalfFovX(),
                    camera->GetTanHalfFovY(), camera->GetNearZ(), camera->GetFarZ(), plain);
  const QyMatrix44& vp = camera->GetViewProjectionMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) BenchCheck(Near(vp.m[r][c], plain.viewProjection[r][c]), "view-projection");
  const QyFrustum& volume = camera->GetFrustum();
  BenchCheckEqual(volume.GetPlaneCount(), 6u, "camera volume planes");
  for (int p = 0; p < 6; ++p) {
    const QyPlane& plane = volume.GetPlanes()[p];
    BenchCheck(Near(plane.x, plain.planes[p][0]) && Near(plane.y, plain.planes[p][1]) &&
                   Near(plane.z, plain.planes[p][2]) && Near(plane.d, plain.planes[p][3]),
               "view-volume plane");
  }
}

void BM_CameraUpdateAfterMove(benchmark::State& state) {
  CheckSameCamera();
  QyNodePtr hold(new QySgCameraNode);
  auto* camera = static_cast<QySgCameraNode*>(hold.Get());
  float x = 0.0f;
  for (auto _ : state) {
    // A new position in each iteration gives the update an actual move to work through, instead of
    // repeating one result.
    x += 0.001f;
    camera->GetLocalMatrixForWrite()->m[3][0] = x;
    camera->UpdateWorldMatrix();  // the world matrix, then the camera's rebuild
    benchmark::DoNotOptimize(camera->GetViewProjectionMatrix());
  }
}
BENCHMARK(BM_CameraUpdateAfterMove);

void BM_CameraPlainBaseline(benchmark::State& state) {
  QyNodePtr hold(new QySgCameraNode);
  auto* camera = static_cast<QySgCameraNode*>(hold.Get());
  camera->UpdateWorldMatrix();
  // A copy, so the loop can change the position without touching the camera node. The projection
  // and the tangents are fetched once as well, which leaves only the plain computation inside the
  // timing.
  QyMatrix44 world = camera->GetWorldMatrix();
  const QyMatrix44 projection = camera->GetProjectionMatrix();
  const float tanX = camera->GetTanHalfFovX();
  const float tanY = camera->GetTanHalfFovY();
  PlainCamera plain;
  float x = 0.0f;
  for (auto _ : state) {
    x += 0.001f;
    world.m[3][0] = x;
    PlainCameraUpdate(world, projection, tanX, tanY, 0.01f, 1000.0f, plain);
    benchmark::DoNotOptimize(plain.viewProjection);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CameraPlainBaseline);

// --- Scene drawing walk ---------------------------------------------------------------------------

constexpr int kSceneNodes = 1000;

struct CountingNode : QySgNode {
  void Render() override { ++draws; }
  int draws = 0;
};

// Adds up the draws of all descendants but not of the node passed in, so it can be started from
// the scene node. The cast is valid only where every descendant is a CountingNode, as in the tree
// built below. The counters are never reset, so the total is that of all walks so far.
int CountDraws(const QySgNode* node) {
  int draws = 0;
  for (const QySgNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    draws += static_cast<const CountingNode*>(child)->draws + CountDraws(child);
  }
  return draws;
}

void BM_SceneRenderTree(benchmark::State& state) {
  QyNodePtr scene(new QySgSceneNode);
  auto* s = static_cast<QySgSceneNode*>(scene.Get());
  // The bits are added to the flags already set, and they are the same bits that are passed to
  // RenderTree. The baseline asks for them in each of its nodes too.
  s->SetBaseFlags(s->GetBaseFlags() | 0x281);
  for (int i = 0; i < 10; ++i) {
    auto* branch = new CountingNode;
    branch->SetBaseFlags(branch->GetBaseFlags() | 0x281);
    s->AddChildFirst(branch);
    for (int j = 0; j < kSceneNodes / 10 - 1; ++j) {
      auto* leaf = new CountingNode;
      leaf->SetBaseFlags(leaf->GetBaseFlags() | 0x281);
      branch->AddChildFirst(leaf);
    }
  }
  // Before timing: one walk draws every node once, as the baseline's does.
  s->RenderTree(0x281);
  // Must follow exactly one walk, because the draw counters keep adding up; a second walk before
  // it would double the total.
  BenchCheckEqual(CountDraws(s), kSceneNodes, "scene nodes drawn");
  for (auto _ : state) s->RenderTree(0x281);
  state.SetItemsProcessed(state.iterations() * kSceneNodes);
  s->Detach();
}
BENCHMARK(BM_SceneRenderTree);

struct PlainDrawn {
  virtual ~PlainDrawn() = default;
  virtual void Render() { ++draws; }
  int draws = 0;
  // The first value already contains the bits of 0x281; naming them again shows which ones
  // PlainRender asks for.
  unsigned flags = 0x40080381 | 0x281;
  PlainDrawn* firstChild = nullptr;
  PlainDrawn* nextSibling = nullptr;
};

// A node is drawn before its children, the reverse of PlainUpdate, where the children come first.
// A node without all three flag bits hides its subtree while the walk goes on with its siblings.
void PlainRender(PlainDrawn* node) {
  for (; node; node = node->nextSibling) {
    if ((node->flags & 0x281) != 0x281) continue;
    node->Render();
    PlainRender(node->firstChild);
  }
}

void BM_SceneRenderPlainBaseline(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainDrawn>> nodes;
  nodes.push_back(std::make_unique<PlainDrawn>());
  PlainDrawn* root = nodes.back().get();
  for (int i = 0; i < 10; ++i) {
    nodes.push_back(std::make_unique<PlainDrawn>());
    PlainDrawn* branch = nodes.back().get();
    branch->nextSibling = root->firstChild;
    root->firstChild = branch;
    for (int j = 0; j < kSceneNodes / 10 - 1; ++j) {
      nodes.push_back(std::make_unique<PlainDrawn>());
      nodes.back()->nextSibling = branch->firstChild;
      branch->firstChild = nodes.back().get();
    }
  }
  // The root stands for the scene, which draws nothing itself.
  PlainRender(root->firstChild);
  // The sum runs over all 1,001 objects, but the root was never drawn and adds zero, so 1,000 is
  // expected.
  int draws = 0;
  for (const auto& node : nodes) draws += node->draws;
  BenchCheckEqual(draws, kSceneNodes, "plain nodes drawn");
  for (auto _ : state) {
    PlainRender(root->firstChild);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSceneNodes);
}
BENCHMARK(BM_SceneRenderPlainBaseline);

// --- Entity drawing ------------------------------------------------------------------------------

// A draw-node tree of 255 nodes, each a unit box: node i has children 2i+1
// and 2i+2 (the first child and its next sibling). The tree fans out along
// x in front of the camera; every subtree whose root lies right of x = 70
// leaves the view volume.
constexpr int kDrawNodes = 255;

// Finds the depth by counting how many nodes the levels so far can hold, then centres the node in
// its share of the 160-unit range. Node 4 is at depth 2, where four nodes start at index 3, so x =
// -30 + 160 * 1.5 / 4 = 30. The root comes out at 50, and a node's children split its own share in
// two.
float DrawNodeX(int i) {
  // The nodes of one depth spread over [-30, 130].
  int depth = 0;
  while ((2 << depth) - 1 <= i) ++depth;
  const int first = (1 << depth) - 1;
  const int width = 1 << depth;
  return -30.0f + 160.0f * (static_cast<float>(i - first) + 0.5f) / static_cast<float>(width);
}

std::vector<QyEntityDrawNode> EntityTree() {
  std::vector<QyEntityDrawNode> nodes(kDrawNodes);
  for (int i = 0; i < kDrawNodes; ++i) {
    QyEntityDrawNode& node = nodes[static_cast<std::size_t>(i)];
    const float x = DrawNodeX(i);
    node.m_Bounds.AddPoint(QyVector3(x - 0.5f, -0.5f, 69.5f));
    node.m_Bounds.AddPoint(QyVector3(x + 0.5f, 0.5f, 70.5f));
    const int left = 2 * i + 1;
    // A node without children gets -1: node 126 has 253 as its first child, node 127 would need
    // 255 and so is a leaf. The second child is reached only through the first one's sibling link,
    // set in the loop below. The single group per node is what makes the section count comparable
    // with the number of visible nodes.
    node.m_sChild = static_cast<std::int16_t>(left < kDrawNodes ? left : -1);
    node.m_aGroups.emplace_back();
  }
  for (int i = 1; i < kDrawNodes; i += 2)
    nodes[static_cast<std::size_t>(i)].m_sNext = static_cast<std::int16_t>(i + 1);
  return nodes;
}

// The camera of the view-volume test as the frame state hands it out.
class BenchCamera final : public QyCameraView {
 public:
  BenchCamera() : m_Frustum(CameraVolume()) {}
  const QyMatrix44& GetViewMatrix() const override { return m_Identity; }
  const QyMatrix44& GetViewProjectionMatrix() const override { return m_Identity; }
  const QyFrustum& GetFrustum() const override { return m_Frustum; }

 private:
  QyMatrix44 m_Identity;
  QyFrustum m_Frustum;
};

// An entity at the origin drawing the tree into the window being recorded.
struct EntityScene {
  EntityScene() {
    QyWindowManagerBase::SetBufferIndices(0, 0);
    QyWindowManagerBase::SetSeparateDraw(0);
    cameraNode.Reset(new QySgTransformNode);
    QyFrameState::SetDefaultCamera(static_cast<QySgTransformNode*>(cameraNode.Get()), &camera);
    window.Reset(new QySgWindowNode);
    // Makes room for the case that every draw node is visible, before the first frame is drawn.
    Window()->ReserveBuckets(kDrawNodes);
    windows.SetCurrentUpdateWindow(Window());
    definition.Reset(new QyDefEntityNode);
    resource.Reset(new QyResEntity);
    auto* mesh = static_cast<QyResEntity*>(resource.Get());
    BenchCheck(mesh->SetDrawNodes(EntityTree()), "draw-node tree accepted");
    // The bounds of the whole mesh have to enclose the boxes of its draw nodes, which lie within x
    // from -30 to 130, y from -0.5 to 0.5 and z from 69.5 to 70.5.
    mesh->GetBounds().AddPoint(QyVector3(-31, -1, 69));
    mesh->GetBounds().AddPoint(QyVector3(131, 1, 71));
    Def()->SetResource(mesh);
    Def()->CreateInstance(made, 0, "bench", nullptr);
    entity = static_cast<QySgEntityNode*>(made.Get());
  }
  // The window and the camera are taken out of the global state while both still exist, since the
  // members they point to are destroyed right after this body.
  ~EntityScene() {
    Window()->ClearFrameBuckets();
    windows.SetCurrentUpdateWindow(nullptr);
    QyFrameState::SetDefaultCamera(nullptr, nullptr);
    entity->Detach();
    Def()->Detach();
  }
  QyDefEntityNode* Def() { return static_cast<QyDefEntityNode*>(definition.Get()); }
  QySgWindowNode* Window() { return static_cast<QySgWindowNode*>(window.Get()); }
  // One frame: the entity draws, its sections are dropped.
  std::uint32_t Frame() {
    entity->Render();
    // The count has to be read before the bucket is cleared. Clearing it lets the next frame start
    // from zero, so the result is that of one frame however often this is called.
    QyRenderBucket& bucket = Window()->GetBucket(0, 0);
    const std::uint32_t sections = bucket.GetCount();
    bucket.Clear();
    return sections;
  }

  QyWindowManager windows;
  QyLightManager lights;
  BenchCamera camera;
  QyNodePtr cameraNode;
  QyNodePtr window;
  QyNodePtr definition;
  QyNodePtr resource;
  QyNodePtr made;
  QySgEntityNode* entity = nullptr;
};

// Baseline: the same tree as plain records, walked with the same stack
// rule; each box carried into world space by the entity's matrix and tested
// against the six planes; visible nodes counted.
struct PlainDrawNode {
  QyVector3 lo;
  QyVector3 hi;
  int next = -1;
  int child = -1;
};

// Starts at node 0, so the tree must not be empty. The sibling is pushed before the box is tested:
// a culled node loses its children but not its siblings. The child goes on top and is taken first,
// which makes the walk depth first. A node is pushed at most once, so a stack of kDrawNodes
// entries is enough.
int PlainEntityWalk(const std::vector<PlainDrawNode>& nodes, const QyMatrix44& world,
                    const QyFrustum& volume) {
  int stack[kDrawNodes];
  int top = 0;
  int visible = 0;
  stack[top++] = 0;
  while (top != 0) {
    const PlainDrawNode& node = nodes[static_cast<std::size_t>(stack[--top])];
    if (node.next != -1) stack[top++] = node.next;
    QyBounds box;
    box.AddPoint(node.lo);
    box.AddPoint(node.hi);
    box.Transform(world);
    if (!PlainPlaneTest(box.GetWorldMin(), box.GetWorldMax(), volume)) continue;
    ++visible;
    if (node.child != -1) stack[top++] = node.child;
  }
  return visible;
}

// Copies the boxes and links out of the engine's nodes, so the baseline walks compact records of
// the same tree.
std::vector<PlainDrawNode> PlainEntityTree() {
  std::vector<PlainDrawNode> plain;
  for (const QyEntityDrawNode& node : EntityTree()) {
    plain.push_back({node.m_Bounds.GetLocalMin(), node.m_Bounds.GetLocalMax(), node.m_sNext, node.m_sChild});
  }
  return plain;
}

void BM_EntityRender(benchmark::State& state) {
  EntityScene scene;
  const std::vector<PlainDrawNode> plain = PlainEntityTree();
  // The root at x = 50 is seen. Node 2 at x = 90 is not, as its box starts at 89.5 while the
  // volume ends at 70.5 for its depth, so its 127 nodes go in one step. Node 1 and all below it
  // are seen, which makes 1 + 127 = 128 of 255. The check that some nodes are hidden keeps the
  // culling part of what is measured.
  const int visible = PlainEntityWalk(plain, QyMatrix44(), CameraVolume());
  BenchCheck(visible > 0 && visible < kDrawNodes, "some draw nodes seen, some not");
  BenchCheckEqual(scene.Frame(), static_cast<std::uint32_t>(visible), "sections submitted");
  // Once warm, a frame allocates nothing.
  const std::size_t before = g_allocations.load();
  scene.Frame();
  BenchCheckEqual(g_allocations.load() - before, std::size_t{0}, "allocations in a warm frame");
  for (auto _ : state) benchmark::DoNotOptimize(scene.Frame());
  state.SetItemsProcessed(state.iterations() * kDrawNodes);
}
BENCHMARK(BM_EntityRender);

void BM_EntityRenderPlainBaseline(benchmark::State& state) {
  const std::vector<PlainDrawNode> plain = PlainEntityTree();
  const QyFrustum volume = CameraVolume();
  const QyMatrix44 world;
  const int visible = PlainEntityWalk(plain, world, volume);
  BenchCheck(visible > 0 && visible < kDrawNodes, "some draw nodes seen, some not");
  for (auto _ : state) benchmark::DoNotOptimize(PlainEntityWalk(plain, world, volume));
  // Counts all 255 nodes, including those the walk never reaches below a culled one. The engine's
  // benchmark does the same, so the two rates can be compared.
  state.SetItemsProcessed(state.iterations() * kDrawNodes);
}
BENCHMARK(BM_EntityRenderPlainBaseline);

// --- Entity draw-node walk ------------------------------------------------------------------

// An entity resource of 1,023 draw nodes: node i has children 2i+1 and 2i+2
// (siblings of each other); the boxes lie in rows in front of the camera so
// that some subtrees are culled.
constexpr int kWalkDrawNodes = 1023;

// The factors 7 and 11 scatter x over -20 to 20 in steps of 4, while z runs from 10 to 26. Node 11
// lies at x = -20 and z = 14; its box ends at x = -19, where the volume reaches only to -15, so it
// is culled with its children 23 and 24. The root is placed by hand because the formula would put
// it at x = -20 and z = 10, outside the volume, and the walk would end there.
std::vector<QyEntityDrawNode> DrawTree() {
  std::vector<QyEntityDrawNode> nodes(kWalkDrawNodes);
  for (int i = 0; i < kWalkDrawNodes; ++i) {
    QyEntityDrawNode& node = nodes[static_cast<std::size_t>(i)];
    // The root is in view.
    const float x = i == 0 ? 0.0f : static_cast<float>((i * 7) % 11 - 5) * 4.0f;
    const float z = 10.0f + static_cast<float>(i % 5) * 4.0f;
    node.m_Bounds.SetBoxes(QyVector3(x - 1.0f, -1.0f, z - 1.0f), QyVector3(x + 1.0f, 1.0f, z + 1.0f),
                           QyVector3(x - 1.0f, -1.0f, z - 1.0f), QyVector3(x + 1.0f, 1.0f, z + 1.0f));
    node.m_sChild = static_cast<std::int16_t>(2 * i + 1 < kWalkDrawNodes ? 2 * i + 1 : -1);
    // Only odd nodes have a sibling, the even one after them; the root and the second children end
    // their list with -1.
    node.m_sNext = static_cast<std::int16_t>(i % 2 == 1 && i + 1 < kWalkDrawNodes ? i + 1 : -1);
    node.m_aGroups.emplace_back();
  }
  return nodes;
}

class VolumeView final : public QyCameraView {
 public:
  VolumeView() : m_Volume(CameraVolume()) {}
  virtual ~VolumeView() = default;
  const QyMatrix44& GetViewMatrix() const override { return m_Identity; }
  const QyMatrix44& GetViewProjectionMatrix() const override { return m_Identity; }
  const QyFrustum& GetFrustum() const override { return m_Volume; }

 private:
  QyMatrix44 m_Identity;
  QyFrustum m_Volume;
};

// Baseline: the same walk with an explicit stack, each box moved by the
// instance's matrix and tested against the six planes; counts the nodes
// that would be submitted.
int PlainDrawWalk(const std::vector<QyEntityDrawNode>& nodes, const QyMatrix44& world,
                  const QyFrustum& volume, std::vector<QyBounds>& boxes, std::vector<std::int16_t>& stack) {
  int drawn = 0;
  std::size_t top = 0;
  stack[top++] = 0;
  while (top != 0) {
    const std::int16_t index = stack[--top];
    const QyEntityDrawNode& node = nodes[static_cast<std::size_t>(index)];
    if (node.m_sNext != -1) stack[top++] = node.m_sNext;
    QyBounds& box = boxes[static_cast<std::size_t>(index)];
    box.Transform(world);
    if (PlainPlaneTest(box.GetWorldMin(), box.GetWorldMax(), volume) == 0) continue;
    ++drawn;
    if (node.m_sChild != -1) stack[top++] = node.m_sChild;
  }
  return drawn;
}

// The entity world: a window recording, the camera, and an instance of a
// definition whose resource holds the tree.
struct EntityWorld {
  // The resource must have its draw nodes and the definition its resource before the instance is
  // pointed at the definition. The window and camera are then made current for the drawing.
  EntityWorld() : window(new QySgWindowNode), definition(new QyDefEntityNode), instance(new QySgEntityNode) {
    auto* resource = new QyResEntity;
    resource->SetDrawNodes(DrawTree());
    static_cast<QyDefNode*>(definition.Get())->SetResource(resource);
    Instance()->SetDefinition(static_cast<QyDefNode*>(definition.Get()));
    Window()->ReserveBuckets(kWalkDrawNodes);
    QyFrameState::SetBufferIndices(0, 1);
    windows.SetCurrentUpdateWindow(Window());
    QyFrameState::SetOverrideCamera(Instance(), &view);
    // The benchmarks call Render on the resource and not on the entity, so the node being drawn
    // has to be named in the render state here.
    QyFrameState::GetRenderState().m_pCurrentNode = Instance();
  }
  // Clears the global state that refers to the members, then the recorded lists, and takes the
  // resource off the definition last.
  ~EntityWorld() {
    QyFrameState::GetRenderState().m_pCurrentNode = nullptr;
    QyFrameState::SetOverrideCamera(nullptr, nullptr);
    windows.SetCurrentUpdateWindow(nullptr);
    Window()->ClearRenderLists();
    static_cast<QyDefNode*>(definition.Get())->SetResource(nullptr);
  }
  // Not copyable, because the global state is given pointers to this object's own members.
  EntityWorld(const EntityWorld&) = delete;
  EntityWorld& operator=(const EntityWorld&) = delete;

  QySgWindowBaseNode* Window() { return static_cast<QySgWindowBaseNode*>(window.Get()); }
  QySgEntityNode* Instance() { return static_cast<QySgEntityNode*>(instance.Get()); }
  QyResEntityBase* Resource() {
    return static_cast<QyResEntityBase*>(static_cast<QyDefNode*>(definition.Get())->GetResource());
  }
  // Counts what has been recorded since the lists were last cleared, so two renders without a
  // clear would be added together.
  int Recorded() { return static_cast<int>(Window()->GetBucket(0, 0).GetCount()); }

  QyWindowManager windows;
  VolumeView view;
  QyNodePtr window;
  QyNodePtr definition;
  QyNodePtr instance;
};

// Works on fresh copies of the boxes, so the resource's own nodes stay as they are.
int PlainDrawCount(EntityWorld& world) {
  std::vector<QyBounds> boxes;
  for (const QyEntityDrawNode& node : world.Resource()->GetDrawNodes()) boxes.push_back(node.m_Bounds);
  std::vector<std::int16_t> stack(kWalkDrawNodes);
  return PlainDrawWalk(world.Resource()->GetDrawNodes(), QyMatrix44(), world.view.GetFrustum(), boxes, stack);
}

void BM_EntityRenderDrawNodes(benchmark::State& state) {
  EntityWorld world;
  world.Resource()->Render();
  const int drawn = world.Recorded();
  BenchCheckEqual(drawn, PlainDrawCount(world), "draw nodes submitted");
  BenchCheck(drawn > 0 && drawn < kWalkDrawNodes, "some draw nodes culled, some drawn");
  for (auto _ : state) {
    // Clearing comes first, so the first iteration drops what the check recorded and no iteration
    // adds to the one before. The cost of the clear is part of the measured time.
    world.Window()->ClearRenderLists();
    world.Resource()->Render();
  }
  world.Window()->ClearRenderLists();
  state.counters["drawn"] = drawn;
}
BENCHMARK(BM_EntityRenderDrawNodes);

void BM_EntityDrawNodesPlainBaseline(benchmark::State& state) {
  EntityWorld world;
  world.Resource()->Render();
  BenchCheckEqual(world.Recorded(), PlainDrawCount(world), "draw nodes submitted");
  // The engine's drawing was needed just for the comparison, so its records are dropped before the
  // baseline is timed.
  world.Window()->ClearRenderLists();
  std::vector<QyBounds> boxes;
  // The boxes are copied once, before timing. The loop then transforms the same copies again and
  // again, always by the same matrix.
  for (const QyEntityDrawNode& node : world.Resource()->GetDrawNodes()) boxes.push_back(node.m_Bounds);
  std::vector<std::int16_t> stack(kWalkDrawNodes);
  const QyMatrix44 identity;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        PlainDrawWalk(world.Resource()->GetDrawNodes(), identity, world.view.GetFrustum(), boxes, stack));
  }
}
BENCHMARK(BM_EntityDrawNodesPlainBaseline);

}  // namespace

// Defines main, which runs the benchmarks registered by the BENCHMARK lines above and handles the
// library's command-line options.
BENCHMARK_MAIN();
