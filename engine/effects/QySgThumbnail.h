#pragma once
// The save-game thumbnail node.

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyDeferredSection.h"

/// On request, copies the frame into a 256 x 256 render target (made on the
/// first copy), from which the game takes the picture of a saved game. A
/// request is seen by Render, which queues the copy into bucket 7 of the
/// frame; a request made while the node is not rendered stays pending.
/// Not registered with a manager. Main thread only.
class QySgThumbnail : public QySgNode, public QyAfterDrawObject {
 public:
  /// The picture's size in pixels, both ways.
  static constexpr std::uint32_t kSize = 256;

  QySgThumbnail();
  QY_DECLARE_CLASS(QySgThumbnail);

  /// Asks for a copy of the next rendered frame.
  void RequestCapture() { m_uiGrabRequest = 1; }
  std::uint32_t GetGrabRequest() const { return m_uiGrabRequest; }
  /// The thumbnail target (a `QyDefRenderTargetTextureNode`), or null before
  /// the first copy.
  QyNodeBase* GetTarget() const { return m_pTarget.Get(); }

  /// With a request: queues the copy into bucket 7 and clears the request.
  void Render() override;
  /// The copy.
  void AfterDraw(const QyDeferredSection& section) override;
  void RenderDeferred();
  /// Lets the target go, then the node's release.
  void OnRelease() override;

 private:
  QyNodePtr m_pTarget;
  std::uint32_t m_uiGrabRequest = 0;
};
