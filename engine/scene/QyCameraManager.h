#pragma once
// The engine's camera manager: the active, current and debug cameras.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

class QySgCameraNode;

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
/// graph. Named "QyCameraManager" from its construction. Main thread only.
class QyCameraManager : public QyManagerBase {
 public:
  QyCameraManager();
  ~QyCameraManager() override;

  /// The camera manager, or null.
  static QyCameraManager* Find() { return ms_pInstance; }

  /// Makes `camera` the active camera (counted; the previous one released).
  /// While the debug-camera flag is set and the camera lacks base flag
  /// 0x20000, the debug camera becomes active instead. Null clears it.
  virtual void SetActiveCamera(QySgCameraNode* camera);
  /// The active camera (counted), or a null handle.
  QyNodePtr GetActiveCamera() const { return m_ptrActive; }
  /// The debug camera (counted), or a null handle.
  QyNodePtr GetDebugCamera() const { return m_ptrDebug; }
  /// The current (game) camera (counted), or a null handle.
  QyNodePtr GetCurrentCamera() const { return m_ptrCurrent; }
  void SetDebugCamera(QySgCameraNode* camera);
  void SetCurrentCamera(QySgCameraNode* camera);

  /// The flag word (`QY_CAMERA_MANAGER_DEBUG_CAMERA`).
  std::uint32_t GetCameraFlags() const { return m_uiCameraFlags; }
  void SetCameraFlags(std::uint32_t flags) { m_uiCameraFlags = flags; }
  bool IsDebugCameraOn() const { return (m_uiCameraFlags & QY_CAMERA_MANAGER_DEBUG_CAMERA) != 0; }

  /// Releases the three cameras, then the manager shutdown.
  void Shutdown() override;

 private:
  static QyCameraManager* ms_pInstance;
  QyNodePtr m_ptrActive;
  QyNodePtr m_ptrCurrent;
  QyNodePtr m_ptrDebug;
  std::uint32_t m_uiCameraFlags = 0;
};
