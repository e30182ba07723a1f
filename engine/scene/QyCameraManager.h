#pragma once
// The manager of the scene's cameras.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

class QySgCameraNode;

/// Priority of the camera manager.
inline constexpr std::int32_t QY_CAMERA_MANAGER_PRIORITY = -971;

/// Keeps the active camera, through which the scene is drawn, and the debug
/// camera ("QyDebugCamera").
///
/// So far it only holds the two cameras. At most one exists at a time. Main
/// thread only.
class QyCameraManager : public QyManagerBase {
 public:
  QyCameraManager();
  ~QyCameraManager() override;

  /// The camera manager, or null.
  static QyCameraManager* Find() { return ms_pInstance; }

  /// The active camera, or null.
  QySgCameraNode* GetActiveCamera() const;
  /// Makes `camera` the active camera (counted; the previous one released);
  /// null clears it.
  virtual void SetActiveCamera(QySgCameraNode* camera);
  /// The debug camera (a counted reference), or null.
  QyNodePtr GetDebugCamera() const { return m_pDebugCamera; }
  void SetDebugCamera(QySgCameraNode* camera);

 private:
  static QyCameraManager* ms_pInstance;
  QyNodePtr m_pActiveCamera;
  QyNodePtr m_pDebugCamera;
};
