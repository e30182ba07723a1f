#pragma once
// The framework's part of the program's start-up and teardown.

/// The framework's registration step: run by the program after the
/// engine's (`QyEngineBootstrap::Startup`) and before the game's, and taken
/// down between them. It makes the framework's process-wide objects: the
/// shared collision report. Tests may run it again. Main thread only.
class XQFrameworkBootstrap {
 public:
  /// Does nothing when already started.
  static void Startup();
  /// Destroys what `Startup` made, in reverse order.
  static void Teardown();
  static bool IsStarted();
};
