#pragma once
// Turns fatal reports into exceptions for the length of a test, so every
// fatal message can be checked without death tests.

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/common/QyFatal.h"

/// Thrown by the throwing reporter; what() is the message alone.
class QyFatalException : public std::runtime_error {
 public:
  QyFatalException(std::string file, int line, const std::string& message)
      : std::runtime_error(message), m_file(std::move(file)), m_line(line) {}
  const std::string& File() const { return m_file; }
  int Line() const { return m_line; }

 private:
  std::string m_file;
  int m_line;
};

/// Installs the throwing reporter; the previous one comes back at scope end.
class ScopedThrowingFatalReporter {
 public:
  ScopedThrowingFatalReporter();
  ~ScopedThrowingFatalReporter();
  ScopedThrowingFatalReporter(const ScopedThrowingFatalReporter&) = delete;
  ScopedThrowingFatalReporter& operator=(const ScopedThrowingFatalReporter&) = delete;

 private:
  QyFatalReporter m_previous;
};

/// Runs `action` under the throwing reporter: the message of the fatal report
/// it made, or `none` when it made none.
std::string QyFatalTextOf(const std::function<void()>& action, const char* none = "");
