#pragma once
// Debug output on the standard error stream.

#include "platform/DebugOutput.h"

namespace platform {

/// Writes debug text to stderr as given. Any thread (each text is one write).
class StderrDebugOutput final : public DebugOutput {
 public:
  void Write(std::string_view text) override;
  bool ReachesStderr() const override { return true; }
};

}  // namespace platform
