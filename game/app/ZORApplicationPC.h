#pragma once
// The game application of the PC.

#include "game/app/ZORApplication.h"

class ZORPlatformPC;

/// The game application over the PC platform. So far it adds nothing to
/// `ZORApplication`; the PC's input and mouse controllers come with it.
class ZORApplicationPC : public ZORApplication {
 public:
  explicit ZORApplicationPC(ZORPlatformPC* platform);
};
