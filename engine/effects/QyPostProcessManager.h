#pragma once
// The engine's post-process manager object.

#include "engine/draw/QyPostProcessManagerBase.h"

/// The static post-process manager object, made by the engine's bootstrap.
/// Its class has no registration. Its Init names it "QyPostProcessManager".
///
/// So far it adds its name to the base. Main thread only.
class QyPostProcessManager : public QyPostProcessManagerBase {
 public:
  QyPostProcessManager() = default;

  /// Names the manager; 1.
  int Init() override;
};
