#pragma once
// The blit manager over the GPU device.

#include <cstdint>

#include "engine/render/QyBlitManagerBase.h"
#include "platform/GpuDevice.h"

/// One vertex of a screen rectangle as the device reads it: position (x, y,
/// z and w 1.0) at 0, packed ARGB colour at 16, texture coordinates at 20.
struct QyBlitVertex {
  float x;
  float y;
  float z;
  float w;
  std::uint32_t colour;
  float u;
  float v;
};
static_assert(sizeof(QyBlitVertex) == 28);

/// The blit manager's drawing on the GPU device: each rectangle is two
/// triangles drawn from the processor's memory through the blit vertex
/// declaration, mapped from the virtual screen onto the bound target.
/// Its Init makes the declaration and gives both materials one stage
/// without texture, generator 4 (textured 2D), alpha blending and testing,
/// depth comparison "always" and blend row 2. Without a device (or a
/// declaration) rectangles are not drawn. Main thread only.
class QyBlitManager : public QyBlitManagerBase {
 public:
  /// Generator index of both materials (bits 1-11 of shader key word 0).
  static constexpr std::uint32_t SHADER_EFFECT_CODE = 4;
  /// Depth comparison "always".
  static constexpr std::uint32_t DEPTH_FUNC_ALWAYS = 7;

  QyBlitManager();
  ~QyBlitManager() override;

  /// The blit manager when it is this implementation, or null.
  static QyBlitManager* Find() { return dynamic_cast<QyBlitManager*>(QyBlitManagerBase::Find()); }

  /// The base's Init, the declaration and the materials' settings; 1.
  int Init() override;
  /// Releases the declaration, then the base's shutdown.
  void Shutdown() override;

  int BlitToTarget(QyNodeBase* target, std::uint32_t mask, std::uint32_t colour) override;
  void FillTarget(std::uint32_t mask, std::uint32_t colour) override;
  void DrawWithMaterial(QyNodeBase* source, QyNodeBase* target, std::uint32_t blendRow, std::uint32_t colour,
                        const QyVector3& position, float width, float height, bool clear) override;
  void DrawScreenRect(std::uint32_t colour, const QyVector3& position, float width, float height) override;
  /// Copies the window's own target (when one is set) or the back buffer
  /// onto the whole of `target`, unfiltered, with the scene closed around
  /// the copy; 1 when copied.
  int GrabScreen(QyNodeBase* target) override;
  /// The target corners move up and left by half a pixel of the target
  /// (its size once bound), so texel centres land on pixel centres.
  void BlitTexture(QyNodeBase* source, QyNodeBase* target, const QyBlitRect* sourceRect,
                   const QyBlitRect* targetRect, std::uint32_t colour) override;
  /// Binds the blit declaration unless it is the bound one.
  virtual void SetBlitDeclaration();
  /// Clears depth (1.0) and stencil (0) of the bound target, its colour
  /// untouched.
  virtual void ClearDepthStencil();

  platform::GpuHandle GetDeclaration() const { return m_hDeclaration; }

 private:
  // The two triangles of a rectangle between two corners with its texture
  // coordinates, drawn with whatever is bound.
  void DrawQuad(std::uint32_t colour, float x0, float y0, float x1, float y1, float z, float u0, float v0,
                float u1, float v1);
  // Blending and testing on, depth "always", blend row 2, generator 4.
  static void SetBlitStates(QyDefMaterialNode& material);

  platform::GpuHandle m_hDeclaration = 0;
  platform::GpuDevice* m_pDeclarationDevice = nullptr;
};
