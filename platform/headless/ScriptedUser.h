#pragma once
// A desktop whose user a test plays: keys, the mouse and the focus changes
// the test scripts, taken in as a user's would be.

#include "platform/Rect.h"
#include "platform/ScriptedKeys.h"

namespace platform {

class HeadlessInputDevices;
class Window;

/// What the user of a scripted desktop does (the headless platform's, or the
/// SDL platform's when it is made with its user scripted): the devices'
/// state changes at once, the desktop's events wait until the next
/// MessageQueue::Peek takes them in. Main thread only.
class ScriptedUser : public ScriptedKeys {
 public:
  /// The scripted keyboard, mouse and game controllers the program reads.
  virtual HeadlessInputDevices& scriptedInput() = 0;
  /// The mouse moves over the client area.
  virtual void MoveMouse(Window& window, Point client) = 0;
  /// The user switches to another program (the window loses the focus).
  virtual void SwitchAway() = 0;
  /// The user switches back to `window`.
  virtual void SwitchTo(Window& window) = 0;
};

}  // namespace platform
