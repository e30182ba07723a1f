/*
 * Changes an object's position and scale and records in two flags that the change has yet to be
 * taken up. Position setters go through `SetPositionPart` one coordinate at a time, so a single
 * differing coordinate is enough to raise the flag. Nothing is placed or drawn here: a derived
 * class reads the flags to decide when to rebuild, then calls `ClearDirty`.
 */
#include "xq/graphics2d/XQObject2D.h"

// Copies the flags instead of raising them: a copy of a clean object is clean, so a class with
// placed vertices has to copy those as well.
void XQObject2D::CopyFrom(const XQObject2D& other) {
  m_texture = other.m_texture;
  m_scaleDirty = other.m_scaleDirty;
  m_positionDirty = other.m_positionDirty;
  m_position = other.m_position;
  m_scale = other.m_scale;
  m_visible = other.m_visible;
}

void XQObject2D::SetScale(const XQVector2& scale) {
  if (scale.x == m_scale.x && scale.y == m_scale.y) return;
  m_scale = scale;
  m_scaleDirty = 1;
}

void XQObject2D::SetScale(float x, float y) {
  m_scale = XQVector2(x, y);
  m_scaleDirty = 1;
}

void XQObject2D::SetScaleX(float x) {
  m_scale.x = x;
  m_scaleDirty = 1;
}

void XQObject2D::SetScaleY(float y) {
  m_scale.y = y;
  m_scaleDirty = 1;
}

void XQObject2D::MultiplyScale(const XQVector2& factor) {
  // The factors go on by value, so an object's own scale can serve as `factor`: (2, 3) becomes (4,
  // 9).
  MultiplyScale(factor.x, factor.y);
}

void XQObject2D::MultiplyScale(float x, float y) {
  m_scale.x *= x;
  m_scale.y *= y;
  m_scaleDirty = 1;
}

void XQObject2D::MultiplyScaleX(float x) {
  m_scale.x *= x;
  m_scaleDirty = 1;
}

void XQObject2D::MultiplyScaleY(float y) {
  m_scale.y *= y;
  m_scaleDirty = 1;
}

void XQObject2D::SetPositionPart(float& part, float value) {
  // Compares exactly, without a tolerance; -0 counts as equal to 0.
  if (part == value) return;
  part = value;
  m_positionDirty = 1;
}

void XQObject2D::SetPosition(const XQVector3& position) {
  SetPositionPart(m_position.x, position.x);
  SetPositionPart(m_position.y, position.y);
  SetPositionPart(m_position.z, position.z);
}

void XQObject2D::SetPosition(float x, float y) {
  SetPositionPart(m_position.x, x);
  SetPositionPart(m_position.y, y);
}

void XQObject2D::SetX(float x) {
  SetPositionPart(m_position.x, x);
}

void XQObject2D::SetY(float y) {
  SetPositionPart(m_position.y, y);
}

void XQObject2D::SetZ(float z) {
  SetPositionPart(m_position.z, z);
}

void XQObject2D::Move(const XQVector3& by) {
  m_position += by;
  m_positionDirty = 1;
}

void XQObject2D::Move(float x, float y) {
  m_position.x += x;
  m_position.y += y;
  m_positionDirty = 1;
}

void XQObject2D::ClearDirty() {
  m_scaleDirty = 0;
  m_positionDirty = 0;
}
