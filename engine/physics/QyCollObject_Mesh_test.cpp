/*
 * Builds small stored mesh images in memory, loads them and compares what the collision mesh makes
 * of them with results worked out by hand. The tests first cover reading, both of sound images and
 * of images damaged one field at a time, then line and sphere contacts straight against a mesh,
 * then the same queries through a physics manager with bodies, and last the debug drawing. Most
 * load through LoadCollisionMesh and keep the returned handle while they use the mesh pointer from
 * AsMesh. The collector flags are shared by all meshes, so the fixture clears them after each
 * test.
 */
#include "engine/physics/QyCollObject_Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/QySgTransformNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Sphere.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyCollisionCallback.h"
#include "engine/physics/QyDefCollisionNode.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "platform/Platform.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/TestPlatform.h"

namespace {

const QyVector3 kUp(0.0f, 1.0f, 0.0f);
const QyVector3 kDown(0.0f, -1.0f, 0.0f);

// One triangle in the plane y = 0 facing +y.
CollisionMeshBuilder OneTriangle() {
  CollisionMeshBuilder builder;
  // The order of the corners sets the facing: (0, 0, 2) x (2, 0, 0) = (0, 4, 0), which points to
  // +y. Swapping the last two would turn the triangle over and reverse the front and back cases
  // below. The hypotenuse is x + z = 2, so (0.5, 0.5) lies inside and (1.5, 1.5) outside.
  builder.Triangle(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 2.0f), QyVector3(2.0f, 0.0f, 0.0f));
  return builder;
}

// Counts the contacts it is shown; may stop the query at the first.
class CountingCallback : public QyCollisionCallback {
 public:
  void OnHit(QyCollQuery* query, QyCollHit* hit) override {
    ++calls;
    // Copies the point as it is at the moment of the call. A record may still be moved into world
    // space afterwards, so this can differ from the point the query finally returns.
    points.push_back(hit->m_vFirstPoint);
    // The mesh sees the flag after the callback returns, so the contact just shown still counts.
    // The flag stays set in the query; a query used again would need it cleared.
    if (stopAtFirst) query->m_uiStop = 1;
  }
  int calls = 0;
  bool stopAtFirst = false;
  std::vector<QyVector3> points;
};

class QyCollObject_MeshTest : public ::testing::Test {
 protected:
  // The flags are static and outlive a test. A failed ASSERT leaves the test body early, possibly
  // with the back-face switch set, and the destructor still runs then.
  ~QyCollObject_MeshTest() override { QyCollObject_Mesh::SetCollectorFlags(0); }

  // The line from `start` to `end` against `mesh`, with no body.
  static int Line(QyCollObject_Mesh* mesh, const QyVector3& start, const QyVector3& end, QyCollHit* hits,
                  QyCollQuery* query = nullptr) {
    // The line lives only for this call, so a test that checks a record's m_pSecondShape must make
    // its own line instead of using this helper.
    QyCollObject_Line line(start, end);
    return line.Collide(mesh, hits, query);
  }
  static int Sphere(QyCollObject_Mesh* mesh, const QyVector3& centre, float radius, QyCollHit* hits,
                    QyCollQuery* query = nullptr) {
    QyCollObject_Sphere sphere(radius, centre);
    const int count = sphere.Collide(mesh, hits, query);
    // Only the first `count` records were written, so only these can name the local sphere.
    for (int i = 0; i < count; ++i) hits[i].m_pSecondShape = nullptr;  // the sphere dies here
    return count;
  }
};

TEST_F(QyCollObject_MeshTest, ReadsTheStoredImage) {
  // A grid of 2 by 1 cells has 3 x 2 = 6 vertices and two triangles per cell, so 4 triangles. A
  // binary tree with one leaf per triangle then has 2 x 4 - 1 = 7 nodes.
  CollisionMeshBuilder builder = CollisionMeshBuilder::Grid(2, 1);
  // Each channel needs one value per triangle, four here. Channel 7 is added first, so it must
  // come back as channel 0.
  builder.Channel(7, {1, 2, 3, 4}).Channel(9001, {10, 20, 30, 40}).Name("Floor");
  QyNodePtr handle = LoadCollisionMesh(builder.Build());
  QyCollObject_Mesh* mesh = AsMesh(handle);
  ASSERT_NE(mesh, nullptr);
  EXPECT_STREQ(mesh->GetName(), "Floor");
  EXPECT_EQ(mesh->GetVertexCount(), 6u);
  ASSERT_EQ(mesh->GetTriangleCount(), 4u);
  EXPECT_EQ(mesh->GetTreeNodeCount(), 7u);
  for (std::uint32_t i = 0; i < 4; ++i) {
    const QyCollTriangle& triangle = mesh->GetTriangle(i);
    EXPECT_EQ(triangle.m_pMesh, mesh);
    EXPECT_EQ(triangle.m_uiIndex, i);
    EXPECT_EQ(triangle.m_vNormal.y, 1.0f);
    EXPECT_EQ(triangle.m_fPlaneOffset, 0.0f);
  }
  EXPECT_EQ(mesh->GetTriangle(3).m_auiVertices[2], 5u);
  const QyCollDataChannel* surface = mesh->FindEntryById(9001);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->m_aValues, (std::vector<std::uint32_t>{10, 20, 30, 40}));
  EXPECT_EQ(mesh->FindEntryById(7), &mesh->GetChannel(0));
  EXPECT_EQ(mesh->FindEntryById(8), nullptr);

  // The bounds are the root's; without a tree the outputs stay as they were.
  QyVector3 low(-9.0f, -9.0f, -9.0f), high(9.0f, 9.0f, 9.0f);
  // The corners start at values outside the grid, so a bound that is left unwritten shows up in
  // the checks.
  mesh->GetBounds(low, high);
  EXPECT_EQ(low.x, 0.0f);
  EXPECT_EQ(high.x, 2.0f);
  EXPECT_EQ(high.z, 1.0f);
  QyNodePtr flat = LoadCollisionMesh(CollisionMeshBuilder::Grid(1, 1).WithTree(false).Build());
  low = QyVector3(-9.0f, -9.0f, -9.0f);
  AsMesh(flat)->GetBounds(low, high);
  EXPECT_EQ(low.x, -9.0f);
  QyMatrix44 inertia;
  // An off-diagonal entry is spoiled first, so that the check proves the whole matrix is written
  // and does not pass on the matrix's starting values.
  inertia.m[0][1] = 5.0f;
  mesh->GetInertiaTensor(inertia);
  EXPECT_EQ(inertia.m[0][1], 0.0f);
  EXPECT_EQ(inertia.m[2][2], 1.0f);
}

// A chain of `inner` inner nodes, each with a leaf on its left and the next
// inner node on its right, written over the tree of a mesh of 100 triangles:
// the walk keeps one more pending leaf per level.
void WriteChain(std::vector<std::uint8_t>& image, const CollisionMeshBuilder& builder, std::uint32_t inner) {
  const std::uint32_t tree = builder.TreeOffset();
  // Nodes are handed out in pairs after the root: level 0 is node 0 with leaf 1 and child 2, level
  // 1 is node 2 with leaf 3 and child 4. A chain of `inner` levels takes 2 x inner + 1 nodes, and
  // the tree being overwritten must have at least that many.
  std::uint32_t next = 1;
  for (std::uint32_t i = 0, node = 0; i < inner; ++i) {
    const std::uint32_t leaf = next++;
    const std::uint32_t child = next++;
    // A stored node is 72 bytes: four corners of 16 bytes each, then the left child at 64, the
    // right child at 66 and the triangle at 68.
    CollisionMeshBuilder::PutU16(image, tree + 72 * node + 64, static_cast<std::uint16_t>(leaf));
    CollisionMeshBuilder::PutU16(image, tree + 72 * node + 66, static_cast<std::uint16_t>(child));
    // -1 marks an inner node. It also replaces the triangle 0 that the previous level wrote here
    // while this node still counted as a leaf.
    CollisionMeshBuilder::PutU32(image, tree + 72 * node + 68, 0xFFFFFFFFu);
    for (std::uint32_t at : {node, leaf, child}) {
      // Every box spans the whole grid.
      for (std::uint32_t corner = 0; corner < 4; ++corner) {
        // Corners 0 and 2 are the low ones (0, 0, 0), corners 1 and 3 the high ones (10, 0, 5).
        // That fills both stored pairs of a box alike, so no box can cut the walk short.
        const std::uint32_t x = corner % 2 == 0 ? 0 : 10, z = corner % 2 == 0 ? 0 : 5;
        CollisionMeshBuilder::PutF32(image, tree + 72 * at + 16 * corner, static_cast<float>(x));
        CollisionMeshBuilder::PutF32(image, tree + 72 * at + 16 * corner + 4, 0.0f);
        CollisionMeshBuilder::PutF32(image, tree + 72 * at + 16 * corner + 8, static_cast<float>(z));
      }
    }
    // Both new nodes are written as leaves of triangle 0. The next level turns `child` into an
    // inner node, and after the last level it stays a leaf, so the chain ends with inner + 1
    // leaves.
    for (std::uint32_t end : {leaf, child}) {
      CollisionMeshBuilder::PutU16(image, tree + 72 * end + 64, 0xFFFF);
      CollisionMeshBuilder::PutU16(image, tree + 72 * end + 66, 0xFFFF);
      CollisionMeshBuilder::PutU32(image, tree + 72 * end + 68, 0);
    }
    node = child;
  }
}

TEST_F(QyCollObject_MeshTest, MalformedImagesKeepNoTrianglesAndAreLoggedByName) {
  using Damage = std::function<void(std::vector<std::uint8_t>&, const CollisionMeshBuilder&)>;
  // Makes a damage that overwrites one 32-bit field at a fixed offset. The inner lambda captures
  // by value because it outlives the call that made it.
  auto put = [](std::uint32_t at, std::uint32_t value) {
    return [=](std::vector<std::uint8_t>& image, const CollisionMeshBuilder&) {
      CollisionMeshBuilder::PutU32(image, at, value);
    };
  };
  const struct {
    const char* what;
    Damage damage;
  } cases[] = {
      {"vertex count past the block", put(QyCollObject_Mesh::STORED_VERTEX_COUNT, 0x10000000)},
      // 0xFFFFFFFF x 40 bytes does not wrap in 64 bits.
      {"triangle count past the block", put(QyCollObject_Mesh::STORED_TRIANGLE_COUNT, 0xFFFFFFFFu)},
      {"tree count past the block", put(QyCollObject_Mesh::STORED_TREE_COUNT, 0x08000000)},
      {"channel count past the block", put(QyCollObject_Mesh::STORED_CHANNEL_COUNT, 0x20000000)},
      {"vertices running out of the block",
       [](std::vector<std::uint8_t>& image, const CollisionMeshBuilder&) {
         // The vertex array now starts 8 bytes before the end of the block, less than even one
         // vertex of 16 bytes. The pointer itself is still inside, so only a check of the array's
         // whole length catches this.
         CollisionMeshBuilder::RetargetFixup(image, QyCollObject_Mesh::STORED_VERTICES,
                                             static_cast<std::uint32_t>(image.size() - 8));
       }},
      {"a vertex index past the vertices",
       [](std::vector<std::uint8_t>& image, const CollisionMeshBuilder& b) {
         // Triangle 1 starts 40 bytes in, and 12 bytes into it lies one of its vertex indices. The
         // mesh has vertices 0 to 5, so 6 is the first index out of range.
         CollisionMeshBuilder::PutU32(image, b.TrianglesOffset() + 40 + 12, 6);
       }},
      {"an own index past the triangles",
       [](std::vector<std::uint8_t>& image, const CollisionMeshBuilder& b) {
         // The own index sits at 20 in a triangle record. It indexes the data channels, so a value
         // of 4 would read past the four values of a channel.
         CollisionMeshBuilder::PutU32(image, b.TrianglesOffset() + 40 * 3 + 20, 4);
       }},
      {"a channel record out of the block",
       [](std::vector<std::uint8_t>& image, const CollisionMeshBuilder& b) {
         // A channel record needs 24 bytes: the slot of its values starts at 16 and takes 8. With
         // 20 bytes left, the id fits but the slot does not.
         CollisionMeshBuilder::RetargetFixup(image, b.ChannelSlotsOffset(),
                                             static_cast<std::uint32_t>(image.size() - 20));
       }},
      {"channel values running out of the block",
       [](std::vector<std::uint8_t>& image, const CollisionMeshBuilder& b) {
         // Four values need 16 bytes and only 12 are left.
         CollisionMeshBuilder::RetargetFixup(image, b.ChannelRecordOffset(0) + 16,
                                             static_cast<std::uint32_t>(image.size() - 12));
       }},
      {"a child past the tree",
       [](std::vector<std::uint8_t>& image, const CollisionMeshBuilder& b) {
         // The tree has nodes 0 to 6, so 7 is the first child index out of range.
         CollisionMeshBuilder::PutU16(image, b.TreeOffset() + 66, 7);
       }},
      {"a negative child other than none",
       [](std::vector<std::uint8_t>& image, const CollisionMeshBuilder& b) {
         // Only 0xFFFF means no child. 0xFFFE must fail as an index out of range and not pass as a
         // second way to say none.
         CollisionMeshBuilder::PutU16(image, b.TreeOffset() + 64, 0xFFFE);
       }},
      {"a node reached twice",
       [](std::vector<std::uint8_t>& image, const CollisionMeshBuilder& b) {
         CollisionMeshBuilder::PutU16(image, b.TreeOffset() + 66, 1);  // right = left
       }},
      {"a cycle back to the root",
       [](std::vector<std::uint8_t>& image, const CollisionMeshBuilder& b) {
         // Makes the root the right child of node 1. Each index is in range by itself, so the
         // fault shows only when the reader follows the links; a walk of such a tree would not
         // end.
         CollisionMeshBuilder::PutU16(image, b.TreeOffset() + 72 + 66, 0);
       }},
      {"a leaf triangle past the triangles",
       [](std::vector<std::uint8_t>& image, const CollisionMeshBuilder& b) {
         CollisionMeshBuilder::PutU32(image, b.TreeOffset() + 72 * 2 + 68, 4);
       }},
      {"a leaf triangle below -1",
       [](std::vector<std::uint8_t>& image, const CollisionMeshBuilder& b) {
         // 0xFFFFFFFE is -2 as a signed index. Only -1 stands for an inner node.
         CollisionMeshBuilder::PutU32(image, b.TreeOffset() + 72 * 2 + 68, 0xFFFFFFFEu);
       }},
  };
  for (const auto& c : cases) {
    CollisionMeshBuilder builder = CollisionMeshBuilder::Grid(2, 1);
    builder.Channel(9001, {1, 2, 3, 4}).Name("Broken");
    // Each case damages a fresh image, so one fault cannot hide another.
    std::vector<std::uint8_t> image = builder.Build();
    c.damage(image, builder);
    // The platform collects the debug text of this case alone, so the message looked for below
    // cannot come from an earlier case.
    TestPlatform headless;
    platform::CurrentPlatformScope current(headless);
    QyNodePtr handle = LoadCollisionMesh(image);
    QyCollObject_Mesh* mesh = AsMesh(handle);
    // A malformed image still gives an object; only its geometry is dropped. Each of the four
    // counts must be 0, since arrays kept in part could be indexed by what remains of the others.
    ASSERT_NE(mesh, nullptr) << c.what;
    EXPECT_EQ(mesh->GetTriangleCount(), 0u) << c.what;
    EXPECT_EQ(mesh->GetTreeNodeCount(), 0u) << c.what;
    EXPECT_EQ(mesh->GetVertexCount(), 0u) << c.what;
    EXPECT_EQ(mesh->GetChannelCount(), 0u) << c.what;
    EXPECT_NE(headless.debugText().find("\"Broken\" is malformed"), std::string::npos) << c.what;
    QyCollHit hits[4];
    // In the undamaged grid this line meets triangle 0 from the front, as 0.5 + 0.25 < 1. The
    // result 0 therefore comes from the dropped geometry.
    EXPECT_EQ(Line(mesh, QyVector3(0.5f, 1.0f, 0.25f), QyVector3(0.5f, -1.0f, 0.25f), hits), 0) << c.what;
  }
  // A block too short for a mesh is refused outright.
  std::vector<std::uint8_t> shortBlock = OneTriangle().Build();
  // 200 bytes is less than the 208 of STORED_MESH_SIZE. The fixup count is cleared and the word at
  // 12 gets the new length, so that the block agrees with its cut size.
  shortBlock.resize(200);
  CollisionMeshBuilder::PutU32(shortBlock, QyNodeBase::STORED_FIXUP_COUNT, 0);
  CollisionMeshBuilder::PutU32(shortBlock, 12, 200);
  EXPECT_EQ(LoadCollisionMesh(shortBlock).Get(), nullptr);
}

TEST_F(QyCollObject_MeshTest, TreeWalksAreCheckedAgainstTheStack) {
  CollisionMeshBuilder builder = CollisionMeshBuilder::Grid(10, 5);
  ASSERT_EQ(builder.Build().size() > 0, true);
  // The longer chain needs 2 x 64 + 1 = 129 nodes. The grid's 100 triangles must give at least
  // that many, or WriteChain would write past the tree.
  ASSERT_GE(builder.TreeNodeCount(), 2u * 64u + 1u);
  // 63 levels keep at most 64 nodes pending; 64 levels would need 65.
  for (const auto& [levels, kept] : {std::pair{63u, true}, std::pair{64u, false}}) {
    std::vector<std::uint8_t> image = builder.Build();
    WriteChain(image, builder, levels);
    TestPlatform headless;
    platform::CurrentPlatformScope current(headless);
    QyNodePtr handle = LoadCollisionMesh(image);
    ASSERT_NE(handle.Get(), nullptr);
    // A refused tree empties the whole mesh, so the triangle count tells whether the chain was
    // accepted.
    EXPECT_EQ(AsMesh(handle)->GetTriangleCount() != 0, kept) << levels;
    if (kept) {
      // Every level is walked: the ray through triangle 0 finds it at each leaf.
      QyCollHit hits[QyCollObject_Mesh::kMaxHits];
      // 63 levels end in 64 leaves, all naming triangle 0. Each leaf adds its own candidate, and
      // repeats are not merged, so the one triangle gives 64 contacts.
      EXPECT_EQ(Line(AsMesh(handle), QyVector3(0.25f, 1.0f, 0.25f), QyVector3(0.25f, -1.0f, 0.25f), hits),
                64);
    }
  }
}

TEST_F(QyCollObject_MeshTest, LineContactsFrontBackEdgesAndEnds) {
  QyNodePtr handle = LoadCollisionMesh(OneTriangle().Build());
  QyCollObject_Mesh* mesh = AsMesh(handle);
  // `distance` is measured from the line's start: from y = 2 down to the plane is 2. It is 0 for a
  // line that starts on the face. A line within the plane gives no contact whatever the switch
  // says, while both ends, the edges and the vertices belong to the triangle.
  const struct {
    const char* what;
    QyVector3 start, end;
    bool backFaces;
    int count;
    float distance;
    std::uint32_t backFace;
  } cases[] = {
      {"from the front", {0.5f, 2.0f, 0.5f}, {0.5f, -2.0f, 0.5f}, false, 1, 2.0f, 0},
      {"from behind, switch clear", {0.5f, -2.0f, 0.5f}, {0.5f, 3.0f, 0.5f}, false, 0, 0.0f, 0},
      {"from behind, switch set", {0.5f, -2.0f, 0.5f}, {0.5f, 3.0f, 0.5f}, true, 1, 2.0f, 1},
      {"in the plane", {-1.0f, 0.0f, 0.5f}, {3.0f, 0.0f, 0.5f}, false, 0, 0.0f, 0},
      {"in the plane, switch set", {-1.0f, 0.0f, 0.5f}, {3.0f, 0.0f, 0.5f}, true, 0, 0.0f, 0},
      {"starting on the face", {0.5f, 0.0f, 0.5f}, {0.5f, -2.0f, 0.5f}, false, 1, 0.0f, 0},
      {"ending on the face", {0.5f, 2.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, false, 1, 2.0f, 0},
      {"stopping short", {0.5f, 2.0f, 0.5f}, {0.5f, 0.5f, 0.5f}, false, 0, 0.0f, 0},
      {"on an edge", {1.0f, 2.0f, 0.0f}, {1.0f, -2.0f, 0.0f}, false, 1, 2.0f, 0},
      {"on a vertex", {0.0f, 2.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, false, 1, 2.0f, 0},
      {"beside the hypotenuse", {1.5f, 2.0f, 1.5f}, {1.5f, -2.0f, 1.5f}, false, 0, 0.0f, 0},
  };
  for (const auto& c : cases) {
    // Set again for every row, since the flags keep their value from one row to the next.
    QyCollObject_Mesh::SetCollectorFlags(c.backFaces ? std::uint32_t{QY_COLLMESH_BACKFACES} : 0u);
    QyCollHit hits[4];
    // Made here and not through the fixture's helper, so that it is still alive when its address
    // is compared with the record's second shape.
    QyCollObject_Line line(c.start, c.end);
    ASSERT_EQ(line.Collide(mesh, hits, nullptr), c.count) << c.what;
    if (c.count == 0) continue;
    const QyCollHit& hit = hits[0];
    EXPECT_FLOAT_EQ(hit.m_fDistance, c.distance) << c.what;
    EXPECT_EQ(hit.m_uiBackFace, c.backFace) << c.what;
    EXPECT_NEAR(hit.m_vFirstPoint.y, 0.0f, 1e-6f) << c.what;
    EXPECT_EQ(hit.m_vFirstPoint.x, hit.m_vSecondPoint.x) << c.what;
    // Without a body there is no change of space, so the local point and the world point agree.
    EXPECT_EQ(hit.m_vLocalPoint.z, hit.m_vFirstPoint.z) << c.what;
    EXPECT_EQ(hit.m_pFirstShape, mesh) << c.what;
    EXPECT_EQ(hit.m_pSecondShape, &line) << c.what;
    EXPECT_EQ(hit.m_pTriangle, &mesh->GetTriangle(0)) << c.what;
    // The record points into the mesh's own vertex array, so the addresses must match and not just
    // the values.
    EXPECT_EQ(hit.m_apVertices[1], &mesh->GetVertex(1)) << c.what;
    EXPECT_EQ(hit.m_ptrNode.Get(), nullptr) << c.what;
  }
}

TEST_F(QyCollObject_MeshTest, ALineThroughASharedEdgeMeetsBothTriangles) {
  // Runs once with the box tree and once without; a mesh without a tree must still find its
  // triangles.
  for (bool tree : {true, false}) {
    QyNodePtr handle = LoadCollisionMesh(CollisionMeshBuilder::Grid(1, 1).WithTree(tree).Build());
    QyCollHit hits[4];
    // The diagonal from (1, 0) to (0, 1) is shared.
    ASSERT_EQ(Line(AsMesh(handle), QyVector3(0.5f, 1.0f, 0.5f), QyVector3(0.5f, -1.0f, 0.5f), hits), 2)
        << tree;
    EXPECT_NE(hits[0].m_pTriangle, hits[1].m_pTriangle);
  }
}

TEST_F(QyCollObject_MeshTest, TheTreeFindsWhatEveryTriangleFinds) {
  CollisionMeshBuilder withTree = CollisionMeshBuilder::Grid(12, 9);
  // Some slopes, so that boxes are not flat.
  QyNodePtr indexed = LoadCollisionMesh(withTree.Build());
  QyNodePtr plain = LoadCollisionMesh(withTree.WithTree(false).Build());
  int found = 0;
  for (int i = 0; i < 60; ++i) {
    // Each line falls from y = 3 to y = -2 and crosses y = 0 at 3/5 of its length. For i = 0 it
    // runs from (-1, 0) to (15, 9.5) in x and z and crosses at (8.6, 5.7), within the 12 by 9
    // cells.
    const float x = -1.0f + 0.23f * static_cast<float>(i);
    const float z = 0.17f * static_cast<float>(i % 50);
    const QyVector3 start(x, 3.0f, z);
    const QyVector3 end(14.0f - x, -2.0f, 9.5f - z);
    QyCollHit a[QyCollObject_Mesh::kMaxHits], b[QyCollObject_Mesh::kMaxHits];
    const int na = Line(AsMesh(indexed), start, end, a);
    const int nb = Line(AsMesh(plain), start, end, b);
    ASSERT_EQ(na, nb) << i;
    std::vector<std::uint32_t> ta, tb;
    for (int k = 0; k < na; ++k) {
      ta.push_back(a[k].m_pTriangle->m_uiIndex);
      tb.push_back(b[k].m_pTriangle->m_uiIndex);
    }
    // The tree walk may visit triangles in another order than the plain list, so only the sets of
    // indices are compared.
    std::sort(ta.begin(), ta.end());
    std::sort(tb.begin(), tb.end());
    EXPECT_EQ(ta, tb) << i;
    // The centre is 0.3 above y = 0 and the radius is 0.5, so the sphere reaches the plane.
    // Towards the end of the loop x + 2 passes 14, beyond the grid's 12 cells, which also compares
    // misses.
    const QyVector3 centre(x + 2.0f, 0.3f, z);
    const int sa = Sphere(AsMesh(indexed), centre, 0.5f, a);
    const int sb = Sphere(AsMesh(plain), centre, 0.5f, b);
    EXPECT_EQ(sa, sb) << i;
    found += na + sa;
  }
  // Two searches that find nothing would agree as well. This makes sure that the comparisons had
  // contacts to work on.
  EXPECT_GT(found, 60);
}

// Three triangles in the plane y = 0, listed face, edge, vertex, around a
// sphere of radius 1 at (0, 0.5, 0).
CollisionMeshBuilder ThreeFeatures() {
  CollisionMeshBuilder builder;
  // The sphere cuts the plane in a circle of radius sqrt(1 - 0.25) = 0.866 around the origin. The
  // first triangle holds the origin itself, the second comes nearest with its edge at 0.5, the
  // third with its corner at sqrt(0.32) = 0.566.
  builder.Triangle(QyVector3(-0.3f, 0.0f, 0.3f), QyVector3(0.3f, 0.0f, 0.3f), QyVector3(0.0f, 0.0f, -0.3f));
  builder.Triangle(QyVector3(0.5f, 0.0f, -2.0f), QyVector3(0.5f, 0.0f, 2.0f), QyVector3(3.0f, 0.0f, 0.0f));
  builder.Triangle(QyVector3(-0.4f, 0.0f, -0.4f), QyVector3(-0.4f, 0.0f, -3.0f),
                   QyVector3(-3.0f, 0.0f, -0.4f));
  return builder;
}

TEST_F(QyCollObject_MeshTest, SphereContactsComeVertexThenEdgeThenFace) {
  QyNodePtr handle = LoadCollisionMesh(ThreeFeatures().Build());
  QyCollObject_Mesh* mesh = AsMesh(handle);
  QyCollHit hits[8];
  QyCollObject_Sphere sphere(1.0f, QyVector3(0.0f, 0.5f, 0.0f));
  // The triangles are stored as face, edge, vertex and come back the other way round, so the order
  // follows the kind of contact and not the order of the triangles.
  ASSERT_EQ(sphere.Collide(mesh, hits, nullptr), 3);
  // Vertex (-0.4, 0, -0.4) of the third triangle.
  EXPECT_EQ(hits[0].m_pTriangle, &mesh->GetTriangle(2));
  EXPECT_EQ(hits[0].m_vFirstPoint.x, -0.4f);
  // From the centre to the vertex: 0.4² + 0.5² + 0.4² = 0.57.
  EXPECT_NEAR(hits[0].m_fDistance, std::sqrt(0.57f), 1e-6f);
  // The edge x = 0.5 of the second, at its middle.
  EXPECT_EQ(hits[1].m_pTriangle, &mesh->GetTriangle(1));
  EXPECT_FLOAT_EQ(hits[1].m_vFirstPoint.x, 0.5f);
  EXPECT_NEAR(hits[1].m_vFirstPoint.z, 0.0f, 1e-6f);
  // The second point lies straight below the edge point on the sphere: at x = 0.5 the surface is
  // sqrt(1 - 0.25) below the centre's height of 0.5. The distance is from the centre to the edge,
  // sqrt(0.25 + 0.25).
  EXPECT_NEAR(hits[1].m_vSecondPoint.y, 0.5f - std::sqrt(0.75f), 1e-6f);
  EXPECT_NEAR(hits[1].m_fDistance, std::sqrt(0.5f), 1e-6f);
  // The face of the first: the centre's foot and the deepest point.
  EXPECT_EQ(hits[2].m_pTriangle, &mesh->GetTriangle(0));
  EXPECT_EQ(hits[2].m_vFirstPoint.y, 0.0f);
  EXPECT_EQ(hits[2].m_vSecondPoint.y, -0.5f);
  EXPECT_EQ(hits[2].m_fDistance, 0.5f);
  for (const QyCollHit& hit : hits) {
    // The array has eight records and three are filled; the rest still have a null triangle.
    if (!hit.m_pTriangle) continue;
    EXPECT_EQ(hit.m_pFirstShape, mesh);
    EXPECT_EQ(hit.m_pSecondShape, &sphere);
  }
}

TEST_F(QyCollObject_MeshTest, SphereEdgeCases) {
  QyNodePtr handle = LoadCollisionMesh(OneTriangle().Build());
  QyCollObject_Mesh* mesh = AsMesh(handle);
  // A distance equal to the radius counts as a contact, and a centre below the plane can still
  // touch. The edge rows use the side x = 0: a centre 0.3 away is within the radius of 0.5, one
  // 0.6 away is not. The centre (-0.2, 0.1, -0.2) is sqrt(0.09) = 0.3 from the corner at the
  // origin and gives a single contact.
  const struct {
    const char* what;
    QyVector3 centre;
    float radius;
    int count;
  } cases[] = {
      {"touching the plane exactly", {0.5f, 0.5f, 0.5f}, 0.5f, 1},
      {"just above the plane", {0.5f, 0.5f, 0.5f}, 0.49f, 0},
      {"below the plane", {0.5f, -0.25f, 0.5f}, 0.5f, 1},
      {"beside an edge, near enough", {-0.3f, 0.0f, 1.0f}, 0.5f, 1},
      {"beside an edge, too far", {-0.6f, 0.0f, 1.0f}, 0.5f, 0},
      {"before an edge's start, within 0.0001 of its vertex", {-0.00005f, 0.0f, -0.00005f}, 0.5f, 0},
      {"before an edge's start, on the vertex's side", {-0.2f, 0.1f, -0.2f}, 0.5f, 1},
      {"far beyond a corner", {3.0f, 0.0f, -1.0f}, 0.5f, 0},
  };
  for (const auto& c : cases) {
    QyCollHit hits[4];
    EXPECT_EQ(Sphere(mesh, c.centre, c.radius, hits), c.count) << c.what;
  }
}

// A sphere in the plane z = 0 that touches the edge a -> b of a triangle:
// the edge test passes, but the ray from the edge point along -N misses the
// sphere by rounding. The values were found by search; the triangle's plane
// is written exactly as z = 0 facing +z.
TEST_F(QyCollObject_MeshTest, AnEdgeContactWhoseRayMissesTheSphereByRoundingIsDropped) {
  // Written as hexadecimal floats so that each value is exact to the last bit. The case hangs on
  // rounding, and a slightly different value could bring the contact back.
  const QyVector3 a(0x1.a15e2p-2f, -0x1.232c94p+1f, 0.0f);
  const QyVector3 b(0x1.f671e8p+0f, 0x1.aa7038p+1f, 0.0f);
  const QyVector3 centre(0x1.5a96c8p+0f, -0x1.360bfp-2f, 0.0f);
  const float radius = 0x1.89fc58p-2f;
  // The third corner on the far side of the edge from the centre.
  const QyVector3 outward(b.y - a.y, a.x - b.x, 0.0f);
  const QyVector3 corner((a.x + b.x) * 0.5f - outward.x, (a.y + b.y) * 0.5f - outward.y, 0.0f);
  CollisionMeshBuilder builder;
  builder.Triangle(a, b, corner);
  std::vector<std::uint8_t> image = builder.Build();
  // The normal is stored at 24 in a triangle record and the plane offset at 36. Both are
  // overwritten so that no rounding from the builder's own plane enters the test.
  const std::size_t plane = builder.TrianglesOffset() + 24;
  CollisionMeshBuilder::PutF32(image, plane, 0.0f);
  CollisionMeshBuilder::PutF32(image, plane + 4, 0.0f);
  CollisionMeshBuilder::PutF32(image, plane + 8, 1.0f);
  CollisionMeshBuilder::PutF32(image, plane + 12, 0.0f);
  QyNodePtr handle = LoadCollisionMesh(image);

  CountingCallback callback;
  QyCollQuery query;
  query.m_pCallback = &callback;
  QyCollHit hits[4];
  // The dropped contact must be missing from both the count and the callback; a callback made
  // before the drop would show here.
  EXPECT_EQ(Sphere(AsMesh(handle), centre, radius, hits, &query), 0);
  EXPECT_EQ(callback.calls, 0);
  // A hair larger, the same edge gives its contact.
  EXPECT_EQ(Sphere(AsMesh(handle), centre, radius * 1.0001f, hits, &query), 1);
  EXPECT_EQ(callback.calls, 1);
}

TEST_F(QyCollObject_MeshTest, TheStopFlagEndsTheTestAfterTheFirstContact) {
  QyNodePtr handle = LoadCollisionMesh(CollisionMeshBuilder::Grid(4, 4).Build());
  for (bool stop : {false, true}) {
    CountingCallback callback;
    callback.stopAtFirst = stop;
    // Made anew for each pass, because the callback leaves the stop flag set in it.
    QyCollQuery query;
    query.m_pCallback = &callback;
    QyCollHit hits[QyCollObject_Mesh::kMaxHits];
    const int count = Sphere(AsMesh(handle), QyVector3(2.0f, 0.1f, 2.0f), 1.5f, hits, &query);
    // Each returned record has been shown to the callback once, whether or not the test was
    // stopped.
    EXPECT_EQ(count, callback.calls) << stop;
    if (stop)
      EXPECT_EQ(callback.calls, 1);
    else
      EXPECT_GT(callback.calls, 4);
  }
}

// A line against a mesh in a body placed at (10, 0, 0), through the
// physics manager.
TEST_F(QyCollObject_MeshTest, BodySpaceWorldPointsNodeAndCallbackMoment) {
  QyPhysicsManager physics;
  QyNodePtr handle = LoadCollisionMesh(OneTriangle().Build());
  QySgRigidBodyNode* body = new QySgRigidBodyNode;
  QyNodePtr bodyHold(body);
  body->Setup(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 0.0f), AsMesh(handle), 0.0f, 0.5f, 0.5f);
  QyNodePtr attached(new QySgTransformNode);
  body->SetAttachedNode(attached.Get());
  QyMatrix44 place;
  // Row 3 of the matrix holds the translation. The body's matrix takes the query into the mesh's
  // space and the attached node's matrix takes contacts back out, so both get the same place.
  place.m[3][0] = 10.0f;
  *body->GetWorldMatrixForWrite() = place;
  *static_cast<QySgTransformNode*>(attached.Get())->GetWorldMatrixForWrite() = place;
  physics.AddRigidBody(body);

  CountingCallback callback;
  QyCollQuery query;
  query.m_pCallback = &callback;
  // The ray at x = 10.5 is at 0.5 in the space of the body at 10, inside the triangle. It starts 5
  // above the plane, hence the distance of 5.
  ASSERT_EQ(physics.RayQuery(QyVector3(10.5f, 5.0f, 0.5f), kDown, 10.0f, &query, 0, 0), 1);
  const QyCollHit& hit = query.m_pHits[0];
  EXPECT_EQ(hit.m_vLocalPoint.x, 0.5f);
  EXPECT_EQ(hit.m_vFirstPoint.x, 10.5f);
  EXPECT_EQ(hit.m_vSecondPoint.x, 10.5f);
  EXPECT_EQ(hit.m_fDistance, 5.0f);
  EXPECT_EQ(hit.m_ptrNode.Get(), attached.Get());
  EXPECT_EQ(hit.m_pBody, body);
  // The query line comes first.
  EXPECT_EQ(hit.m_pFirstShape, &QyPhysicsManager::GetQueryLine());
  EXPECT_EQ(hit.m_pSecondShape, AsMesh(handle));
  // Line contacts reach the callback in world space.
  ASSERT_EQ(callback.calls, 1);
  EXPECT_EQ(callback.points[0].x, 10.5f);

  // Sphere contacts reach it before they are moved into world space.
  callback.points.clear();
  QyCollObject_Sphere sphere(0.5f, QyVector3(10.5f, 0.25f, 0.5f));
  // The same query serves again, now with a sphere as its shape. The list of points was emptied
  // before, so the single entry belongs to this sphere.
  ASSERT_EQ(physics.LineQuery(&sphere, &query, 0, 0), 1);
  ASSERT_EQ(callback.points.size(), 1u);
  EXPECT_EQ(callback.points[0].x, 0.5f);
  EXPECT_EQ(query.m_pHits[0].m_vSecondPoint.x, 10.5f);  // the mesh's point, swapped behind the sphere's
  EXPECT_EQ(sphere.GetCentre().x, 10.5f);               // put back after the test

  // Undone in order: the node is detached and the body removed while the manager still runs, then
  // the query's record is reset so that it no longer holds the node.
  body->SetAttachedNode(nullptr);
  physics.RemoveRigidBody(body);
  query.m_Hit = QyCollHit();
  physics.Shutdown();
}

TEST_F(QyCollObject_MeshTest, MoreThan1024RawHitsAreBounded) {
  // 200 triangles stacked along the y axis: a ray down the axis meets all.
  CollisionMeshBuilder builder;
  for (int i = 0; i < 200; ++i) {
    const auto y = static_cast<float>(i);
    // Each triangle faces +y and holds the axis, since 0 + 0 is below its hypotenuse at x + z = 1.
    // The ray from y = 500 meets all 200 from the front.
    builder.Triangle(QyVector3(-1.0f, y, -1.0f), QyVector3(-1.0f, y, 2.0f), QyVector3(2.0f, y, -1.0f));
  }
  QyNodePtr handle = LoadCollisionMesh(builder.Build());
  QyPhysicsManager physics;
  std::vector<QyNodePtr> bodies;
  for (int i = 0; i < 9; ++i) {
    auto* body = new QySgRigidBodyNode;
    bodies.emplace_back(body);
    body->Setup(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 0.0f), AsMesh(handle), 0.0f, 0.5f, 0.5f);
    physics.AddRigidBody(body);
  }
  std::vector<QyCollHit> hits(2000);
  QyCollQuery query;
  query.m_pHits = hits.data();
  // The caller's buffer takes 2000 records, more than the manager's own, so the limit that shows
  // is the manager's.
  query.m_uiMaxHits = 2000;
  // The return value is 1 although many contacts were found; their number is in m_uiHitCount.
  ASSERT_EQ(physics.RayQuery(QyVector3(0.0f, 500.0f, 0.0f), kDown, 1000.0f, &query, 0, 0), 1);
  // 128 per body; the ninth finds the buffer nearly full.
  EXPECT_EQ(query.m_uiHitCount, QyPhysicsManager::kHitBufferSize);
  // Each mesh stops at 128 of its 200 contacts. Eight bodies fill 8 x 128 = 1024 records, so the
  // last one, 1023, comes from the eighth body and none from the ninth.
  EXPECT_EQ(query.m_pHits[1023].m_pBody, bodies[7].Get());
  EXPECT_EQ(query.m_pHits[0].m_pBody, bodies[0].Get());
  for (auto& body : bodies) physics.RemoveRigidBody(static_cast<QySgRigidBodyNode*>(body.Get()));
  physics.Shutdown();
}

TEST_F(QyCollObject_MeshTest, DebugDrawingTwoPassesInBatchesTintedByTheFirstChannel) {
  RecordingDebugManager debug;
  QyMaterialManagerBase materials;
  QyNodePtr definition(new QyDefCollisionNode);
  CollisionMeshBuilder builder = CollisionMeshBuilder::Grid(50, 25);  // 2,500 triangles
  std::vector<std::uint32_t> surface(2500, 0);
  surface[1] = 250;  // 270 modulo 256 = 14
  builder.Channel(9001, surface);
  QyNodePtr handle = LoadCollisionMesh(builder.Build());
  AsMesh(handle)->SetOwner(static_cast<QyDefNode*>(definition.Get()));
  AsMesh(handle)->DebugRender();
  ASSERT_EQ(debug.coloured.size(), 6u);  // two passes of three batches
  for (std::size_t i = 0; i < 6; ++i) {
    const auto& call = debug.coloured[i];
    // 2,500 triangles go out as 1000, 1000 and 500, three vertices each. Every third call is
    // therefore the short one with 1500 vertices.
    const std::size_t vertices = i % 3 == 2 ? 1500 : 3000;
    EXPECT_EQ(call.positions.size(), vertices) << i;
    EXPECT_EQ(call.indexCount, vertices) << i;
    EXPECT_EQ(call.kind, QY_PRIMITIVE_TRIANGLELIST) << i;
    EXPECT_EQ(call.layer, 3u) << i;
  }
  const auto& first = debug.coloured[0];
  EXPECT_EQ(first.colours[0].value, 0x80081508u);
  EXPECT_EQ(first.materialWord, 0x883C59u);
  EXPECT_EQ(debug.coloured[3].materialWord, 0x483C59u);
  // Vertices are not shared between triangles, so index 3 is the first corner of triangle 1, the
  // one with a channel value. Its tint is 14 = 0x0E, while triangle 0 with the value 0 keeps the
  // colour of the pass.
  EXPECT_EQ(first.colours[3].value, 0x8000000Eu);
  EXPECT_EQ(first.positions[3].x, 1.0f);  // triangle 1: (1, 0, 0), (0, 0, 1), (1, 0, 1)
  // Call 3 opens the second pass. The pass has its own base colour, but the tinted triangle looks
  // the same in both.
  EXPECT_EQ(debug.coloured[3].colours[0].value, 0x80030303u);
  EXPECT_EQ(debug.coloured[3].colours[3].value, 0x8000000Eu);
  // A definition whose group lacks Enabled draws red.
  static_cast<QyDefCollisionNode*>(definition.Get())->SetCollisionGroup(0x70000);
  // Emptied so that call 0 is the first one drawn with the changed group.
  debug.coloured.clear();
  AsMesh(handle)->DebugRender();
  EXPECT_EQ(debug.coloured[0].colours[0].value, 0x80150808u);
  AsMesh(handle)->SetOwner(nullptr);
}

}  // namespace
