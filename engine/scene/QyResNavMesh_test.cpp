/*
 * Exercises navigation meshes from stored bytes up to ray queries, along with their manager. Mesh
 * tests build a collision block, load it and check either the triangles and reserved words or the
 * refusal. The body test turns a header image into a definition, gives it a mesh, makes an
 * instance under a parent and casts rays at it. The manager tests check what construction alone
 * sets up and that pre-shutdown gives back pooled references.
 */
#include "engine/scene/QyResNavMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/QySgTransformNode.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QyDefNavMeshHeader.h"
#include "engine/scene/QyDefNavMeshNode.h"
#include "engine/scene/QyNavMeshManager.h"
#include "platform/Platform.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/SkeletonBuilder.h"
#include "tests/support/TestPlatform.h"

namespace {

// Word 3 has four different bytes and its top bit set, so a wrong byte order or a narrowed read
// would show. Index 4 is the first one past the array and must give 0 through the range check.
TEST(QyResNavMeshTest, ReadsTheReservedWordsAndTheMesh) {
  QyNodePtr mesh = LoadNavMesh(CollisionMeshBuilder::Grid(2, 1).NavMesh({1, 2, 3, 0xDEADBEEF}).Build());
  auto* nav = dynamic_cast<QyResNavMesh*>(mesh.Get());
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->GetTriangleCount(), 4u);
  EXPECT_EQ(nav->GetReservedWord(0), 1u);
  EXPECT_EQ(nav->GetReservedWord(3), 0xDEADBEEFu);
  EXPECT_EQ(nav->GetReservedWord(4), 0u);
  EXPECT_EQ(QyResNavMesh().GetReservedWord(1), 0u);
}

TEST(QyResNavMeshTest, RefusesABlockWithoutTheReservedWordsAndEmptiesAMalformedMesh) {
  // A plain collision mesh block ends before the reserved words.
  EXPECT_EQ(LoadNavMesh(CollisionMeshBuilder::Grid(1, 1).Build()).Get(), nullptr);
  // A triangle array that points past the block: loaded, with no triangles.
  TestPlatform desktop;
  // Declared after `desktop`, so it is destroyed first and the current platform never outlives its
  // object.
  platform::CurrentPlatformScope current{desktop};
  CollisionMeshBuilder builder = CollisionMeshBuilder::Grid(1, 1);
  // The four words let the block pass the size check in `LoadStoredFields`; without them the load
  // would fail there and the triangle check would not be reached.
  builder.NavMesh({0, 0, 0, 0});
  std::vector<std::uint8_t> block = builder.Build();
  // The block's size is the first offset past its end, the smallest target that lies outside it.
  CollisionMeshBuilder::RetargetFixup(block, QyCollObject_Mesh::STORED_TRIANGLES,
                                      static_cast<std::uint32_t>(block.size()));
  QyNodePtr mesh = LoadNavMesh(block);
  ASSERT_NE(mesh.Get(), nullptr);
  EXPECT_EQ(AsMesh(mesh)->GetTriangleCount(), 0u);
}

// The definition a "QNDH" header with `group` builds.
QyNodePtr Definition(std::uint32_t group) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QNDH"), "Floor/Nav");
  chunk.instanceSize = 96;
  // The group fills the first four of these eight bytes, lowest byte first: 0xB0000 becomes 00 00
  // 0B 00. The other four stay zero.
  chunk.fields.assign(8, 0);
  for (int i = 0; i < 4; ++i)
    chunk.fields[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(group >> (8 * i));
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, builder.RootSize());
  // A failed load gives a null pointer, which the caller's `dynamic_cast` passes on as null and
  // its assertion reports.
  if (!block) return QyNodePtr();
  QyDefNavMeshHeader header;
  if (!header.LoadStored(*block, builder.HeaderOffset(0))) return QyNodePtr();
  header.CreateDefNode();
  // Takes a reference before `header` goes out of scope, since the definition is returned and
  // outlives it. For the same reason its chunk header is cleared below.
  QyNodePtr definition(header.GetDefinition());
  if (definition) static_cast<QyDefNode*>(definition.Get())->SetChunkHeader(nullptr);
  return definition;
}

// Group 0 shares no bit with any of the masks, and 0x20000 shares none with 0xC0000, yet every
// query must hit. The body is therefore expected to carry 0xF0000, which overlaps all three masks,
// while the definition still reports its own group.
TEST(QyDefNavMeshHeaderTest, BodiesAreFoundByEveryQueryMaskWhateverTheGroup) {
  QyPhysicsManager physics;
  QyNodePtr mesh = LoadNavMesh(CollisionMeshBuilder::Grid(1, 1).NavMesh({0, 0, 0, 0}).Build());
  for (std::uint32_t group : {0xB0000u, 0u, 0x20000u}) {
    SCOPED_TRACE(group);
    QyNodePtr definition = Definition(group);
    auto* nav = dynamic_cast<QyDefNavMeshNode*>(definition.Get());
    ASSERT_NE(nav, nullptr);
    EXPECT_STREQ(nav->GetName(), "Floor/Nav");
    EXPECT_EQ(nav->GetCollisionGroup(), group);
    nav->SetResource(AsMesh(mesh));

    QyNodePtr parentHold(new QySgTransformNode);
    auto* parent = static_cast<QySgTransformNode*>(parentHold.Get());
    QyNodePtr made;
    nav->CreateInstance(made, 0, nullptr, parent);
    auto* body = dynamic_cast<QySgRigidBodyNode*>(made.Get());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetBodyFlags(), 0xF0000u);
    EXPECT_EQ(body->GetShape(), AsMesh(mesh));
    EXPECT_EQ(body->GetAttachedNode(), nullptr);
    EXPECT_EQ(body->GetParent(), parent);
    EXPECT_EQ(parent->GetCollisionBody(), nullptr);
    EXPECT_EQ(body->GetPosition().x, 0.0f);
    EXPECT_EQ(physics.GetBodyCount(), 1u);
    // The parent goes first, so that the body's update finds its parent's matrix current.
    parent->UpdateWorldMatrix();
    body->UpdateWorldMatrix();
    for (std::uint32_t mask : {0xA0000u, 0xC0000u, 0xE0000u}) {
      QyCollQuery query;
      query.m_uiFlags = QY_COLLQUERY_FIRST;
      // The ray starts at y = 5 and runs 10 units straight down to y = -5, passing through the
      // plane y = 0.
      EXPECT_EQ(physics.RayQuery(QyVector3(0.5f, 5.0f, 0.25f), QyVector3(0.0f, -1.0f, 0.0f), 10.0f, &query,
                                 mask, 0),
                1)
          << mask;
      EXPECT_EQ(query.m_Hit.m_pBody, body);
    }
    // The body must leave both its parent and `made` before the count can fall to 0. Each round
    // relies on that, as it expects exactly one body after creating its own. `body` must not be
    // used after the release.
    body->Detach();
    made.Release();
    nav->SetResource(nullptr);
    EXPECT_EQ(physics.GetBodyCount(), 0u);
  }
  physics.Shutdown();
}

TEST(QyNavMeshManagerTest, ConstructionListsTheClassesNamesItselfAndHangsTheHandler) {
  QyNavMeshManager nav;
  EXPECT_EQ(QyNavMeshManager::Find(), &nav);
  EXPECT_STREQ(nav.GetName(), "QyNavmeshManager");
  // Checked before `Init` is called, so the lists must come from the constructor. The assertion on
  // the count stops the test before an index could run past the end.
  ASSERT_EQ(nav.GetClasses().GetCount(), 3u);
  EXPECT_EQ(nav.GetClasses()[0], QyResNavMesh::StaticClassDesc());
  EXPECT_EQ(nav.GetClasses()[1], QyDefNavMeshHeader::StaticClassDesc());
  EXPECT_EQ(nav.GetClasses()[2], QyNavMeshManager::StaticClassDesc());
  ASSERT_EQ(nav.GetMessageHandlers().GetCount(), 1u);
  EXPECT_EQ(nav.GetMessageHandlers()[0], &nav.GetMessageHandler());
  EXPECT_EQ(nav.GetCurrentTestMaterial(), 0u);
  EXPECT_STREQ(QyNavMeshManager::GetGroundMaterialName(0), "GENERIC");
  EXPECT_STREQ(QyNavMeshManager::GetGroundMaterialName(7), "GRASS");
  EXPECT_STREQ(QyNavMeshManager::GetGroundMaterialName(12), "BROKENGLASS");
  EXPECT_STREQ(QyNavMeshManager::GetGroundMaterialName(14), "LEAVES");
  // Index 14 is the last with a name; 15 must give null.
  EXPECT_EQ(QyNavMeshManager::GetGroundMaterialName(15), nullptr);
  EXPECT_EQ(nav.Init(), 1);
  EXPECT_EQ(QyNavMeshManager::StaticClassDesc()->GetClassFlag(), 30u);
}

TEST(QyNavMeshManagerTest, PreShutdownReleasesEveryPooledSound) {
  QyNavMeshManager nav;
  QyNodePtr first(new QySgNode);
  QyNodePtr last(new QySgNode);
  nav.GetPool(0, 0).Add(first.Get());
  nav.GetPool(11, 14).Add(last.Get());
  // One reference is held by the local pointer and one by the pool. The local ones keep both nodes
  // alive, so their counts can still be read after the pools let go.
  EXPECT_EQ(first->GetRefCount(), 2);
  nav.PreShutdown();
  EXPECT_EQ(first->GetRefCount(), 1);
  EXPECT_EQ(last->GetRefCount(), 1);
  EXPECT_EQ(nav.GetPool(11, 14).GetCount(), 0u);
}

}  // namespace
