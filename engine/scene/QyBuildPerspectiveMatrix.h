#pragma once
// Perspective projection matrices (row vectors, clip depth 0..1).

#include "engine/common/QyMatrix44.h"

/// The perspective projection: every entry 0, then m00 = aspect /
/// tan(fovA / 2), m11 = 1 / tan(fovB / 2), m22 = far / (far - near),
/// m23 = 1, m32 = -near far / (far - near). Angles in radians. Degenerate
/// values (near = far, an angle of 0 or pi, aspect 0) give infinite or NaN
/// entries, never a trap.
void QyBuildPerspectiveMatrix(QyMatrix44& out, float fovA, float fovB, float aspect, float nearZ, float farZ);
/// `QyBuildPerspectiveMatrix` with one angle for both scales.
void QyBuildPerspectiveMatrixFov(QyMatrix44& out, float fov, float aspect, float nearZ, float farZ);
