/*
 * Gives the post-process manager its name at Init and returns 1.
 */
#include "engine/effects/QyPostProcessManager.h"

int QyPostProcessManager::Init() {
  SetName("QyPostProcessManager");
  return 1;
}
