#pragma once
// The engine with its main window open and focused, for tests of the input
// devices: the headless platform's scripted devices are attached before the
// input manager's Init finds them.

#include "platform/headless/HeadlessInputDevices.h"
#include "tests/support/HeadlessEngine.h"

class QyInputManager;

/// Builds a `HeadlessEngine` and opens its main window (which then has the
/// focus). The input manager is made but not initialised: a test attaches
/// the devices it wants, then calls `InitInput`.
class HeadlessInputEngine {
 public:
  HeadlessInputEngine();

  /// True when the main window could be opened.
  bool IsReady() const { return m_bReady; }
  platform::HeadlessPlatform& Platform() { return m_engine.Platform(); }
  /// The scripted keyboard, mouse and controllers.
  platform::HeadlessInputDevices& Input() { return m_engine.Platform().scriptedInput(); }
  platform::Window& Window();
  QyApp& App() { return m_engine.App(); }
  QyInputManager& Manager();

  /// The input manager's Init; its result.
  int InitInput();
  /// One frame of input: the manager polls every device.
  void Frame();
  /// Takes in the desktop's pending events (focus changes among them).
  void Pump() { m_engine.App().PumpMessages(); }
  /// The user switches to another program, or back to the main window.
  void SwitchAway();
  void SwitchBack();

 private:
  HeadlessEngine m_engine;
  bool m_bReady = false;
};
