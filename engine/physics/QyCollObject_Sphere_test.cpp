/*
 * Checks the sphere's contact tests, its dispatch to other shapes, its bounds and inertia, and its
 * debug gizmo. The geometric cases run from small tables and compare each contact record with
 * values worked out by hand. Tests that need a body build a rigid body node, place it through its
 * local matrix and update its world matrix before the sphere uses it. Pointers to that body are
 * cleared again at the end of those tests.
 */
#include "engine/physics/QyCollObject_Sphere.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "tests/support/RecordingDebugManager.h"

namespace {

// Compares within 1e-5 per component, since the contact points come out of roots and divisions.
void ExpectPoint(const QyVector3& p, float x, float y, float z) {
  EXPECT_NEAR(p.x, x, 1e-5f);
  EXPECT_NEAR(p.y, y, 1e-5f);
  EXPECT_NEAR(p.z, z, 1e-5f);
}

TEST(QyCollObject_SphereTest, SpheresMeetWhenTheirSurfacesTouchButNotWithOneCentre) {
  const struct {
    QyVector3 other;
    float otherRadius;
    int records;
  } cases[] = {
      {{3.0f, 0.0f, 0.0f}, 2.0f, 1},      // surfaces just touch: (1 + 2)^2 == 9
      {{2.0f, 0.0f, 0.0f}, 2.0f, 1},      // overlap
      {{3.5f, 0.0f, 0.0f}, 2.0f, 0},      // apart
      {{0.0f, 0.0f, 0.0f}, 0.5f, 0},      // one centre: no direction to part along
      {{0.00005f, 0.0f, 0.0f}, 1.0f, 0},  // centres closer than 0.0001
  };
  for (const auto& c : cases) {
    // `b` receives the call, so it must come back as the first shape and `a` as the second.
    QyCollObject_Sphere b(1.0f, QyVector3(0.0f, 0.0f, 0.0f));
    QyCollObject_Sphere a(c.otherRadius, c.other);
    QyCollHit hits[1];
    // A marker value: the sphere-sphere test does not write the distance, so 7 must still be there
    // afterwards.
    hits[0].m_fDistance = 7.0f;
    EXPECT_EQ(b.CollideWithSphere(&a, hits, nullptr), c.records) << c.other.x;
    if (c.records == 0) continue;
    EXPECT_EQ(hits[0].m_pFirstShape, &b);
    EXPECT_EQ(hits[0].m_pSecondShape, &a);
    EXPECT_EQ(hits[0].m_pTriangle, nullptr);
    // Each point on its own sphere, facing the other; the distance is left.
    ExpectPoint(hits[0].m_vFirstPoint, 1.0f, 0.0f, 0.0f);
    // The side of the other sphere that faces the origin. For the touching case this is 3 - 2 = 1,
    // the same place as the first point; for the overlap it is 2 - 2 = 0, one unit inside the
    // first sphere.
    ExpectPoint(hits[0].m_vSecondPoint, c.other.x - c.otherRadius, 0.0f, 0.0f);
    EXPECT_EQ(hits[0].m_fDistance, 7.0f);
  }
}

// No current body is set here, so the lines are tested in the coordinates given. The miss passes 2
// from the centre, and 1 - 4 is negative, which ends the test before a record is written.
TEST(QyCollObject_SphereTest, ALineMeetsTheSphereWhereItsInfiniteExtensionLeavesIt) {
  QyCollObject_Sphere sphere(1.0f, QyVector3(0.0f, 0.0f, 5.0f));
  const struct {
    QyVector3 start, end;
    int records;
    float exitZ;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 10}, 1, 6.0f},   // through the middle: the far side
      {{0, 0, 0}, {0, 0, 1}, 1, 6.0f},    // the segment stops short: not tested
      {{0, 0, 10}, {0, 0, 20}, 1, 6.0f},  // the sphere lies behind the origin
      {{0, 2, 0}, {0, 2, 10}, 0, 0.0f},   // misses
  };
  for (const auto& c : cases) {
    QyCollObject_Line line(c.start, c.end);
    QyCollHit hits[1];
    ASSERT_EQ(sphere.CollideWithLine(&line, hits, nullptr), c.records);
    if (!c.records) continue;
    EXPECT_EQ(hits[0].m_pFirstShape, &sphere);
    EXPECT_EQ(hits[0].m_pSecondShape, &line);
    ExpectPoint(hits[0].m_vFirstPoint, 0.0f, 0.0f, c.exitZ);
    ExpectPoint(hits[0].m_vSecondPoint, 0.0f, 0.0f, c.exitZ);
    // The distance carries no sign: from z = 10 the exit at z = 6 lies behind the origin, yet is
    // reported as 4.
    EXPECT_NEAR(hits[0].m_fDistance, std::fabs(c.exitZ - c.start.z), 1e-5f);
    EXPECT_EQ(hits[0].m_pTriangle, nullptr);
    EXPECT_EQ(hits[0].m_apVertices[0], nullptr);
  }
}

TEST(QyCollObject_SphereTest, TheLineIsTestedInTheCurrentBodysSpace) {
  QyPhysicsManager physics;
  QyNodePtr hold(new QySgRigidBodyNode);
  auto* body = static_cast<QySgRigidBodyNode*>(hold.Get());
  // Row 3 of the matrix holds the translation, so this puts the body at x = 10.
  body->GetLocalMatrixForWrite()->m[3][0] = 10.0f;
  // The line test inverts the world matrix, so the local change has to be carried over to it
  // first.
  body->UpdateWorldMatrix();
  physics.SetCurrentBody(body);
  // A sphere at the body's origin; the line passes through x = 10 in the world.
  QyCollObject_Sphere sphere(1.0f, QyVector3(0.0f, 0.0f, 0.0f));
  // In the body's space this runs along z from -5 to 5 through the sphere's centre, so it leaves
  // at z = 1, a distance of 6 from its start.
  QyCollObject_Line line(QyVector3(10.0f, 0.0f, -5.0f), QyVector3(10.0f, 0.0f, 5.0f));
  QyCollHit hits[1];
  ASSERT_EQ(sphere.CollideWithLine(&line, hits, nullptr), 1);
  // The contact stays in the body's space.
  ExpectPoint(hits[0].m_vFirstPoint, 0.0f, 0.0f, 1.0f);
  EXPECT_NEAR(hits[0].m_fDistance, 6.0f, 1e-5f);
  // The caller's line is left as it was.
  EXPECT_EQ(line.GetOrigin().x, 10.0f);
  // Locals are destroyed in reverse order, so the body goes before the manager; clearing the
  // pointer first keeps the manager from naming a dead body.
  physics.SetCurrentBody(nullptr);
}

TEST(QyCollObject_SphereTest, DoubleDispatchReachesOneTestPerPairOfKinds) {
  QyCollObject_Sphere sphere(1.0f, QyVector3(0.0f, 0.0f, 0.0f));
  QyCollObject_Line line(QyVector3(0.0f, 0.0f, -5.0f), QyVector3(0.0f, 0.0f, 5.0f));
  // Crosses `line` at the origin, so the 0 expected from the line pair below comes from their
  // kinds and not from their positions.
  QyCollObject_Line other(QyVector3(-5.0f, 0.0f, 0.0f), QyVector3(5.0f, 0.0f, 0.0f));
  QyNodePtr meshHold(new QyCollObject_Mesh);
  auto* mesh = static_cast<QyCollObject_Mesh*>(meshHold.Get());
  QyNodePtr otherMeshHold(new QyCollObject_Mesh);
  QyCollQuery query;

  // Sphere with line and line with sphere end in the same line-sphere test.
  QyCollHit a[1], b[1];
  ASSERT_EQ(sphere.Collide(&line, a, &query), 1);
  // The line hands itself to the sphere's `CollideWithLine`; the sphere's own call above gets
  // there through the line's `CollideWithSphere`. Either way the sphere is the first shape.
  ASSERT_EQ(line.Collide(&sphere, b, &query), 1);
  EXPECT_EQ(a[0].m_pFirstShape, b[0].m_pFirstShape);
  EXPECT_EQ(a[0].m_pSecondShape, &line);
  EXPECT_EQ(b[0].m_pSecondShape, &line);
  ExpectPoint(a[0].m_vFirstPoint, b[0].m_vFirstPoint.x, b[0].m_vFirstPoint.y, b[0].m_vFirstPoint.z);
  EXPECT_EQ(a[0].m_fDistance, b[0].m_fDistance);

  // Lines never meet lines, meshes never meet meshes.
  QyCollHit none[1];
  EXPECT_EQ(line.Collide(&other, none, &query), 0);
  EXPECT_EQ(mesh->Collide(static_cast<QyCollObject_Mesh*>(otherMeshHold.Get()), none, &query), 0);
  // A fresh record has a null first shape, so this shows that neither refused pair wrote to it.
  EXPECT_EQ(none[0].m_pFirstShape, nullptr);
}

TEST(QyCollObject_SphereTest, PushPointOutBoundsAndInertia) {
  QyCollObject_Sphere sphere(2.0f, QyVector3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(sphere.GetSquaredRadius(), 4.0f);
  // At distance 3 from the centre with radius 2: 9 exceeds 4, so the point must come back
  // unchanged.
  QyVector3 outside(4.0f, 1.0f, 1.0f);
  EXPECT_EQ(sphere.PushPointOut(outside, 0.0f), 0);
  ExpectPoint(outside, 4.0f, 1.0f, 1.0f);
  // Inside at distance 0.5 along -x from the centre.
  QyVector3 inside(0.5f, 1.0f, 1.0f);
  EXPECT_EQ(sphere.PushPointOut(inside, 0.0f), 1);
  // p - v (r - |v|) with v = centre - p = (0.5, 0, 0): 0.5 - 0.5 * 1.5.
  ExpectPoint(inside, -0.25f, 1.0f, 1.0f);

  QyVector3 min, max;
  // Moves the centre from (1, 1, 1) to the origin and leaves the radius alone, so the box becomes
  // -2 to 2 on each axis.
  sphere.SetPosition(QyVector3(0.0f, 0.0f, 0.0f), QyMatrix44());
  sphere.GetBounds(min, max);
  ExpectPoint(min, -2.0f, -2.0f, -2.0f);
  ExpectPoint(max, 2.0f, 2.0f, 2.0f);
  QyMatrix44 inertia;
  // A marker outside the 3x3 part, to show that the tensor leaves it alone.
  inertia.m[3][3] = 9.0f;
  sphere.GetInertiaTensor(inertia);
  EXPECT_FLOAT_EQ(inertia.m[0][0], 1.6f);
  EXPECT_FLOAT_EQ(inertia.m[2][2], 1.6f);
  EXPECT_EQ(inertia.m[0][1], 0.0f);
  EXPECT_EQ(inertia.m[3][3], 9.0f);  // outside the 3x3 part: not written
}

TEST(QyCollObject_SphereTest, DrawsAGizmoOnlyWithAnOwnerBody) {
  RecordingDebugManager debug;
  QyCollObject_Sphere sphere(0.75f, QyVector3(0.0f, 0.0f, 0.0f));
  // The debug manager is already there, so the missing owner is what stops the drawing.
  sphere.DebugRender();
  EXPECT_TRUE(debug.sphereGizmos.empty());
  QyNodePtr hold(new QySgRigidBodyNode);
  auto* body = static_cast<QySgRigidBodyNode*>(hold.Get());
  body->GetLocalMatrixForWrite()->m[3][1] = 3.0f;
  body->UpdateWorldMatrix();
  sphere.SetOwnerBody(body);
  sphere.DebugRender();
  ASSERT_EQ(debug.sphereGizmos.size(), 1u);
  EXPECT_EQ(debug.sphereGizmos[0].radius, 0.75f);
  EXPECT_EQ(debug.sphereGizmos[0].segments, 16u);
  EXPECT_EQ(debug.sphereGizmos[0].world.m[3][1], 3.0f);
  // `hold` was declared after the sphere and is destroyed before it, so the owner is cleared while
  // the body still exists.
  sphere.SetOwnerBody(nullptr);
}

}  // namespace
