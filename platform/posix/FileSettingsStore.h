#pragma once
// The desktop's settings store: one text file of the user's, one read-only
// file of the machine's.

#include <optional>
#include <string>

#include "platform/shared/SettingsDocument.h"

namespace platform {

/// Where the two settings files are.
struct SettingsFileLocations {
  /// The user's file; empty when there is no place for it (no home).
  std::string user;
  /// The machine-wide file, read only.
  std::string machine;
};

/// The store over the two files (the form of SettingsDocument). The user's
/// file is read afresh whenever a key opens and written, when a changed key
/// closes, to a temporary file in its folder that then replaces it (so a
/// failed write never loses the settings). A file that exists but cannot be
/// read (unreadable, not a plain file, larger than the form allows) is never
/// replaced: reads find nothing and writes fail. Main thread only.
class FileSettingsStore final : public DocumentSettingsStore {
 public:
  explicit FileSettingsStore(SettingsFileLocations locations);

  /// The files of this process's environment: "calvorn/settings.conf" under
  /// $XDG_CONFIG_HOME (else ~/.config), and the machine's under the folders
  /// of $XDG_CONFIG_DIRS (else /etc/xdg) in their order of preference: the
  /// first folder that holds the file, else the first folder. Relative
  /// folders are ignored, as the XDG rules say.
  static SettingsFileLocations Locate(const char* xdgConfigHome, const char* xdgConfigDirs, const char* home);
  static SettingsFileLocations LocateFromEnvironment();

  const SettingsFileLocations& locations() const { return locations_; }

  std::optional<std::string> Load(SettingsRoot root) override;
  bool Save(SettingsRoot root, const std::string& text) override;
  bool IsWritable(SettingsRoot root) const override;

  /// The text of a file: empty when it does not exist; nothing when it
  /// exists but cannot be read.
  static std::optional<std::string> ReadFile(const std::string& path);

 private:
  SettingsFileLocations locations_;
};

}  // namespace platform
