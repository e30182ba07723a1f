#pragma once
// The geometric tests and intersections of the characters' floor and wall
// collision, the path finder and the cursor pick. Up is (0, 1, 0).

#include <cstdint>
#include <vector>

#include "xq/maths/XQVector2.h"
#include "xq/maths/XQVector3.h"

/// Cosine of 46 degrees: the steepest floor a character walks on.
inline constexpr float ZOR_WALKABLE_COSINE = 0.6946584f;
/// Sine of 2 degrees: a surface this close to vertical counts as a wall.
inline constexpr float ZOR_NEARLY_VERTICAL_SINE = 0.034899496f;
/// Cosine of 3 degrees.
inline constexpr float ZOR_THREE_DEGREES_COSINE = 0.9986295f;

/// The fraction t at which the segment from `start` to `end` meets the
/// plane through `planePoint` with `planeNormal`; `end` becomes the point
/// met. A segment parallel to the plane, or one whose t is not finite,
/// meets nothing: the answer is 1 and `end` stays as it is.
float ZORIntersectSegmentWithPlane(const XQVector3& planePoint, const XQVector3& planeNormal,
                                   const XQVector3& start, XQVector3& end);

/// Where the line through p1 and p2 crosses the line through p3 and p4, in
/// the plane. A vertical line (equal x) takes the slope 1e10, which gives
/// an approximate crossing. Lines of equal slope never cross: false and
/// `out` unchanged; so is a crossing that is not finite.
bool ZORIntersectLines2D(const XQVector2& p1, const XQVector2& p2, const XQVector2& p3, const XQVector2& p4,
                         XQVector2& out);

/// Within 2 degrees of vertical: |normal . up| <= sin 2 degrees.
bool ZORIsNearlyVerticalSurface(const XQVector3& normal);
/// Walkable from either side: |normal . up| >= cos 46 degrees.
bool ZORIsSteepOrFlatSurface(const XQVector3& normal);
/// a . b >= cos 3 degrees.
bool ZORIsWithinThreeDegrees(const XQVector3& a, const XQVector3& b);
/// A floor: normal . up >= cos 46 degrees. A filter of collision queries.
bool ZORIsWalkableSurface(const XQVector3& normal);
/// Not a floor: normal . up < cos 46 degrees. A filter of collision queries.
bool ZORIsNotWalkableSurface(const XQVector3& normal);

/// Swaps `swaps` times the entries at two positions drawn with the engine's
/// `QyRand` (two draws a swap); fewer than two entries stay as they are.
void ZORShuffleIndices(std::vector<std::int32_t>& indices, std::int32_t swaps);
