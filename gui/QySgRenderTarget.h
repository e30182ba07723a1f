#pragma once
// The scene node that draws a GUI layer into a texture.

#include <cstdint>

#include "gui/GString.h"

namespace Gui {

class CoordSystem;
class Layer;

/// Draws one layer into a named texture. While the layer walks its tree the
/// node redirects the GUI root's coordinate system to its own. Main thread
/// only.
class QySgRenderTarget {
 public:
  /// A new node (owned by the caller) for `layer`; width and height -1 take
  /// the texture's size.
  static QySgRenderTarget* Create(CoordSystem* rootSystem, const char* nodeName, const char* textureName,
                                  Layer* layer, std::int32_t width, std::int32_t height);
  virtual ~QySgRenderTarget() = default;

  /// Switched on and off with its layer.
  virtual void SetEnabled(bool enabled) { m_bEnabled = enabled; }
  bool IsEnabled() const { return m_bEnabled; }
  /// Around the layer's update and drawing.
  virtual void BeginLayer() {}
  virtual void EndLayer() {}

 protected:
  QySgRenderTarget(CoordSystem* rootSystem, const char* nodeName, const char* textureName, Layer* layer,
                   std::int32_t width, std::int32_t height);

 private:
  CoordSystem* m_pRootSystem;
  GString<char> m_nodeName;
  GString<char> m_textureName;
  Layer* m_pLayer;
  std::int32_t m_width;
  std::int32_t m_height;
  bool m_bEnabled = true;
};

}  // namespace Gui
