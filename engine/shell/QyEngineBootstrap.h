#pragma once
// The engine's part of the program's start-up and teardown.

/// Builds the engine's world in its fixed order (class registrations and
/// managers) and takes it down in reverse. Nothing of the engine registers
/// itself: the program calls `Startup` right after making its application
/// object, before anything else, and `Teardown` last. Tests may run it again.
/// Main thread only.
class QyEngineBootstrap {
 public:
  /// Constructs the engine's managers; the construction order decides the
  /// order of managers of equal priority. Does nothing when already started.
  static void Startup();
  /// Destroys what `Startup` made, in reverse order.
  static void Teardown();
  /// True between `Startup` and `Teardown`.
  static bool IsStarted();
};
