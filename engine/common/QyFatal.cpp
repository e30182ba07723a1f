/*
 * Passes each fatal report to one process-wide reporter, held in an atomic pointer where null
 * stands for the default. The default reporter writes the report out, then either traps into a
 * debugger and returns or shows a message box and ends the process. The box text travels apart
 * from the report: QyReportFatalWithBox sets a thread-local source around the call, and
 * QyFatalBoxText reads it when a reporter asks.
 */
#include "engine/common/QyFatal.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Platform.h"

namespace {

std::atomic<QyFatalReporter> g_reporter{nullptr};

constexpr const char* kNoFileName = "NO FILENAME SPECIFIED";

// The box text builder of the report in progress on this thread, if any.
struct BoxTextSource {
  QyFatalBoxTextBuilder builder = nullptr;
  const void* context = nullptr;
};
thread_local BoxTextSource t_boxTextSource;

}  // namespace

QyFatalReporter QySetFatalReporter(QyFatalReporter reporter) {
  // Swapping in one step means two threads installing reporters cannot both receive the same
  // previous one.
  QyFatalReporter previous = g_reporter.exchange(reporter);
  return previous ? previous : &QyDefaultFatalReporter;
}

QyFatalReporter QyGetFatalReporter() {
  QyFatalReporter reporter = g_reporter.load();
  return reporter ? reporter : &QyDefaultFatalReporter;
}

bool QyIsDebuggerAttached() {
  // /proc/self/status carries "TracerPid:\t<pid>", 0 when nothing traces us.
  FILE* status = std::fopen("/proc/self/status", "r");
  // A status file that cannot be opened counts as no debugger.
  if (!status) return false;
  char line[256];
  bool attached = false;
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "TracerPid:", 10) == 0) {
      // The name and colon take 10 characters; atoi skips the tab after them.
      attached = std::atoi(line + 10) != 0;
      break;
    }
  }
  std::fclose(status);
  return attached;
}

void QyDefaultFatalReporter(const char* file, int line, const char* message) {
  const char* text = message ? message : "";
  std::string report = file ? file : kNoFileName;
  report += '(';
  report += std::to_string(line);
  report += "): ";
  report += text;
  report += '\n';
  platform::Platform* current = platform::CurrentPlatformOrNull();
  if (current) current->debugOutput().Write(report);
  if (QyIsDebuggerAttached()) {
    std::raise(SIGTRAP);
    return;
  }
  // The process ends here: the report must reach stderr whatever the debug
  // output is (a recording one would keep the last words to itself).
  if (!current || !current->debugOutput().ReachesStderr()) {
    std::fputs(report.c_str(), stderr);
    std::fflush(stderr);
  }
  if (current) {
    // Static, so the buffer takes no space on the failing thread's stack.
    static char box[16384];
    QyFatalBoxText(text, box, sizeof box);
    current->messageBoxes().Show(nullptr, box, "FATAL ERROR", platform::MessageBoxIcon::Error);
  }
  // _Exit does not flush stdio buffers, so this has to come first.
  std::fflush(nullptr);
  std::_Exit(255);
}

void QyReportFatal(const char* file, int line, const char* message) {
  QyGetFatalReporter()(file ? file : kNoFileName, line, message ? message : "");
}

void QyReportFatalF(const char* file, int line, const char* format, ...) {
  // Starts empty, so a null format reports an empty message.
  char text[1024] = "";
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
  }
  QyReportFatal(file, line, text);
}

void QyReportFatalWithBox(const char* file, int line, const char* message, QyFatalBoxTextBuilder builder,
                          const void* context) {
  // Restores the outer source on return and when a test reporter throws.
  struct Scope {
    // Saved as the Scope is created, before the new source is set below, so nested reports unwind
    // in order.
    BoxTextSource previous = t_boxTextSource;
    ~Scope() { t_boxTextSource = previous; }
  } scope;
  t_boxTextSource = BoxTextSource{builder, context};
  QyReportFatal(file, line, message);
}

void QyFatalBoxText(const char* message, char* out, std::size_t capacity) {
  if (!out || capacity == 0) return;
  out[0] = 0;
  if (t_boxTextSource.builder) {
    t_boxTextSource.builder(t_boxTextSource.context, out, capacity);
    // Terminates the text even when the builder filled the whole buffer.
    out[capacity - 1] = 0;
  } else {
    std::snprintf(out, capacity, "%s", message ? message : "");
  }
}
