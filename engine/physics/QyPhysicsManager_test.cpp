#include "engine/physics/QyPhysicsManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollObject_Sphere.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyDefCollisionNode.h"
#include "engine/physics/QyPhysicsDebugView.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/RecordingDebugManager.h"

namespace {

// Sphere bodies of radius 1 on the z axis, each held by the test.
class QyPhysicsManagerTest : public ::testing::Test {
 protected:
  ~QyPhysicsManagerTest() override {
    bodies.clear();
    physics.Shutdown();
  }
  QySgRigidBodyNode* Body(float z, std::uint32_t flags = QY_BODY_DEFAULT_GROUP) {
    QySgRigidBodyNode* body = physics.CreateSphereBody(QyVector3(0.0f, 0.0f, z), 1.0f, 1.0f);
    body->SetBodyFlags(flags);
    bodies.emplace_back(body);
    return body;
  }
  // A ray along +z from z = -10.
  int Ray(QyCollQuery& query, std::uint32_t mask) {
    return physics.RayQuery(QyVector3(0.0f, 0.0f, -10.0f), QyVector3(0.0f, 0.0f, 1.0f), 100.0f, &query, mask,
                            0);
  }

  QyPhysicsManager physics;
  std::vector<QyNodePtr> bodies;
};

TEST_F(QyPhysicsManagerTest, MasksSelectBodiesWithEveryBitAndAShape) {
  QySgRigidBodyNode* all = Body(0.0f);
  QySgRigidBodyNode* pickOnly = Body(5.0f, QY_BODY_INTERACTABLE | QY_BODY_ENABLED);
  QySgRigidBodyNode* none = Body(10.0f, 0);
  QyNodePtr shapeless(new QySgRigidBodyNode);
  physics.AddRigidBody(static_cast<QySgRigidBodyNode*>(shapeless.Get()));
  const struct {
    std::uint32_t mask;
    std::vector<QySgRigidBodyNode*> hit;
  } cases[] = {
      {0xA0000, {all}},
      {0xC0000, {all, pickOnly}},
      {0xE0000, {all}},
      {0, {all, pickOnly, none}},
  };
  for (const auto& c : cases) {
    QyCollHit hits[8];
    QyCollQuery query;
    query.m_pHits = hits;
    query.m_uiMaxHits = 8;
    EXPECT_EQ(Ray(query, c.mask), 1);
    ASSERT_EQ(query.m_uiHitCount, c.hit.size()) << std::hex << c.mask;
    for (std::size_t i = 0; i < c.hit.size(); ++i) {
      EXPECT_EQ(hits[i].m_pBody, c.hit[i]);
      // The query line is always the first shape, its point the first point.
      EXPECT_EQ(hits[i].m_pSecondShape, c.hit[i]->GetShape());
      EXPECT_NE(hits[i].m_pFirstShape, c.hit[i]->GetShape());
    }
  }
  physics.RemoveRigidBody(static_cast<QySgRigidBodyNode*>(shapeless.Get()));
  // Shapes have their owner only while tested; the current body stays.
  EXPECT_EQ(all->GetShape()->GetOwnerBody(), nullptr);
  EXPECT_EQ(physics.GetCurrentBody(), none);
}

TEST_F(QyPhysicsManagerTest, FirstNearestOrAllInOrder) {
  Body(8.0f);  // first in the list, farther along the ray
  QySgRigidBodyNode* nearer = Body(2.0f);
  Body(2.0f);  // as near: the earlier one wins
  {
    QyCollQuery query;
    query.m_uiFlags = QY_COLLQUERY_FIRST;
    ASSERT_EQ(Ray(query, 0), 1);
    EXPECT_EQ(query.m_uiHitCount, 1u);
    EXPECT_EQ(query.m_Hit.m_pBody, physics.GetBody(0));
  }
  {
    QyCollQuery query;
    query.m_uiFlags = QY_COLLQUERY_NEAREST;
    ASSERT_EQ(Ray(query, 0), 1);
    EXPECT_EQ(query.m_Hit.m_pBody, nearer);
    EXPECT_FLOAT_EQ(query.m_Hit.m_fDistance, 13.0f);  // leaves the sphere at z = 3
  }
  {
    QyCollHit hits[2];
    QyCollQuery query;
    query.m_pHits = hits;
    query.m_uiMaxHits = 2;
    ASSERT_EQ(Ray(query, 0), 1);
    EXPECT_EQ(query.m_uiHitCount, 2u);  // cut to the maximum, in order
    EXPECT_EQ(hits[0].m_pBody, physics.GetBody(0));
    EXPECT_EQ(hits[1].m_pBody, nearer);
  }
  // Missing everything leaves the caller's record alone.
  QyCollQuery miss;
  miss.m_Hit.m_fDistance = 42.0f;
  EXPECT_EQ(physics.RayQuery(QyVector3(5.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 1.0f), 1.0f, &miss, 0, 0), 0);
  EXPECT_EQ(miss.m_uiHitCount, 0u);
  EXPECT_EQ(miss.m_Hit.m_fDistance, 42.0f);
}

TEST_F(QyPhysicsManagerTest, ARemovedBodyGivesItsPlaceToTheLast) {
  QySgRigidBodyNode* a = Body(0.0f);
  Body(4.0f);
  QySgRigidBodyNode* c = Body(8.0f);
  ASSERT_EQ(physics.GetBodyCount(), 3u);
  // Releasing a body takes it out of the list; the last moves up.
  bodies.erase(bodies.begin() + 1);
  ASSERT_EQ(physics.GetBodyCount(), 2u);
  EXPECT_EQ(physics.GetBody(0), a);
  EXPECT_EQ(physics.GetBody(1), c);
  QyCollHit hits[4];
  QyCollQuery query;
  query.m_pHits = hits;
  query.m_uiMaxHits = 4;
  Ray(query, 0);
  EXPECT_EQ(query.m_uiHitCount, 2u);
  bodies.clear();
  EXPECT_EQ(physics.GetBodyCount(), 0u);
  EXPECT_EQ(physics.GetCurrentBody(), nullptr);
}

TEST_F(QyPhysicsManagerTest, MoreRawHitsThanTheBufferHoldsStopAtItsSize) {
  constexpr std::uint32_t kBodies = QyPhysicsManager::kHitBufferSize + 100;
  for (std::uint32_t i = 0; i < kBodies; ++i) Body(static_cast<float>(i % 50));
  std::vector<QyCollHit> hits(kBodies);
  QyCollQuery query;
  query.m_pHits = hits.data();
  query.m_uiMaxHits = kBodies;
  ASSERT_EQ(Ray(query, 0), 1);
  EXPECT_EQ(query.m_uiHitCount, QyPhysicsManager::kHitBufferSize);
  // The bodies past the full buffer were not tested.
  EXPECT_EQ(physics.GetCurrentBody(), physics.GetBody(QyPhysicsManager::kHitBufferSize - 1));
  EXPECT_EQ(hits[QyPhysicsManager::kHitBufferSize - 1].m_pBody, physics.GetCurrentBody());
}

TEST_F(QyPhysicsManagerTest, ASphereQueryMeetsSphereBodies) {
  Body(0.0f);
  QyCollObject_Sphere probe(0.5f, QyVector3(0.0f, 1.2f, 0.0f));
  QyCollQuery query;
  ASSERT_EQ(physics.LineQuery(&probe, &query, 0xA0000, 0), 1);
  // The probe is the first shape, its point on its own surface.
  EXPECT_EQ(query.m_Hit.m_pFirstShape, &probe);
  EXPECT_NEAR(query.m_Hit.m_vFirstPoint.y, 0.7f, 1e-5f);
  EXPECT_NEAR(query.m_Hit.m_vSecondPoint.y, 1.0f, 1e-5f);
}

// A pick ray along +z from z = -10 (when it has one) and the lines shown.
class RecordingDebugView : public QyPhysicsDebugView {
 public:
  bool GetPickRay(QyVector3& origin, QyVector3& direction) override {
    origin = QyVector3(0.0f, 0.0f, -10.0f);
    direction = QyVector3(0.0f, 0.0f, 7.0f);  // normalised by the dump
    return hasRay;
  }
  void DrawLines(const std::vector<std::string>& shown) override { lines = shown; }
  bool hasRay = true;
  std::vector<std::string> lines;
};

std::string WithoutAddress(const std::string& line) {
  const std::size_t open = line.find(" (");
  return open == std::string::npos ? line : line.substr(0, open);
}

TEST_F(QyPhysicsManagerTest, TheDebugDumpShowsEverySphereBody) {
  RecordingDebugManager debug;
  Body(2.0f);
  Body(30.0f);
  physics.SetBaseFlags(physics.GetBaseFlags() | QY_BASEFLAG_ACTIVEDEBUGRENDER);
  physics.DebugRender();
  ASSERT_EQ(debug.sphereGizmos.size(), 2u);
  EXPECT_EQ(debug.sphereGizmos[0].radius, 1.0f);
  EXPECT_EQ(debug.sphereGizmos[1].radius, 1.0f);
  // The shapes know no body outside the drawing and the queries.
  for (const QyNodePtr& body : bodies)
    EXPECT_EQ(static_cast<QySgRigidBodyNode*>(body.Get())->GetShape()->GetOwnerBody(), nullptr);
}

TEST_F(QyPhysicsManagerTest, TheDebugDumpDescribesTheNearestBodyUnderTheCursor) {
  QySgRigidBodyNode* far = Body(30.0f);
  far->SetName("Far");
  QySgRigidBodyNode* near = Body(2.0f, QY_BODY_ENABLED | QY_BODY_MOVABLE | QY_BODY_LOGIC);
  near->SetName("Level/Props|Barrel:1");
  QyNodePtr parent(new QySgTransformNode);
  parent->SetName("Room\\Parent");
  ASSERT_TRUE(static_cast<QySgNode*>(parent.Get())->AddChild(near));
  QyNodePtr entity(new QySgTransformNode);
  near->SetAttachedNode(entity.Get());

  RecordingDebugView view;
  physics.SetDebugView(&view);
  physics.DebugRender();
  EXPECT_TRUE(view.lines.empty());  // debug drawing is off
  physics.SetBaseFlags(physics.GetBaseFlags() | QY_BASEFLAG_ACTIVEDEBUGRENDER);
  physics.DebugRender();
  std::vector<std::string> shown;
  for (const std::string& line : view.lines) shown.push_back(WithoutAddress(line));
  EXPECT_EQ(shown, (std::vector<std::string>{"Res Collision Uid: NoName", "Sg Collision Uid: Barrel:1",
                                             "Entity Uid: NoName", "Parent Entity Uid: Parent",
                                             "Flags: ", "Enabled", "", "Movable", "Logic"}));
  char address[64];
  std::snprintf(address, sizeof address, " (%p)", static_cast<void*>(near));
  EXPECT_EQ(view.lines[1], std::string("Sg Collision Uid: Barrel:1") + address);

  // Every flag that takes a line, and a mesh's definition named in place of the mesh.
  near->SetBodyFlags(QY_BODY_DEFAULT_GROUP);
  near->SetAttachedNode(nullptr);
  near->Destroy(0);  // off the parent
  QyNodePtr mesh = LoadCollisionMesh(CollisionMeshBuilder::Grid(1, 1).Build());
  QyNodePtr definition(new QyDefCollisionNode);
  definition->SetName("Walls/Floor");
  AsMesh(mesh)->SetOwner(static_cast<QyDefNode*>(definition.Get()));
  // The grid faces +y; stand it across the ray by turning the body.
  QyMatrix44 turn;
  turn.m[1][1] = 0.0f;
  turn.m[1][2] = 1.0f;
  turn.m[2][1] = -1.0f;
  turn.m[2][2] = 0.0f;
  turn.m[3][0] = -0.5f;
  turn.m[3][1] = 0.5f;
  near->Setup(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 0.0f), AsMesh(mesh), 0.0f, 0.5f, 0.5f);
  *near->GetWorldMatrixForWrite() = turn;
  QyCollObject_Mesh::SetCollectorFlags(QY_COLLMESH_BACKFACES);
  view.lines.clear();
  physics.DebugRender();
  QyCollObject_Mesh::SetCollectorFlags(0);
  shown.clear();
  for (const std::string& line : view.lines) shown.push_back(WithoutAddress(line));
  EXPECT_EQ(shown, (std::vector<std::string>{"Def Collision Uid: Floor", "Sg Collision Uid: Barrel:1",
                                             "Flags: ", "Enabled", "Collidable", "Interactable", "Movable"}));
  AsMesh(mesh)->SetOwner(nullptr);

  // No ray: nothing shown.
  view.hasRay = false;
  view.lines.clear();
  physics.DebugRender();
  EXPECT_TRUE(view.lines.empty());
  static_cast<void>(far);
}

}  // namespace
