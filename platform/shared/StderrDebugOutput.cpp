/*
 * Sends the text's bytes to stderr unchanged, embedded zeros included, then flushes.
 */
#include "platform/shared/StderrDebugOutput.h"

#include <cstdio>

namespace platform {

void StderrDebugOutput::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform
