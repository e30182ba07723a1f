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

/// Owns the camera instances (its runtime list, in order) and three
/// well-known cameras: the active one (drawn from; the renderer sets it per
/// window every frame), the debug camera ("QyDebugCamera", the overlay's free
/// camera) and the default camera ("QyDefaultCamera", the game's camera,
/// which owns the audio listener). The overlay's "current camera" is the
/// default camera.
///
/// Named "QyCameraManager" from its construction, priority -971 (before the
/// window manager). One static object, made by the engine's bootstrap; the
/// first one made is the one `Find` answers. The prototype its class
/// registration makes is no manager. Main thread only.
class QyCameraManager : public QyManagerBase {
 public:
  QyCameraManager();
  ~QyCameraManager() override;

  /// The camera manager, or null.
  static QyCameraManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyCameraManager);

  /// The editor menu's one entry, "Add Camera" (a camera definition).
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  /// Names the manager, takes its class's identity and lists its classes; 1.
  int Init() override;
  /// Creates the debug camera ("QyDebugCamera": aspect 0.75, near 0.1, at
  /// (0, 2, -5)) and the default camera ("QyDefaultCamera", at the origin,
  /// with a new audio listener from the audio manager, when it gives one),
  /// each with its reset state recorded; 1.
  int PostInit() override;
  /// The debug camera loses its borrowed listener, the default camera's is
  /// deleted; both leave their parents and are released; then the manager's
  /// pre-shutdown.
  void PreShutdown() override;

  /// A new camera, appended to the runtime list (which holds it).
  QySgCameraNode* CreateCamera();

  /// The active camera, or the debug camera when none is active.
  QySgCameraNode* GetActiveCamera() const;
  /// Makes `camera` the active camera (counted). While debug-camera mode is
  /// on and the camera lacks base flag 0x20000, the debug camera becomes
  /// active instead and borrows the requested camera's listener. Null clears
  /// it.
  virtual void SetActiveCamera(QySgCameraNode* camera);
  /// The debug camera (a counted reference), or null.
  QyNodePtr GetDebugCamera() const { return m_pDebugCamera; }
  void SetDebugCamera(QySgCameraNode* camera);
  /// The default camera (a counted reference), or null.
  QyNodePtr GetDefaultCamera() const { return m_pDefaultCamera; }
  void SetDefaultCamera(QySgCameraNode* camera);
  /// The overlay's "current camera": the default camera.
  QyNodePtr GetCurrentCamera() const { return m_pDefaultCamera; }
  void SetCurrentCamera(QySgCameraNode* camera) { SetDefaultCamera(camera); }
  /// The slots themselves, for comparisons without a reference. The active
  /// slot is empty when no camera is active.
  const QyNodePtr& GetActiveCameraSlot() const { return m_pActiveCamera; }
  const QyNodePtr& GetDebugCameraSlot() const { return m_pDebugCamera; }
  const QyNodePtr& GetDefaultCameraSlot() const { return m_pDefaultCamera; }

  /// For the debug and the default camera: when its area is `area` (any
  /// area for null), it leaves its place in the tree if its parent is that
  /// area (any parent for null), and its area is cleared.
  void DetachArea(QyNodeBase* area);

  /// The flag word (`QY_CAMERA_MANAGER_DEBUG_CAMERA`).
  std::uint32_t GetCameraFlags() const { return m_uiCameraFlags; }
  void SetCameraFlags(std::uint32_t flags) { m_uiCameraFlags = flags; }
  bool IsDebugCameraOn() const { return (m_uiCameraFlags & QY_CAMERA_MANAGER_DEBUG_CAMERA) != 0; }

  /// Releases the three cameras, then the manager shutdown.
  void Shutdown() override;

 private:
  static QyCameraManager* ms_pInstance;
  QyNodePtr m_pActiveCamera;
  QyNodePtr m_pDebugCamera;
  QyNodePtr m_pDefaultCamera;
  std::uint32_t m_uiCameraFlags = 0;
};
