#pragma once
// The vertices of a framework 2D object.

#include <cstdint>
#include <memory>

#include "xq/graphics2d/XQColour.h"

/// One screen vertex: position in pixels, the stored depth, the reciprocal
/// w of a screen vertex, the colour packed with alpha in the top byte, then
/// red, green and blue, and texture coordinates.
struct XQVertex2D {
  float x = 0.0f;
  float y = 0.0f;
  float depth = 0.0f;
  float rhw = 1.0f;
  std::uint32_t colour = XQCOLOUR_OPAQUE_BLACK.ToArgb();
  float u = 0.0f;
  float v = 0.0f;
};

/// An owned array of screen vertices. A vertex index outside the array is a
/// fatal assertion ("i < m_nVertices") and the access is skipped. Main
/// thread only.
class XQVertexBuffer2D {
 public:
  XQVertexBuffer2D() = default;
  virtual ~XQVertexBuffer2D() = default;
  XQVertexBuffer2D(const XQVertexBuffer2D&) = delete;
  XQVertexBuffer2D& operator=(const XQVertexBuffer2D&) = delete;

  /// Frees the vertices and, for a count above 0, makes that many, all
  /// opaque black.
  void SetVertexCount(std::int32_t count);
  std::int32_t GetVertexCount() const { return m_nVertices; }
  /// The same count and vertices as `other`.
  void CopyFrom(const XQVertexBuffer2D& other);

  /// Vertex `i`'s x and y (both 0 for an index outside the array).
  void GetVertexPosition(std::int32_t i, float& x, float& y) const;
  /// Sets vertex `i`'s x and y and its depth from `z` (`SetVertexDepth`).
  void SetVertexPosition(std::int32_t i, float x, float y, float z);
  /// Stores clamp(z, 0, 1) × 999.99 + 0.01 as vertex `i`'s depth.
  void SetVertexDepth(std::int32_t i, float z);
  void SetVertexColour(std::int32_t i, const XQColour& colour);
  /// Replaces the alpha byte of vertex `i`'s colour.
  void SetVertexAlpha(std::int32_t i, std::uint8_t alpha);
  void SetVertexUV(std::int32_t i, float u, float v);

  const XQVertex2D* GetVertices() const { return m_vertices.get(); }

 private:
  // Whether `i` names a vertex; reports the assertion when it does not.
  bool CheckIndex(std::int32_t i) const;

  std::unique_ptr<XQVertex2D[]> m_vertices;
  std::int32_t m_nVertices = 0;
};
