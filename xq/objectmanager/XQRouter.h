#pragma once
// The router of a placed object: moves or turns it towards a target.

#include <cstdint>

#include "xq/maths/XQMatrix4s.h"
#include "xq/maths/XQVector3.h"

class XQObject;
class XQSaveItems;

/// What a router is doing. Routers that extend this one use further values.
enum XQRouteType : std::int32_t {
  XQ_ROUTE_IDLE = 0,
  XQ_ROUTE_MOVE = 1,
  XQ_ROUTE_ROTATE = 2,
};

/// The axis a rotating router turns about.
enum XQRouteRotateAxis : std::int32_t {
  XQ_ROUTE_AXIS_0 = 0,
  XQ_ROUTE_AXIS_1 = 1,
  XQ_ROUTE_AXIS_2 = 2,
};

/// Moves or turns a placed object towards a target with a speed, an
/// acceleration and a braking zone. A placed object owns its router and saves
/// it in a chunk "ROUTER__" of its own. So far the state a saved game keeps
/// and the starts of a move and a turn exist.
class XQRouter {
 public:
  /// A router of the object (not owned; null for none: the router then
  /// starts from the origin).
  explicit XQRouter(XQObject* object = nullptr) : m_object(object) {}
  virtual ~XQRouter() = default;
  XQRouter(const XQRouter&) = delete;
  XQRouter& operator=(const XQRouter&) = delete;

  /// The saved-field list "XQRouter" (no parent, 200 bytes): the routing type,
  /// the start, end and saved end points, the maximum and minimum speeds, the
  /// acceleration, the speed, the braking zone, the rotation axis, the
  /// reference local matrix and its inverse, then the route length and the
  /// fixed-braking-zone flag. Routers that extend this one return a list with
  /// this one as parent.
  virtual XQSaveItems& GetSaveItems();

  /// Heads for `target` (type 1) at `speed` units per second, reached with
  /// `acceleration` per second squared (0: at once). Asserts
  /// "acceleration >= 0.0f".
  void SetTarget(const XQVector3& target, float speed, float acceleration);
  /// Turns to `angle` degrees about the axis (type 2 when at least 0.01
  /// degrees away), the negative way when `negative`. Asserts
  /// "acceleration >= 0.0f".
  void RotateTo(float angle, bool negative, float speed, float acceleration, XQRouteRotateAxis axis);
  /// The object's current angle about the axis, in degrees, measured from
  /// the reference orientation.
  float GetCurrentAngle(XQRouteRotateAxis axis) const;

  /// The identifier of a router's chunk: "ROUTER__".
  static const char* GetSaveId() { return "ROUTER__"; }

  XQRouteType m_routingType = XQ_ROUTE_IDLE;
  /// While moving: the unit direction from the start position to the target.
  XQVector3 m_routeStartPoint{0.0f, 0.0f, 0.0f};
  XQVector3 m_routeEndPoint{0.0f, 0.0f, 0.0f};
  XQVector3 m_routeAltSavedEndPoint{0.0f, 0.0f, 0.0f};
  float m_maxSpeed = 0.0f;
  float m_minSpeed = 0.0f;
  float m_routeLen = 0.0f;
  /// Non-zero once the braking zone is the distance used to reach `m_maxSpeed`.
  unsigned int m_brakingZoneFixed = 0;
  /// Speed change per second, never negative.
  float m_acceleration = 0.0f;
  float m_speed = 0.0f;
  float m_brakingZone = 0.0f;
  XQRouteRotateAxis m_rotationAxis = XQ_ROUTE_AXIS_0;
  /// The object's local matrix for rotations, with its position set to zero.
  XQMatrix4s m_origLocalMtx;
  XQMatrix4s m_invOrigLocalMtx;

 private:
  XQObject* m_object;
};
