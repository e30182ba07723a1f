#pragma once
// The framework's one way of writing a line to the debug output.

/// Writes the text (which ends its own line) to the current platform's debug
/// output; to standard error while no platform is current.
void XQDebugLine(const char* text);
