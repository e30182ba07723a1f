#include "game/app/ZORApplicationPC.h"

#include "game/app/ZORPlatformPC.h"

ZORApplicationPC::ZORApplicationPC(ZORPlatformPC* platform) : ZORApplication(platform) {}
