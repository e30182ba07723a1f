#pragma once
// Helpers shared by the particle tests: the last quad drawn, vertex checks and
// the byte order of the pixels the GL tests read back.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/render/QyPrimManager.h"

/// Byte index of each colour channel within a pixel read back from the GL tests.
inline constexpr std::uint32_t kBlueChannel = 0;
inline constexpr std::uint32_t kGreenChannel = 1;
inline constexpr std::uint32_t kRedChannel = 2;

/// The light type of a point light.
inline constexpr std::uint32_t kPointLightType = 2;

/// A quad as the primitive manager holds it.
struct DrawnQuad {
  QyVector3 position[4];
  float uv[4][2];
  std::uint32_t colour;
  std::uint32_t layer;
};

/// The last quad drawn into the last open batch.
inline DrawnQuad LastDrawnQuad() {
  const QyPrimManager& prims = *QyPrimManager::Find();
  const QyPrimBatch& batch = prims.GetOpenBatch(prims.GetOpenBatchCount() - 1);
  QyPrimChunk& chunk = *batch.GetChunk();
  const std::uint32_t first = chunk.GetVerticesUsed() - 4;
  DrawnQuad quad{};
  for (std::uint32_t i = 0; i < 4; ++i) {
    const float* p = chunk.Positions() + (first + i) * 4;
    quad.position[i] = QyVector3(p[0], p[1], p[2]);
    quad.uv[i][0] = chunk.TexCoords(0)[(first + i) * 2];
    quad.uv[i][1] = chunk.TexCoords(0)[(first + i) * 2 + 1];
  }
  quad.colour = chunk.Colours()[first];
  quad.layer = batch.GetLayer();
  return quad;
}

/// Expects two vertex positions to match within 1e-5 on each axis.
inline void ExpectVertexNear(const QyVector3& a, const QyVector3& b, const char* what, int vertex) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what << " vertex " << vertex;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what << " vertex " << vertex;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what << " vertex " << vertex;
}
