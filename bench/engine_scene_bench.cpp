// Benchmarks of the scene graph's hot paths against plain baselines in the
// same run: the update walk over 10,000 nodes, the view-volume test of a box,
// and the 4x4 matrix product. Before timing, each checks that both sides
// give the same answer: nodes visited, boxes seen, products.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/common/QyBounds.h"
#include "engine/common/QyFrustum.h"
#include "engine/common/QyMatrix44.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/render/QyWindowManagerBase.h"

namespace {

constexpr int kNodes = 10000;
constexpr int kBranches = 100;  // 100 nodes under the root, 99 under each of those
constexpr int kTreeNodes = 1 + kBranches * (kNodes / kBranches);  // with the root

// --- Update walk --------------------------------------------------------------------------

// A tree of 10,000 nodes: the root, 100 children, 99 grandchildren under each.
template <typename Node>
QyNodePtr BuildTree() {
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
    const float d = i & 4 ? f : n;
    volume.AddCorner(QyVector3(i & 1 ? d : -d, i & 2 ? d : -d, d));
  }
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

int PlainPlaneTest(const QyVector3& lo, const QyVector3& hi, const QyFrustum& volume);

// Both tests see the same boxes, and see some.
void CheckBoxesSeen(const QyFrustum& volume, const std::vector<QyBounds>& boxes) {
  int seen = 0;
  for (const QyBounds& box : boxes) {
    const int plain = PlainPlaneTest(box.GetWorldMin(), box.GetWorldMax(), volume);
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

}  // namespace

BENCHMARK_MAIN();
