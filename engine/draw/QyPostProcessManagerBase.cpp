/*
 * Keeps the single post-process manager and makes its pooled render targets. `GetTarget` calls
 * `FillSlot` only for an empty slot, and `ReleaseTargets` empties the slots so that later requests
 * build them again. A filled slot serves its whole size class: after a 1280x720 request, one for
 * 1024x1024 of the same kind gets the 1280x720 texture.
 */
#include "engine/draw/QyPostProcessManagerBase.h"

#include <cstdio>

#include "engine/common/QyFatal.h"
#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/draw/QyTextureManagerBase.h"

QyPostProcessManagerBase* QyPostProcessManagerBase::ms_pInstance = nullptr;

QyPostProcessManagerBase::QyPostProcessManagerBase() {
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
  SetPriority(QY_POST_PROCESS_MANAGER_PRIORITY);
}

QyPostProcessManagerBase::~QyPostProcessManagerBase() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyPostProcessManagerBase& QyPostProcessManagerBase::Get() {
  if (!ms_pInstance) {
    QyReportFatal(__FILE__, __LINE__, "QyPostProcessManagerBase::Get: there is no post-process manager");
  }
  return *ms_pInstance;
}

void QyPostProcessManagerBase::ReleaseTargets() {
  for (auto& kind : m_aTargets) {
    for (QyNodePtr& target : kind) {
      if (target) target.DetachAndRelease();
    }
  }
}

void QyPostProcessManagerBase::PreShutdown() {
  ReleaseTargets();
  QyManagerBase::PreShutdown();
}

QyNodeBase* QyPostProcessManagerBase::FillSlot(QyNodePtr& slot, std::uint32_t kind, std::uint32_t size,
                                               std::uint32_t height) {
  QyTextureManagerBase* textures = QyTextureManagerBase::Find();
  if (!textures) return nullptr;
  constexpr std::uint32_t flags = QY_TEXFLAG_RENDER_TARGET | 1u;
  QyNodePtr texture;
  std::uint32_t madeHeight = height;
  if (height != 0) texture = textures->CreateTexture(size, height, flags, 1, nullptr, 0);
  // Reached with no texture when `height` is 0 or the first attempt failed; a failed 1280x720
  // becomes 1280x1280, and the name below reports the height really used.
  if (!texture) {
    texture = textures->CreateTexture(size, size, flags, 1, nullptr, 0);
    madeHeight = size;
  }
  auto* target = dynamic_cast<QyDefRenderTargetTextureNode*>(texture.Get());
  if (!target) {
    // A texture of another class cannot serve as a target, so it is given up and the slot stays
    // empty for a later try.
    if (texture) texture.DetachAndRelease();
    return nullptr;
  }
  if (auto* resource = dynamic_cast<QyResTextureBase*>(target->GetResource())) {
    resource->m_uiSamplerWord &= ~CLEARED_SAMPLER_BITS;
  }
  char name[64];
  std::snprintf(name, sizeof name, "QyScreenSizeTarget[%u](%ux%u)", kind, size, madeHeight);
  target->SetName(name);
  target->BeginRender();
  target->Clear(1, 0xFF000000u);
  target->EndRender();
  // Stored last, so every failure above leaves the slot empty; this reference keeps the returned
  // pointer valid.
  slot = texture;
  return target;
}
