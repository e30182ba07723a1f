#pragma once
// Areas with portals under a scene root, with the area, portal and camera
// managers and a camera, for the area and portal culling tests and the
// portal benchmark.

#include <cstdint>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyPortalManager.h"

class QyDefAreaNode;
class QySgAreaNode;
class QySgCameraNode;
class QySgNode;

/// One portal of an area: the rectangle x = `x` (a wall across the x axis),
/// y from `y0` to `y1`, z from `z0` to `z1`; `facing` +1 makes its normal
/// point along +x, -1 along -x (towards the room it belongs to).
struct AreaWorldPortal {
  float x = 0.0f;
  float y0 = 1.0f, y1 = 4.0f, z0 = -2.0f, z1 = 2.0f;
  float facing = 1.0f;
};

/// The managers (portal culling enabled), a scene root and a camera
/// ("Camera") with a 90-degree view volume looking along +x, not yet in the
/// tree. Areas are made in memory, appended to the area manager and
/// instanced under the root; their portals pair as each is created.
class AreaWorld {
 public:
  AreaWorld();
  ~AreaWorld();
  AreaWorld(const AreaWorld&) = delete;
  AreaWorld& operator=(const AreaWorld&) = delete;

  /// A room "Set|Areas|<name>" spanning x0..x1 in x, 0..5 in y and -5..5 in
  /// z, with the given portals.
  QySgAreaNode* Room(const char* name, float x0, float x1, const std::vector<AreaWorldPortal>& portals);
  /// The portal between rooms meeting at `x`, as the room on the lower x
  /// side holds it (its normal along -x, into that room).
  static AreaWorldPortal WallBelow(float x) { return AreaWorldPortal{x, 1.0f, 4.0f, -2.0f, 2.0f, -1.0f}; }
  /// The same opening as the room on the higher x side holds it.
  static AreaWorldPortal WallAbove(float x) { return AreaWorldPortal{x, 1.0f, 4.0f, -2.0f, 2.0f, 1.0f}; }

  /// Puts the camera at `position` looking along `forward` (+1: +x, -1:
  /// -x) in both frame buffers (so it has not moved).
  void PlaceCamera(const QyVector3& position, float forward = 1.0f);
  /// Moves the camera to `position` in the current frame buffer only (the
  /// other keeps where it was).
  void MoveCamera(const QyVector3& position);
  /// One visibility pass of the root seen from the camera.
  void Process();

  QySgNode* Root() const;
  QySgCameraNode* Camera() const;
  QyDefAreaNode* Definition(QySgAreaNode* area) const;

  QyAreaManager areas;
  QyPortalManager portals;
  QyCameraManager cameras;

 private:
  QyNodePtr m_ptrRoot;
  QyNodePtr m_ptrCamera;
  std::vector<QyNodePtr> m_aDefinitions;
  std::vector<QyNodePtr> m_aAreas;
};
