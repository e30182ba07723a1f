#pragma once
// The engine's world for tests of code above the engine: a headless platform
// made current, an application object and the engine's managers.

#include <memory>

#include "engine/core/QyApp.h"
#include "platform/headless/HeadlessPlatform.h"

/// Builds, in this order: the headless platform (current for the object's
/// lifetime), the application object on it and the engine's managers
/// (`QyEngineBootstrap::Startup`); tears them down in reverse.
class HeadlessEngine {
 public:
  /// `options` describe the headless desktop (its screen, its frames).
  explicit HeadlessEngine(platform::HeadlessOptions options = {});
  ~HeadlessEngine();
  HeadlessEngine(const HeadlessEngine&) = delete;
  HeadlessEngine& operator=(const HeadlessEngine&) = delete;

  /// Opens the application's main window; false when it could not be made.
  bool OpenMainWindow();
  /// Opens the main window, gives it the focus and dispatches the messages
  /// that follow, so the application is active (presenting needs that);
  /// false when the window could not be made.
  bool OpenFocusedMainWindow();

  platform::HeadlessPlatform& Platform() { return m_platform; }
  QyApp& App() { return *m_app; }
  /// Moves the platform's clock forward.
  void AdvanceSeconds(double seconds);

 private:
  platform::HeadlessPlatform m_platform;
  platform::CurrentPlatformScope m_current;
  std::unique_ptr<QyApp> m_app;
};
