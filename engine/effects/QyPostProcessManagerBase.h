#pragma once
// The manager of post-processing and its pooled screen-size render targets.

#include "engine/core/QyManagerBase.h"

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
  virtual void ReleaseTargets() {}

 private:
  static QyPostProcessManagerBase* ms_pInstance;
};
