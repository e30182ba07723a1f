#pragma once
// A fixture for tests of the application shell: a headless desktop, an
// application named "Calvorn" on it, and the clock, window and thread
// managers, the window and thread managers logging into one log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyClockManager.h"
#include "platform/HidUsages.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/RecordingThreadManager.h"
#include "tests/support/RecordingWindowManager.h"
#include "tests/support/ScriptedApp.h"

/// The keys the shell tests press.
namespace shell_keys = platform::hid;

class ShellFixture : public ::testing::Test {
 protected:
  ShellFixture() {
    app.SetName("Calvorn");
    app.SetInstance(&desktop);
  }

  /// The log without the window manager's reactions to window messages
  /// (resizing, activation, presenting): the lifecycle calls alone.
  std::vector<std::string> Lifecycle() const {
    std::vector<std::string> found;
    for (const std::string& entry : log) {
      if (entry.rfind("Window.OnResize", 0) == 0 || entry.rfind("Window.SetActive", 0) == 0 ||
          entry.rfind("Window.Present", 0) == 0) {
        continue;
      }
      found.push_back(entry);
    }
    return found;
  }

  /// Log entries that start with `prefix`, in order.
  std::vector<std::string> Entries(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& entry : log) {
      if (entry.rfind(prefix, 0) == 0) found.push_back(entry);
    }
    return found;
  }

  platform::HeadlessPlatform desktop;
  platform::CurrentPlatformScope current{desktop};
  std::vector<std::string> log;
  ScriptedApp app{&log};
  QyClockManager clock;
  RecordingWindowManager windowManager{&log};
  RecordingThreadManager threadManager{&log};
};
