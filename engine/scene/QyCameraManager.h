#pragma once
// The camera manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Priority of the camera manager.
inline constexpr std::int32_t QY_CAMERA_MANAGER_PRIORITY = -971;

/// Owns the cameras and the active, current and debug camera. One static object, made by the engine's
/// bootstrap; the first one made is the one `Find` answers. The prototype its class registration makes is no
/// manager (it is taken off the manager list). Its Init names it "QyCameraManager", gives it the class
/// identity of `QyCameraManager` and lists its classes.
///
/// So far it carries its place in the manager order, its class registration and its class list; the rest
/// comes with the scene graph. Main thread only.
class QyCameraManager : public QyManagerBase {
 public:
  QyCameraManager();
  ~QyCameraManager() override;

  /// The camera manager, or null.
  static QyCameraManager* Find() { return ms_pInstance; }

  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QCAM", instance size 180, parent
  /// `QyManagerBase`, manager the camera manager) with a new prototype.
  static void RegisterClass();

  /// Names the manager and lists its classes; 1.
  int Init() override;

 private:
  static QyCameraManager* ms_pInstance;
};
