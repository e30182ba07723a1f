#include "xq/objectmanager/XQRouter.h"

#include <cmath>

#include "xq/maths/XQMaths.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

// The speeds and the braking zone of a route without acceleration: full
// speed from the start, and a zone no route reaches (a turn is below 360).
constexpr float kNoBrakingDistance = 100000.0f;
constexpr float kNoBrakingAngle = 361.0f;
// A turn shorter than this does not start.
constexpr float kSmallestTurn = 0.01f;
// A turn is also over once the angle still to turn exceeds the start amount
// by more than this: the object went past the target and the angle wrapped.
constexpr float kTurnOvershoot = 3.0f;

float CheckedAcceleration(float acceleration) {
  // clang-format off
  XQ_ASSERT(acceleration >= 0.0f);
  // clang-format on
  return acceleration >= 0.0f ? acceleration : 0.0f;
}

const XQVector3& AxisVector(XQRouteRotateAxis axis) {
  switch (axis) {
    case XQ_ROUTE_AXIS_0:
      return XQVector3::UnitX;
    case XQ_ROUTE_AXIS_2:
      return XQVector3::UnitZ;
    case XQ_ROUTE_AXIS_1:
      break;
  }
  return XQVector3::UnitY;
}

}  // namespace

XQRouter::XQRouter(XQObject* routingObject) : m_routingObject(routingObject) {
  XQ_ASSERT(m_routingObject);
}

XQSaveItems& XQRouter::GetSaveItems() {
  using Items = XQSaveItemsT<XQRouter>;
  static Items items(nullptr, "XQRouter");
  if (!items.HasItems()) {
    // The stored order is this list's, not the members' order.
    items.AddSingleItem<Items::TypeEnum<XQRouteType>>(&XQRouter::m_routingType, "m_routingType", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&XQRouter::m_routeStartPoint, "m_routeStartPoint", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&XQRouter::m_routeEndPoint, "m_routeEndPoint", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&XQRouter::m_routeAltSavedEndPoint,
                                                   "m_routeAltSavedEndPoint", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQRouter::m_maxSpeed, "m_maxSpeed", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQRouter::m_minSpeed, "m_minSpeed", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQRouter::m_acceleration, "m_acceleration", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQRouter::m_speed, "m_speed", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQRouter::m_brakingZone, "m_brakingZone", -1);
    items.AddSingleItem<Items::TypeEnum<XQRouteRotateAxis>>(&XQRouter::m_rotationAxis, "m_rotationAxis", -1);
    items.AddSingleItem<Items::TypeObj<XQMatrix4s>>(&XQRouter::m_origLocalMtx, "m_origLocalMtx", -1);
    items.AddSingleItem<Items::TypeObj<XQMatrix4s>>(&XQRouter::m_invOrigLocalMtx, "m_invOrigLocalMtx", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQRouter::m_routeLen, "m_routeLen", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&XQRouter::m_brakingZoneFixed, "m_brakingZoneFixed", -1);
  }
  return items;
}

XQVector3 XQRouter::GetPosition() const {
  return m_routingObject ? m_routingObject->GetLocalTransform().pos : XQVector3(0.0f, 0.0f, 0.0f);
}

void XQRouter::SetTarget(const XQVector3& target, float speed, float acceleration) {
  acceleration = CheckedAcceleration(acceleration);
  const XQVector3 position = GetPosition();
  m_routeEndPoint = target;
  m_maxSpeed = speed;
  m_acceleration = acceleration;
  m_minSpeed = speed / 30.0f;
  m_routeStartPoint = target;
  m_routeStartPoint -= position;
  m_routeLen = m_routeStartPoint.Length();
  // A move of length 0 keeps a zero direction and ends in its first update.
  if (m_routeLen > 0.0f) m_routeStartPoint.Normalise();
  if (acceleration != 0.0f) {
    m_speed = 0.0f;
    m_brakingZoneFixed = 0;
    m_brakingZone = m_routeLen * 0.5f;
  } else {
    m_speed = speed;
    m_brakingZoneFixed = 1;
    m_brakingZone = kNoBrakingDistance;
  }
  m_routingType = XQ_ROUTE_MOVE;
}

float XQRouter::GetCurrentAngle(XQRouteRotateAxis axis) const {
  if (!m_routingObject) return 0.0f;
  XQMatrix4 m;
  m_routingObject->GetLocalTransform().Multiply(m_invOrigLocalMtx, m);
  switch (axis) {
    case XQ_ROUTE_AXIS_0:
      return std::atan2(m.up.z, m.up.y) * kXQDegreesPerRadian;
    case XQ_ROUTE_AXIS_1:
      return std::atan2(m.at.x, m.at.z) * kXQDegreesPerRadian;
    case XQ_ROUTE_AXIS_2:
      return std::atan2(m.right.y, m.right.x) * kXQDegreesPerRadian;
  }
  return 0.0f;
}

void XQRouter::RotateTo(float angle, bool negative, float speed, float acceleration, XQRouteRotateAxis axis) {
  acceleration = CheckedAcceleration(acceleration);
  m_routeEndPoint = XQVector3(angle, negative ? -1.0f : 1.0f, 0.0f);
  m_maxSpeed = speed;
  m_rotationAxis = axis;
  m_acceleration = acceleration;
  m_minSpeed = speed / 30.0f;
  const float z = XQAngleDifferenceDegreesDirected(angle, GetCurrentAngle(axis), negative);
  m_routeEndPoint.z = z;
  if (acceleration != 0.0f) {
    m_speed = 0.0f;
    m_brakingZone = std::fabs(z * 0.5f);
  } else {
    m_speed = speed;
    m_brakingZone = kNoBrakingAngle;
  }
  // Every start replaces the route before it, also one that does not start.
  m_routingType = std::fabs(z) >= kSmallestTurn ? XQ_ROUTE_ROTATE : XQ_ROUTE_IDLE;
}

void XQRouter::SetOrigLocalMtx(const XQMatrix4& matrix) {
  m_origLocalMtx = matrix;
  m_origLocalMtx.pos = XQVector3(0.0f, 0.0f, 0.0f);
  m_invOrigLocalMtx = m_origLocalMtx;
  m_invOrigLocalMtx.InvertAffine();
}

void XQRouter::Update(float dt) {
  switch (m_routingType) {
    case XQ_ROUTE_IDLE:
      return;
    case XQ_ROUTE_MOVE:
      UpdateMove(dt);
      return;
    case XQ_ROUTE_ROTATE:
      UpdateRotate(dt);
      return;
    default:
      break;
  }
  XQFatalError(__FILE__, __LINE__, "XQRouter::Update(): Unhandled routing type.");
}

void XQRouter::Brake(float dt) {
  if (m_speed > m_minSpeed) {
    m_speed -= dt * m_acceleration;
    if (m_speed < m_minSpeed) m_speed = m_minSpeed;
  }
}

bool XQRouter::Accelerate(float dt) {
  m_speed += dt * m_acceleration;
  if (m_speed < m_maxSpeed) return false;
  m_speed = m_maxSpeed;
  return true;
}

void XQRouter::UpdateMove(float dt) {
  if (!m_routingObject) return;
  XQMatrix4 transform = m_routingObject->GetLocalTransform();
  const XQVector3& direction = m_routeStartPoint;
  XQVector3 toEnd;
  const float left = m_routeEndPoint.Subtract(transform.pos, toEnd).Dot(direction);
  if (m_brakingZone > left) {
    Brake(dt);
  } else if (m_maxSpeed > m_speed && Accelerate(dt) && m_brakingZoneFixed == 0 && left > m_brakingZone) {
    // Braking takes as long a distance as reaching full speed took.
    m_brakingZoneFixed = 1;
    m_brakingZone = m_routeLen - left;
  }
  XQVector3 step;
  transform.pos += direction.Scale(step, dt * m_speed);
  if (m_routeEndPoint.Subtract(transform.pos, toEnd).Dot(direction) <= 0.0f) {
    transform.pos = m_routeEndPoint;
    m_routingType = XQ_ROUTE_IDLE;
  }
  m_routingObject->SetLocalTransform(transform, 0);
}

void XQRouter::UpdateRotate(float dt) {
  if (!m_routingObject) return;
  const float target = m_routeEndPoint.x;
  const bool negative = m_routeEndPoint.y < 0.0f;
  const float startAmount = m_routeEndPoint.z;
  const float current = GetCurrentAngle(m_rotationAxis) + 360.0f;
  const float remaining = XQAngleDifferenceDegreesDirected(target, current, negative);
  const float left = std::fabs(remaining);
  if (m_brakingZone > left) {
    Brake(dt);
  } else if (m_maxSpeed > m_speed && Accelerate(dt) && m_brakingZone < left) {
    m_brakingZone = std::fabs(startAmount) - left;
  }
  float angle = 0.0f;
  // The step that reaches the target (within the smallest turn) ends the
  // turn on it. The remaining
  // angle wrapping past the start amount still ends it too (the object was
  // turned past the target by someone else), but a turn of nearly a whole
  // circle never wraps that far, so it cannot be the only end.
  const float step = dt * m_speed;
  const bool wrapped =
      negative ? startAmount - kTurnOvershoot > remaining : startAmount + kTurnOvershoot < remaining;
  if (step + kSmallestTurn >= left || wrapped) {
    angle = target;
    m_routingType = XQ_ROUTE_IDLE;
  } else {
    angle = negative ? current - dt * m_speed : current + dt * m_speed;
  }
  XQMatrix4 turn = XQMatrix4::GetIdentity();
  turn.RotateAboutAxis(AxisVector(m_rotationAxis), angle);
  XQMatrix4 matrix;
  turn.Multiply(m_origLocalMtx, matrix);
  matrix.pos = m_routingObject->GetLocalTransform().pos;
  m_routingObject->SetLocalTransform(matrix, 0);
}
