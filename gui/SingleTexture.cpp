/*
 * Describes a whole texture or one rectangle of an atlas by its pixels and the matching texture
 * coordinates; the rectangle must be set before ComputeUVs reads it.
 */
#include "gui/SingleTexture.h"

#include "xq/graphics/XQTexture.h"

namespace Gui {

SingleTexture::SingleTexture(const char* name, XQTexture* texture) : Texture(name), m_pTexture(texture) {
  if (texture) m_rect = {0, 0, texture->GetWidth(), texture->GetHeight()};
  ComputeUVs();
}

SingleTexture::SingleTexture(const char* name, XQTexture* texture, const Rect& rect)
    : Texture(name), m_pTexture(texture), m_rect(rect), m_bAtlasPart(true) {
  ComputeUVs();
}

void SingleTexture::ComputeUVs() {
  const std::int32_t width = m_pTexture ? m_pTexture->GetWidth() : 0;
  const std::int32_t height = m_pTexture ? m_pTexture->GetHeight() : 0;
  // A null or empty texture leaves the coordinates untouched and avoids a division by zero.
  if (width <= 0 || height <= 0) return;
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  m_leftU = static_cast<float>(m_rect.x) / w;
  // Summed in 64 bits against overflow; x 32 and width 16 in 128 pixels give 0.25 to 0.375.
  m_rightU = static_cast<float>(static_cast<std::int64_t>(m_rect.x) + m_rect.width) / w;
  m_topV = static_cast<float>(m_rect.y) / h;
  m_bottomV = static_cast<float>(static_cast<std::int64_t>(m_rect.y) + m_rect.height) / h;
}

}  // namespace Gui
