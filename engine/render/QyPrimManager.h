#pragma once
// The primitive manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Collects the primitive batches drawn each frame, by material, kind and layer. One static object, made by
/// the engine's bootstrap; the first one made is the one `Find` answers. Its Init names it "QyPrimManager".
///
/// So far it carries its place in the manager order; the rest comes with the renderer. Main thread only.
class QyPrimManager : public QyManagerBase {
 public:
  QyPrimManager();
  ~QyPrimManager() override;

  /// The PrimManager, or null.
  static QyPrimManager* Find() { return ms_pInstance; }

  /// Names the manager; 1.
  int Init() override;

 private:
  static QyPrimManager* ms_pInstance;
};
