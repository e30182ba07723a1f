#pragma once
// The blit manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Copies render targets to one another. One static object, made by the engine's bootstrap; the first one
/// made is the one `Find` answers. Its Init names it "QyBlitManager".
///
/// So far it carries its place in the manager order; the rest comes with the renderer. Main thread only.
class QyBlitManager : public QyManagerBase {
 public:
  QyBlitManager();
  ~QyBlitManager() override;

  /// The BlitManager, or null.
  static QyBlitManager* Find() { return ms_pInstance; }

  /// Names the manager; 1.
  int Init() override;

 private:
  static QyBlitManager* ms_pInstance;
};
