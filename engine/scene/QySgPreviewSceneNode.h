#pragma once
// The preview scene: draws the nodes selected in the debug overlay.

#include "engine/scene/QySgSceneNode.h"

/// The scene "QyPreviewScene": its `Render` draws the overlay's selected
/// nodes a second time, inside its own window. It has no class descriptor
/// of its own: it answers the scene node's, so lookups by name or kind find
/// it as a scene. Main thread only.
class QySgPreviewSceneNode : public QySgSceneNode {
 public:
  QySgPreviewSceneNode() = default;

  /// A new, constructed `QySgPreviewSceneNode`.
  QySgPreviewSceneNode* CreateNew() override;
  /// For each node of the overlay's selection, in order, other than window
  /// nodes and this scene: its `DebugRender` when its flag 0x40 is set, then
  /// its `Render`.
  void Render() override;
};
