#pragma once
// A window node that draws through the device.

#include <cstdint>

#include "engine/render/QySgWindowBaseNode.h"
#include "platform/GpuDevice.h"

class QyNodeBase;

/// Window flags (`QySgWindowNode::GetWindowFlags`).
enum : std::uint32_t {
  QY_WINDOWFLAG_1 = 0x1,
  /// The window accepts mouse presses.
  QY_WINDOWFLAG_MOUSE = 0x8,
  QY_WINDOWFLAG_10 = 0x10,
};

/// A window node: starts its frame on the device (render target, viewport,
/// clear) and draws its recorded buckets. Overlay windows derive from it
/// and draw their own contents (`RenderContents`). Main thread only.
class QySgWindowNode : public QySgWindowBaseNode {
 public:
  /// Viewport (0, 0, 1000, 1000), window word 0x1f.
  QySgWindowNode();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgWindowNode);

  /// A window with a camera records its scene; one without (an overlay
  /// window) draws its contents directly.
  void Render() override;
  /// The window's own drawing; the base draws nothing.
  virtual void RenderContents() {}
  void DrawContents() override { RenderContents(); }

  /// Binds the window's target, sets the viewport of the frame record,
  /// clears as the window word says and sets the viewport constant.
  void BeginFrame() override;
  /// Draws the buckets of the draw frame index; the scene closes.
  void Draw() override;

  /// Makes `texture` (a `QyDefRenderTargetTextureNode`, face `face`) the
  /// render target; null binds the back buffer again. With `own` (and a
  /// device texture) it also becomes the window's own target.
  static void SetRenderTarget(QyNodeBase* texture, std::uint32_t face, bool own);
  /// Vertex c4 (`VpData`) = (1, -1, 1 / 500, -1 / 500), sent when it differs.
  static void SetViewportConstant();
  /// The device viewport for a virtual-unit viewport on a W x H target.
  static platform::GpuViewport ViewportInPixels(float x, float y, float width, float height,
                                                std::uint32_t targetWidth, std::uint32_t targetHeight);
};
