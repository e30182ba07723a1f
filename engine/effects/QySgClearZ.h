#pragma once
// The depth clear node.

#include "engine/core/QySgNode.h"
#include "engine/draw/QyDeferredSection.h"

/// Clears the depth buffer when render bucket 8 of the current window is
/// drawn, so that what is drawn after that point is not hidden by the
/// scene's depth. No definition, registered with no manager. Main thread
/// only.
class QySgClearZ : public QySgNode, public QyAfterDrawObject {
 public:
  QySgClearZ();

  QY_DECLARE_CLASS(QySgClearZ);

  /// Queues the node into bucket 8.
  void Render() override;
  void AfterDraw(const QyDeferredSection& section) override;
  /// Clears depth to 1.0, except in render-to-texture windows.
  void RenderDeferred();
};
