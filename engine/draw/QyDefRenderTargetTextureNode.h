#pragma once
// A texture definition that can be drawn into.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDefTextureNode.h"
#include "platform/GpuDevice.h"

/// A render-target texture: becomes the current render target, is cleared
/// and read back into a companion system-memory texture. Main thread only.
class QyDefRenderTargetTextureNode : public QyDefTextureNode {
 public:
  QyDefRenderTargetTextureNode() = default;

  /// Reads the target's level 0 into the companion texture (made on first
  /// use: same size, system memory, A8R8G8B8); false when it cannot.
  virtual bool ReadBack();
  /// Makes this texture the render target (no depth-stencil surface, depth
  /// testing off), remembering the previous target, depth-stencil surface and
  /// viewport.
  virtual void BeginRender();
  /// Clears the bound target (low three flag bits, colour, depth 1.0,
  /// stencil 0).
  virtual void Clear(std::uint32_t flags, std::uint32_t colour);
  /// Restores what BeginRender changed.
  virtual void EndRender();

  /// (-500 / width, -500 / height, 0) in virtual units; zero without a
  /// resource.
  QyVector3 GetTexelOffset() const;
  /// The companion texture (a `QyDefTextureNode`), or null before ReadBack.
  QyNodeBase* GetCompanion() const { return m_pCompanion.Get(); }

 private:
  QyNodePtr m_pPrevious;
  QyNodePtr m_pCompanion;
  platform::GpuHandle m_hSavedDepth = 0;
  platform::GpuViewport m_SavedViewport;
};
