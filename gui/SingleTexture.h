#pragma once
// A GUI image: a rectangle of a framework texture with its texture
// coordinates.

#include <cstdint>

#include "gui/GString.h"

class XQTexture;

namespace Gui {

/// A whole framework texture or a rectangle of it (an atlas part). The
/// texture coordinates are worked out when it is made: left u = x / texture
/// width, right u = (x + width) / texture width, top v = y / texture height,
/// bottom v = (y + height) / texture height. The framework texture is not
/// owned. Main thread; the loading-screen thread only reads it.
class SingleTexture {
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
  /// A rectangle of the texture.
  SingleTexture(const char* name, XQTexture* texture, const Rect& rect);
  virtual ~SingleTexture() = default;
  SingleTexture(const SingleTexture&) = delete;
  SingleTexture& operator=(const SingleTexture&) = delete;

  const char* GetName() const { return m_name.c_str(); }
  XQTexture* GetTexture() const { return m_pTexture; }
  virtual const Rect& GetRect() const { return m_rect; }
  float GetTopV() const { return m_topV; }
  float GetBottomV() const { return m_bottomV; }
  float GetLeftU() const { return m_leftU; }
  float GetRightU() const { return m_rightU; }

 private:
  // A texture without size keeps the whole range, 0 to 1.
  void ComputeUVs();

  GString<char> m_name;
  XQTexture* m_pTexture = nullptr;
  Rect m_rect;
  float m_topV = 0.0f;
  float m_bottomV = 1.0f;
  float m_leftU = 0.0f;
  float m_rightU = 1.0f;
};

}  // namespace Gui
