#pragma once
// A set's collision as a plain list of triangles, answering the game object
// manager's collision queries by brute force, for the characters' tests and
// benchmarks.

#include <cstdint>
#include <vector>

#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "xq/maths/XQVector3.h"

class XQCollisionModel;
class XQModel;
class XQObject;
class ZORActor;

/// One triangle of the soup: corners (counter-clockwise seen from the side
/// its normal faces), unit normal, markup flags and the placed object that
/// owns it (none allowed).
struct SoupTriangle {
  XQVector3 corners[3];
  XQVector3 normal;
  std::int32_t markup = 0;
  XQObject* owner = nullptr;
  /// The corners' box, for a quick reject.
  XQVector3 low;
  XQVector3 high;
};

/// The game's object manager over a triangle soup: a set with collision is
/// loaded; a line query reports every triangle the segment crosses (contact
/// point, distance along the segment); a sphere query and an object's
/// mathematical level 0 (its sphere units placed by the object's local
/// transform) report every triangle closer than the radius (closest point,
/// distance to the centre), each with the querying unit; every triangle
/// passes the query's filter first. Hits fill the report as the framework's
/// report callback does (a full report stops the query). The shared
/// collision report exists while the world does. `lineQueries` and
/// `sphereQueries` count the queries answered (an object's level counts as
/// a sphere query).
class TriangleSoupWorld : public ZORObjectManagerForSets {
 public:
  TriangleSoupWorld();
  ~TriangleSoupWorld() override;

  /// Adds a triangle; returns its index.
  std::size_t AddTriangle(const XQVector3& a, const XQVector3& b, const XQVector3& c, std::int32_t markup = 0,
                          XQObject* owner = nullptr);
  /// Two triangles over the quad a, b, c, d (counter-clockwise).
  void AddQuad(const XQVector3& a, const XQVector3& b, const XQVector3& c, const XQVector3& d,
               std::int32_t markup = 0, XQObject* owner = nullptr);
  /// A floor at height y from (x0, z0) to (x1, z1), facing up.
  void AddFloor(float x0, float z0, float x1, float z1, float y, std::int32_t markup = 0);
  /// A vertical wall from (x0, z0) to (x1, z1) between heights y0 and y1,
  /// facing the direction from the first end to the second crossed with up
  /// (a wall along +x faces +z).
  void AddWall(float x0, float z0, float x1, float z1, float y0, float y1, std::int32_t markup = 0);
  /// Rows of unit floor cells at height 0 from (-10, -10), 20 to a row,
  /// with a random wall piece in every third cell, until the soup holds
  /// `count` triangles (the same soup for the same count).
  void AddClutter(std::size_t count);

  /// Gives the actor its model (then a plain skeletal controller of 8
  /// entries in place of the blended one, which plays engine animations
  /// only) and its collision model, and registers it here. Its idles draw
  /// the lowest number they may.
  void AddActor(ZORActor& actor, XQModel& model, XQCollisionModel& collision);
  /// Unregisters the actor and takes its collision model and model away.
  void RemoveActor(ZORActor& actor);

  const std::vector<SoupTriangle>& Triangles() const { return m_triangles; }

  bool IsSetCollisionLoaded() const override { return true; }
  void QueryObjectLevel(XQObject* object, std::uint32_t levelIndex, std::uint32_t levelSpecifier,
                        XQCollisionReport* report, ZORTriangleFilter filter) override;
  void QuerySphere(const XQSphere& sphere, std::uint32_t levelSpecifier, XQCollisionReport* report,
                   ZORTriangleFilter filter) override;
  void QueryLine(const XQVector3& from, const XQVector3& to, std::uint32_t levelSpecifier,
                 XQCollisionReport* report, ZORTriangleFilter filter) override;

  int lineQueries = 0;
  int sphereQueries = 0;

 private:
  void SphereQuery(const XQVector3& centre, float radius, const void* unit, XQCollisionReport* report,
                   ZORTriangleFilter filter);
  std::vector<SoupTriangle> m_triangles;
  bool m_ownsSharedReport = false;
};
