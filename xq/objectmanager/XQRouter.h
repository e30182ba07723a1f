#pragma once
// The router of a placed object: moves or turns it towards a target.

#include <cstdint>

#include "xq/maths/XQMatrix4s.h"
#include "xq/maths/XQVector3.h"

class XQLogicForChaptersForSetsObject;
class XQObject;
class XQSaveItems;
struct XQPolyline;

/// What a router is doing. 0 to 2 are the plain router's; the simple router
/// (`XQSimpleRouter`) adds 3 to 10.
enum XQRouteType : std::int32_t {
  XQ_ROUTE_IDLE = 0,
  /// Straight to a target with an acceleration and a braking zone.
  XQ_ROUTE_MOVE = 1,
  /// About an axis to an angle.
  XQ_ROUTE_ROTATE = 2,
  /// Walk to a point.
  XQ_ROUTE_MOVE_TO = 3,
  /// Walk a path forwards, from its point nearest to the object.
  XQ_ROUTE_PATH_FORWARDS = 4,
  /// Walk a path backwards, from its point nearest to the object.
  XQ_ROUTE_PATH_BACKWARDS = 5,
  /// Walk a path forwards from a segment, then to a final point.
  XQ_ROUTE_PATH_FROM_SEGMENT = 6,
  /// Walk ahead until at a distance from a point.
  XQ_ROUTE_MOVE_AWAY = 7,
  /// Walk after another object.
  XQ_ROUTE_FOLLOW_OBJECT = 8,
  /// Walk to a point, then face a direction.
  XQ_ROUTE_MOVE_TO_FACING = 9,
  /// As `XQ_ROUTE_PATH_FROM_SEGMENT`, then face a direction.
  XQ_ROUTE_PATH_FROM_SEGMENT_FACING = 10,
};

/// The axis a rotating router turns about.
enum XQRouteRotateAxis : std::int32_t {
  XQ_ROUTE_AXIS_0 = 0,  ///< X
  XQ_ROUTE_AXIS_1 = 1,  ///< Y
  XQ_ROUTE_AXIS_2 = 2,  ///< Z
};

/// Moves or turns a placed object over several updates: straight to a target
/// with a speed, an acceleration and a braking zone that mirrors the distance
/// used to reach full speed (type 1), or about an axis to an angle measured
/// from a reference orientation (type 2). The path and follow routes are the
/// simple router's (`XQSimpleRouter`), which every placed object of the sets
/// level owns. A placed object saves its router in a chunk "ROUTER__" of its
/// own. Angles are in degrees. Main thread only.
class XQRouter {
 public:
  /// A router of the object (not owned). Asserts "m_routingObject"; a router
  /// without an object (when the report returns) never moves anything.
  explicit XQRouter(XQObject* routingObject);
  virtual ~XQRouter() = default;
  XQRouter(const XQRouter&) = delete;
  XQRouter& operator=(const XQRouter&) = delete;

  /// Turns to `angle` degrees about the axis, the negative way when
  /// `negative`, at `speed` degrees per second reached with `acceleration`
  /// (0: at full speed at once, and no braking). The route starts (type 2)
  /// only when the angle still to turn is at least 0.01 degree; otherwise the
  /// router is idle. Asserts "acceleration >= 0.0f" (a negative or NaN one
  /// counts as 0).
  virtual void RotateTo(float angle, bool negative, float speed, float acceleration, XQRouteRotateAxis axis);

  // The routes of the simple router (types 3 to 10); see `XQSimpleRouter`.
  virtual void MoveTo(const XQVector3& position, float speed, float minDistance) = 0;
  virtual void MoveUntilDistanceFrom(const XQVector3& point, float speed, float distance) = 0;
  virtual void FollowPathFromNearest(const char* name, const XQPolyline& path, float speed,
                                     float minDistance) = 0;
  virtual void FollowPathFromSegment(const char* name, const XQPolyline& path, const XQVector3& finalPoint,
                                     std::int32_t segment, float speed, float minDistance) = 0;
  virtual void FollowPathFromSegmentFacing(const char* name, const XQPolyline& path,
                                           const XQVector3& finalPoint, std::int32_t segment, float speed,
                                           float minDistance, float faceDegrees) = 0;
  virtual void FollowPathBackwardsFromNearest(const char* name, const XQPolyline& path, float speed,
                                              float minDistance) = 0;
  virtual void FollowObject(XQLogicForChaptersForSetsObject* logicObject, float speed, float minDistance) = 0;
  virtual void MoveToFacing(const XQVector3& position, float speed, float minDistance, float faceDegrees) = 0;

  /// One step of the route over `dt` seconds: types 0 (nothing), 1 and 2.
  /// Any other type is fatal "XQRouter::Update(): Unhandled routing type."
  /// and nothing moves.
  virtual void Update(float dt);

  /// The orientation rotations are measured from: the matrix with its
  /// translation set to zero, and its inverse.
  virtual void SetOrigLocalMtx(const XQMatrix4& matrix);

  /// The saved-field list "XQRouter" (no parent, 200 bytes): the routing type,
  /// the start, end and saved end points, the maximum and minimum speeds, the
  /// acceleration, the speed, the braking zone, the rotation axis, the
  /// reference local matrix and its inverse, then the route length and the
  /// fixed-braking-zone flag. Routers that extend this one return a list with
  /// this one as parent.
  virtual XQSaveItems& GetSaveItems();

  /// Heads for `target` (type 1) at `speed` units per second, reached with
  /// `acceleration` per second squared (0: at once, and no braking). Asserts
  /// "acceleration >= 0.0f" (a negative or NaN one counts as 0).
  void SetTarget(const XQVector3& target, float speed, float acceleration);
  /// The object's current angle about the axis, in degrees, measured from
  /// the reference orientation.
  float GetCurrentAngle(XQRouteRotateAxis axis) const;

  /// The object the router moves (null only after a failed construction).
  XQObject* GetRoutingObject() const { return m_routingObject; }

  /// The identifier of a router's chunk: "ROUTER__".
  static const char* GetSaveId() { return "ROUTER__"; }

  XQRouteType m_routingType = XQ_ROUTE_IDLE;
  /// Type 1: the unit direction of travel; type 7: the point to get away from.
  XQVector3 m_routeStartPoint{0.0f, 0.0f, 0.0f};
  /// The current target point. Type 2: x the target angle, y the turning
  /// direction (+1 or -1), z the signed angle to turn at the start.
  XQVector3 m_routeEndPoint{0.0f, 0.0f, 0.0f};
  /// The final point of the path routes from a segment.
  XQVector3 m_routeAltSavedEndPoint{0.0f, 0.0f, 0.0f};
  float m_maxSpeed = 0.0f;
  /// `m_maxSpeed` / 30: braking never goes below it.
  float m_minSpeed = 0.0f;
  /// The length of a type-1 move.
  float m_routeLen = 0.0f;
  /// Non-zero once the braking zone is the distance used to reach `m_maxSpeed`.
  unsigned int m_brakingZoneFixed = 0;
  /// Speed change per second, never negative.
  float m_acceleration = 0.0f;
  float m_speed = 0.0f;
  /// The remaining distance (or angle) below which the router brakes.
  float m_brakingZone = 0.0f;
  XQRouteRotateAxis m_rotationAxis = XQ_ROUTE_AXIS_0;
  /// The object's local matrix for rotations, with its position set to zero.
  XQMatrix4s m_origLocalMtx = XQMatrix4::GetIdentity();
  XQMatrix4s m_invOrigLocalMtx = XQMatrix4::GetIdentity();

 protected:
  /// The translation of the object's local transform.
  XQVector3 GetPosition() const;

  XQObject* m_routingObject;

 private:
  void UpdateMove(float dt);
  void UpdateRotate(float dt);
  // Lowers the speed by the acceleration over dt, not below `m_minSpeed`,
  // when it is above that.
  void Brake(float dt);
  // Raises the speed by the acceleration over dt, up to `m_maxSpeed`; true
  // when it got there.
  bool Accelerate(float dt);
};
