#pragma once
// The effect manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Priority of the effect manager.
inline constexpr std::int32_t QY_SFX_MANAGER_PRIORITY = -910;

/// Owns the post-processing filters and the world effects. One static object, made by the engine's bootstrap;
/// the first one made is the one `Find` answers. The prototype its class registration makes is no manager (it
/// is taken off the manager list). Its Init names it "QySfxManager", gives it the class identity of
/// `QySfxManager` and lists its classes.
///
/// So far it carries its place in the manager order, its class registration and its class list; the rest
/// comes with the effects. Main thread only.
class QySfxManager : public QyManagerBase {
 public:
  QySfxManager();
  ~QySfxManager() override;

  /// The effect manager, or null.
  static QySfxManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QySfxManager);

  /// Names the manager and lists its classes; 1.
  int Init() override;

 private:
  static QySfxManager* ms_pInstance;
};
