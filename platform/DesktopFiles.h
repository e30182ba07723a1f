#pragma once
// Opening a file with the program the desktop chose for it.

namespace platform {

/// Hands files to the desktop, as a double click on them would. The real
/// backend starts the desktop's opener without waiting for it; the headless
/// one records the paths. Any thread; safe inside a crash handler on the real
/// backend (no allocation, no lock).
class DesktopFiles {
 public:
  virtual ~DesktopFiles() = default;

  /// Opens the file at `path` with the desktop's chosen program; false when
  /// that could not be started.
  virtual bool OpenFile(const char* path) = 0;
};

}  // namespace platform
