/*
 * Describes a triangle's saved form as a table of member pointers, built on the first call and
 * shared by all later ones, and repairs after loading the one member that cannot be restored.
 */
#include "xq/collision/XQCollisionTriangle.h"

#include "xq/objectmanager/XQObject.h"
#include "xq/util/XQSaveItemsT.h"

XQSaveItems& XQCollisionTriangle::GetSaveItems() {
  using Items = XQSaveItemsT<XQCollisionTriangle>;
  static Items items(nullptr, "XQCollisionTriangle");
  // The table is static, so without this check each call would append the same fields again and
  // the saved size would grow.
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&XQCollisionTriangle::m_normal, "m_normal", -1);
    items.AddSingleItem<Items::TypeT<int>>(&XQCollisionTriangle::m_index, "m_index", -1);
    items.AddArrayItem<Items::TypeObj<XQVector3>>(&XQCollisionTriangle::m_vertices, "m_vertices", -1);
    items.AddSingleItem<Items::TypeObj<XQUserData>>(&XQCollisionTriangle::m_userData, "m_userData", -1);
    items.AddSingleItem<Items::TypeGraphicsObjPtr<XQObject>>(&XQCollisionTriangle::m_collideeObject,
                                                             "m_collideeObject", -1);
    items.AddLoadCallbackItem(&XQCollisionTriangle::PostLoadCallback, "PostLoadCallback(LoadCallback)", -1);
  }
  return items;
}

bool XQCollisionTriangle::PostLoadCallback(const XQSaveItemsReadContext& /*context*/) {
  // The pointer is not in the saved data, so without this the triangle would keep whatever address
  // it held before the load.
  m_userData.m_pointer = nullptr;
  return true;
}
