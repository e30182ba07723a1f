/*
 * Copies the drawn frame into a small texture in two steps: the render call turns a pending
 * request into a queue entry, and the later draw callback makes the target if there is none and
 * fills it. The target is kept between requests, so later copies reuse it until the node is
 * released.
 */
#include "engine/effects/QySgThumbnail.h"

#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyBlitManager.h"

QySgThumbnail::QySgThumbnail() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgThumbnail, QySgNode, "QXTN", 208, QySfxManager::Find())

void QySgThumbnail::Render() {
  if (m_uiGrabRequest == 0) return;
  QyPostEffect::Queue(this, 7);
  // Cleared once queued, so that one request does not queue a copy again in the next frame.
  m_uiGrabRequest = 0;
}

void QySgThumbnail::AfterDraw(const QyDeferredSection& /*section*/) {
  RenderDeferred();
}

void QySgThumbnail::RenderDeferred() {
  if (QyPostEffect::InRenderToTexturePass()) return;
  if (!m_pTarget) {
    QyTextureManagerBase* textures = QyTextureManagerBase::Find();
    if (!textures) return;
    m_pTarget = textures->CreateTexture(kSize, kSize, QY_TEXFLAG_RENDER_TARGET | 1u, 1, nullptr, 0);
    auto* definition = dynamic_cast<QyDefNode*>(m_pTarget.Get());
    // Without a definition node the target is let go, so the next copy tries to create it again.
    if (!definition) {
      m_pTarget.DetachAndRelease();
      return;
    }
    if (auto* resource = dynamic_cast<QyResTextureBase*>(definition->GetResource())) {
      resource->m_uiSamplerWord &= ~QyPostProcessManagerBase::CLEARED_SAMPLER_BITS;
    }
    definition->SetName("QySgThumbnail");
  }
  if (QyBlitManager* blits = QyBlitManager::Find()) {
    blits->GrabScreen(m_pTarget.Get());
    blits->BlitToTarget(m_pTarget.Get(), 8, 0xFFFFFFFFu);
  }
}

void QySgThumbnail::OnRelease() {
  m_pTarget.DetachAndRelease();
  QySgNode::OnRelease();
}
