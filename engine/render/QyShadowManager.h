#pragma once
// The manager of shadow projectors and their render targets.

#include "engine/core/QyManagerBase.h"

/// The shadow manager: the list of shadow casters and the shadow render
/// targets, created on demand with the settings in force.
///
/// One static object, made by the engine's bootstrap; the first one made is
/// the one `Find` answers. The prototype its class registration makes is no
/// manager (it is taken off the manager list). Its Init names it
/// "QyShadowManager", gives it its class's identity and lists the shadow
/// header class.
///
/// Until the renderer exists it holds no casters and no targets. Main thread
/// only.
class QyShadowManager : public QyManagerBase {
 public:
  QyShadowManager();
  ~QyShadowManager() override;

  /// The shadow manager; a fatal error when none exists.
  static QyShadowManager& Get();
  /// The shadow manager, or null.
  static QyShadowManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyShadowManager);

  /// Names the manager, takes its class's identity and lists its classes; 1.
  int Init() override;

  /// Clears the list of shadow casters and releases the shadow render
  /// targets; they are made again when next needed.
  virtual void ReleaseTargets() {}

 private:
  static QyShadowManager* ms_pInstance;
};
