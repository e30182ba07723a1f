#include "gui/QySgRenderTarget.h"

namespace Gui {

QySgRenderTarget* QySgRenderTarget::Create(CoordSystem* rootSystem, const char* nodeName,
                                           const char* textureName, Layer* layer, std::int32_t width,
                                           std::int32_t height) {
  return new QySgRenderTarget(rootSystem, nodeName, textureName, layer, width, height);
}

QySgRenderTarget::QySgRenderTarget(CoordSystem* rootSystem, const char* nodeName, const char* textureName,
                                   Layer* layer, std::int32_t width, std::int32_t height)
    : m_pRootSystem(rootSystem),
      m_nodeName(nodeName),
      m_textureName(textureName),
      m_pLayer(layer),
      m_width(width),
      m_height(height) {}

}  // namespace Gui
