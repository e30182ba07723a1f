/*
 * Runs the five particle shapes against rays and points whose answers can be worked out by hand.
 * Each test places a shape with a matrix, sends a table of rays through ExpectRays, and then
 * checks distances and normals directly. The shapes keep only a pointer to the matrix, so each
 * matrix is a local that lives as long as the shape uses it. The tables also fix what happens to
 * the ray parameter on a miss, which differs between the kinds.
 */
#include "engine/particles/QyShapeBase.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/particles/QyShapeCylinder.h"
#include "engine/particles/QyShapeDisk.h"
#include "engine/particles/QyShapePlane.h"
#include "engine/particles/QyShapePlaneQuad.h"
#include "engine/particles/QyShapeSphere.h"

namespace {

QyVector4 P(float x, float y, float z) {
  return QyVector4(x, y, z, 1.0f);
}
QyVector4 D(float x, float y, float z) {
  return QyVector4(x, y, z, 0.0f);
}

// Rows 0 to 2 hold the axes and row 3 the origin, the layout the shapes read. A scale of 0 gives a
// matrix that cannot be inverted.
QyMatrix44 At(float x, float y, float z, float scale = 1.0f) {
  QyMatrix44 m;
  m.m[0][0] = m.m[1][1] = m.m[2][2] = scale;
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

// One ray of a table: from `point` along `direction`; whether it hits and at
// which parameter (NaN: not checked).
struct Ray {
  const char* what;
  QyVector4 point;
  QyVector4 direction;
  int hit;
  float t;
};

void ExpectRays(const QyShapeBase& shape, std::initializer_list<Ray> rays) {
  for (const Ray& ray : rays) {
    // A marker that no row expects: a row that checks t fails if the shape left it unwritten.
    float t = -123.0f;
    EXPECT_EQ(shape.RayIntersect(t, ray.point, ray.direction), ray.hit) << ray.what;
    if (!std::isnan(ray.t)) {
      EXPECT_FLOAT_EQ(t, ray.t) << ray.what;
    }
  }
}

// NaN can never be an expected parameter, so it can stand for "not checked".
constexpr float kAny = NAN;

TEST(QyShapeBaseTest, WithoutAMatrixEveryKindAnswersNothing) {
  QyShapeSphere sphere(1.0f);
  QyShapePlane plane;
  QyShapeDisk disk;
  QyShapePlaneQuad quad;
  QyShapeCylinder cylinder;
  const QyShapeBase* shapes[] = {&sphere, &plane, &disk, &quad, &cylinder};
  for (const QyShapeBase* shape : shapes) {
    float t = 0.0f;
    // With an identity matrix this ray would hit each of the five default shapes, so the 0 comes
    // from the missing matrix alone.
    EXPECT_EQ(shape->RayIntersect(t, P(0, 0, 5), D(0, 0, -1)), 0);
    EXPECT_EQ(shape->Distance(P(0, 0, 5)), 0.0f);
    const QyVector4 n = shape->NormalAt(P(0, 0, 5));
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 0.0f);
    EXPECT_EQ(n.w, 0.0f);
  }
}

TEST(QyShapeSphereTest, RaysDistancesAndNormals) {
  const QyMatrix44 m = At(0, 0, 0, 3.0f);  // the radius ignores the node's scale
  QyShapeSphere sphere(2.0f);
  sphere.SetMatrix(&m);
  // A hit does not mean that the sphere lies ahead. From x = 1 along +x with radius 2, b = 2 and c
  // = -3, so q = 16 and the smaller root is (-2 - 4) / 2 = -3; a caller has to look at the sign of
  // t. As the direction is normalised, t is a world distance here, while the plane and the
  // cylinder count it in lengths of the direction given.
  ExpectRays(sphere, {
                         {"from outside towards the centre", P(5, 0, 0), D(-1, 0, 0), 1, 3.0f},
                         {"an unnormalised direction is normalised", P(5, 0, 0), D(-4, 0, 0), 1, 3.0f},
                         {"from inside: the root behind", P(1, 0, 0), D(1, 0, 0), 1, -3.0f},
                         {"sphere behind the ray", P(5, 0, 0), D(1, 0, 0), 1, -7.0f},
                         {"missing it", P(5, 5, 0), D(-1, 0, 0), 0, kAny},
                         {"zero direction", P(5, 0, 0), D(0, 0, 0), 0, kAny},
                     });
  EXPECT_FLOAT_EQ(sphere.Distance(P(0, 5, 0)), 3.0f);
  EXPECT_FLOAT_EQ(sphere.Distance(P(0, 1, 0)), -1.0f);
  const QyVector4 n = sphere.NormalAt(P(0, 0, 7));
  EXPECT_FLOAT_EQ(n.z, 1.0f);
  EXPECT_EQ(n.w, 0.0f);
}

TEST(QyShapePlaneTest, TheFrontSideAloneIsHitAndDistanceScalesWithZ) {
  const QyMatrix44 m = At(0, 0, 1);
  QyShapePlane plane;
  plane.SetMatrix(&m);
  // The slanted ray starts 3 above the plane and sinks 0.8 per unit, so t = 3 / 0.8 = 3.75. The
  // last ray is refused for its direction, not its position: Z . -direction is -1, below the limit
  // of 1e-10.
  ExpectRays(plane, {
                        {"against the normal", P(0, 0, 4), D(0, 0, -1), 1, 3.0f},
                        {"slanted", P(0, 0, 4), D(0.6f, 0, -0.8f), 1, 3.75f},
                        {"leaving along the normal", P(0, 0, 4), D(0, 0, 1), 0, kAny},
                        {"parallel", P(0, 0, 4), D(1, 0, 0), 0, kAny},
                        {"from behind, towards it", P(0, 0, -4), D(0, 0, 1), 0, kAny},
                    });
  EXPECT_FLOAT_EQ(plane.Distance(P(7, 7, 4)), 3.0f);
  EXPECT_FLOAT_EQ(plane.Distance(P(0, 0, -1)), -2.0f);
  const QyMatrix44 scaled = At(0, 0, 1, 2.0f);
  plane.SetMatrix(&scaled);
  EXPECT_FLOAT_EQ(plane.Distance(P(0, 0, 4)), 6.0f);  // |Z| = 2
  float t = 0.0f;
  // Here Z . (point - O) = 2 * 3 = 6 and den = 2, so t is 3 as with the unscaled matrix.
  ASSERT_EQ(plane.RayIntersect(t, P(0, 0, 4), D(0, 0, -1)), 1);
  EXPECT_FLOAT_EQ(t, 3.0f);  // the scale cancels in the ray parameter
  EXPECT_FLOAT_EQ(plane.NormalAt(P(0, 0, 4)).z, 1.0f);
}

TEST(QyShapeDiskTest, AMissOutsideTheRadiusKeepsTheWrittenParameter) {
  const QyMatrix44 m = At(0, 0, 0, 5.0f);  // the radius is in world units
  QyShapeDisk disk(2.0f);
  disk.SetMatrix(&m);
  // Squares are compared: the point (1, 1) gives 2 < 4, a hit, and the rim gives 4 < 4, a miss. If
  // the scale of 5 counted, the radius would be 10 and the ray at x = 3 would hit.
  ExpectRays(disk, {
                       {"inside the radius", P(1, 1, 3), D(0, 0, -1), 1, 3.0f},
                       {"outside the radius: t written", P(3, 0, 3), D(0, 0, -1), 0, 3.0f},
                       {"exactly on the rim is outside", P(2, 0, 3), D(0, 0, -1), 0, 3.0f},
                       {"from behind", P(0, 0, -3), D(0, 0, 1), 0, kAny},
                   });
}

TEST(QyShapePlaneQuadTest, TheHitMustLieStrictlyInsideTheEdges) {
  QyMatrix44 m = At(0, 0, 0);
  QyShapePlaneQuad quad(2.0f, 1.0f);
  quad.SetMatrix(&m);
  // A miss leaves one of two values in t: the plane's 2 when the plane was met outside the edges,
  // or 0 when the plane itself was missed.
  ExpectRays(quad, {
                       {"centre", P(0, 0, 2), D(0, 0, -1), 1, 2.0f},
                       {"inside the corner", P(1.9f, 0.9f, 2), D(0, 0, -1), 1, 2.0f},
                       {"beyond the half width", P(2.1f, 0, 2), D(0, 0, -1), 0, 2.0f},
                       {"beyond the half height", P(0, -1.1f, 2), D(0, 0, -1), 0, 2.0f},
                       {"on the edge", P(2, 0, 2), D(0, 0, -1), 0, 2.0f},
                       {"plane missed: t 0", P(0, 0, 2), D(0, 0, 1), 0, 0.0f},
                   });
  // The half sizes are in the node's local units.
  m.m[0][0] = 2.0f;
  float t = 0.0f;
  // The quad sees the changed matrix through its pointer, without another SetMatrix. Its half
  // width of 2 now spans 4 world units, so x = 3.9 is inside.
  EXPECT_EQ(quad.RayIntersect(t, P(3.9f, 0, 2), D(0, 0, -1)), 1);
}

TEST(QyShapeCylinderTest, EndsAndTheInfiniteSide) {
  const QyMatrix44 m = At(0, 0, 0);
  QyShapeCylinder cylinder(1.0f, 2.0f);
  cylinder.SetMatrix(&m);
  // The ray from (5, 0, 3) crosses the top plane at about x = 3.67, outside the end disk, and goes
  // on to the side at t = 5. The ray from z = 1.5 starts between the ends and meets the side at t
  // = 4, where z = 3.1; it still counts, because the side is not cut off at the half height of 2.
  ExpectRays(cylinder,
             {
                 {"down onto the top end", P(0.5f, 0, 5), D(0, 0, -1), 1, 3.0f},
                 {"beyond the top, moving away", P(0, 0, 5), D(0, 0, 1), 0, kAny},
                 {"beyond the top, parallel to it, crossing the side", P(-5, 0, 5), D(1, 0, 0), 0, kAny},
                 {"beyond the top, missing the end disk: the side", P(5, 0, 3), D(-0.8f, 0, -0.6f), 1, 5.0f},
                 {"between the ends: the side", P(5, 0, 0), D(-1, 0, 0), 1, 4.0f},
                 {"above the end plane, hits the infinite side", P(5, 0, 1.5f), D(-1, 0, 0.4f), 1, kAny},
                 {"from inside: the root behind", P(0, 0, 0), D(1, 0, 0), 1, -1.0f},
                 {"parallel to the axis between the ends", P(5, 0, 0), D(0, 0, 1), 0, kAny},
             });
  EXPECT_FLOAT_EQ(cylinder.Distance(P(3, 0, 0)), 2.0f);   // side region
  EXPECT_FLOAT_EQ(cylinder.Distance(P(0, 0, 5)), 3.0f);   // end region
  EXPECT_FLOAT_EQ(cylinder.Distance(P(0, 0, -5)), 3.0f);  // the other end
  EXPECT_FLOAT_EQ(cylinder.Distance(P(0, 0, 0)), -1.0f);  // the centre: a radius inside, not 0 / 0
  EXPECT_FLOAT_EQ(cylinder.NormalAt(P(0, 3, 0)).y, 1.0f);
  EXPECT_FLOAT_EQ(cylinder.NormalAt(P(0, 0, -5)).z, -1.0f);
}

TEST(QyShapeCylinderTest, AMatrixThatCannotBeInvertedAnswersNothing) {
  const QyMatrix44 m = At(0, 0, 0, 0.0f);
  QyShapeCylinder cylinder;
  cylinder.SetMatrix(&m);
  float t = 0.0f;
  // The matrix is set, but its determinant is 0, so the cylinder answers as if it had none.
  EXPECT_EQ(cylinder.RayIntersect(t, P(5, 0, 0), D(-1, 0, 0)), 0);
  EXPECT_EQ(cylinder.Distance(P(5, 0, 0)), 0.0f);
  const QyVector4 n = cylinder.NormalAt(P(5, 0, 0));
  EXPECT_EQ(n.x, 0.0f);
  EXPECT_TRUE(std::isfinite(n.y) && std::isfinite(n.z));
}

TEST(QyShapeCylinderTest, AScaledNodeScalesTheCylinder) {
  QyMatrix44 m = At(10, 0, 0);
  m.m[0][0] = 3.0f;  // x stretched: the radius reaches 3 world units along x
  QyShapeCylinder cylinder(1.0f, 1.0f);
  cylinder.SetMatrix(&m);
  float t = 0.0f;
  // In local space the ray starts at x = 10/3 and moves 1/3 per unit of t, so it reaches the side
  // at (10/3 - 1) / (1/3) = 7.
  ASSERT_EQ(cylinder.RayIntersect(t, P(20, 0, 0), D(-1, 0, 0)), 1);
  // The local parameter equals the world distance: the side lies at x = 13.
  EXPECT_NEAR(t, 7.0f, 1e-4f);
}

}  // namespace
