#include "game/interface/ZORCursorPick.h"

ZORCursorPick& ZORCursorPick::Instance() {
  static ZORCursorPick pick;
  return pick;
}

void ZORCursorPick::SetRay(const Ray* ray) {
  if (!ray) {
    m_rayValid = 0;
    return;
  }
  m_rayOrigin = QyVector3(ray->origin.x, ray->origin.y, ray->origin.z);
  m_rayDirection = QyVector3(ray->direction.x, ray->direction.y, ray->direction.z);
  m_rayValid = 1;
}
