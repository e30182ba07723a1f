#include "xq/util/XQFatalError.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/common/QyFatal.h"
#include "platform/posix/PlatformStackTrace.h"

volatile int g_assertRetry = 0;

namespace {

constexpr const char* kNoFileName = "NO FILENAME SPECIFIED";
constexpr std::size_t kMessageTextSize = 1024;
constexpr std::size_t kDebugTextSize = 16384;

// What the box text is built from, alive while the reporter runs.
struct BoxSource {
  const char* messageText;
  const void* framePointer;
};

void BuildBoxText(const void* context, char* out, std::size_t capacity) {
  const auto* source = static_cast<const BoxSource*>(context);
  std::memset(out, 0, capacity);
  // The trace gives way to the message part, which always fits whole.
  static constexpr char kGap[] = "\n\n    ";
  const std::size_t messagePart = sizeof kGap - 1 + std::strlen(source->messageText) + 1;
  const std::size_t traceCapacity = capacity > messagePart ? capacity - messagePart : 1;
  std::size_t length = XQStackWalk(source->framePointer, out, traceCapacity);
  std::snprintf(out + length, capacity - length, "%s%s\n", kGap, source->messageText);
}

}  // namespace

void XQFatalError(const char* file, int line, const char* format, ...) {
  if (!file) file = kNoFileName;

  char debugText[kDebugTextSize];
  va_list args;
  va_start(args, format);
  debugText[0] = 0;
  if (format) std::vsnprintf(debugText, sizeof debugText, format, args);
  va_end(args);

  char messageText[kMessageTextSize];
  // The heading, then as much of the message as fits behind it.
  int heading = std::snprintf(messageText, sizeof messageText, "EXCEPTION IN '%s' AT %d:", file, line);
  if (heading < 0) heading = 0;
  const std::size_t used = std::min(static_cast<std::size_t>(heading), sizeof messageText - 1);
  const std::size_t room = sizeof messageText - 1 - used;
  const std::size_t take = std::min(std::strlen(debugText), room);
  std::memcpy(messageText + used, debugText, take);
  messageText[used + take] = 0;

  // This function's own frame record holds the return address into its caller,
  // so the trace starts with the code that reported.
  const BoxSource source{messageText, __builtin_frame_address(0)};
  QyReportFatalWithBox(file, line, debugText, &BuildBoxText, &source);
}

std::size_t XQStackWalk(const void* framePointer, char* output, std::size_t capacity) {
  if (!output || capacity == 0) return 0;
  std::size_t length = 0;
  output[0] = 0;
  PlatformStackTrace::FrameRecord record;
  const void* frame = framePointer;
  while (PlatformStackTrace::ReadFrameRecord(frame, record)) {
    char text[1200];
    const char* file = nullptr;
    int line = 0;
    // A return address points behind the call; the byte before it is the call.
    const auto* callSite = static_cast<const char*>(record.returnAddress) - 1;
    int written;
    if (record.returnAddress && XQSourceLineOfAddress(callSite, file, line)) {
      written = std::snprintf(text, sizeof text, "    %s(%d)\n", file, line);
    } else {
      written = std::snprintf(text, sizeof text, "    ??? (0x%016" PRIXPTR ")\n",
                              reinterpret_cast<std::uintptr_t>(record.returnAddress));
    }
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof text) break;
    if (length + static_cast<std::size_t>(written) + 1 > capacity) break;
    std::memcpy(output + length, text, static_cast<std::size_t>(written) + 1);
    length += static_cast<std::size_t>(written);
    // Callers' frames lie above; anything else is a broken chain.
    if (reinterpret_cast<std::uintptr_t>(record.callerFrame) <= reinterpret_cast<std::uintptr_t>(frame))
      break;
    frame = record.callerFrame;
  }
  return length;
}

bool XQSourceLineOfAddress(const void* address, const char*& file, int& line) {
  return PlatformStackTrace::SourceLineOfAddress(address, file, line);
}

bool XQIsGivenAndNotEmpty(const char* name, const char* given, const char* notEmpty) {
  if (!name) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", given);
    return false;
  }
  if (name[0] == '\0') {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", notEmpty);
    return false;
  }
  return true;
}
