#pragma once
// The text form of the settings store, shared by its backends.
//
// The form, one entry per line:
//
//   # comment
//   [Software\Maker\Product\Video]
//   width=u32:1024
//   SavedGames=text:Calvorn - Thessary
//
// A line "[path]" opens the key of that path (compared ignoring ASCII case);
// the value lines below it, "name=u32:number" (decimal, or hexadecimal after
// "0x", at most 32 bits) or "name=text:text" (UTF-8; a backslash writes
// itself as "\\" and a control character as "\x" and two hexadecimal
// digits), belong to it. A key exists when its line or the line of a key
// below it is there. Every line the reader does not understand is kept and
// written back unchanged; a value line whose number or text cannot be read
// counts as missing and is replaced when that value is set.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsStore.h"

namespace platform {

class SettingsDocument {
 public:
  /// The largest settings text read; a longer one counts as unreadable.
  static constexpr std::size_t kMaxSize = 1u << 20;

  /// Reads the text; never fails.
  static SettingsDocument Parse(std::string_view text);
  /// The text form: unchanged lines as they were, changed ones rewritten.
  std::string Serialise() const;

  bool HasKey(std::string_view path) const;
  /// Adds the key's line at the end when the key has none of its own.
  void CreateKey(std::string_view path);
  std::optional<SettingsValue> Get(std::string_view path, std::string_view name) const;
  /// Replaces the value's line, or adds one after the key's last line
  /// (creating the key).
  void Set(std::string_view path, std::string_view name, const SettingsValue& value);

  /// True when the name can be written as a value line.
  static bool IsStorableName(std::string_view name);
  /// True when the path can be written as a key line.
  static bool IsStorablePath(std::string_view path);

 private:
  enum class Kind { Other, Key, Value };
  struct Line {
    Kind kind = Kind::Other;
    std::string raw;
    std::string key;   ///< Key line: its path; value line: the key it is under.
    std::string name;  ///< Value line: the value's name.
    std::optional<SettingsValue> value;
  };

  static std::string Render(std::string_view name, const SettingsValue& value);

  std::vector<Line> lines_;
};

/// The two sides of a store kept in the text form: where a root's text is
/// loaded from and saved to. Keys opened for writing record their changes
/// and apply them to a fresh load when they close, so that two open keys
/// never undo each other's changes.
class DocumentSettingsStore : public SettingsStore {
 public:
  std::unique_ptr<SettingsKey> Open(SettingsRoot root, std::string_view path, SettingsAccess access) override;

  /// The root's text: empty when there is none yet; nothing when it exists
  /// but cannot be read.
  virtual std::optional<std::string> Load(SettingsRoot root) = 0;
  /// Stores the root's text in one step; false when it could not be stored.
  virtual bool Save(SettingsRoot root, const std::string& text) = 0;
  /// True when the root can be written at all.
  virtual bool IsWritable(SettingsRoot root) const = 0;
};

}  // namespace platform
