/*
 * Reads possibly unmapped memory by letting the kernel do the copy, so a bad address becomes an
 * error code. Read tries process_vm_readv first and turns to the pipe only when that call is
 * missing or forbidden. The pipe's two ends are shared by the whole process and exist only after
 * Prepare; without them the fallback reports failure.
 */
#include "platform/posix/SafeMemory.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>

namespace platform {

namespace {

// Both ends of the fallback pipe, or -1.
std::atomic<int> g_pipeRead{-1};
std::atomic<int> g_pipeWrite{-1};

// The kernel copies through a pipe: writing from an unreadable address fails
// with EFAULT instead of faulting.
bool ReadThroughPipe(std::uint64_t address, void* out, std::size_t size) {
  const int readEnd = g_pipeRead.load();
  const int writeEnd = g_pipeWrite.load();
  if (readEnd < 0 || writeEnd < 0) return false;
  auto* target = static_cast<char*>(out);
  while (size > 0) {
    const std::size_t part = size < 4096 ? size : 4096;
    const ssize_t written = write(writeEnd, reinterpret_cast<const void*>(address), part);
    if (written <= 0) return false;
    // Everything written is drained before the next write, so the parts stay in order and the pipe
    // does not fill up.
    std::size_t drained = 0;
    while (drained < static_cast<std::size_t>(written)) {
      const ssize_t got = read(readEnd, target + drained, static_cast<std::size_t>(written) - drained);
      if (got <= 0) return false;
      drained += static_cast<std::size_t>(got);
    }
    address += static_cast<std::uint64_t>(written);
    target += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

void SafeMemory::Prepare() {
  if (g_pipeRead.load() >= 0) return;
  int ends[2];
  // Non-blocking ends make a full or empty pipe return an error instead of hanging the caller.
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_pipeRead.store(ends[0]);
  g_pipeWrite.store(ends[1]);
}

bool SafeMemory::Read(std::uint64_t address, void* out, std::size_t size) {
  if (size == 0) return true;
  // Refuses a range that wraps past the top of the address space: 2^64 - 3 plus 8 gives 5.
  if (!out || address + size < address) return false;
  // A signal handler must leave errno as the interrupted code had it.
  const int savedErrno = errno;
  iovec local{out, size};
  iovec remote{reinterpret_cast<void*>(address), size};
  const ssize_t copied = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  bool ok = copied == static_cast<ssize_t>(size);
  // Other errors, such as a bad address, are final.
  if (copied < 0 && (errno == ENOSYS || errno == EPERM)) ok = ReadThroughPipe(address, out, size);
  errno = savedErrno;
  return ok;
}

}  // namespace platform
