/*
 * Reads a triangle mesh from a stored block and answers line and sphere queries against it. A
 * query shape is first moved into the current body's space, then the box tree, or the whole
 * triangle list when there is no tree, gives candidates. Each is tested exactly, and its contact
 * goes into a collector shared by all meshes, which Collect copies to the caller and empties. The
 * collector, the local query line and the candidate list outlive a single call, so one query on a
 * mesh has to finish before the next begins. Debug drawing sends the same triangles out in
 * batches.
 */
#include "engine/physics/QyCollObject_Mesh.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/common/QyByteReader.h"
#include "engine/common/QyDebugLine.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDebugDraw.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Sphere.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyCollisionCallback.h"
#include "engine/physics/QyDefCollisionNode.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"

namespace {

// --- The contact collector ------------------------------------------------------------------

struct VertexContact {
  std::uint32_t m_uiVertex = 0;
  QyCollHit m_Hit;
};

struct EdgeContact {
  // The edge's ends in the triangle's own corner order: corner k, then the one after it.
  std::uint32_t m_auiVertices[2] = {0, 0};
  QyCollHit m_Hit;
};

struct FaceContact {
  std::uint32_t m_auiVertices[3] = {0, 0, 0};
  QyVector3 m_vNormal;
  QyCollHit m_Hit;
};

// The contacts of one test, by the feature they lie on, and the flags. The
// lists are empty between tests and keep their storage.
struct Collector {
  std::vector<VertexContact> m_aVertices;
  std::vector<EdgeContact> m_aEdges;
  std::vector<FaceContact> m_aFaces;
  std::uint32_t m_uiFlags = 0;
};

Collector& TheCollector() {
  // A function static, so it is built on first use and one instance serves every mesh. The flags
  // in it last from query to query, while the contacts last only until Collect.
  static Collector collector;
  return collector;
}

// A fresh entry at the end of `list`, which grows by half its room and one
// when full.
template <typename Entry>
Entry& Append(std::vector<Entry>& list) {
  // Asked-for room runs 1, 2, 4, 7, 11 from an empty list. Growing moves the entries, so a
  // reference returned here holds only until the next append to the same list.
  if (list.size() == list.capacity()) list.reserve(list.capacity() + list.capacity() / 2 + 1);
  return list.emplace_back();
}

// The query line of the line test, in the tested mesh's space.
QyCollObject_Line& LocalLine() {
  // Each line test overwrites its origin, direction, length and bounds, so nothing read from it
  // outlasts that test.
  static QyCollObject_Line line;
  return line;
}

// --- Geometry -------------------------------------------------------------------------------

QyVector3 Point(const QyVector4& v) {
  return QyVector3(v.x, v.y, v.z);
}

// Where the ray from `from` along `direction` (unit) leaves the sphere; none
// when it misses.
std::optional<QyVector3> FarIntersection(const QyVector3& from, const QyVector3& direction,
                                         const QyVector3& centre, float radius) {
  // Splits the offset from the centre into m along the ray and a part across it; q is then the
  // squared half chord, and sqrt(q) - m the larger root. With radius 5, the centre at the origin,
  // `from` at (3,0,0) and direction (0,0,-1), m is 0, q is 25 - 9 = 16, and the exit is (3,0,-4).
  const QyVector3 toOrigin = from - centre;
  const float m = QyVector3::Dot(toOrigin, direction);
  const QyVector3 across = toOrigin - QyVector3::Scale(m, direction);
  const float q = radius * radius - QyVector3::Dot(across, across);
  if (q < 0.0f) return std::nullopt;
  return from + QyVector3::Scale(std::sqrt(q) - m, direction);
}

// The world matrix of the scene node the owner body stands for, or null.
const QyMatrix44* AttachedWorld(const QySgRigidBodyNode* body) {
  if (!body) return nullptr;
  // An attached node of another type, or none, also gives null, and the callers then leave their
  // points in mesh space.
  const auto* node = dynamic_cast<const QySgNode*>(body->GetAttachedNode());
  return node ? &node->GetWorldMatrix() : nullptr;
}

// The current body's inverse world matrix, when the physics manager has a
// current body.
std::optional<QyMatrix44> IntoBodySpace() {
  // The way into mesh space uses the manager's current body, while the way back uses the owner
  // body's attached node. Points return to where they came from only when both stand for the same
  // transform.
  const QyPhysicsManager* physics = QyPhysicsManager::Find();
  const QySgRigidBodyNode* body = physics ? physics->GetCurrentBody() : nullptr;
  if (!body) return std::nullopt;
  QyMatrix44 inverse = body->GetWorldMatrix();
  inverse.InverseAffine();
  return inverse;
}

QyVector3 ReadVector(const QyByteReader& bytes, std::size_t at) {
  // The reads are dereferenced unchecked, so the caller must know that twelve bytes from `at` lie
  // inside the block.
  return QyVector3(*bytes.ReadF32LE(at), *bytes.ReadF32LE(at + 4), *bytes.ReadF32LE(at + 8));
}

// Debug drawing: the render-state words of the two passes and their colours.
constexpr std::uint32_t kFirstPassClear = 0xFF89FFDF;
constexpr std::uint32_t kFirstPassSet = 0x883818;
constexpr std::uint32_t kSecondPassClear = 0xFF49FFDF;
constexpr std::uint32_t kSecondPassSet = 0x483818;
constexpr std::uint32_t kEnabledColour = 0x80081508;
constexpr std::uint32_t kDisabledColour = 0x80150808;
constexpr std::uint32_t kSecondPassColour = 0x80030303;
constexpr std::uint32_t kDrawLayer = 3;

}  // namespace

QyCollObject_Mesh::QyCollObject_Mesh() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyCollObject_Mesh::~QyCollObject_Mesh() = default;

QY_DEFINE_CLASS(QyCollObject_Mesh, QyNodeBase, "QCMN", 208, QyPhysicsManager::Find())

// --- The stored image -----------------------------------------------------------------------

void QyCollObject_Mesh::Clear() {
  // The candidates point into m_aTriangles, so they have to go together with the triangles.
  m_aChannels.clear();
  m_aVertices.clear();
  m_aTriangles.clear();
  m_aTree.clear();
  m_aCandidates.clear();
}

bool QyCollObject_Mesh::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // ReadStored reads the fixed header without checks of its own, so a block that is too short has
  // to be turned away before it runs.
  if (bytes.Size() < STORED_MESH_SIZE) return false;
  if (!QyCollObject_Base::LoadStoredFields()) return false;
  Clear();
  if (const char* fault = ReadStored()) {
    // A fault can stop ReadStored with some arrays filled and others only resized. Emptying them
    // all keeps a half-read mesh out of the queries, and loading still succeeds, with a mesh that
    // yields no hits.
    Clear();
    const char* name = GetName() ? GetName() : "NoName";
    QyDebugLine((std::string("QyCollObject_Mesh \"") + name + "\" is malformed (" + fault +
                 "); it keeps no triangles\n")
                    .c_str());
  }
  return true;
}

const char* QyCollObject_Mesh::ReadStored() {
  // Returns null on success, else a text naming the first fault. The extents of the four arrays
  // are checked before the vectors are resized, so a wild count in the header fails before it can
  // ask for memory.
  const QyByteReader bytes = GetStoredBytes();
  m_vPosition = ReadVector(bytes, STORED_POSITION);

  // Where an array of `count` records of `size` bytes starts: the target of
  // its slot's fix-up entry, the whole array inside the block. An empty
  // array needs no target.
  const char* fault = nullptr;
  auto array = [&](std::uint32_t slot, std::uint32_t count, std::uint32_t size,
                   const char* what) -> std::optional<std::size_t> {
    if (count == 0) return std::size_t{0};
    const std::optional<std::uint32_t> target = GetRelocatedTarget(slot);
    // The product is taken in 64 bits: 0x10000000 records of 16 bytes would wrap to 0 in 32 bits
    // and seem to fit.
    if (!target || !bytes.Has(*target, std::uint64_t{count} * size)) {
      fault = what;
      return std::nullopt;
    }
    return std::size_t{*target};
  };

  const std::uint32_t channelCount = *bytes.ReadU32LE(STORED_CHANNEL_COUNT);
  const std::uint32_t vertexCount = *bytes.ReadU32LE(STORED_VERTEX_COUNT);
  const std::uint32_t triangleCount = *bytes.ReadU32LE(STORED_TRIANGLE_COUNT);
  const std::uint32_t treeCount = *bytes.ReadU32LE(STORED_TREE_COUNT);
  const auto channelsAt =
      array(STORED_CHANNELS, channelCount, QyByteReader::kPointerSlotSize, "channel slots outside the block");
  if (!channelsAt) return fault;
  const auto verticesAt =
      array(STORED_VERTICES, vertexCount, kStoredVertexSize, "vertices outside the block");
  if (!verticesAt) return fault;
  const auto trianglesAt =
      array(STORED_TRIANGLES, triangleCount, kStoredTriangleSize, "triangles outside the block");
  if (!trianglesAt) return fault;
  const auto treeAt = array(STORED_TREE, treeCount, kStoredTreeNodeSize, "tree nodes outside the block");
  if (!treeAt) return fault;
  // Child indices are 16-bit.
  if (treeCount > QyCollTreeNode::kNoChild) return "more tree nodes than child indices can name";

  // Vertices.
  m_aVertices.resize(vertexCount);
  for (std::uint32_t i = 0; i < vertexCount; ++i) {
    const std::size_t at = *verticesAt + std::size_t{i} * kStoredVertexSize;
    m_aVertices[i] = QyVector4(*bytes.ReadF32LE(at), *bytes.ReadF32LE(at + 4), *bytes.ReadF32LE(at + 8),
                               *bytes.ReadF32LE(at + 12));
  }

  // Triangles.
  m_aTriangles.resize(triangleCount);
  for (std::uint32_t i = 0; i < triangleCount; ++i) {
    const std::size_t at = *trianglesAt + std::size_t{i} * kStoredTriangleSize;
    QyCollTriangle& triangle = m_aTriangles[i];
    triangle.m_pMesh = this;
    for (std::uint32_t k = 0; k < 3; ++k) {
      triangle.m_auiVertices[k] = *bytes.ReadU32LE(at + 8 + 4 * k);
      // The line, sphere and drawing code index m_aVertices with these values unchecked, so a bad
      // index must stop the load here.
      if (triangle.m_auiVertices[k] >= vertexCount) return "a vertex index past the vertices";
    }
    triangle.m_uiIndex = *bytes.ReadU32LE(at + 20);
    // The stored index need only be in range; it is not required to match the triangle's place in
    // the array.
    if (triangle.m_uiIndex >= triangleCount) return "a triangle's own index past the triangles";
    // The tests use dot(normal, point) + offset as a signed distance, which holds for a unit
    // normal.
    triangle.m_vNormal = ReadVector(bytes, at + 24);
    triangle.m_fPlaneOffset = *bytes.ReadF32LE(at + 36);
  }

  // Data channels: a slot per channel naming its record, whose values slot
  // names one word per triangle.
  m_aChannels.resize(channelCount);
  for (std::uint32_t i = 0; i < channelCount; ++i) {
    const std::optional<std::uint32_t> record = GetRelocatedTarget(
        static_cast<std::uint32_t>(*channelsAt + std::size_t{i} * QyByteReader::kPointerSlotSize));
    if (!record || !bytes.Has(*record, kStoredChannelValues + QyByteReader::kPointerSlotSize))
      return "a channel record outside the block";
    QyCollDataChannel& channel = m_aChannels[i];
    channel.m_uiId = *bytes.ReadU32LE(*record);
    // Without triangles a channel keeps its id and an empty value list, and its values slot needs
    // no target.
    if (triangleCount == 0) continue;
    const std::optional<std::uint32_t> values = GetRelocatedTarget(*record + kStoredChannelValues);
    if (!values || !bytes.Has(*values, std::uint64_t{triangleCount} * 4))
      return "channel values outside the block";
    channel.m_aValues.resize(triangleCount);
    for (std::uint32_t k = 0; k < triangleCount; ++k)
      channel.m_aValues[k] = *bytes.ReadU32LE(*values + 4 * std::size_t{k});
  }

  // Tree nodes.
  m_aTree.resize(treeCount);
  for (std::uint32_t i = 0; i < treeCount; ++i) {
    const std::size_t at = *treeAt + std::size_t{i} * kStoredTreeNodeSize;
    QyCollTreeNode& node = m_aTree[i];
    node.m_Box.AddPoint(ReadVector(bytes, at));
    node.m_Box.AddPoint(ReadVector(bytes, at + 16));
    // SetFromPoints fills the world pair from the points at offsets 32 and 48, and that pair is
    // what both searches compare with the query.
    node.m_Box.SetFromPoints(ReadVector(bytes, at + 32), ReadVector(bytes, at + 48));
    node.m_usLeft = *bytes.ReadU16LE(at + 64);
    node.m_usRight = *bytes.ReadU16LE(at + 66);
    node.m_iTriangle = *bytes.ReadI32LE(at + 68);
    // -1 marks an inner node. The 64-bit cast keeps the comparison signed: against an unsigned
    // count, -1 would turn into 4294967295 and every inner node would be refused.
    if (node.m_iTriangle < -1 || node.m_iTriangle >= static_cast<std::int64_t>(triangleCount))
      return "a leaf triangle past the triangles";
    if (node.m_iTriangle != -1) continue;  // a leaf's children are never walked
    for (std::uint16_t child : {node.m_usLeft, node.m_usRight}) {
      if (child != QyCollTreeNode::kNoChild && child >= treeCount) return "a child index past the tree";
    }
  }

  // The walk from the root: every node reached at most once, and never more
  // pending nodes than the searches' stack holds. The searches push the
  // left child, then the right, and take the right next; a node taken while
  // `base` nodes wait keeps them waiting while its own children are pushed.
  if (treeCount != 0) {
    // Runs after the loop above because it follows child indices without checking them again.
    // Nodes that the root does not lead to are accepted, since no search gets to them.
    std::vector<std::uint8_t> reached(treeCount, 0);
    std::vector<std::pair<std::uint16_t, std::uint32_t>> pending{{0, 0}};
    while (!pending.empty()) {
      const auto [index, base] = pending.back();
      pending.pop_back();
      // Catches both a loop and a child shared by two parents. A loop would keep a search running
      // without end, and a shared child would bring in its triangles twice.
      if (reached[index]) return "a tree node reached twice";
      reached[index] = 1;
      const QyCollTreeNode& node = m_aTree[index];
      if (node.m_iTriangle != -1) continue;
      const bool hasLeft = node.m_usLeft != QyCollTreeNode::kNoChild;
      const bool hasRight = node.m_usRight != QyCollTreeNode::kNoChild;
      // A root with two children needs two slots. Its right child is taken while the left one
      // waits, so base is 1, and if that child has two children of its own the walk needs three.
      if (base + (hasLeft ? 1u : 0u) + (hasRight ? 1u : 0u) > kTreeStackSize)
        return "a tree walk deeper than its stack";
      if (hasLeft) pending.emplace_back(node.m_usLeft, base);
      if (hasRight) pending.emplace_back(node.m_usRight, base + (hasLeft ? 1u : 0u));
    }
  }
  // One slot per triangle is enough for a search without a tree, which lists each triangle once,
  // so that search need not allocate during a query.
  m_aCandidates.reserve(triangleCount);
  return nullptr;
}

int QyCollObject_Mesh::PostCreate() {
  // The back pointers must name the object that holds the triangles. ReadStored sets the same
  // value, so for a mesh it has filled this changes nothing.
  for (QyCollTriangle& triangle : m_aTriangles) triangle.m_pMesh = this;
  return 1;
}

void QyCollObject_Mesh::OnRelease() {
  // Swapping with an empty vector gives the memory back, where clear() would keep it. Triangles
  // and tree are left in place.
  std::vector<const QyCollTriangle*>().swap(m_aCandidates);
  QyCollObject_Base::OnRelease();
}

const QyCollDataChannel* QyCollObject_Mesh::FindEntryById(std::uint32_t id) const {
  // A linear search in stored order, so the first of two equal ids wins. The pointer refers into
  // m_aChannels and goes stale once the mesh is cleared or loaded again.
  for (const QyCollDataChannel& channel : m_aChannels) {
    if (channel.m_uiId == id) return &channel;
  }
  return nullptr;
}

std::uint32_t QyCollObject_Mesh::GetCollectorFlags() {
  return TheCollector().m_uiFlags;
}

void QyCollObject_Mesh::SetCollectorFlags(std::uint32_t flags) {
  // The word is shared, so turning on QY_COLLMESH_BACKFACES affects the line tests of every mesh
  // until it is set again. The sphere test does not look at it.
  TheCollector().m_uiFlags = flags;
}

void QyCollObject_Mesh::FreeCollector() {
  // Gives back the storage of the three lists and leaves the flags alone. It must not run during a
  // test, whose hit would lie in the freed memory; a later test simply allocates again.
  Collector& collector = TheCollector();
  std::vector<VertexContact>().swap(collector.m_aVertices);
  std::vector<EdgeContact>().swap(collector.m_aEdges);
  std::vector<FaceContact>().swap(collector.m_aFaces);
}

// --- Candidate searches ---------------------------------------------------------------------

bool QyCollObject_Mesh::FindCandidatesByLine(const QyCollObject_Line& line) {
  m_aCandidates.clear();
  // Without a tree every triangle is a candidate, and the exact test alone sorts them out.
  if (m_aTree.empty()) {
    for (const QyCollTriangle& triangle : m_aTriangles) m_aCandidates.push_back(&triangle);
    return !m_aCandidates.empty();
  }
  const QyVector3& p = line.GetOrigin();
  const QyVector3 e = line.EndPoint();
  const QyVector3 delta = e - p;
  const QyVector3& low = line.GetBoundingBox().GetWorldMin();
  const QyVector3& high = line.GetBoundingBox().GetWorldMax();
  // The tree was checked when read: no walk keeps more than the stack holds.
  std::uint16_t stack[kTreeStackSize];
  std::uint32_t count = 0;
  stack[count++] = 0;
  while (count != 0) {
    const QyCollTreeNode& node = m_aTree[stack[--count]];
    const QyVector3& boxLow = node.m_Box.GetWorldMin();
    const QyVector3& boxHigh = node.m_Box.GetWorldMax();
    // A cheap box against box comparison comes before the segment test. Boxes that only touch go
    // on, and a skipped node takes its whole subtree with it, so a parent's box has to enclose
    // those of its children.
    if (low.x > boxHigh.x || low.y > boxHigh.y || low.z > boxHigh.z || high.x < boxLow.x ||
        high.y < boxLow.y || high.z < boxLow.z)
      continue;
    // The two Contains calls keep a node whose box holds either end of the line even if the
    // segment test reports no crossing.
    if (!node.m_Box.IntersectsSegment(p, delta) && !node.m_Box.Contains(p) && !node.m_Box.Contains(e))
      continue;
    if (node.m_iTriangle >= 0) {
      m_aCandidates.push_back(&m_aTriangles[static_cast<std::uint32_t>(node.m_iTriangle)]);
      continue;
    }
    // The left child goes on first and the right is taken next. The depth check in ReadStored
    // counts on this order, so the two have to change together.
    if (node.m_usLeft != QyCollTreeNode::kNoChild && count < kTreeStackSize) stack[count++] = node.m_usLeft;
    if (node.m_usRight != QyCollTreeNode::kNoChild && count < kTreeStackSize) stack[count++] = node.m_usRight;
  }
  return !m_aCandidates.empty();
}

bool QyCollObject_Mesh::FindCandidatesBySphere(const QyVector3& centre, float radius) {
  m_aCandidates.clear();
  if (m_aTree.empty()) {
    for (const QyCollTriangle& triangle : m_aTriangles) m_aCandidates.push_back(&triangle);
    // True even for a mesh without triangles; the caller's loop then has nothing to visit, so the
    // query still ends with no hits.
    return true;
  }
  std::uint16_t stack[kTreeStackSize];
  std::uint32_t count = 0;
  stack[count++] = 0;
  while (count != 0) {
    const QyCollTreeNode& node = m_aTree[stack[--count]];
    const QyVector3& boxLow = node.m_Box.GetWorldMin();
    const QyVector3& boxHigh = node.m_Box.GetWorldMax();
    // Compares the box with the cube around the sphere, so some misses pass: with radius 1 at the
    // origin, a box starting at (0.9,0.9,0.9) is kept although its corner is about 1.56 away. The
    // exact test drops such triangles later. Negating the whole condition also skips the node when
    // a value is NaN.
    if (!(boxLow.x - centre.x <= radius && boxLow.y - centre.y <= radius && boxLow.z - centre.z <= radius &&
          boxHigh.x - centre.x >= -radius && boxHigh.y - centre.y >= -radius &&
          boxHigh.z - centre.z >= -radius))
      continue;
    if (node.m_iTriangle >= 0) {
      m_aCandidates.push_back(&m_aTriangles[static_cast<std::uint32_t>(node.m_iTriangle)]);
      continue;
    }
    if (node.m_usLeft != QyCollTreeNode::kNoChild && count < kTreeStackSize) stack[count++] = node.m_usLeft;
    if (node.m_usRight != QyCollTreeNode::kNoChild && count < kTreeStackSize) stack[count++] = node.m_usRight;
  }
  return !m_aCandidates.empty();
}

// --- The line test --------------------------------------------------------------------------

int QyCollObject_Mesh::CollideWithLine(QyCollObject_Line* line, QyCollHit* hits, QyCollQuery* query) {
  QyCollObject_Line& local = LocalLine();
  if (const std::optional<QyMatrix44> inverse = IntoBodySpace()) {
    // Both ends are transformed and the direction is derived from them, which keeps the two
    // consistent.
    const QyVector3 start = QyVector3::TransformPoint(line->GetOrigin(), *inverse);
    const QyVector3 end = QyVector3::TransformPoint(line->EndPoint(), *inverse);
    QyVector3 direction = end - start;
    direction.Normalise();
    local.m_vOrigin = start;
    local.m_vDirection = direction;
    // The length is carried over rather than measured again, which presumes a body matrix without
    // scale. Distances along the local line then equal those in the world.
    local.m_fLength = line->GetLength();
    // A box aligned to the world axes is of no use after a rotation, so it is rebuilt from the
    // moved ends.
    local.m_Bounds.SetFromPoints(start, end);
  } else {
    local.m_vOrigin = line->GetOrigin();
    local.m_vDirection = line->GetDirection();
    local.m_fLength = line->GetLength();
    local.m_Bounds = line->GetBoundingBox();
  }
  if (FindCandidatesByLine(local)) {
    for (const QyCollTriangle* triangle : m_aCandidates) {
      // The stop flag is read again before each triangle, so a callback that sets it ends the
      // loop. Contacts found up to then are still returned.
      if (query && query->m_uiStop) break;
      TestLine(*triangle, local, line, query);
    }
  }
  // Runs even without candidates, since it is also what leaves the shared lists empty for the next
  // test.
  return Collect(hits, line);
}

bool QyCollObject_Mesh::TestLine(const QyCollTriangle& triangle, const QyCollObject_Line& local,
                                 QyCollObject_Line* line, QyCollQuery* query) {
  const QyVector3& n = triangle.m_vNormal;
  const float d = triangle.m_fPlaneOffset;
  const QyVector3& p = local.GetOrigin();
  const QyVector3& u = local.GetDirection();
  const float length = local.GetLength();
  // 1-3. Where the line meets the plane, from the front or (when switched
  // on) from behind.
  float t = 0.0f;
  std::uint32_t backFace = 0;
  // Positive when the line runs against the normal, that is, when it comes from the front.
  const float denominator = QyVector3::Dot(n, -u);
  if (denominator >= 1e-10f) {
    // Height above the plane over the rate of approach. With the plane z = 0, normal (0,0,1),
    // origin (0,0,5) and direction (0,0,-1), t is 5 / 1 = 5.
    t = (QyVector3::Dot(n, p) + d) / denominator;
  } else {
    if ((TheCollector().m_uiFlags & QY_COLLMESH_BACKFACES) == 0) return false;
    backFace = 1;
    const float along = QyVector3::Dot(n, u);
    // A line parallel to the plane fails the front test as well and ends here, before the
    // division.
    if (along < 1e-10f) return false;
    const QyVector3 e = local.EndPoint();
    // Measured back from the far end: origin (0,0,-2), direction (0,0,1) and length 8 put the end
    // 6 above the plane z = 0, so t = 8 - 6 = 2.
    t = length - (QyVector3::Dot(n, e) + d) / along;
  }
  // Both ends count: a line that starts or stops exactly on the plane still hits.
  if (t < 0.0f || t > length) return false;
  // 4. Inside every edge, edges included.
  const QyVector3 x = p + QyVector3::Scale(t, u);
  const QyVector4* corners[3] = {&m_aVertices[triangle.m_auiVertices[0]],
                                 &m_aVertices[triangle.m_auiVertices[1]],
                                 &m_aVertices[triangle.m_auiVertices[2]]};
  for (int k = 0; k < 3; ++k) {
    const QyVector3 a = Point(*corners[k]);
    const QyVector3 b = Point(*corners[(k + 1) % 3]);
    // The cross product points out of the triangle when the corners run counter-clockwise seen
    // from the normal's side. For a = (0,0,0), b = (1,0,0) and normal (0,0,1) it is (0,-1,0), so a
    // point at y = -1 gives 1 and is refused.
    if (QyVector3::Dot(x - b, QyVector3::Cross(b - a, n)) > 0.0f) return false;
  }
  // 5. The face contact.
  FaceContact& contact = Append(TheCollector().m_aFaces);
  for (int k = 0; k < 3; ++k) contact.m_auiVertices[k] = triangle.m_auiVertices[k];
  contact.m_vNormal = n;
  QyCollHit& hit = contact.m_Hit;
  // Stays in mesh space, unlike the two points set below.
  hit.m_vLocalPoint = x;
  hit.m_fDistance = t;
  hit.m_pTriangle = &triangle;
  for (int k = 0; k < 3; ++k) hit.m_apVertices[k] = corners[k];
  hit.m_uiBackFace = backFace;
  const QySgRigidBodyNode* body = GetOwnerBody();
  hit.m_ptrNode.Reset(body ? body->GetAttachedNode() : nullptr);
  hit.m_pFirstShape = line;
  hit.m_pSecondShape = this;
  // 6. In world space through the attached node.
  const QyMatrix44* world = AttachedWorld(body);
  const QyVector3 point = world ? QyVector3::TransformPoint(x, *world) : x;
  // A line meets the triangle in one point, so both are the same. They are in world space before
  // the callback runs, whereas the sphere test converts its points after it.
  hit.m_vFirstPoint = point;
  hit.m_vSecondPoint = point;
  // 7.
  if (query && query->m_pCallback) query->m_pCallback->OnHit(query, &hit);
  return true;
}

// --- The sphere test ------------------------------------------------------------------------

int QyCollObject_Mesh::CollideWithSphere(QyCollObject_Sphere* sphere, QyCollHit* hits, QyCollQuery* query) {
  // The sphere moves into the body's space for the test and back after it.
  const QyVector3 worldCentre = sphere->GetCentre();
  const std::optional<QyMatrix44> inverse = IntoBodySpace();
  if (inverse) sphere->SetPosition(QyVector3::TransformPoint(worldCentre, *inverse), QyMatrix44());
  // Read again after the move, so from here on the centre is in mesh space. The radius is used as
  // it is, which again presumes a matrix without scale.
  const QyVector3 centre = sphere->GetCentre();
  const float radius = sphere->GetRadius();
  if (FindCandidatesBySphere(centre, radius)) {
    for (const QyCollTriangle* triangle : m_aCandidates) {
      if (query && query->m_uiStop) break;
      TestSphere(*triangle, centre, radius, sphere, query);
    }
  }
  // Puts back the saved centre instead of transforming the moved one, so no rounding builds up.
  // Until this line a callback sees the sphere in the body's space.
  if (inverse) sphere->SetPosition(worldCentre, QyMatrix44());
  return Collect(hits, sphere);
}

bool QyCollObject_Mesh::TestSphere(const QyCollTriangle& triangle, const QyVector3& c, float r,
                                   QyCollObject_Sphere* sphere, QyCollQuery* query) {
  const QyVector3& n = triangle.m_vNormal;
  // 1. The centre's signed distance from the plane.
  const float v = QyVector3::Dot(n, c) + triangle.m_fPlaneOffset;
  // The absolute value lets a centre behind the plane count too, so triangles are solid from both
  // sides for spheres.
  if (r < std::fabs(v)) return false;
  // The squared radius of the circle in which the sphere cuts the plane: r = 5 and v = 3 give 16,
  // a circle of radius 4.
  const float w = r * r - v * v;
  const float r2 = r * r;
  Collector& collector = TheCollector();

  // A vertex contact at vertex `index`; none within 0.0001 of the centre,
  // nor when the ray back through the sphere misses it by rounding.
  auto vertexContact = [&](std::uint32_t index) {
    const QyVector3 vertex = Point(m_aVertices[index]);
    const float distance = QyVector3::Length(c - vertex);
    if (distance < 0.0001f) return false;
    // The second point is where a ray from the vertex against the normal leaves the sphere, the
    // first being the vertex itself.
    const std::optional<QyVector3> deepest = FarIntersection(vertex, -n, c, r);
    if (!deepest) return false;
    VertexContact& contact = Append(collector.m_aVertices);
    contact.m_uiVertex = index;
    contact.m_Hit.m_vFirstPoint = vertex;
    contact.m_Hit.m_vSecondPoint = *deepest;
    contact.m_Hit.m_fDistance = distance;
    FinishSphereContact(contact.m_Hit, triangle, sphere, query);
    return true;
  };

  // 2-3. A centre outside an edge: that edge decides.
  for (int k = 0; k < 3; ++k) {
    const std::uint32_t ia = triangle.m_auiVertices[k];
    const std::uint32_t ib = triangle.m_auiVertices[(k + 1) % 3];
    const QyVector3 a = Point(m_aVertices[ia]);
    const QyVector3 b = Point(m_aVertices[ib]);
    const QyVector3 e = b - a;
    const QyVector3 toCentre = c - a;
    // Cross(e, n) points outward and is as long as the edge, so s is the outward distance times
    // that length. For a = (0,0,0), b = (4,0,0), n = (0,0,1) and c = (1,-3,2), s is 12.
    const float s = QyVector3::Dot(toCentre, QyVector3::Cross(e, n));
    if (!(s > 0.0f)) continue;
    const float ee = QyVector3::Dot(e, e);
    // Squared distance from the edge's line within the plane, 144 / 16 = 9 in that example. With r
    // = 4 and v = 2, w is 12, so the circle reaches the edge's line and the test goes on.
    if (s * s / ee > w) return false;
    const float m = QyVector3::Dot(e, toCentre);
    // The centre projects to a point before the edge's start, so only that vertex can be nearest.
    if (m < 0.0f) {
      if (QyVector3::Dot(toCentre, toCentre) > r2) return false;
      return vertexContact(ia);
    }
    // As m is not negative here, this asks whether the projection stops at or before b. In the
    // example m = 4 and 16 / 16 = 1 is within 16, so t becomes 4 / 16 = 0.25 and the nearest point
    // is (1,0,0).
    if (m * m / ee <= ee) {
      if (QyVector3::Dot(toCentre, toCentre) - m * m / ee > r2) return false;
      // 5. The edge contact.
      const float t = m / ee;
      const QyVector3 first = QyVector3::Scale(1.0f - t, a) + QyVector3::Scale(t, b);
      const std::optional<QyVector3> deepest = FarIntersection(first, -n, c, r);
      if (!deepest) return false;
      EdgeContact& contact = Append(collector.m_aEdges);
      contact.m_auiVertices[0] = ia;
      contact.m_auiVertices[1] = ib;
      contact.m_Hit.m_vFirstPoint = first;
      contact.m_Hit.m_vSecondPoint = *deepest;
      contact.m_Hit.m_fDistance = QyVector3::Length(c - first);
      FinishSphereContact(contact.m_Hit, triangle, sphere, query);
      return true;
    }
    // The projection lies past b, which leaves the end vertex as the nearest point.
    const QyVector3 toEnd = c - b;
    if (QyVector3::Dot(toEnd, toEnd) > r2) return false;
    return vertexContact(ib);
  }

  // 4. The face contact.
  FaceContact& contact = Append(collector.m_aFaces);
  for (int k = 0; k < 3; ++k) contact.m_auiVertices[k] = triangle.m_auiVertices[k];
  contact.m_vNormal = n;
  // The foot lies in the plane and the second point is the sphere's lowest against the normal.
  // With v = 3 and r = 5 that point is 2 below the plane.
  const QyVector3 foot = c - QyVector3::Scale(v, n);
  contact.m_Hit.m_vFirstPoint = foot;
  contact.m_Hit.m_vSecondPoint = c - QyVector3::Scale(r, n);
  contact.m_Hit.m_fDistance = QyVector3::Length(c - foot);
  FinishSphereContact(contact.m_Hit, triangle, sphere, query);
  return true;
}

void QyCollObject_Mesh::FinishSphereContact(QyCollHit& hit, const QyCollTriangle& triangle,
                                            QyCollObject_Sphere* sphere, QyCollQuery* query) {
  hit.m_pFirstShape = sphere;
  hit.m_pSecondShape = this;
  hit.m_pTriangle = &triangle;
  for (int k = 0; k < 3; ++k) hit.m_apVertices[k] = &m_aVertices[triangle.m_auiVertices[k]];
  // The callback comes before the conversion below, so it gets both points in mesh space, with the
  // sphere as the first shape and the mesh as the second.
  if (query && query->m_pCallback) query->m_pCallback->OnHit(query, &hit);
  if (const QyMatrix44* world = AttachedWorld(GetOwnerBody())) {
    hit.m_vFirstPoint = QyVector3::TransformPoint(hit.m_vFirstPoint, *world);
    hit.m_vSecondPoint = QyVector3::TransformPoint(hit.m_vSecondPoint, *world);
  }
}

// --- Collection -----------------------------------------------------------------------------

int QyCollObject_Mesh::Collect(QyCollHit* hits, QyCollObject_Base* queryShape) {
  Collector& collector = TheCollector();
  std::uint32_t count = 0;
  auto take = [&](const QyCollHit& hit) {
    // The caller's array needs room for kMaxHits entries. Contacts past that are dropped, and
    // since vertices are taken first, then edges, then faces, the faces go first. Nothing is
    // sorted by distance.
    if (count == kMaxHits) return;
    QyCollHit& out = hits[count++];
    out = hit;
    // The returned copy names the mesh first and the query shape second, the reverse of what the
    // callback saw.
    out.m_pFirstShape = this;
    out.m_pSecondShape = queryShape;
  };
  for (const VertexContact& contact : collector.m_aVertices) take(contact.m_Hit);
  for (const EdgeContact& contact : collector.m_aEdges) take(contact.m_Hit);
  for (const FaceContact& contact : collector.m_aFaces) take(contact.m_Hit);
  // clear() keeps the storage, so later tests can reuse it without allocating.
  collector.m_aVertices.clear();
  collector.m_aEdges.clear();
  collector.m_aFaces.clear();
  return static_cast<int>(count);
}

// --- The rest of the collision interface ----------------------------------------------------

int QyCollObject_Mesh::Collide(QyCollObject_Base* other, QyCollHit* hits, QyCollQuery* query) {
  // The second half of double dispatch is in the other shape. A line's CollideWithMesh, for
  // example, comes back to CollideWithLine here.
  return other->CollideWithMesh(this, hits, query);
}

int QyCollObject_Mesh::CollideWithMesh(QyCollObject_Mesh* /*mesh*/, QyCollHit* /*hits*/,
                                       QyCollQuery* /*query*/) {
  // Two meshes are not tested against each other, and `hits` is left untouched.
  return 0;
}

int QyCollObject_Mesh::CollideWithFourthKind(QyCollObject_Base* /*shape*/, QyCollHit* /*hits*/,
                                             QyCollQuery* /*query*/) {
  return 0;
}

int QyCollObject_Mesh::PushPointOut(QyVector3& /*point*/, float /*unused*/) {
  return 0;
}

void QyCollObject_Mesh::SetPosition(const QyVector3& position, const QyMatrix44& /*orientation*/) {
  // Only the stored position changes. The line and sphere tests take their transform from the
  // body, so this does not move the triangles they see.
  m_vPosition = position;
}

void QyCollObject_Mesh::GetBounds(QyVector3& min, QyVector3& max) const {
  // Without a tree both outputs keep what the caller put in them. Otherwise node 0, the root,
  // supplies the box.
  if (m_aTree.empty()) return;
  min = m_aTree[0].m_Box.GetLocalMin();
  max = m_aTree[0].m_Box.GetLocalMax();
}

void QyCollObject_Mesh::GetInertiaTensor(QyMatrix44& out) const {
  // Only the upper 3x3 block is written; the other cells of `out` stay as they were.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.m[r][c] = r == c ? 1.0f : 0.0f;
}

// --- Debug drawing --------------------------------------------------------------------------

void QyCollObject_Mesh::DebugRender() {
  const auto* definition = dynamic_cast<const QyDefCollisionNode*>(GetOwner());
  // A mesh whose owner is not a collision definition is drawn in the disabled colour.
  const bool enabled = definition && (definition->GetCollisionGroup() & QY_BODY_ENABLED) != 0;
  DrawTriangles(0, enabled ? kEnabledColour : kDisabledColour);
  DrawTriangles(1, kSecondPassColour);
}

void QyCollObject_Mesh::DrawTriangles(int pass, std::uint32_t colour) {
  QyDebugDraw* debug = QyDebugDraw::Find();
  if (!debug || m_aTriangles.empty()) return;
  QyNodePtr material;
  if (QyMaterialManagerBase* materials = QyMaterialManagerBase::Find()) {
    material = materials->AllocTempMaterial();
    if (auto* node = dynamic_cast<QyDefMaterialNode*>(material.Get())) {
      // The word is read, masked and written back, so bits outside the pass's two masks keep the
      // material's values. Without a material manager the draw goes ahead with a null material.
      const std::uint32_t word = node->GetRenderStateWord();
      node->SetRenderStateWord(pass == 0 ? (word & kFirstPassClear) | kFirstPassSet
                                         : (word & kSecondPassClear) | kSecondPassSet);
    }
  }
  const QyCollDataChannel* surface = m_aChannels.empty() ? nullptr : &m_aChannels[0];
  std::vector<QyVector3> positions;
  std::vector<QyRGBA> colours;
  positions.reserve(3 * kDrawBatchTriangles);
  colours.reserve(3 * kDrawBatchTriangles);
  const std::uint32_t total = GetTriangleCount();
  for (std::uint32_t first = 0; first < total; first += kDrawBatchTriangles) {
    // Comparing what is left avoids adding past the end: 250 triangles in batches of 100 would end
    // at 100, 200 and 250.
    const std::uint32_t end = total - first < kDrawBatchTriangles ? total : first + kDrawBatchTriangles;
    positions.clear();
    colours.clear();
    for (std::uint32_t i = first; i < end; ++i) {
      const QyCollTriangle& triangle = m_aTriangles[i];
      // A value other than 0 keeps only the colour's top byte and sets the lowest to the value
      // plus 20, modulo 256: 3 on 0x80081508 gives 0x80000017. A value of 0 leaves the pass
      // colour.
      std::uint32_t vertexColour = colour;
      // The first channel's value (by the triangle's place in the array) tints it.
      if (surface && i < surface->m_aValues.size() && surface->m_aValues[i] != 0)
        vertexColour = (colour & 0xFF000000u) | ((surface->m_aValues[i] + 20u) & 0xFFu);
      for (std::uint32_t k = 0; k < 3; ++k) {
        // The list has no indices, so shared corners are repeated, and the positions go out in
        // mesh space.
        positions.push_back(Point(m_aVertices[triangle.m_auiVertices[k]]));
        colours.push_back(QyRGBA(vertexColour));
      }
    }
    const auto count = static_cast<std::uint32_t>(positions.size());
    debug->DrawPrimitives(material, positions.data(), colours.data(), count, count, QY_PRIMITIVE_TRIANGLELIST,
                          kDrawLayer);
  }
}
