#pragma once
// The game's part of the program's start-up and teardown.

/// The game's registration step: run by the program after the engine's
/// (`QyEngineBootstrap::Startup`), once the managers exist, and taken down
/// before it. It finishes building the game's application object: the
/// stored video settings are read (switching the ambient output as stored)
/// and written back. Main thread only.
class ZORGameBootstrap {
 public:
  /// Does nothing when already started or when there is no `QyJovApp`.
  static void Startup();
  static void Teardown();
  static bool IsStarted();
};
