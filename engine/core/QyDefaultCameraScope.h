#pragma once
// Lends the frame state's default camera for the life of a scope.

#include "engine/core/QyNodePtr.h"

class QyCameraView;
class QySgTransformNode;

/// Makes a camera the frame state's default camera for the life of the
/// scope and puts back the default camera (and its view) that was there
/// before. A window holds one while it records, so that the scene graph's
/// readers of the current camera see the camera the window records for; an
/// override camera set by someone else still wins. Main thread only, as the
/// frame state is. Defined beside the frame state, whose slots it saves.
class QyDefaultCameraScope {
 public:
  QyDefaultCameraScope(QySgTransformNode* camera, const QyCameraView* view);
  ~QyDefaultCameraScope();
  QyDefaultCameraScope(const QyDefaultCameraScope&) = delete;
  QyDefaultCameraScope& operator=(const QyDefaultCameraScope&) = delete;

 private:
  QyNodePtr m_pPrevious;
  const QyCameraView* m_pPreviousView;
};
