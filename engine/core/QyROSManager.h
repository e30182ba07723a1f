#pragma once
// The run-time object overlay manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Priority of the overlay manager: after every other manager except the
/// thread manager.
inline constexpr std::int32_t QY_ROS_MANAGER_PRIORITY = 10000;

/// The engine's run-time object overlay: debug windows, the free debug
/// camera, the debug-drawing keys and the text drawing of debug labels. One
/// static object, made by the engine's bootstrap; it is the manager of its
/// own class, which it lists in its `PostInit`. The prototype its class
/// registration makes is no manager (it is taken off the manager list).
///
/// So far it carries its class registration, its class list and its place in
/// the manager order; the overlay itself comes with the overlay's issue. Main
/// thread only.
class QyROSManager : public QyManagerBase {
 public:
  /// Priority 10000. The first overlay manager made (the static object)
  /// becomes the one `Find` answers.
  QyROSManager();
  ~QyROSManager() override;

  /// The static overlay manager, or null.
  static QyROSManager* Find() { return ms_pInstance; }

  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QMRM", instance size 2340, parent
  /// `QyManagerBase`, manager the static overlay manager) with a new
  /// prototype.
  static void RegisterClass();

  /// Lists the manager's own class; 1.
  int PostInit() override;

 private:
  static QyROSManager* ms_pInstance;
};
