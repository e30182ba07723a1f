#pragma once
// The program's main body on the engine's application.

namespace platform {
class Platform;
}  // namespace platform

/// Exit status of a normal run, and of a start that found another instance running.
inline constexpr int QY_EXIT_OK = 0;
/// Exit status of a start that failed.
inline constexpr int QY_EXIT_START_FAILED = 1;

/// Runs the application object (`QyApp::Get`) on `instance`: installs the
/// crash reporter, takes the single-instance lock named after the
/// application ("<GetAppName>Mutex"), reads the viewer switches of the
/// command line, runs the application, and empties the class registry.
///
/// Returns the process's exit status: `QY_EXIT_OK` after a run, and when
/// another instance already runs (after `OnAlreadyRunning`);
/// `QY_EXIT_START_FAILED` when the lock cannot be made, a viewer switch is
/// wrong (after its message box), or the run did not start (window,
/// managers, or the game's start-up hook).
int QyAppMain(platform::Platform& instance, const char* commandLine);
