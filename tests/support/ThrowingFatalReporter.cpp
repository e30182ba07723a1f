/*
 * Swaps in a fatal reporter that throws, so control leaves the failing code and QyFatalTextOf can
 * catch the message.
 */
#include "tests/support/ThrowingFatalReporter.h"

namespace {
void ThrowingReporter(const char* file, int line, const char* message) {
  throw QyFatalException(file ? file : "", line, message ? message : "");
}
}  // namespace

ScopedThrowingFatalReporter::ScopedThrowingFatalReporter()
    : m_previous(QySetFatalReporter(&ThrowingReporter)) {}

ScopedThrowingFatalReporter::~ScopedThrowingFatalReporter() {
  QySetFatalReporter(m_previous);
}

std::string QyFatalTextOf(const std::function<void()>& action, const char* none) {
  // Restores the previous reporter on every way out, including other exceptions.
  ScopedThrowingFatalReporter reporter;
  try {
    action();
  } catch (const QyFatalException& e) {
    return e.what();
  }
  return none;
}
