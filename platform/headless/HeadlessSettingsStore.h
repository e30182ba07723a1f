#pragma once
// The headless settings store: both roots in memory, in the text form of the
// desktop's files, so that a test can seed them and read back what was
// stored.

#include <optional>
#include <string>

#include "platform/shared/SettingsDocument.h"

namespace platform {

class HeadlessSettingsStore final : public DocumentSettingsStore {
 public:
  std::optional<std::string> Load(SettingsRoot root) override;
  bool Save(SettingsRoot root, const std::string& text) override;
  bool IsWritable(SettingsRoot root) const override { return root == SettingsRoot::User; }

  /// The stored text of a root (what the desktop's file would hold).
  const std::string& Text(SettingsRoot root) const { return root == SettingsRoot::User ? user_ : machine_; }
  /// Replaces the stored text of a root.
  void SetText(SettingsRoot root, std::string text);
  /// While set, the user's settings exist but cannot be read.
  void SetUnreadable(bool unreadable) { unreadable_ = unreadable; }
  /// While set, storing fails.
  void SetSaveFails(bool fails) { saveFails_ = fails; }
  /// Number of times the user's settings were stored.
  int SaveCount() const { return saves_; }

 private:
  std::string user_;
  std::string machine_;
  bool unreadable_ = false;
  bool saveFails_ = false;
  int saves_ = 0;
};

}  // namespace platform
