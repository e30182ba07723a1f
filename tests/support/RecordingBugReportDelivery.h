#pragma once
// A bug report delivery that records what it was asked, for tests.

#include <string>
#include <vector>

#include "engine/shell/QyBugReportDelivery.h"

/// Logs "box <caption> [<icon>]: <text>", "clipboard" and "open <path>" in
/// order; keeps the clipboard text. The clipboard can be made to refuse.
class RecordingBugReportDelivery : public QyBugReportDelivery {
 public:
  void ShowMessage(const char* text, const char* caption, platform::MessageBoxIcon icon) override;
  bool CopyToClipboard(const char* text, std::size_t length) override;
  void OpenFile(const char* path) override;

  std::vector<std::string> log;
  std::string clipboard;
  bool refuseClipboard = false;
};
