#pragma once
// A console for tests that records what it was asked to do.

#include <memory>
#include <string>
#include <vector>

#include "platform/Console.h"

/// Records each call as one line: "open", "colours <fg> <bg>" or "write <text>".
/// The log is shared, so a test keeps reading it after handing the console over.
class RecordingConsole final : public platform::Console {
 public:
  using Log = std::vector<std::string>;

  RecordingConsole() : m_log(std::make_shared<Log>()) {}

  bool Open() override;
  void SetColours(uint8_t foreground, uint8_t background) override;
  bool Write(std::string_view text) override;

  std::shared_ptr<const Log> GetLog() const { return m_log; }

 private:
  std::shared_ptr<Log> m_log;
};
