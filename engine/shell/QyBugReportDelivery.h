#pragma once
// Where a finished bug report goes besides its file.

#include <cstddef>

#include "platform/MessageBoxes.h"

/// Shows the crash handler's messages, puts the report on the clipboard and
/// opens the saved file for the user. The crash handler's own delivery uses
/// the platform in force and the desktop's opener; tests put a recording one
/// in its place, so no window opens and no program starts.
class QyBugReportDelivery {
 public:
  virtual ~QyBugReportDelivery() = default;

  /// A message box with an OK button; returns when it was closed.
  virtual void ShowMessage(const char* text, const char* caption, platform::MessageBoxIcon icon) = 0;
  /// Replaces the clipboard's text with the report; false when the clipboard
  /// cannot be written.
  virtual bool CopyToClipboard(const char* text, std::size_t length) = 0;
  /// Opens the report file with the user's viewer.
  virtual void OpenFile(const char* path) = 0;
};
