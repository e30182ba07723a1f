/*
 * Fetches an animation through the platform's manager, passing on null when the platform, manager
 * or file name is missing.
 */
#include "xq/animation/XQGetAnimation.h"

#include "xq/animation/XQAnimationManager.h"
#include "xq/platform/XQPlatform.h"

XQAnimation* XQGetAnimation(const char* file) {
  XQPlatform* platform = XQPlatform::GetPlatform();
  XQAnimationManager* manager = platform ? platform->GetAnimationManager() : nullptr;
  return manager && file ? manager->GetAnimation(file) : nullptr;
}
