#pragma once
// Helpers shared by the scene tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/core/QyNodeBase.h"

/// One degree in radians.
inline constexpr float kDeg = 0.017453292f;

/// The base flags a node needs to be updated.
inline constexpr std::uint32_t kUpdateMask = QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVEUPDATE;

/// The update mask the animation tests pass to `UpdateTree` (bit 31 alone).
inline constexpr std::uint32_t kNoUpdate = 0x80000000;

/// An identity matrix translated to (x, y, z).
inline QyMatrix44 TranslationMatrix(float x, float y, float z) {
  QyMatrix44 m;
  m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
  return m;
}

/// Expects the two matrices to match within 1e-5 in every element.
inline void ExpectMatrixNear(const QyMatrix44& a, const QyMatrix44& b, const std::string& what) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5f) << what << " [" << r << "][" << c << "]";
}

/// A debug text target that records the texts drawn in 3D and their colours.
struct LabelRecorder : QyDebugTextTarget {
  LabelRecorder() { RegisterAsDebugTextTarget(); }
  void DrawText3D(std::uint32_t colour, const QyVector3& /*point*/, std::int32_t /*alignment*/,
                  const char* text) override {
    texts.push_back(text);
    colours.push_back(colour);
  }
  std::vector<std::string> texts;
  std::vector<std::uint32_t> colours;
};
