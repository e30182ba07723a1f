#pragma once
// The ramp manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Owns the ramps (values that change over time) and the set-attribute nodes. One static object, made by the
/// engine's bootstrap; the first one made is the one `Find` answers. The prototype its class registration
/// makes is no manager (it is taken off the manager list). Its Init names it "QyRampManager", gives it the
/// class identity of `QyRampManager` and lists its classes.
///
/// So far it carries its place in the manager order, its class registration and its class list; the rest
/// comes with the scene graph. Main thread only.
class QyRampManager : public QyManagerBase {
 public:
  QyRampManager();
  ~QyRampManager() override;

  /// The ramp manager, or null.
  static QyRampManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyRampManager);

  /// Names the manager and lists its classes; 1.
  int Init() override;

 private:
  static QyRampManager* ms_pInstance;
};
