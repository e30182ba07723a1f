#pragma once
// The gadget manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

/// Owns the editor gadgets: once the engine is up (PostInit) it makes two ready definitions, the floor grid
/// "VorOvido_Grid" (`QyDefGridNode`) and the controller "VorOvido_Controller" (`QyDefControllerNode`), and
/// holds them until PreShutdown. Viewers and editors make instances of them; the game does not. Made by its
/// class registration, which writes it to the pointer `Find` answers; it lives until its class is torn down
/// at its shutdown. Its Init names it "QyGadgetManager", gives it the class identity of `QyGadgetManager`
/// and lists its classes. It draws and updates nothing itself. Main thread only.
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
  /// Makes, builds, names and lists the grid, then the controller; 1.
  int PostInit() override;
  /// Detaches and lets go of the grid and the controller, then the base's
  /// PreShutdown.
  void PreShutdown() override;
  void DebugRenderNodes() override {}
  void Render() override {}
  void Update() override {}

  /// The grid and controller definitions, or null outside PostInit to
  /// PreShutdown.
  QyDefNode* GetGrid() const;
  QyDefNode* GetController() const;

 private:
  /// The manager the class registration made (the pointer it fills).
  static QyManagerBase* ms_pInstance;

  QyNodePtr m_grid;
  QyNodePtr m_controller;
};
