/*
 * Keeps one text per root in memory; a successful Save replaces the user's text and raises the
 * count, while SetText leaves the count alone.
 */
#include "platform/headless/HeadlessSettingsStore.h"

#include <utility>

namespace platform {

std::optional<std::string> HeadlessSettingsStore::Load(SettingsRoot root) {
  if (root == SettingsRoot::User && unreadable_) return std::nullopt;
  return Text(root);
}

bool HeadlessSettingsStore::Save(SettingsRoot root, const std::string& text) {
  // Unreadable text also refuses a save, so settings that could not be loaded are not overwritten.
  if (root != SettingsRoot::User || saveFails_ || unreadable_) return false;
  user_ = text;
  ++saves_;
  return true;
}

void HeadlessSettingsStore::SetText(SettingsRoot root, std::string text) {
  (root == SettingsRoot::User ? user_ : machine_) = std::move(text);
}

}  // namespace platform
