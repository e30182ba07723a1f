#pragma once
// The projector manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Owns the projectors and the stack of projectors active while a node draws. One static object, made by the
/// engine's bootstrap; the first one made is the one `Find` answers. Its Init names it "QyProjectorManager"
/// and lists its classes.
///
/// So far it carries its place in the manager order, its class registration and its class list; the rest
/// comes with the renderer. Main thread only.
class QyProjectorManager : public QyManagerBase {
 public:
  QyProjectorManager();
  ~QyProjectorManager() override;

  /// The projector manager, or null.
  static QyProjectorManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyProjectorManager);

  /// Names the manager and lists its classes; 1.
  int Init() override;

 private:
  static QyProjectorManager* ms_pInstance;
};
