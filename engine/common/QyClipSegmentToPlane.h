#pragma once
// Clipping a segment by a plane.

#include <cstdint>

#include "engine/common/QyPlane.h"
#include "engine/common/QyVector3.h"

/// The sides of `a` and `b` against `plane` (da = n.a + d, db = n.b + d; a
/// point with distance 0 or more is inside): bit 0 set when a is inside, bit
/// 1 when b is. When exactly one is inside, `out` receives the crossing
/// a + t (b - a) with t = |da| / (|da| + |db|); otherwise `out` is left as
/// it was.
std::uint32_t QyClipSegmentToPlane(const QyVector3& a, const QyVector3& b, QyVector3& out,
                                   const QyPlane& plane);
