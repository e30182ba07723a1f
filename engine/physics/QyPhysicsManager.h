#pragma once
// The physics manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

/// Owns the rigid bodies and collision objects and answers ray queries against them. One static object, made
/// by the engine's bootstrap; the first one made is the one `Find` answers. Its Init names it
/// "QyPhysicsManager" and lists its classes.
///
/// So far it carries its place in the manager order and its class list; the rest comes with the physics. Main
/// thread only.
class QyPhysicsManager : public QyManagerBase {
 public:
  QyPhysicsManager();
  ~QyPhysicsManager() override;

  /// The physics manager, or null.
  static QyPhysicsManager* Find() { return ms_pInstance; }

  /// Names the manager and lists its classes; 1.
  int Init() override;

  /// A new sphere body of that radius, at rest, listed with the manager;
  /// the caller holds the returned reference.
  QyNodePtr CreateSphereBody(float radius);

 private:
  static QyPhysicsManager* ms_pInstance;
};
