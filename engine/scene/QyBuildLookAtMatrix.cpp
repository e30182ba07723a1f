/*
 * Builds an orthonormal basis around the viewing direction and writes it as the matrix columns,
 * with the eye's translation in row 3. Both failure returns come before the only write to `out`.
 */
#include "engine/scene/QyBuildLookAtMatrix.h"

namespace {

constexpr float kShortestAxis = 1e-6f;

// u minus its part along the unit vector f.
QyVector3 Perpendicular(const QyVector3& u, const QyVector3& f) {
  // Correct only for a unit `f`, so `fwd` is normalised before the first call.
  return u - QyVector3::Scale(QyVector3::Dot(u, f), f);
}

}  // namespace

bool QyBuildLookAtMatrix(QyMatrix44& out, const QyVector3& eye, const QyVector3& target,
                         const QyVector3& up) {
  QyVector3 fwd = target - eye;
  const float length = QyVector3::Length(fwd);
  if (length < kShortestAxis) return false;
  fwd = QyVector3::Scale(1.0f / length, fwd);

  QyVector3 u = Perpendicular(up, fwd);
  if (QyVector3::Length(u) < kShortestAxis) u = Perpendicular(QyVector3(0.0f, 1.0f, 0.0f), fwd);
  // Reached with a short `u` only when `fwd` runs along y, and z is then perpendicular to it.
  if (QyVector3::Length(u) < kShortestAxis) u = Perpendicular(QyVector3(0.0f, 0.0f, 1.0f), fwd);
  const float uLength = QyVector3::Length(u);
  if (uLength < kShortestAxis) return false;
  u = QyVector3::Scale(1.0f / uLength, u);

  const QyVector3 s = QyVector3::Cross(u, fwd);
  const QyVector3 u2 = QyVector3::Cross(fwd, s);
  QyMatrix44 view;
  const QyVector3 columns[3] = {-s, u2, fwd};
  for (int c = 0; c < 3; ++c) {
    view.m[0][c] = columns[c].x;
    view.m[1][c] = columns[c].y;
    view.m[2][c] = columns[c].z;
    view.m[c][3] = 0.0f;
  }
  // Column 0 is -s, so the translation -eye.(-s) comes out positive, unlike the two below it.
  view.m[3][0] = QyVector3::Dot(eye, s);
  view.m[3][1] = -QyVector3::Dot(eye, u2);
  view.m[3][2] = -QyVector3::Dot(eye, fwd);
  view.m[3][3] = 1.0f;
  out = view;
  return true;
}
