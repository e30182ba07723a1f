/*
 * Defers a depth clear: Render just queues the node, and AfterDraw, called back when the bucket is
 * drawn, runs RenderDeferred, which does the clearing.
 */
#include "engine/effects/QySgClearZ.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/render/QyWindowManager.h"

QySgClearZ::QySgClearZ() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  SetName("QySgClearZ");
}

QY_DEFINE_UNMANAGED_CLASS(QySgClearZ, QySgNode, "QXCZ", 204)

void QySgClearZ::Render() {
  QyPostEffect::Queue(this, 8);
}

void QySgClearZ::AfterDraw(const QyDeferredSection& /*section*/) {
  RenderDeferred();
}

void QySgClearZ::RenderDeferred() {
  if (QyPostEffect::InRenderToTexturePass()) return;
  // Without a window manager the call does nothing.
  if (QyWindowManager* windows = QyWindowManager::Find()) windows->Clear(2, 0);
}
