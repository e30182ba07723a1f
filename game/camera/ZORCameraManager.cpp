#include "game/camera/ZORCameraManager.h"

std::int32_t ZORCameraManager::Update(float dt) {
  return XQCameraManagerForSets::Update(dt);
}
