#pragma once
// Facts about the running process and its user for reports: names, times,
// folders. The functions marked signal-safe make system calls only.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

/// A calendar time in UTC.
struct UtcTime {
  int year = 1970;
  int month = 1;  ///< 1-12
  int day = 1;    ///< 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

/// The process, its user and its machine.
class ProcessInfo {
 public:
  /// The login name of the process's real user from the password database;
  /// a '/' in it becomes '_', so the name can be part of a file name. Empty
  /// when the database has no entry.
  static std::string UserName();
  /// The machine's host name; empty when unknown.
  static std::string MachineName();
  /// The absolute path of the running program; empty when unknown.
  static std::string ProgramPath();

  /// Writes the absolute working folder (zero-ended) into `out`; false, with
  /// an empty text, when it is unknown or does not fit. Signal-safe.
  static bool WorkingDirectory(char* out, std::size_t capacity);

  /// The current time in UTC. Signal-safe.
  static UtcTime UtcNow();
  /// A time given in seconds (and milliseconds) since 1970-01-01 00:00 UTC.
  /// Signal-safe.
  static UtcTime UtcFromUnixTime(std::int64_t seconds, int millisecond);
  /// The last-modification time of a file, in UTC; false when the file
  /// cannot be examined. Signal-safe.
  static bool FileModifiedTime(const char* path, UtcTime& out);

  /// Milliseconds of the monotonic clock. Signal-safe.
  static std::uint64_t MonotonicMilliseconds();
  /// Sleeps for `milliseconds`. Signal-safe.
  static void SleepMilliseconds(std::uint32_t milliseconds);
  /// The kernel's id of the calling thread. Signal-safe.
  static long ThreadId();
};

}  // namespace platform
