#pragma once
// One triangle hit by a collision query.

#include <cstdint>

#include "xq/collision/XQUserData.h"
#include "xq/maths/XQVector3.h"

class XQObject;
class XQSaveItems;
struct XQSaveItemsReadContext;

/// A triangle a collision query hit, in world space: hit distance, contact
/// point, normal, its index in its mesh, its corners, its surface flags and
/// the framework object that owns what was hit (null for none). A new
/// triangle has no user-data pointer and no collidee.
class XQCollisionTriangle {
 public:
  /// The saved-field table "XQCollisionTriangle" (60 bytes): "m_normal",
  /// "m_index", "m_vertices" (three vectors), "m_userData" (its flags),
  /// "m_collideeObject" (the object's save code), then a load callback that
  /// clears the user-data pointer. Distance and contact point are not saved.
  static XQSaveItems& GetSaveItems();
  /// Clears the user-data pointer of a triangle just read; true.
  bool PostLoadCallback(const XQSaveItemsReadContext& context);

  float m_distance = 0.0f;
  XQVector3 m_point{0.0f, 0.0f, 0.0f};
  XQVector3 m_normal{0.0f, 0.0f, 0.0f};
  std::int32_t m_index = 0;
  XQVector3 m_vertices[3] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  XQUserData m_userData;
  XQObject* m_collideeObject = nullptr;
};
