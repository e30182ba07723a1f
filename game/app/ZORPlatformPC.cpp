#include "game/app/ZORPlatformPC.h"

ZORPlatformPC::ZORPlatformPC(platform::Platform* instance, const char* commandLine, std::int32_t value) {
  Init(instance, commandLine, value);
}
