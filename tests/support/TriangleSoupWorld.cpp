/*
 * Each query walks the whole triangle list in the order it was added, so a triangle's index is its
 * place in that list and hits arrive in list order, not nearest first. Cheap tests run first: a
 * box reject, then the caller's filter, then the exact geometry. Survivors are packed by Report
 * and handed to XQCollisionLevel::ReportTriangle, whose non-zero result ends the walk. The
 * builders all end in AddTriangle, which works out the normal and box that the queries rely on.
 */
#include "tests/support/TriangleSoupWorld.h"

#include <algorithm>
#include <cmath>

#include "game/characters/ZORActor.h"
#include "game/characters/ZORObjectAnimatorActor.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionReport.h"
#include "xq/collision/XQCollisionTriangle.h"
#include "xq/collision/XQCollisionUnit.h"
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/maths/XQSphere.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQObject.h"

namespace {

XQVector3 Sub(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.x - b.x, a.y - b.y, a.z - b.z);
}
XQVector3 Add(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.x + b.x, a.y + b.y, a.z + b.z);
}
XQVector3 Mul(const XQVector3& a, float s) {
  return XQVector3(a.x * s, a.y * s, a.z * s);
}

// The point of the triangle closest to p (regions of the corners, edges
// and face).
XQVector3 ClosestPointOnTriangle(const XQVector3& p, const XQVector3& a, const XQVector3& b,
                                 const XQVector3& c) {
  // The signs of d1 to d6, projections of p onto the two edges from a, tell which region p lies
  // in; corners are tried before the edges that meet there. With a (0,0,0), b (4,0,0), c (0,4,0)
  // and p (2,-3,0), d1 is 8, d3 is -8 and vc is -192, so the ab edge answers with 8/16 of the way,
  // (2,0,0).
  const XQVector3 ab = Sub(b, a);
  const XQVector3 ac = Sub(c, a);
  const XQVector3 ap = Sub(p, a);
  const float d1 = ab.Dot(ap);
  const float d2 = ac.Dot(ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const XQVector3 bp = Sub(p, b);
  const float d3 = ab.Dot(bp);
  const float d4 = ac.Dot(bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return Add(a, Mul(ab, d1 / (d1 - d3)));
  const XQVector3 cp = Sub(p, c);
  const float d5 = ab.Dot(cp);
  const float d6 = ac.Dot(cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return Add(a, Mul(ac, d2 / (d2 - d6)));
  const float va = d3 * d6 - d5 * d4;
  // The edge from b to c has no stored projections: d4 - d3 is bp along c - b, and d5 - d6 is cp
  // along b - c, so their share of the sum is the fraction from b.
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    return Add(b, Mul(Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
  // Here p lies over the face, and va, vb and vc are the unscaled weights of a, b and c. For p
  // (1,1,5) over the triangle above they are 128, 64 and 64, giving a quarter of each edge:
  // (1,1,0).
  const float denominator = 1.0f / (va + vb + vc);
  return Add(a, Add(Mul(ab, vb * denominator), Mul(ac, vc * denominator)));
}

// The fraction at which the segment crosses the triangle (either side), or
// a negative number.
float SegmentHits(const XQVector3& from, const XQVector3& to, const SoupTriangle& t) {
  // The direction keeps its full length, which makes f a fraction of the segment rather than a
  // distance. From (1,1,5) to (1,1,-5) through corners (0,0,0), (4,0,0), (0,4,0), det is 160, u
  // and v are 0.25 and f is 0.5.
  const XQVector3 dir = Sub(to, from);
  const XQVector3 e1 = Sub(t.corners[1], t.corners[0]);
  const XQVector3 e2 = Sub(t.corners[2], t.corners[0]);
  XQVector3 h;
  dir.Cross(e2, h);
  const float det = e1.Dot(h);
  // A determinant near zero means a segment parallel to the plane, a segment of no length or a
  // triangle without area; the division below needs it gone. Taking the absolute value lets hits
  // from behind through.
  if (std::fabs(det) < 1e-12f) return -1.0f;
  const float inv = 1.0f / det;
  const XQVector3 s = Sub(from, t.corners[0]);
  const float u = s.Dot(h) * inv;
  if (u < 0.0f || u > 1.0f) return -1.0f;
  XQVector3 q;
  s.Cross(e1, q);
  const float v = dir.Dot(q) * inv;
  if (v < 0.0f || u + v > 1.0f) return -1.0f;
  const float f = e2.Dot(q) * inv;
  return f >= 0.0f && f <= 1.0f ? f : -1.0f;
}

// The unit pointer is passed along untouched and may be null; the index lets a test find the
// triangle again through Triangles().
XQCollisionTriangle Report(const SoupTriangle& t, std::size_t index, const XQVector3& point, float distance,
                           const void* unit) {
  XQCollisionTriangle out;
  out.m_distance = distance;
  out.m_point = point;
  out.m_normal = t.normal;
  out.m_index = static_cast<std::int32_t>(index);
  for (int i = 0; i < 3; ++i) out.m_vertices[i] = t.corners[i];
  out.m_userData.m_flags = t.markup;
  out.m_userData.m_pointer = unit;
  out.m_collideeObject = t.owner;
  return out;
}

}  // namespace

// An existing shared report is borrowed and left alone on destruction; the flag marks the world
// that created it as the one to destroy it.
TriangleSoupWorld::TriangleSoupWorld() {
  if (!XQCollisionReport::HasShared()) {
    XQCollisionReport::CreateShared();
    m_ownsSharedReport = true;
  }
}

TriangleSoupWorld::~TriangleSoupWorld() {
  if (m_ownsSharedReport) XQCollisionReport::DestroyShared();
}

std::size_t TriangleSoupWorld::AddTriangle(const XQVector3& a, const XQVector3& b, const XQVector3& c,
                                           std::int32_t markup, XQObject* owner) {
  SoupTriangle t;
  t.corners[0] = a;
  t.corners[1] = b;
  t.corners[2] = c;
  // The corner order alone decides which side the normal faces, so swapping two corners turns the
  // triangle round for filters that look at the normal.
  Sub(b, a).Cross(Sub(c, a), t.normal);
  t.normal.Normalise();
  t.markup = markup;
  t.owner = owner;
  t.low = XQVector3(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z}));
  t.high = XQVector3(std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z}));
  m_triangles.push_back(t);
  return m_triangles.size() - 1;
}

// Both halves keep the winding and share the diagonal from a to c, so a flat quad gets one normal
// and two consecutive indices.
void TriangleSoupWorld::AddQuad(const XQVector3& a, const XQVector3& b, const XQVector3& c,
                                const XQVector3& d, std::int32_t markup, XQObject* owner) {
  AddTriangle(a, b, c, markup, owner);
  AddTriangle(a, c, d, markup, owner);
}

// The result faces up while x1 - x0 and z1 - z0 have the same sign; reversing just one of the
// ranges makes the floor face down.
void TriangleSoupWorld::AddFloor(float x0, float z0, float x1, float z1, float y, std::int32_t markup) {
  // Counter-clockwise seen from above.
  AddQuad(XQVector3(x0, y, z0), XQVector3(x0, y, z1), XQVector3(x1, y, z1), XQVector3(x1, y, z0), markup);
}

void TriangleSoupWorld::AddWall(float x0, float z0, float x1, float z1, float y0, float y1,
                                std::int32_t markup) {
  AddQuad(XQVector3(x0, y0, z0), XQVector3(x1, y0, z1), XQVector3(x1, y1, z1), XQVector3(x0, y1, z0), markup);
}

void TriangleSoupWorld::AddClutter(std::size_t count) {
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the result lies from 0 up to but not including 1.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  int cell = 0;
  // Triangles already in the soup count towards the total, and pieces come in pairs, so an odd
  // count from an empty soup ends one short.
  while (m_triangles.size() + 2 <= count) {
    const float x = static_cast<float>(cell % 20) - 10.0f;
    const float z = static_cast<float>(cell / 20) - 10.0f;
    AddFloor(x, z, x + 1.0f, z + 1.0f, 0.0f);
    // The floor just added used two places, so the room is checked again. With a count of 10 from
    // empty, cells 0 to 3 fill all ten and cell 3 gets no wall.
    if (cell % 3 == 0 && m_triangles.size() + 2 <= count)
      AddWall(x + next(), z + next(), x + next(), z + next(), 0.0f, 1.0f + next());
    ++cell;
  }
}

void TriangleSoupWorld::AddActor(ZORActor& actor, XQModel& model, XQCollisionModel& collision) {
  actor.SetModel(&model);
  // The replacement comes after SetModel so that it takes the place of whatever controller the
  // actor holds by then; deleting a null one does nothing.
  delete actor.m_skeletalAnimationController;
  actor.m_skeletalAnimationController = new XQAnimationControllerSkeleton(&model, 8);
  if (ZORObjectAnimatorActor* animator = actor.GetActorAnimator())
    animator->m_random = [](std::int32_t low, std::int32_t /*high*/) { return low; };
  actor.SetCollisionModel(&collision);
  actor.SetObjectManager(this);
  AddObject(&actor);
}

// The actor leaves the manager before it loses its models, so it is not registered here while half
// taken apart.
void TriangleSoupWorld::RemoveActor(ZORActor& actor) {
  RemoveObject(&actor);
  actor.RemoveCollisionModel();
  actor.RemoveModel();
}

void TriangleSoupWorld::SphereQuery(const XQVector3& centre, float radius, const void* unit,
                                    XQCollisionReport* report, ZORTriangleFilter filter) {
  for (std::size_t i = 0; i < m_triangles.size(); ++i) {
    const SoupTriangle& t = m_triangles[i];
    if (centre.x + radius < t.low.x || centre.x - radius > t.high.x || centre.y + radius < t.low.y ||
        centre.y - radius > t.high.y || centre.z + radius < t.low.z || centre.z - radius > t.high.z)
      continue;
    if (filter && !filter(t.normal, t.markup)) continue;
    const XQVector3 closest = ClosestPointOnTriangle(centre, t.corners[0], t.corners[1], t.corners[2]);
    const float distance = Sub(closest, centre).Length();
    // The comparison is strict: a triangle exactly one radius away is not a hit.
    if (distance >= radius) continue;
    XQCollisionTriangle hit = Report(t, i, closest, distance, unit);
    if (XQCollisionLevel::ReportTriangle(&hit, report) != 0) return;
  }
}

void TriangleSoupWorld::QueryObjectLevel(XQObject* object, std::uint32_t levelIndex,
                                         std::uint32_t /*specifier*/, XQCollisionReport* report,
                                         ZORTriangleFilter filter) {
  // The query is counted before the checks, so one for an object without a collision model or
  // level still counts.
  ++sphereQueries;
  XQCollisionModel* model = object ? object->GetCollisionModel() : nullptr;
  if (!model || levelIndex >= model->GetNumLevels()) return;
  XQCollisionLevel* level = model->GetLevel(levelIndex);
  if (!level) return;
  const XQMatrix4& place = object->GetLocalTransform();
  for (std::uint32_t u = 0; u < level->GetNumUnits(); ++u) {
    auto* sphere = dynamic_cast<XQCollisionUnitMathematicalSphere*>(level->GetUnit(u));
    if (!sphere) continue;
    XQVector3 centre;
    // Just the centre goes through the transform; the radius is used as stored. A triangle near
    // two spheres can be reported for each, told apart by the unit pointer.
    place.TransformPoints(&centre, &sphere->m_localCentre, 1);
    SphereQuery(centre, sphere->m_localRadius, sphere, report, filter);
  }
}

void TriangleSoupWorld::QuerySphere(const XQSphere& sphere, std::uint32_t /*specifier*/,
                                    XQCollisionReport* report, ZORTriangleFilter filter) {
  ++sphereQueries;
  SphereQuery(sphere.m_centre, sphere.m_radius, nullptr, report, filter);
}

void TriangleSoupWorld::QueryLine(const XQVector3& from, const XQVector3& to, std::uint32_t /*specifier*/,
                                  XQCollisionReport* report, ZORTriangleFilter filter) {
  ++lineQueries;
  const float length = Sub(to, from).Length();
  const XQVector3 low(std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z));
  const XQVector3 high(std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z));
  for (std::size_t i = 0; i < m_triangles.size(); ++i) {
    const SoupTriangle& t = m_triangles[i];
    if (high.x < t.low.x || low.x > t.high.x || high.y < t.low.y || low.y > t.high.y || high.z < t.low.z ||
        low.z > t.high.z)
      continue;
    if (filter && !filter(t.normal, t.markup)) continue;
    // The null test matters: unowned triangles have a null owner, so without it they would all be
    // skipped whenever no object is being ignored.
    if (g_boxObjectToIgnore && t.owner == g_boxObjectToIgnore) continue;
    const float f = SegmentHits(from, to, t);
    if (f < 0.0f) continue;
    // The fraction becomes a distance from the start: 0.5 of a segment 10 long gives 5.
    XQCollisionTriangle hit = Report(t, i, Add(from, Mul(Sub(to, from), f)), f * length, nullptr);
    if (XQCollisionLevel::ReportTriangle(&hit, report) != 0) return;
  }
}
