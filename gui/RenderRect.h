#pragma once
// A textured rectangle a control draws.

#include <cstdint>

#include "gui/GuiColour.h"

namespace Gui {

/// The state a control hands its drawn rectangle each frame: whole-unit
/// position and size in layout units, rotation, left-right flip, alpha and
/// colour, and the size of its first texture when it has one.
class RenderRect {
 public:
  virtual ~RenderRect() = default;

  void SetPosition(std::int32_t x, std::int32_t y) {
    m_x = x;
    m_y = y;
  }
  void SetSize(std::int32_t width, std::int32_t height) {
    m_width = width;
    m_height = height;
  }
  void SetRotation(float rotation) { m_rotation = rotation; }
  void SetFlipU(bool flip) { m_bFlipU = flip; }
  void SetAlpha(float alpha) { m_alpha = alpha; }
  void SetColour(const GuiColour& colour) { m_colour = colour; }

  std::int32_t GetX() const { return m_x; }
  std::int32_t GetY() const { return m_y; }
  std::int32_t GetWidth() const { return m_width; }
  std::int32_t GetHeight() const { return m_height; }
  float GetRotation() const { return m_rotation; }
  bool GetFlipU() const { return m_bFlipU; }
  float GetAlpha() const { return m_alpha; }
  const GuiColour& GetColour() const { return m_colour; }

  /// The first texture's size; false when the rectangle has no texture.
  bool GetTextureSize(std::int32_t& width, std::int32_t& height) const {
    if (!m_bHasTexture) return false;
    width = m_textureWidth;
    height = m_textureHeight;
    return true;
  }
  void SetTextureSize(std::int32_t width, std::int32_t height) {
    m_bHasTexture = true;
    m_textureWidth = width;
    m_textureHeight = height;
  }

 private:
  std::int32_t m_x = 0;
  std::int32_t m_y = 0;
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  float m_rotation = 0.0f;
  bool m_bFlipU = false;
  float m_alpha = 1.0f;
  GuiColour m_colour;
  bool m_bHasTexture = false;
  std::int32_t m_textureWidth = 0;
  std::int32_t m_textureHeight = 0;
};

}  // namespace Gui
