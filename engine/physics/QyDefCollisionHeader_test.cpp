/*
 * Stores a collision header chunk in a data package, loads it back, and checks the definition it
 * gives and the rigid bodies instanced from it. Each test makes its physics manager first, because
 * a new body joins the manager registered at that moment; as the first local it is also destroyed
 * last, after the handles. Rays with different masks then show how the group flags, the mesh and
 * the parent decide what a query finds.
 */
#include "engine/physics/QyDefCollisionHeader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/QySgTransformNode.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyDefCollisionNode.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// The definition a "QCDH" header with the given group (none: the header's
// default) builds.
QyNodePtr Definition(std::optional<std::uint32_t> group) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QCDH"), "Walls/Floor");
  chunk.instanceSize = 96;
  chunk.fields.assign(8, 0);
  const std::uint32_t stored = group.value_or(0xF0000);
  // Lowest byte first: 0xB0000 is stored as 00 00 0B 00 in the first four of the eight field
  // bytes, and the other four stay zero.
  for (int i = 0; i < 4; ++i)
    chunk.fields[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(stored >> (8 * i));
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, builder.RootSize());
  // An empty handle makes the caller's dynamic_cast give null, so its ASSERT_NE ends the test
  // there.
  if (!block) return QyNodePtr();
  QyDefCollisionHeader header;
  if (!header.LoadStored(*block, builder.HeaderOffset(0))) return QyNodePtr();
  header.CreateDefNode();
  QyNodePtr definition(header.GetDefinition());
  // The header is a local, so the definition must not go on naming it after the return.
  if (definition) static_cast<QyDefNode*>(definition.Get())->SetChunkHeader(nullptr);
  return definition;
}

struct Instance {
  QyNodePtr handle;
  QySgRigidBodyNode* Body() const { return static_cast<QySgRigidBodyNode*>(handle.Get()); }
};

TEST(QyDefCollisionHeaderTest, BodiesCarryTheMeshInTheInstancedNodesSpace) {
  QyPhysicsManager physics;
  QyNodePtr definition = Definition(0xB0000);  // no Interactable bit
  auto* collision = dynamic_cast<QyDefCollisionNode*>(definition.Get());
  ASSERT_NE(collision, nullptr);
  EXPECT_STREQ(collision->GetName(), "Walls/Floor");
  EXPECT_EQ(collision->GetCollisionGroup(), 0xB0000u);
  QyNodePtr mesh = LoadCollisionMesh(CollisionMeshBuilder::Grid(1, 1).Build());
  collision->SetResource(AsMesh(mesh));

  QyNodePtr parentHold(new QySgTransformNode);
  auto* parent = static_cast<QySgTransformNode*>(parentHold.Get());
  parent->GetLocalMatrixForWrite()->SetRotationAxisAngle(QyVector3(0.0f, 1.0f, 0.0f), 0.5f);
  parent->GetLocalMatrixForWrite()->m[3][0] = 3.0f;
  // Read before any instance exists, through the same GetRotation that CreateInstance uses, so the
  // angles can be compared exactly.
  const QyVector3 angles = parent->GetLocalMatrix().GetRotation();
  // Cleared so that the changed bit found further down must come from CreateInstance, which takes
  // the local matrix for writing.
  parent->SetTransformFlags(0);
  Instance first, second;
  collision->CreateInstance(first.handle, 0, nullptr, parent);
  collision->CreateInstance(second.handle, 0, nullptr, parent);
  ASSERT_NE(first.Body(), nullptr);
  for (const Instance* instance : {&first, &second}) {
    QySgRigidBodyNode* body = instance->Body();
    EXPECT_EQ(body->GetBodyFlags(), 0xB0000u);
    EXPECT_EQ(body->GetShape(), AsMesh(mesh));  // one mesh for both
    EXPECT_EQ(body->GetAttachedNode(), parent);
    EXPECT_EQ(body->GetParent(), parent);
    EXPECT_EQ(body->GetPosition().x, 3.0f);
    EXPECT_EQ(body->GetAngles().y, angles.y);
  }
  EXPECT_EQ(parent->GetCollisionBody(), second.Body());  // the last one made
  EXPECT_NE(parent->GetTransformFlags() & QY_TRANSFORMFLAG_CHANGED, 0u);
  // The pose is the parent's own: the body sits at its origin.
  parent->GetLocalMatrixForWrite()->SetIdentity();
  // With the rotation gone and only this shift left, a ray at world x 3.25 runs at x 0.25 in the
  // parent's space.
  parent->GetLocalMatrixForWrite()->m[3][0] = 3.0f;
  // The call passed no name and uid 0, so the body is named after the definition with the uid
  // behind a colon.
  EXPECT_STREQ(first.Body()->GetName(), "Walls/Floor:0");
  EXPECT_EQ(physics.GetBodyCount(), 2u);

  // Picking (0xC0000) never finds them; solid queries (0xA0000) do, in the
  // parent's space.
  parent->UpdateWorldMatrix();
  // The parent's world matrix has to be up to date first, since the bodies' matrices build on it.
  first.Body()->UpdateWorldMatrix();
  second.Body()->UpdateWorldMatrix();
  QyCollQuery query;
  query.m_uiFlags = QY_COLLQUERY_FIRST;
  const QyVector3 origin(3.25f, 5.0f, 0.25f), down(0.0f, -1.0f, 0.0f);
  // 0xB0000 & 0xC0000 is 0x80000, which is not the whole mask, so both bodies are skipped; with
  // 0xA0000 the result equals the mask.
  EXPECT_EQ(physics.RayQuery(origin, down, 10.0f, &query, 0xC0000, 0), 0);
  ASSERT_EQ(physics.RayQuery(origin, down, 10.0f, &query, 0xA0000, 0), 1);
  // Both bodies lie in the same place; the first one made comes first in the manager's list and so
  // supplies the first hit.
  EXPECT_EQ(query.m_Hit.m_pBody, first.Body());
  // The hit point comes back in world space, 3.25 and not the local 0.25.
  EXPECT_EQ(query.m_Hit.m_vSecondPoint.x, 3.25f);
  EXPECT_EQ(query.m_Hit.m_ptrNode.Get(), parent);
  // Overwriting the record also drops its hold on the parent node.
  query.m_Hit = QyCollHit();

  // Detached and let go, the bodies leave the physics manager.
  for (Instance* instance : {&first, &second}) {
    // The parent holds its children as well, so releasing the handle alone would leave the body
    // alive and listed.
    instance->Body()->Detach();
    instance->handle.Release();
  }
  EXPECT_EQ(physics.GetBodyCount(), 0u);
  // The mesh handle is destroyed before the definition's, so the link between them is cut while
  // both still exist.
  collision->SetResource(nullptr);
  physics.Shutdown();
}

TEST(QyDefCollisionHeaderTest, DefaultGroupAndADefinitionWithoutAMesh) {
  QyPhysicsManager physics;
  QyNodePtr definition = Definition(std::nullopt);
  auto* collision = dynamic_cast<QyDefCollisionNode*>(definition.Get());
  ASSERT_NE(collision, nullptr);
  EXPECT_EQ(collision->GetCollisionGroup(), 0xF0000u);
  QyNodePtr parentHold(new QySgTransformNode);
  Instance instance;
  collision->CreateInstance(instance.handle, 0, nullptr, static_cast<QySgNode*>(parentHold.Get()));
  EXPECT_EQ(instance.Body()->GetBodyFlags(), 0xF0000u);
  EXPECT_EQ(instance.Body()->GetShape(), nullptr);
  QyCollQuery query;
  // Mask 0 takes any flags, so only the missing shape can keep this body out of the result.
  EXPECT_EQ(physics.RayQuery(QyVector3(0.0f, 5.0f, 0.0f), QyVector3(0.0f, -1.0f, 0.0f), 10.0f, &query, 0, 0),
            0);
  instance.Body()->Detach();
  physics.Shutdown();
}

TEST(QyDefCollisionNodeTest, WithoutATransformParentTheBodyIsUnplacedAndTheParentUntouched) {
  QyPhysicsManager physics;
  QyNodePtr hold(new QyDefCollisionNode);
  auto& collision = *static_cast<QyDefCollisionNode*>(hold.Get());
  QyNodePtr plainHold(new QySgNode);
  auto* plain = static_cast<QySgNode*>(plainHold.Get());
  // Neither a null parent nor a plain scene node passes the cast to a transform node, so both take
  // the unplaced path.
  for (QySgNode* parent : {static_cast<QySgNode*>(nullptr), plain}) {
    Instance instance;
    collision.CreateInstance(instance.handle, 0, nullptr, parent);
    ASSERT_NE(instance.Body(), nullptr);
    EXPECT_EQ(instance.Body()->GetAttachedNode(), nullptr);
    EXPECT_EQ(instance.Body()->GetParent(), nullptr);
    EXPECT_EQ(instance.Body()->GetPosition().x, 0.0f);
    // No header was loaded here; the group is the one the definition is constructed with.
    EXPECT_EQ(instance.Body()->GetBodyFlags(), 0xF0000u);
    instance.Body()->Detach();
  }
  // CreateInstance swaps a parent that is no transform node for null before linking, so no child
  // is added.
  EXPECT_EQ(plain->GetFirstChild(), nullptr);
  physics.Shutdown();
}

}  // namespace
