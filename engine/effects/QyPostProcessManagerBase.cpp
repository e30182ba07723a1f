/*
 * Keeps the single post-process manager and its pool of render-target textures. Requests search
 * the pool first and create a texture only on a miss, so repeated requests with the same kind and
 * dimensions share one. The pool holds the references, while callers receive plain pointers.
 */
#include "engine/effects/QyPostProcessManagerBase.h"

#include "engine/common/QyFatal.h"
#include "engine/render/QyResTextureBase.h"
#include "engine/render/QyTextureManagerBase.h"

QyPostProcessManagerBase* QyPostProcessManagerBase::ms_pInstance = nullptr;

QyPostProcessManagerBase::QyPostProcessManagerBase() {
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyPostProcessManagerBase::~QyPostProcessManagerBase() {
  // Only the registered object clears the pointer, so destroying another instance cannot
  // unregister it.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyPostProcessManagerBase& QyPostProcessManagerBase::Get() {
  if (!ms_pInstance) {
    QyReportFatal(__FILE__, __LINE__, "QyPostProcessManagerBase::Get: there is no post-process manager");
  }
  return *ms_pInstance;
}

void QyPostProcessManagerBase::ReleaseTargets() {
  // This drops the pool's references only; a texture held elsewhere lives on. Plain pointers from
  // GetTarget must be fetched again afterwards.
  m_aTargets.clear();
}

QyNodeBase* QyPostProcessManagerBase::GetTarget(std::uint32_t kind, std::uint32_t size,
                                                std::uint32_t height) {
  if (kind >= KINDS || size == 0) return nullptr;
  // The height is resolved before the search, so 256 with height 0 and 256 by 256 find the same
  // entry.
  const std::uint32_t targetHeight = height == 0 ? size : height;
  for (const Target& target : m_aTargets) {
    if (target.m_uiKind == kind && target.m_uiWidth == size && target.m_uiHeight == targetHeight) {
      return target.m_pTexture.Get();
    }
  }
  // Each kind holds at most as many sizes as the pool has.
  std::uint32_t sizes = 0;
  for (const Target& target : m_aTargets) sizes += target.m_uiKind == kind ? 1 : 0;
  // The limit counts width and height pairs per kind, so 320 by 240 and 320 by 320 use two of the
  // 20 places. Entries already pooled are still returned when a kind is full.
  if (sizes >= SIZES) return nullptr;
  QyTextureManagerBase* textures = QyTextureManagerBase::Find();
  if (!textures) return nullptr;
  QyNodePtr texture =
      textures->CreateTexture(size, targetHeight, QY_TEXFLAG_RENDER_TARGET | 1u, 1, nullptr, 0);
  // A failed creation adds no entry, so the next request tries again.
  if (!texture) return nullptr;
  m_aTargets.push_back(Target{kind, size, targetHeight, texture});
  return m_aTargets.back().m_pTexture.Get();
}
