/*
 * Builds one line of text in a stack buffer, ends it with a newline and sends it to the console or
 * the debug output.
 */
#include "gui/Log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/posix/TerminalConsole.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQDebugLine.h"

namespace Gui {

namespace {

constexpr int kMaxLength = 1022;
constexpr std::uint8_t kBrightRed = 9;
constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kGrey = 7;
constexpr std::uint8_t kBlack = 0;

std::optional<bool>& ConsoleOverride() {
  static std::optional<bool> forced;
  return forced;
}

}  // namespace

void SetLogToConsole(std::optional<bool> console) {
  ConsoleOverride() = console;
}

void Log(const char* format, ...) {
  // Room for 1,022 characters, the added newline and the terminator.
  char text[kMaxLength + 2] = {};
  int length = 0;
  if (format) {
    std::va_list arguments;
    va_start(arguments, format);
    length = std::vsnprintf(text, kMaxLength + 1, format, arguments);
    va_end(arguments);
  }
  if (length < 0) length = 0;
  // vsnprintf returns the length the full text would have had, so 3,000 must come down to the
  // 1,022 stored.
  if (length > kMaxLength) length = kMaxLength;
  // The zero test comes first, or text[-1] would be read. A null format or failed formatting gives
  // a bare newline.
  if (length == 0 || text[length - 1] != '\n') text[length++] = '\n';
  text[length] = '\0';

  const bool console = ConsoleOverride().value_or(platform::TerminalConsole::StandardOutputIsTerminal());
  XQPlatform* framework = XQPlatform::FindPlatform();
  if (console && framework) {
    framework->WriteConsole(kBrightRed, kWhite, text, static_cast<std::uint32_t>(length));
    framework->WriteConsole(kGrey, kBlack, nullptr, 0);
  } else {
    XQDebugLine(text);
  }
}

}  // namespace Gui
