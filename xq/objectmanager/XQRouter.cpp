#include "xq/objectmanager/XQRouter.h"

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
