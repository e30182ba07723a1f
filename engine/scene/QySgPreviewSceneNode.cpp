/*
 * Draws the overlay's picked nodes again as the content of a preview scene, and draws nothing
 * without an overlay or a selection.
 */
#include "engine/scene/QySgPreviewSceneNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyFrameWindows.h"
#include "engine/overlay/QyROSManager.h"

QySgPreviewSceneNode* QySgPreviewSceneNode::CreateNew() {
  return new QySgPreviewSceneNode;
}

void QySgPreviewSceneNode::Render() {
  QyROSManager* overlay = QyROSManager::Find();
  QyArray<QyNodeBase*>* selection = overlay ? overlay->GetPickedNodes() : nullptr;
  if (!selection) return;
  const QyFrameWindows* windows = QyFrameWindows::Find();
  for (std::uint32_t i = 0; i < selection->GetCount(); ++i) {
    QyNodeBase* node = (*selection)[i];
    // This scene can itself be picked, and rendering itself would recurse without end.
    if (!node || node == this || (windows && windows->IsWindowClass(node->GetClassDesc()))) continue;
    // Holds a reference across both calls, so the node stays alive from DebugRender through
    // Render.
    const QyNodePtr hold(node);
    if (node->GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER) node->DebugRender();
    node->Render();
  }
}
