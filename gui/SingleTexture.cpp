#include "gui/SingleTexture.h"

#include "xq/graphics/XQTexture.h"

namespace Gui {

SingleTexture::SingleTexture(const char* name, XQTexture* texture)
    : m_name(name ? name : ""), m_pTexture(texture) {
  if (texture) m_rect = {0, 0, texture->GetWidth(), texture->GetHeight()};
  ComputeUVs();
}

SingleTexture::SingleTexture(const char* name, XQTexture* texture, const Rect& rect)
    : m_name(name ? name : ""), m_pTexture(texture), m_rect(rect) {
  ComputeUVs();
}

void SingleTexture::ComputeUVs() {
  const float width = m_pTexture ? static_cast<float>(m_pTexture->GetWidth()) : 0.0f;
  const float height = m_pTexture ? static_cast<float>(m_pTexture->GetHeight()) : 0.0f;
  if (width <= 0.0f || height <= 0.0f) return;
  m_leftU = static_cast<float>(m_rect.x) / width;
  m_rightU = static_cast<float>(m_rect.x + m_rect.width) / width;
  m_topV = static_cast<float>(m_rect.y) / height;
  m_bottomV = static_cast<float>(m_rect.y + m_rect.height) / height;
}

}  // namespace Gui
