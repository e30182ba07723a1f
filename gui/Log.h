#pragma once
// The GUI library's log.

#include <optional>

namespace Gui {

/// Formats printf-style into a buffer of this call, at most 1,022 characters
/// (a longer text is cut), ending in exactly one added newline unless the
/// text ends with one. When the process's standard output is a terminal and
/// the framework's platform exists, the line goes to the framework's console
/// in bright red on white and the console's colours are reset behind it;
/// otherwise to the platform's debug output. Never fails. Main thread only.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Tests: forces the console (true) or the debug output (false) in place of
/// asking whether standard output is a terminal; nullopt asks again.
void SetLogToConsole(std::optional<bool> console);

}  // namespace Gui
