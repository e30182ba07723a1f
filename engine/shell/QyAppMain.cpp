/*
 * Carries the program from process start to exit status. QyAppMain installs the crash handler,
 * binds the platform to the application and takes a named lock; only the holder of that lock goes
 * on to RunWithLock, which reads the command line, checks the viewer switches and runs the
 * application. The class registry is destroyed last, on all of the lock's outcomes.
 */
#include "engine/shell/QyAppMain.h"

#include "engine/common/QyString.h"
#include "engine/common/QyStringArray.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/shell/QyExceptionHandler.h"
#include "platform/Platform.h"

namespace {

// The crash reporter ends the process after its report.
constexpr std::uint32_t kCrashDisposition = 2;

constexpr const char* kViewerErrorCaption = "Viewer mode error";

// Shows the viewer-mode error box (no owner window).
void ShowViewerError(platform::Platform& instance, const char* text) {
  instance.messageBoxes().Show(nullptr, text, kViewerErrorCaption, platform::MessageBoxIcon::Error);
}

// Runs the application once the lock is held; returns the exit status.
int RunWithLock(platform::Platform& instance, QyApp& app, const char* commandLine) {
  app.SetCommandLine(commandLine);
  QyStringArray tokens;
  QyApp::SplitCommandLine(commandLine, tokens);

  // A non-null result is the name of the switch that lacks its parameter; null means the switches
  // were read.
  if (const char* missing = app.ApplyViewerSwitches(tokens)) {
    ShowViewerError(
        instance, QyFormatMessage("%s, viewer mode: switch \"%s\" requires a parameter, but none was given.",
                                  app.GetName().GetText(), missing));
    return QY_EXIT_START_FAILED;
  }
  if (app.GetViewerMode() != 0 && app.GetFileToView().IsEmpty()) {
    ShowViewerError(instance, QyFormatMessage("%s, viewer mode: the file to view was not specified.",
                                              app.GetName().GetText()));
    return QY_EXIT_START_FAILED;
  }

  platform::CursorControl& cursor = instance.cursor();
  cursor.SetCursor(platform::CursorShape::Arrow);
  // Each call raises a display counter and returns it, so a cursor hidden twice, at -2, needs two
  // calls to reach 0 and show.
  while (cursor.ShowCursor(true) < 0) {
  }

  const int result = app.Run();
  tokens.Clear();
  // Both conditions are needed for success: the run must return 1 and no start failure may be
  // recorded.
  return (result == 1 && !app.HasStartFailed()) ? QY_EXIT_OK : QY_EXIT_START_FAILED;
}

}  // namespace

int QyAppMain(platform::Platform& instance, const char* commandLine) {
  QyExceptionHandler::Install(kCrashDisposition);
  QyApp& app = QyApp::Get();
  app.SetInstance(&instance);

  int status = QY_EXIT_OK;
  {
    const QyString lockName = QyString::ConcatText(app.GetAppName(), "Mutex");
    // The lock lives to the end of this block, so it is held during the whole run and released
    // before the registry goes.
    platform::InstanceLock lock = instance.instanceLocks().Acquire(lockName.GetText());
    switch (lock.Result()) {
      case platform::LockResult::Failed:
        status = QY_EXIT_START_FAILED;
        break;
      case platform::LockResult::AlreadyHeld:
        app.OnAlreadyRunning();
        status = QY_EXIT_OK;
        break;
      case platform::LockResult::Acquired:
        status = RunWithLock(instance, app, commandLine);
        break;
    }
  }  // the lock is given back here
  QyClassRegistry::Destroy();
  return status;
}
