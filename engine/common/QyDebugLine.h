#pragma once
// The engine's one way to write a line for the developer.

/// Writes `text` as it is (the caller ends it with '\n') to the debug output
/// of the current platform, or to the standard error stream while no
/// platform is set up. Safe from any thread the platform's debug output
/// accepts writes from.
void QyDebugLine(const char* text);
