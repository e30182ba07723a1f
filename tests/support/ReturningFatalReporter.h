#pragma once
// A fatal reporter that records each message and lets the program go on, for
// tests of the paths that must stay safe when a fatal report returns.

#include <string>
#include <vector>

#include "engine/common/QyFatal.h"

/// Installs the recording reporter (clearing the messages); the previous one
/// comes back at scope end.
class ScopedReturningReporter {
 public:
  ScopedReturningReporter() : m_previous(QySetFatalReporter(&Record)) { Messages().clear(); }
  ~ScopedReturningReporter() { QySetFatalReporter(m_previous); }
  ScopedReturningReporter(const ScopedReturningReporter&) = delete;
  ScopedReturningReporter& operator=(const ScopedReturningReporter&) = delete;
  /// The messages reported since the last reporter was installed.
  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }

 private:
  static void Record(const char* /*file*/, int /*line*/, const char* message) {
    Messages().emplace_back(message);
  }
  QyFatalReporter m_previous;
};
