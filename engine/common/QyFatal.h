#pragma once
// One replaceable reporter for every fatal error and failed assertion of the
// engine, the framework and the game.

#include <cstdarg>
#include <cstddef>

/// Receives a fatal report. The default reporter returns only when a debugger
/// is attached (after raising SIGTRAP); otherwise it ends the process. Tests
/// install a reporter that throws, so each message can be checked.
using QyFatalReporter = void (*)(const char* file, int line, const char* message);

/// Installs a reporter; null restores the default. Returns the previous one.
QyFatalReporter QySetFatalReporter(QyFatalReporter reporter);

/// The reporter now in force (never null).
QyFatalReporter QyGetFatalReporter();

/// The default reporter: "file(line): message" to the debug output; with a
/// debugger attached SIGTRAP and return; otherwise the "FATAL ERROR" message
/// box, then `_Exit(255)` after flushing (no static destructor runs).
void QyDefaultFatalReporter(const char* file, int line, const char* message);

/// Reports through the reporter in force. A null file reads "NO FILENAME SPECIFIED".
void QyReportFatal(const char* file, int line, const char* message);

/// printf-style form of `QyReportFatal`; the message is cut at 1,023 characters.
void QyReportFatalF(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

/// Writes the text of a report's "FATAL ERROR" message box into `out`: at most
/// `capacity` - 1 characters and a terminator. It runs only when a reporter asks
/// for the box text, so nothing is walked or looked up when a debugger takes the
/// report or a test reporter does not ask.
using QyFatalBoxTextBuilder = void (*)(const void* context, char* out, std::size_t capacity);

/// Reports like `QyReportFatal`, with a message box text of its own: while the
/// reporter runs, `QyFatalBoxText` on this thread calls `builder` with `context`
/// (both stay valid until this call returns or throws).
void QyReportFatalWithBox(const char* file, int line, const char* message, QyFatalBoxTextBuilder builder,
                          const void* context);

/// For reporters: the message box text of the report in progress on this thread,
/// that is the builder's text when it came through `QyReportFatalWithBox`, else
/// `message` itself. Cut at `capacity` - 1 characters; `capacity` 0 writes nothing.
void QyFatalBoxText(const char* message, char* out, std::size_t capacity);

/// True when a tracer (debugger) is attached to this process.
bool QyIsDebuggerAttached();

/// The engine's assertion: reports "Assert failure: (condition)" when the
/// condition does not hold, then carries on if the reporter returned.
#define QY_ASSERT(condition)                                                                  \
  do {                                                                                        \
    if (!(condition)) QyReportFatalF(__FILE__, __LINE__, "Assert failure: (%s)", #condition); \
  } while (0)
