/*
 * Looks up the current platform on each call, so output follows a platform change.
 */
#include "engine/common/QyDebugLine.h"

#include <cstdio>

#include "platform/Platform.h"

void QyDebugLine(const char* text) {
  if (platform::Platform* current = platform::CurrentPlatformOrNull()) {
    current->debugOutput().Write(text);
  } else {
    std::fputs(text, stderr);
  }
}
