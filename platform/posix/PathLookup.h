#pragma once
// Finding files by names that were written on a case-insensitive file system.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Lookups of '/'-separated paths (relative to the working folder, or
/// absolute) whose components may differ from the names on disk in the case
/// of ASCII letters; other bytes must match exactly. Any thread.
class PathLookup {
 public:
  /// The path spelled as on disk. Each component is taken as written when it
  /// exists so; otherwise the folder is searched for entries that equal it
  /// ignoring case, and the first of them in byte order is taken (so the
  /// answer does not depend on the folder's listing order). "." and ".."
  /// and empty components stay as written. Nothing when a component cannot
  /// be found, except that with `lastMayBeMissing` a missing last component
  /// is kept as written (a file about to be created).
  static std::optional<std::string> Resolve(std::string_view path, bool lastMayBeMissing);

  /// True when the path names an existing file or folder, exactly as spelled.
  static bool Exists(const char* path);
};

}  // namespace platform
