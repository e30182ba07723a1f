#pragma once
// The manager of post-processing and its pooled screen-size render targets.

#include <cstdint>
#include <vector>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

/// The post-process manager: the pool of screen-size render targets (eight
/// kinds by twenty sizes), each made on first use.
///
/// Until the renderer exists the pool stays empty. At most one exists at a
/// time. Main thread only.
class QyPostProcessManagerBase : public QyManagerBase {
 public:
  QyPostProcessManagerBase();
  ~QyPostProcessManagerBase() override;

  /// The post-process manager; a fatal error when none exists.
  static QyPostProcessManagerBase& Get();
  /// The post-process manager, or null.
  static QyPostProcessManagerBase* Find() { return ms_pInstance; }

  /// Releases every pooled render target; each is made again when next needed.
  virtual void ReleaseTargets();

  /// The pooled render-target texture (a `QyDefRenderTargetTextureNode`) of
  /// `kind` (0..7) and `size` (`height` 0 for square), made on first use;
  /// null when it cannot be made or kind and size are outside the pool.
  virtual QyNodeBase* GetTarget(std::uint32_t kind, std::uint32_t size, std::uint32_t height);

  static constexpr std::uint32_t KINDS = 8;
  static constexpr std::uint32_t SIZES = 20;

 private:
  static QyPostProcessManagerBase* ms_pInstance;

  struct Target {
    std::uint32_t m_uiKind = 0;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    QyNodePtr m_pTexture;
  };
  std::vector<Target> m_aTargets;
};
