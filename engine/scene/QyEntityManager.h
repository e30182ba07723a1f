#pragma once
// The entity manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Priority of the entity manager.
inline constexpr std::int32_t QY_ENTITY_MANAGER_PRIORITY = -930;

/// Owns the entities (drawn models), the render-to-texture nodes, reflectors, cube maps and locators. One
/// static object, made by the engine's bootstrap; the first one made is the one `Find` answers. The prototype
/// its class registration makes is no manager (it is taken off the manager list). Its Init names it
/// "QyEntityManager", gives it the class identity of `QyEntityManager` and lists its classes.
///
/// So far it carries its place in the manager order, its class registration and its class list; the rest
/// comes with the scene graph. Main thread only.
class QyEntityManager : public QyManagerBase {
 public:
  QyEntityManager();
  ~QyEntityManager() override;

  /// The entity manager, or null.
  static QyEntityManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyEntityManager);

  /// Names the manager and lists its classes; 1.
  int Init() override;

 private:
  static QyEntityManager* ms_pInstance;
};
