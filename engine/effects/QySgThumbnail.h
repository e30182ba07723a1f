#pragma once
// The save-game thumbnail node.

#include <cstdint>

#include "engine/core/QySgNode.h"

/// Copies the rendered screen into its 256 x 256 render target when asked,
/// for the pictures of saved games. Until the renderer draws render targets
/// it records the requests only. Main thread only.
class QySgThumbnail : public QySgNode {
 public:
  /// The picture's size in pixels, both ways.
  static constexpr std::uint32_t kSize = 256;

  QySgThumbnail();
  QY_DECLARE_CLASS(QySgThumbnail);

  /// Asks for a copy of the next rendered screen.
  void RequestCapture() { ++m_uiRequests; }
  std::uint32_t GetCaptureRequests() const { return m_uiRequests; }

 private:
  std::uint32_t m_uiRequests = 0;
};
