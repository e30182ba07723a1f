#pragma once
// The manager of the scene's cameras: the active, current and debug cameras.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

class QySgCameraNode;

/// Priority of the camera manager.
inline constexpr std::int32_t QY_CAMERA_MANAGER_PRIORITY = -971;

/// Bits of the camera manager's flag word.
enum : std::uint32_t {
  /// While set, the debug camera replaces the camera asked to be active.
  QY_CAMERA_MANAGER_DEBUG_CAMERA = 0x1,
};

/// Base flag of a camera that the debug camera never replaces.
inline constexpr std::uint32_t QY_CAMERA_KEEP_WHEN_DEBUGGING = 0x20000;

/// Owns the camera instances (its runtime list, in order) and knows three
/// cameras: the active one (drawn from), the current one (the game's camera,
/// kept while the debug camera stands in for it) and the debug camera
/// ("QyDebugCamera").
///
/// So far it holds the three cameras and the debug-camera switch; the
/// camera code that sets the current and debug cameras comes with the scene
/// graph. Named "QyCameraManager" from its construction. One static object,
/// made by the engine's bootstrap; the first one made is the one `Find`
/// answers. The prototype its class registration makes is no manager (it is
/// taken off the manager list). Its Init names it again, gives it its class's
/// identity and lists the camera classes. Main thread only.
class QyCameraManager : public QyManagerBase {
 public:
  QyCameraManager();
  ~QyCameraManager() override;

  /// The camera manager, or null.
  static QyCameraManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyCameraManager);

  /// Names the manager, takes its class's identity and lists its classes; 1.
  int Init() override;

  /// The active camera, or null.
  QySgCameraNode* GetActiveCamera() const;
  /// Makes `camera` the active camera (counted; the previous one released).
  /// While the debug-camera flag is set and the camera lacks base flag
  /// 0x20000, the debug camera becomes active instead (when there is one).
  /// Null clears it.
  virtual void SetActiveCamera(QySgCameraNode* camera);
  /// The debug camera (a counted reference), or null.
  QyNodePtr GetDebugCamera() const { return m_pDebugCamera; }
  void SetDebugCamera(QySgCameraNode* camera);
  /// The current (game) camera (a counted reference), or null.
  QyNodePtr GetCurrentCamera() const { return m_pCurrentCamera; }
  void SetCurrentCamera(QySgCameraNode* camera);

  /// The flag word (`QY_CAMERA_MANAGER_DEBUG_CAMERA`).
  std::uint32_t GetCameraFlags() const { return m_uiCameraFlags; }
  void SetCameraFlags(std::uint32_t flags) { m_uiCameraFlags = flags; }
  bool IsDebugCameraOn() const { return (m_uiCameraFlags & QY_CAMERA_MANAGER_DEBUG_CAMERA) != 0; }

  /// Releases the three cameras, then the manager shutdown.
  void Shutdown() override;

 private:
  static QyCameraManager* ms_pInstance;
  QyNodePtr m_pActiveCamera;
  QyNodePtr m_pCurrentCamera;
  QyNodePtr m_pDebugCamera;
  std::uint32_t m_uiCameraFlags = 0;
};
