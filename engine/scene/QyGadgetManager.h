#pragma once
// The gadget manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Owns the editor gadgets (the grid and the controllers). Made by its class registration, which writes it to
/// the pointer `Find` answers; it lives until its class is torn down at its shutdown. Its Init names it
/// "QyGadgetManager", gives it the class identity of `QyGadgetManager` and lists its classes.
///
/// So far it carries its place in the manager order, its class registration and its class list; the rest
/// comes with the scene graph. Main thread only.
class QyGadgetManager : public QyManagerBase {
 public:
  QyGadgetManager();
  ~QyGadgetManager() override;

  /// The gadget manager, or null.
  static QyGadgetManager* Find() { return static_cast<QyGadgetManager*>(ms_pInstance); }

  QY_DECLARE_MANAGER_CLASS(QyGadgetManager);

  /// The descriptor registered under the name "QyDefRtReflectorNode" (a
  /// runtime reflector definition of the gadgets); no class of that name
  /// exists beside the registration.
  static QyClassDesc* RtReflectorClassDesc();
  /// Registers that descriptor by name (tag "QMUK", instance size 376, parent
  /// `QyDefRuntimeEntityNode`, manager the gadget manager); no prototype.
  /// Runs right after `RegisterClass`, whose manager it records.
  static void RegisterRtReflectorClass();

  /// Names the manager and lists its classes; 1.
  int Init() override;

 private:
  /// The manager the class registration made (the pointer it fills).
  static QyManagerBase* ms_pInstance;
};
