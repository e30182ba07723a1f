/*
 * Implements the vector arithmetic, the point transform and the saved-field list. Operations with
 * an out parameter build a complete temporary before writing, so out may be one of the operands.
 * Division goes through multiplication by a reciprocal, and the lengths build on LengthSquared.
 * Transforms pass through the engine's vector and matrix types.
 */
#include "xq/maths/XQVector3.h"

#include <cmath>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "xq/maths/XQMaths.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQSaveItemsT.h"

const XQVector3& XQVector3::Assign(const XQVector3& v) {
  x = v.x;
  y = v.y;
  z = v.z;
  // Returns the source, not this vector, unlike the built-in assignment operator.
  return v;
}

XQVector3& XQVector3::Add(const XQVector3& v, XQVector3& out) const {
  out = XQVector3(x + v.x, y + v.y, z + v.z);
  return out;
}

XQVector3& XQVector3::Subtract(const XQVector3& v, XQVector3& out) const {
  out = XQVector3(x - v.x, y - v.y, z - v.z);
  return out;
}

XQVector3& XQVector3::operator+=(const XQVector3& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  return *this;
}

XQVector3& XQVector3::operator-=(const XQVector3& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  return *this;
}

XQVector3& XQVector3::operator*=(float s) {
  x *= s;
  y *= s;
  z *= s;
  return *this;
}

XQVector3& XQVector3::operator/=(float s) {
  // The reciprocal is rounded before the multiplication, so the last bit can differ from a true
  // division. With s = 0 it is infinite, and a zero component becomes NaN.
  return *this *= 1.0f / s;
}

XQVector3& XQVector3::Scale(XQVector3& out, float s) const {
  out = XQVector3(x * s, y * s, z * s);
  return out;
}

XQVector3& XQVector3::Divide(XQVector3& out, float s) const {
  return Scale(out, 1.0f / s);
}

float XQVector3::Dot(const XQVector3& v) const {
  return x * v.x + y * v.y + z * v.z;
}

XQVector3& XQVector3::Cross(const XQVector3& v, XQVector3& out) const {
  // Each component reads two components of both operands; writing straight into an aliased out
  // would feed new values into the later ones.
  out = XQVector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
  return out;
}

float XQVector3::LengthSquared() const {
  return x * x + y * y + z * z;
}

float XQVector3::Length() const {
  return std::sqrt(LengthSquared());
}

void XQVector3::Negate() {
  x = -x;
  y = -y;
  z = -z;
}

bool XQVector3::operator==(const XQVector3& v) const {
  return x == v.x && y == v.y && z == v.z;
}

void XQVector3::Normalise() {
  const float length = Length();
  // The limit is on the length itself, not its square, and keeps a zero vector from being
  // multiplied by infinity.
  if (length > 1e-7f) *this *= 1.0f / length;
}

float XQVector3::AngleTo(const XQVector3& v) const {
  // Neither vector needs to be normalised, because the product of the lengths is divided out.
  return XQClampedArcCos(Dot(v) / (Length() * v.Length()));
}

XQVector3& XQVector3::Transform(const XQMatrix4& m, XQVector3& out) const {
  const QyVector3 p = QyVector3::TransformPoint(QyVector3(x, y, z), m.ToEngine());
  out = XQVector3(p.x, p.y, p.z);
  return out;
}

XQVector3& XQVector3::Transform(const XQMatrix4& m) {
  // Passing this vector as out works because the transformed point is held in a local before out
  // is written.
  return Transform(m, *this);
}

XQSaveItems& XQVector3::GetSaveItems() {
  using Items = XQSaveItemsT<XQVector3>;
  static Items items(nullptr, "XQVector3");
  // The list is static, so the fields are added on the first call and later calls return it as it
  // stands.
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<float>>(&XQVector3::x, "x", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQVector3::y, "y", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQVector3::z, "z", -1);
  }
  return items;
}
