#pragma once
// The view matrix of an eye looking at a target.

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"

/// The view matrix from `eye` towards `target` with `up` (row vectors):
/// fwd = normalised (target - eye); u = up made perpendicular to fwd
/// (falling back on (0, 1, 0), then (0, 0, 1)) and normalised; s = u x fwd,
/// u2 = fwd x s; columns 0, 1, 2 = -s, u2, fwd; row 3 = (eye.s, -eye.u2,
/// -eye.fwd, 1). The view maps the world's x axis to -x. When eye and target
/// coincide (within 1e-6) or no up vector can be made perpendicular, `out`
/// is left untouched and the result is false.
bool QyBuildLookAtMatrix(QyMatrix44& out, const QyVector3& eye, const QyVector3& target, const QyVector3& up);
