/*
 * Gathers facts about the process from the kernel, and the user name from the password database.
 * No state is kept between calls, so they may come in any order. The name and path functions
 * return strings, which may allocate, while WorkingDirectory fills the caller's buffer instead.
 * Wall-clock and file times both go through UtcFromUnixTime, which is integer arithmetic alone.
 */
#include "platform/posix/ProcessInfo.h"

#include <errno.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace platform {

std::string ProcessInfo::UserName() {
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::size_t size = suggested > 0 ? static_cast<std::size_t>(suggested) : 4096;
  // ERANGE means the entry's text did not fit, so the buffer doubles: starting from 4096 bytes,
  // the eighth and last attempt has 524,288.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::vector<char> buffer(size);
    passwd entry;
    passwd* found = nullptr;
    const int result = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (result == ERANGE) {
      size *= 2;
      continue;
    }
    if (result != 0 || !found || !found->pw_name) return std::string();
    // The entry's strings lie inside `buffer`, so the name is copied before the buffer goes away.
    std::string name = found->pw_name;
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    return name;
  }
  return std::string();
}

std::string ProcessInfo::MachineName() {
  // The array starts zeroed and the call gets one byte less than it holds, so the name is
  // zero-ended even if it fills the space.
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return std::string();
  return std::string(name);
}

std::string ProcessInfo::ProgramPath() {
  char path[PATH_MAX + 1];
  const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
  if (length <= 0) return std::string();
  // readlink writes no terminator; the returned length alone marks the end of the path.
  return std::string(path, static_cast<std::size_t>(length));
}

bool ProcessInfo::WorkingDirectory(char* out, std::size_t capacity) {
  if (!out || capacity == 0) return false;
  out[0] = '\0';
  // The system call itself: the C library's wrapper may fall back to code
  // that allocates.
  const long length = syscall(SYS_getcwd, out, capacity);
  // The kernel can report a folder outside the process's root with a text that does not start with
  // '/', so a positive length is not enough.
  if (length <= 0 || out[0] != '/') {
    out[0] = '\0';
    return false;
  }
  return true;
}

UtcTime ProcessInfo::UtcNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return UtcFromUnixTime(now.tv_sec, static_cast<int>(now.tv_nsec / 1000000));
}

UtcTime ProcessInfo::UtcFromUnixTime(std::int64_t seconds, int millisecond) {
  // Days since the epoch into a civil date (proleptic Gregorian calendar),
  // with no time-zone or locale lookup.
  std::int64_t days = seconds / 86400;
  std::int64_t secondOfDay = seconds % 86400;
  // Division rounds toward zero, but days must round down: -1 second gives day 0 and second -1,
  // corrected to day -1 and second 86399.
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --days;
  }
  // Counts days from 1 March of year 0, so a leap day ends its year. For 951782400, day 11016
  // becomes 730484: era 4, day of era 146096, year of era 399, day of year 365, month index 11,
  // which is 29 February 2000.
  const std::int64_t shifted = days + 719468;
  const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const std::int64_t dayOfEra = shifted - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  UtcTime time;
  time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
  time.hour = static_cast<int>(secondOfDay / 3600);
  time.minute = static_cast<int>(secondOfDay % 3600 / 60);
  time.second = static_cast<int>(secondOfDay % 60);
  time.millisecond = millisecond;
  return time;
}

bool ProcessInfo::FileModifiedTime(const char* path, UtcTime& out) {
  if (!path) return false;
  struct stat status;
  if (stat(path, &status) != 0) return false;
  out = UtcFromUnixTime(status.st_mtim.tv_sec, static_cast<int>(status.st_mtim.tv_nsec / 1000000));
  return true;
}

std::uint64_t ProcessInfo::MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

void ProcessInfo::SleepMilliseconds(std::uint32_t milliseconds) {
  timespec remaining{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>(milliseconds % 1000) * 1000000L};
  // A signal ends nanosleep early and leaves the unslept time in `remaining`, so the loop sleeps
  // only the rest.
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

long ProcessInfo::ThreadId() {
  return syscall(SYS_gettid);
}

}  // namespace platform
