#pragma once
// Key presses a program plays into its own input.

#include "platform/HidUsages.h"

namespace platform {

/// Keys the program itself presses, as a user would. Only a backend without
/// a user offers it (Platform::scriptedKeys): a run without a display plays
/// the keys that end it; on a desktop the keys come from the user alone.
/// Scripted keys wait until the next MessageQueue::Peek takes them in and
/// then become key messages and keyboard state as typed keys do.
class ScriptedKeys {
 public:
  virtual ~ScriptedKeys() = default;

  /// A key goes down (pressing a key that is down already repeats it).
  virtual void PressKey(Scancode scancode) = 0;
  /// A key goes up.
  virtual void ReleaseKey(Scancode scancode) = 0;
  /// PressKey then ReleaseKey.
  virtual void TapKey(Scancode scancode) = 0;
};

}  // namespace platform
