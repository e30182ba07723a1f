#pragma once
// Helpers the router tests share.

#include "xq/maths/XQMatrix4.h"
#include "xq/maths/XQVector3.h"

// The identity transform moved to `position`.
inline XQMatrix4 At(const XQVector3& position) {
  XQMatrix4 m = XQMatrix4::GetIdentity();
  m.pos = position;
  return m;
}
