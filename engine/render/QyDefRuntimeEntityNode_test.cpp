/*
 * Tests entity definitions made at run time, whose geometry lives in a resource they own. The
 * cases cover a definition without a resource, creation through the manager with and without
 * registration, the sizes of the allocated streams, and what the definition's release does to its
 * resource.
 */
#include "engine/scene/QyDefRuntimeEntityNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/QyEntityManager.h"
#include "engine/scene/QyResEntity.h"

namespace {

TEST(QyDefRuntimeEntityNodeTest, RuntimeDefinitionsAreNeverMadeFromTheirClass) {
  QyNodePtr made(new QyDefRuntimeEntityNode);
  auto* definition = static_cast<QyDefRuntimeEntityNode*>(made.Get());
  EXPECT_EQ(definition->CreateNew(), nullptr);
  // The qualified name bypasses virtual dispatch, so this checks the base class's own `CreateNew`,
  // not the override tested above.
  EXPECT_EQ(static_cast<QyDefRuntimeEntityNodeBase*>(definition)->QyDefRuntimeEntityNodeBase::CreateNew(),
            nullptr);
  EXPECT_STREQ(definition->GetName(), "Runtime Entities");
  // Without a resource the geometry operations do nothing.
  EXPECT_EQ(definition->GetRuntimeResource(), nullptr);
  // These calls must get by without a resource, and `PostCreate` must still return 1.
  definition->SetVertexCount(4);
  definition->AllocatePositionStreams(1);
  EXPECT_EQ(definition->PostCreate(), 1);
}

TEST(QyDefRuntimeEntityNodeTest, CreateRuntimeEntityDefMakesAndRegistersOnRequest) {
  QyEntityManager manager;
  // The first argument asks for registration in the manager's list, the second for a resource; the
  // checks below try three of the four combinations.
  QyNodePtr listed = manager.CreateRuntimeEntityDef(true, true);
  auto* first = dynamic_cast<QyDefRuntimeEntityNode*>(listed.Get());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->GetRuntimeResource(), nullptr);
  EXPECT_EQ(first->GetRuntimeResource()->GetResourceFlags() & QY_RESENTITY_DYNAMIC, QY_RESENTITY_DYNAMIC);
  EXPECT_EQ(first->GetRuntimeResource()->GetOwner(), first);
  EXPECT_EQ(manager.GetFirstDefNode(), first);

  // A second registered definition goes to the head of the list.
  QyNodePtr second = manager.CreateRuntimeEntityDef(true, false);
  EXPECT_EQ(manager.GetFirstDefNode(), second.Get());
  EXPECT_EQ(static_cast<QyDefRuntimeEntityNode*>(second.Get())->GetResource(), nullptr);

  // An unregistered one stays off the list.
  QyNodePtr loose = manager.CreateRuntimeEntityDef(false, true);
  EXPECT_EQ(manager.GetFirstDefNode(), second.Get());
  EXPECT_NE(static_cast<QyDefRuntimeEntityNode*>(loose.Get())->GetRuntimeResource(), nullptr);
  // The node pointers still hold their definitions here. Declared after the manager, they are
  // destroyed before it.
  manager.Shutdown();
}

TEST(QyDefRuntimeEntityNodeTest, GeometryOperationsSizeTheResourcesStreams) {
  QyEntityManager manager;
  QyNodePtr made = manager.CreateRuntimeEntityDef(false, true);
  auto* definition = static_cast<QyDefRuntimeEntityNode*>(made.Get());
  QyResEntity* mesh = definition->GetRuntimeResource();
  ASSERT_NE(mesh, nullptr);
  // Four vertices and six indices are the basis of the byte sizes expected below.
  definition->SetVertexCount(4);
  definition->SetIndexCount(6);
  definition->AllocatePositionStreams(2);
  definition->AllocateColourStreams(1);
  definition->AllocateTexCoordStreams(3);
  definition->AllocateIndexLists(1);
  EXPECT_EQ(mesh->GetVertexCount(), 4u);
  EXPECT_EQ(mesh->GetIndexCount(), 6u);
  // Bytes per stream: positions 4 x 16 = 64, colours 4 x 4 = 16, texture coordinates 4 x 8 = 32,
  // indices 6 x 2 = 12. Normals were not allocated, so their count is 0 and the inner loop is
  // skipped.
  const struct {
    std::uint32_t type;
    std::uint32_t count;
    std::size_t bytes;
  } expected[] = {{QyResEntity::POSITIONS, 2, 64},
                  {QyResEntity::NORMALS, 0, 0},
                  {QyResEntity::COLOURS, 1, 16},
                  {QyResEntity::TEXCOORDS, 3, 32},
                  {QyResEntity::INDICES, 1, 12}};
  for (const auto& e : expected) {
    EXPECT_EQ(mesh->GetStreamCount(e.type), e.count) << e.type;
    for (std::uint32_t i = 0; i < e.count; ++i)
      EXPECT_EQ(mesh->GetStreamData(e.type, i).size(), e.bytes) << e.type;
  }
}

TEST(QyDefRuntimeEntityNodeTest, ReleaseFreesTheResourcesDrawNodes) {
  QyEntityManager manager;
  // Left unregistered, so the manager's list has no hold on the definition when `made` is
  // released.
  QyNodePtr made = manager.CreateRuntimeEntityDef(false, true);
  // This second pointer keeps the resource alive past the definition's release, so that its state
  // can be read afterwards.
  QyNodePtr mesh(static_cast<QyDefRuntimeEntityNode*>(made.Get())->GetRuntimeResource());
  auto* resource = static_cast<QyResEntity*>(mesh.Get());
  std::vector<QyEntityDrawNode> nodes(2);
  nodes[0].m_sNext = 1;
  ASSERT_TRUE(resource->SetDrawNodes(std::move(nodes)));
  ASSERT_EQ(resource->GetDrawNodeCount(), 2u);
  made.Release();  // the definition's release
  // The resource outlives its definition but must have lost both its draw nodes and its link to
  // the owner.
  EXPECT_EQ(resource->GetDrawNodeCount(), 0u);
  EXPECT_EQ(resource->GetOwner(), nullptr);
}

}  // namespace
