#include "xq/objectmanager/XQRouter.h"

#include <cmath>
#include <numbers>

#include "xq/maths/XQMaths.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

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

void XQRouter::SetTarget(const XQVector3& target, float speed, float acceleration) {
  // clang-format off
  XQ_ASSERT(acceleration >= 0.0f);
  // clang-format on
  if (!(acceleration >= 0.0f)) acceleration = 0.0f;
  const XQVector3 position = m_object ? m_object->GetLocalTransform().pos : XQVector3(0.0f, 0.0f, 0.0f);
  m_routeEndPoint = target;
  m_maxSpeed = speed;
  m_acceleration = acceleration;
  m_minSpeed = speed / 30.0f;
  m_routeStartPoint = target;
  m_routeStartPoint -= position;
  m_routeLen = m_routeStartPoint.Length();
  if (m_routeLen > 0.0f) m_routeStartPoint.Normalise();
  if (acceleration != 0.0f) {
    m_speed = 0.0f;
    m_brakingZoneFixed = 0;
    m_brakingZone = m_routeLen * 0.5f;
  } else {
    m_speed = speed;
    m_brakingZoneFixed = 1;
    m_brakingZone = 100000.0f;
  }
  m_routingType = XQ_ROUTE_MOVE;
}

float XQRouter::GetCurrentAngle(XQRouteRotateAxis axis) const {
  if (!m_object) return 0.0f;
  XQMatrix4 m;
  m_object->GetLocalTransform().Multiply(m_invOrigLocalMtx, m);
  constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
  switch (axis) {
    case XQ_ROUTE_AXIS_0:
      return std::atan2(m.up.z, m.up.y) * kDegrees;
    case XQ_ROUTE_AXIS_1:
      return std::atan2(m.at.x, m.at.z) * kDegrees;
    case XQ_ROUTE_AXIS_2:
      return std::atan2(m.right.y, m.right.x) * kDegrees;
  }
  return 0.0f;
}

void XQRouter::RotateTo(float angle, bool negative, float speed, float acceleration, XQRouteRotateAxis axis) {
  // clang-format off
  XQ_ASSERT(acceleration >= 0.0f);
  // clang-format on
  if (!(acceleration >= 0.0f)) acceleration = 0.0f;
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
    m_brakingZone = 361.0f;
  }
  if (std::fabs(z) >= 0.01f) m_routingType = XQ_ROUTE_ROTATE;
}
