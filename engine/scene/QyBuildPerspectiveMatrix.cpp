/*
 * Fills a projection whose w is the view depth, so that dividing by w takes nearZ to 0 and farZ to
 * 1.
 */
#include "engine/scene/QyBuildPerspectiveMatrix.h"

#include <cmath>

void QyBuildPerspectiveMatrix(QyMatrix44& out, float fovA, float fovB, float aspect, float nearZ,
                              float farZ) {
  for (auto& row : out.m)
    for (float& entry : row) entry = 0.0f;
  // `aspect` scales x alone: 60 degrees and 0.75 give about 1.299 here.
  out.m[0][0] = aspect / std::tan(fovA * 0.5f);
  out.m[1][1] = 1.0f / std::tan(fovB * 0.5f);
  out.m[2][2] = farZ / (farZ - nearZ);
  out.m[2][3] = 1.0f;
  out.m[3][2] = -nearZ * farZ / (farZ - nearZ);
}

void QyBuildPerspectiveMatrixFov(QyMatrix44& out, float fov, float aspect, float nearZ, float farZ) {
  QyBuildPerspectiveMatrix(out, fov, fov, aspect, nearZ, farZ);
}
