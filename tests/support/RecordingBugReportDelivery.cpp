/*
 * Turns each delivery request into a log line, with no real message box, clipboard or viewer
 * involved.
 */
#include "tests/support/RecordingBugReportDelivery.h"

namespace {

const char* IconName(platform::MessageBoxIcon icon) {
  switch (icon) {
    case platform::MessageBoxIcon::Error:
      return "error";
    case platform::MessageBoxIcon::Warning:
      return "warning";
    case platform::MessageBoxIcon::Information:
      return "information";
    case platform::MessageBoxIcon::Question:
      return "question";
    case platform::MessageBoxIcon::None:
      break;
  }
  // Reached for `None` and for a value outside the enumeration, since the switch has no default.
  return "none";
}

}  // namespace

void RecordingBugReportDelivery::ShowMessage(const char* text, const char* caption,
                                             platform::MessageBoxIcon icon) {
  log.push_back(std::string("box ") + caption + " [" + IconName(icon) + "]: " + text);
}

bool RecordingBugReportDelivery::CopyToClipboard(const char* text, std::size_t length) {
  // Logged before the refusal check, so a refused copy still shows in the log while `clipboard`
  // keeps its old text.
  log.push_back("clipboard");
  if (refuseClipboard) return false;
  clipboard.assign(text, length);
  return true;
}

void RecordingBugReportDelivery::OpenFile(const char* path) {
  log.push_back(std::string("open ") + path);
}
