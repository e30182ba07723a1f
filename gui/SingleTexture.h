#pragma once
// A GUI image: a rectangle of a framework texture with its texture
// coordinates.

#include <cstdint>

#include "gui/Texture.h"

class XQTexture;

namespace Gui {

/// A whole framework texture or a rectangle of it (an atlas part). The
/// texture coordinates are worked out when it is made: left u = x / texture
/// width, right u = (x + width) / texture width, top v = y / texture height,
/// bottom v = (y + height) / texture height; a texture without width or
/// height (or none) gives coordinates 0. The framework texture is not owned.
/// Main thread; the loading-screen thread only reads it.
class SingleTexture : public Texture {
 public:
  /// A rectangle in texels of the framework texture.
  struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
  };

  /// The whole texture (its size, 0 x 0 without one).
  SingleTexture(const char* name, XQTexture* texture);
  /// A rectangle of the texture (an atlas part).
  SingleTexture(const char* name, XQTexture* texture, const Rect& rect);
  ~SingleTexture() override = default;

  SingleTexture* AsSingleTexture() override { return this; }

  XQTexture* GetTexture() const { return m_pTexture; }
  virtual const Rect& GetRect() const { return m_rect; }
  bool IsAtlasPart() const { return m_bAtlasPart; }
  float GetTopV() const { return m_topV; }
  float GetBottomV() const { return m_bottomV; }
  float GetLeftU() const { return m_leftU; }
  float GetRightU() const { return m_rightU; }
  /// Replaces the coordinates (a movie's picture inside its texture).
  void SetUVs(float leftU, float topV, float rightU, float bottomV) {
    m_leftU = leftU;
    m_topV = topV;
    m_rightU = rightU;
    m_bottomV = bottomV;
  }

 private:
  void ComputeUVs();

  XQTexture* m_pTexture = nullptr;
  Rect m_rect;
  bool m_bAtlasPart = false;
  float m_topV = 0.0f;
  float m_bottomV = 0.0f;
  float m_leftU = 0.0f;
  float m_rightU = 0.0f;
};

}  // namespace Gui
