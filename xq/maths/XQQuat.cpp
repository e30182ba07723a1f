/*
 * Converts the framework's quaternion to the engine's type and back, so that matrix extraction and
 * interpolation run on the engine side. Both paths return through the same converter. The
 * saved-field list is one static object, filled on first request and shared afterwards.
 */
#include "xq/maths/XQQuat.h"

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyQuaternion.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQSaveItemsT.h"

namespace {
QyQuaternion ToEngine(const XQQuat& q) {
  return QyQuaternion(q.v.x, q.v.y, q.v.z, q.s);
}
XQQuat FromEngine(const QyQuaternion& q) {
  return XQQuat(XQVector3(q.x, q.y, q.z), q.w);
}
}  // namespace

XQQuat XQQuat::FromMatrix(const XQMatrix4& m) {
  return FromEngine(QyQuaternion::FromMatrix(m.ToEngine()));
}

XQQuat XQQuat::Slerp(const XQQuat& a, const XQQuat& b, float t) {
  QyQuaternion from = ToEngine(a);
  QyQuaternion to = ToEngine(b);
  // q and -q are the same turn, so a negative dot product means the negated target lies nearer.
  if (from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w < 0.0f) {
    to = QyQuaternion(-to.x, -to.y, -to.z, -to.w);
  }
  from.Slerp(to, t);
  return FromEngine(from);
}

XQSaveItems& XQQuat::GetSaveItems() {
  using Items = XQSaveItemsT<XQQuat>;
  static Items items(nullptr, "XQQuat");
  // Without this check each call would add both fields again.
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&XQQuat::v, "v", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQQuat::s, "s", -1);
  }
  return items;
}
