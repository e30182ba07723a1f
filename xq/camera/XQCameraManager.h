#pragma once
// The base of the framework's camera managers.

class XQCameraQy;
class XQSaveItems;

/// Decides where the scene camera stands. The base keeps whether the camera
/// changed in the last update; the set camera manager does the work. The game
/// saves its camera manager in a chunk "CAMMGR__".
class XQCameraManager {
 public:
  XQCameraManager() = default;
  virtual ~XQCameraManager() = default;
  XQCameraManager(const XQCameraManager&) = delete;
  XQCameraManager& operator=(const XQCameraManager&) = delete;

  /// The saved-field list "XQCameraManager" (no parent, 4 bytes):
  /// "m_cameraChangedLastUpdate" (unsigned).
  virtual XQSaveItems& GetSaveItems();

  /// The identifier of the camera manager's chunk: "CAMMGR__".
  static const char* GetSaveId() { return "CAMMGR__"; }

  /// Whether the last update changed the camera without a blend (a cut).
  unsigned int GetCameraChangedLastUpdate() const { return m_cameraChangedLastUpdate; }
  void ClearCameraChangedLastUpdate() { m_cameraChangedLastUpdate = 0; }

  /// The camera the manager places (the renderer's main camera; not owned).
  void SetCamera(XQCameraQy* camera) { m_camera = camera; }
  XQCameraQy* GetCamera() const { return m_camera; }

  unsigned int m_cameraChangedLastUpdate = 0;

 protected:
  XQCameraQy* m_camera = nullptr;
};
