/*
 * Picks the destination anew on each call, so output follows whichever platform is current.
 */
#include "xq/util/XQDebugLine.h"

#include <cstdio>

#include "platform/Platform.h"

void XQDebugLine(const char* text) {
  if (platform::Platform* current = platform::CurrentPlatformOrNull()) {
    current->debugOutput().Write(text);
  } else {
    std::fputs(text, stderr);
  }
}
