#pragma once
// The manager of shadow projectors and their render targets.

#include "engine/core/QyManagerBase.h"

/// The shadow manager: the list of shadow casters and the shadow render
/// targets, created on demand with the settings in force.
///
/// Until the renderer exists it holds no casters and no targets. At most one
/// exists at a time. Main thread only.
class QyShadowManager : public QyManagerBase {
 public:
  QyShadowManager();
  ~QyShadowManager() override;

  /// The shadow manager; a fatal error when none exists.
  static QyShadowManager& Get();
  /// The shadow manager, or null.
  static QyShadowManager* Find() { return ms_pInstance; }

  /// Clears the list of shadow casters and releases the shadow render
  /// targets; they are made again when next needed.
  virtual void ReleaseTargets() {}

 private:
  static QyShadowManager* ms_pInstance;
};
