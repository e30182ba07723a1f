#pragma once
// The portal manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Finds the areas visible from the camera through their portals. One static object, made by the engine's
/// bootstrap; the first one made is the one `Find` answers. Its Init names it "QyPortalManager".
///
/// So far it carries its place in the manager order; the rest comes with the scene graph. Main thread only.
class QyPortalManager : public QyManagerBase {
 public:
  QyPortalManager();
  ~QyPortalManager() override;

  /// The PortalManager, or null.
  static QyPortalManager* Find() { return ms_pInstance; }

  /// Names the manager; 1.
  int Init() override;

 private:
  static QyPortalManager* ms_pInstance;
};
