#pragma once
// One triangle hit by a collision query.

#include <cstdint>

#include "xq/collision/XQUserData.h"
#include "xq/maths/XQVector3.h"

class XQObject;

/// A triangle a collision query hit, in world space: hit distance, contact
/// point, normal, its index in its mesh, its corners, its surface flags and
/// the framework object that owns what was hit (null for none). A new
/// triangle has no user-data pointer and no collidee.
class XQCollisionTriangle {
 public:
  float m_distance = 0.0f;
  XQVector3 m_point{0.0f, 0.0f, 0.0f};
  XQVector3 m_normal{0.0f, 0.0f, 0.0f};
  std::int32_t m_index = 0;
  XQVector3 m_vertices[3] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  XQUserData m_userData;
  XQObject* m_collideeObject = nullptr;
};
