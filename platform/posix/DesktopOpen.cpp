#include "platform/posix/DesktopOpen.h"

#include <limits.h>
#include <signal.h>
#include <spawn.h>

#include <cstring>

extern char** environ;

namespace platform {

bool DesktopOpen::OpenFile(const char* path, const char* program, pid_t* child) {
  if (!path || !path[0]) return false;
  if (!program) program = "xdg-open";

  char argument[PATH_MAX + 3];
  std::size_t length = std::strlen(path);
  if (length > PATH_MAX) return false;
  std::size_t prefix = 0;
  if (path[0] == '-') {
    std::memcpy(argument, "./", 2);  // NOLINT(bugprone-not-null-terminated-result): the path follows
    prefix = 2;
  }
  std::memcpy(argument + prefix, path, length + 1);

  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  // The caller may be a signal handler with signals blocked and handlers of
  // its own: the new program starts clean.
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  char* const arguments[] = {const_cast<char*>(program), argument, nullptr};
  pid_t started = 0;
  const int result = posix_spawnp(&started, program, nullptr, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) return false;
  if (child) *child = started;
  return true;
}

}  // namespace platform
