#pragma once
// A textured or plain screen rectangle.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "xq/graphics2d/XQObject2D.h"
#include "xq/graphics2d/XQVertexBuffer2D.h"

/// A screen rectangle with a colour per vertex, kept in its own vertex
/// buffer of 4 vertices: 2 top-left, 3 top-right, 1 bottom-right and 0
/// bottom-left, texture coordinates (0, 0), (1, 0), (1, 1) and (0, 1)
/// respectively. Its position is its centre when it is centred, else its
/// top-left corner. A size change marks it dirty too; a dirty rectangle
/// places its vertices again when it is drawn. Main thread only.
class XQRectangle2D : public XQObject2D {
 public:
  /// What one draw of a rectangle hands the engine: a triangle list of 4
  /// vertices and 6 indices (2 primitives) in draw layer 9.
  struct DrawBatch {
    static constexpr std::uint32_t LAYER = 9;
    QyNodePtr material;
    QyVector3 positions[4];
    std::uint32_t colours[4] = {};
    float uvs[4][2] = {};
    std::uint16_t indices[6] = {};
  };

  /// A rectangle of size 1 × 1 at the origin; `centred` makes the position
  /// its centre.
  explicit XQRectangle2D(bool centred);
  /// A rectangle between the given edges, placed by its top-left corner.
  /// Asserts "left < right" and "top < bottom".
  XQRectangle2D(float left, float right, float top, float bottom);

  /// Every vertex takes `colour`.
  void SetColour(const XQColour& colour) override;
  /// Every vertex takes the alpha byte.
  void SetAlpha(std::uint8_t alpha) override;
  /// Largest minus smallest vertex x, respectively y.
  float GetExtentX() const override;
  float GetExtentY() const override;
  /// Asserts "toRenderer", then `Draw`.
  void Render(XQRenderer* toRenderer) override;
  /// Nothing when invisible; else places the vertices when dirty and hands
  /// the engine the rectangle (`BuildDrawBatch`).
  void Draw() override;
  bool IsDirty() const override { return m_sizeDirty || XQObject2D::IsDirty(); }
  void ClearDirty() override;

  /// Takes every field of `other`, its vertices included.
  virtual void CopyFromRectangle(const XQRectangle2D& other);
  /// Width and height before scaling; dirty when they change.
  virtual void SetSize(float width, float height);
  virtual void SetWidth(float width);
  virtual void SetHeight(float height);
  virtual float GetWidth() const { return m_width; }
  virtual float GetHeight() const { return m_height; }
  virtual float GetScaledWidth() const { return m_width * GetScale().x; }
  virtual float GetScaledHeight() const { return m_height * GetScale().y; }
  /// Places the four vertices from the position, size and scale, moved by
  /// half a pixel up and left onto pixel centres, at the position's depth;
  /// clears the dirty flags.
  virtual void UpdateVertices();

  /// The engine geometry of the rectangle as it stands: the vertices at
  /// depth 0 with every colour channel halved (the engine doubles vertex
  /// colours), the indices 2, 3, 1, 1, 0, 2, and a temporary material that
  /// blends, tests no depth and holds the texture's engine resource in
  /// stage 0 when the rectangle has a texture. False, with nothing built,
  /// without the engine's material manager.
  bool BuildDrawBatch(DrawBatch& batch) const;

  const XQVertexBuffer2D& GetVertexBuffer() const { return m_vertices; }
  bool IsCentred() const { return m_centred != 0; }

 private:
  void SetUpVertices();

  std::int32_t m_sizeDirty = 1;
  XQVertexBuffer2D m_vertices;
  std::int32_t m_centred = 0;
  float m_width = 1.0f;
  float m_height = 1.0f;
};
