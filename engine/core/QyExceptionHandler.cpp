/*
 * Keeps the last disposition in a process-wide atomic, so threads can set and read it
 * concurrently.
 */
#include "engine/core/QyExceptionHandler.h"

#include <atomic>

namespace {
std::atomic<std::uint32_t> g_disposition{0};
}  // namespace

void QyExceptionHandler::Install(std::uint32_t disposition) {
  g_disposition.store(disposition);
}

std::uint32_t QyExceptionHandler::GetDisposition() {
  return g_disposition.load();
}
