#pragma once
// Keeps the GUI log's lines for a test.

#include <sstream>
#include <string>
#include <vector>

#include "gui/Log.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessServices.h"
#include "tests/support/TestPlatform.h"

/// Sends the GUI log to the debug output of a test platform made current
/// for the recorder's life, and gives back its lines.
class GuiLogRecorder {
 public:
  GuiLogRecorder() : m_scope(m_platform) { Gui::SetLogToConsole(false); }
  ~GuiLogRecorder() { Gui::SetLogToConsole(std::nullopt); }
  GuiLogRecorder(const GuiLogRecorder&) = delete;
  GuiLogRecorder& operator=(const GuiLogRecorder&) = delete;

  /// The lines logged since the last Clear, without their line ends.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream text(Output().text());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  /// Everything written, line ends included.
  std::string Text() const { return Output().text(); }
  void Clear() { Output().Clear(); }

 private:
  platform::HeadlessDebugOutput& Output() const {
    return static_cast<platform::HeadlessDebugOutput&>(m_platform.debugOutput());
  }

  mutable TestPlatform m_platform;
  platform::CurrentPlatformScope m_scope;
};
