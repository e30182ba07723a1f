/*
 * Stores borrowed camera and camera manager pointers, each asserted first, in place of those held
 * before.
 */
#include "game/app/ZORInputControllerPC.h"

#include "xq/util/XQFatalError.h"

void ZORInputControllerPC::SetCamera(XQCameraQy* camera) {
  XQ_ASSERT(camera);
  m_pCamera = camera;
}

void ZORInputControllerPC::SetCameraManager(XQCameraManagerForSets* cameraManager) {
  XQ_ASSERT(cameraManager);
  m_pCameraManager = cameraManager;
}
