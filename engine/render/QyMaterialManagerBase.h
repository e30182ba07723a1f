#pragma once
// The manager of material definitions and their shader state.

#include "engine/core/QyManagerBase.h"

/// The material manager: material definitions with their cached shader
/// state and the shader cache.
///
/// Until the renderer exists there is no shader state to drop. At most one
/// exists at a time. Main thread only.
class QyMaterialManagerBase : public QyManagerBase {
 public:
  QyMaterialManagerBase();
  ~QyMaterialManagerBase() override;

  /// The material manager; a fatal error when none exists.
  static QyMaterialManagerBase& Get();
  /// The material manager, or null.
  static QyMaterialManagerBase* Find() { return ms_pInstance; }

  /// Drops the cached shader state of every material definition and empties
  /// the shader cache, so that each material's shader is built again on its
  /// next use.
  virtual void InvalidateShaders() {}

 private:
  static QyMaterialManagerBase* ms_pInstance;
};
