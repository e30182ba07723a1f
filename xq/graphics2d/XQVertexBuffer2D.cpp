/*
 * Keeps an array of screen vertices and edits them one group of fields at a time. Each method that
 * takes an index asks CheckIndex first and leaves the array alone when it fails, so a bad index
 * touches no vertex even if the report returns. SetVertexCount does the allocating, and CopyFrom
 * builds on it.
 */
#include "xq/graphics2d/XQVertexBuffer2D.h"

#include <algorithm>

#include "xq/util/XQFatalError.h"

void XQVertexBuffer2D::SetVertexCount(std::int32_t count) {
  m_vertices.reset();
  // The count stays 0 until the allocation has succeeded, so it never names vertices that do not
  // exist.
  m_nVertices = 0;
  if (count <= 0) return;
  m_vertices = std::make_unique<XQVertex2D[]>(static_cast<std::size_t>(count));
  m_nVertices = count;
}

void XQVertexBuffer2D::CopyFrom(const XQVertexBuffer2D& other) {
  // Without this, SetVertexCount would free the source before it is copied.
  if (&other == this) return;
  SetVertexCount(other.m_nVertices);
  std::copy_n(other.m_vertices.get(), m_nVertices, m_vertices.get());
}

bool XQVertexBuffer2D::CheckIndex(std::int32_t i) const {
  if (i >= 0 && i < m_nVertices) return true;
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "i < m_nVertices");
  return false;
}

void XQVertexBuffer2D::GetVertexPosition(std::int32_t i, float& x, float& y) const {
  x = 0.0f;
  y = 0.0f;
  if (!CheckIndex(i)) return;
  x = m_vertices[i].x;
  y = m_vertices[i].y;
}

void XQVertexBuffer2D::SetVertexPosition(std::int32_t i, float x, float y, float z) {
  if (!CheckIndex(i)) return;
  m_vertices[i].x = x;
  m_vertices[i].y = y;
  SetVertexDepth(i, z);
}

void XQVertexBuffer2D::SetVertexDepth(std::int32_t i, float z) {
  if (!CheckIndex(i)) return;
  // The depth range of screen vertices, kept clear of the near plane.
  m_vertices[i].depth = std::clamp(z, 0.0f, 1.0f) * 999.99f + 0.01f;
}

void XQVertexBuffer2D::SetVertexColour(std::int32_t i, const XQColour& colour) {
  if (!CheckIndex(i)) return;
  m_vertices[i].colour = colour.ToArgb();
}

void XQVertexBuffer2D::SetVertexAlpha(std::int32_t i, std::uint8_t alpha) {
  if (!CheckIndex(i)) return;
  // Keeps red, green and blue: 0xFF112233 with alpha 0x80 becomes 0x80112233.
  m_vertices[i].colour = (m_vertices[i].colour & 0x00FFFFFFu) | (std::uint32_t{alpha} << 24);
}

void XQVertexBuffer2D::SetVertexUV(std::int32_t i, float u, float v) {
  if (!CheckIndex(i)) return;
  m_vertices[i].u = u;
  m_vertices[i].v = v;
}
