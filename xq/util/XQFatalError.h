#pragma once
// The one path by which the framework and the game report a failed assertion
// or an unrecoverable error.

#include <cstddef>

/// Reports an unrecoverable error and ends the process through the engine's
/// fatal reporter (engine/common/QyFatal.h). Returns to the caller only when a
/// debugger is attached (after breaking into it) or a test reporter returns.
///
/// The reporter receives the file (null reads "NO FILENAME SPECIFIED"), the line
/// and the formatted message (cut at 16,383 characters), and writes
/// "file(line): message" to the debug output. The message box text, built only
/// when the reporter asks for it (`QyFatalBoxText`), is the stack trace from the
/// caller upward, one "    file(line)" line per frame, then "\n\n    " and the
/// message text "EXCEPTION IN 'file' AT line:" followed by the message, cut at
/// 1,023 characters. The default reporter ends the process with status 255
/// through `_Exit` after flushing: static destructors do not run after a fatal
/// error. Not reentrant across threads beyond what the reporter allows.
void XQFatalError(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// Appends one line per stack frame to `output`, starting with the frame record
/// at `framePointer` and following the saved frame pointers up the calling
/// thread's stack: "    file(line)\n" for a return address with line
/// information, else "    ??? (0x<address>)\n" with the address as 16 upper-case
/// hex digits. Stops at the first record that cannot be read, at a record that is
/// not above the one before, or at the first line that would not fit in
/// `capacity` (with the terminator). Returns the number of characters written.
std::size_t XQStackWalk(const void* framePointer, char* output, std::size_t capacity);

/// The source file and line of a code address; false when no line is known.
bool XQSourceLineOfAddress(const void* address, const char*& file, int& line);

/// Whether `name` is given and not empty; otherwise the failed assertion
/// "Assert failure: (given)" or "Assert failure: (notEmpty)", naming the
/// caller's condition, and false.
bool XQIsGivenAndNotEmpty(const char* name, const char* given, const char* notEmpty);

/// The assertion retry flag: while it is set (from a debugger) a failed
/// assertion is tested again after the reporter returns. No code changes it.
extern volatile int g_assertRetry;

/// The framework's assertion: reports "Assert failure: (condition)" through
/// `XQFatalError` when the condition does not hold; with a debugger attached the
/// program goes on behind the failed check.
#define XQ_ASSERT(condition)                                                                \
  do {                                                                                      \
    if (!(condition)) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", #condition); \
  } while (g_assertRetry)
