#pragma once
// The settings store: typed values (unsigned 32-bit numbers and UTF-16
// texts) under keys named by backslash-separated paths, as the registry
// keeps them. The desktop backend keeps the user's settings in one text file
// under $XDG_CONFIG_HOME and reads a read-only machine-wide file; the
// headless backend keeps both in memory.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Where a key lives: the user's own settings, or the machine-wide ones
/// (read-only; an installer's answers such as the installed language).
enum class SettingsRoot { User, Machine };

/// How a key is opened.
enum class SettingsAccess {
  /// Reading an existing key.
  Read,
  /// Writing an existing key (it is not created).
  Write,
  /// Writing, creating the key (and the keys above it) when it is missing.
  Create,
};

/// One stored value: a number or a text.
struct SettingsValue {
  enum class Type { U32, Text };
  Type type = Type::U32;
  std::uint32_t number = 0;
  std::u16string text;
};

/// An open key. Value names are compared ignoring ASCII case. Changes made
/// through a key opened for writing are stored together when it closes
/// (Close, or the destructor). Main thread only.
class SettingsKey {
 public:
  virtual ~SettingsKey() = default;

  /// The value of that name; nothing when it is missing (or stored in a form
  /// the store cannot read).
  virtual std::optional<SettingsValue> Get(std::string_view name) const = 0;

  /// The value as a 32-bit number: a number as it is; a text by its UTF-16
  /// bytes with the terminating zero, little-endian, when they fit in four
  /// bytes (zero-filled above), as a four-byte read of the registry gives
  /// them. Nothing when the value is missing or a longer text.
  std::optional<std::uint32_t> GetU32(std::string_view name) const;

  /// The value as a text; nothing when it is missing or a number.
  std::optional<std::u16string> GetText(std::string_view name) const;

  /// Sets a value; false when the key was opened for reading or the name is
  /// not one the store can keep (empty, or holding '=', '[', a line break or
  /// a control character).
  virtual bool SetU32(std::string_view name, std::uint32_t value) = 0;
  virtual bool SetText(std::string_view name, std::u16string_view value) = 0;

  /// Stores the changes made through this key, if any, and closes it; true
  /// when nothing needed storing or it was stored. Further calls do nothing
  /// and answer the first result.
  virtual bool Close() = 0;
};

/// The store. Main thread only.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  /// Opens the key at `path` ("Software\Maker\Product\Video"; compared
  /// ignoring ASCII case). Null when it does not exist (Read, Write), when
  /// it cannot be made (Create), when the root is read-only for writing, or
  /// when the stored settings exist but cannot be read (they are then never
  /// replaced).
  virtual std::unique_ptr<SettingsKey> Open(SettingsRoot root, std::string_view path,
                                            SettingsAccess access) = 0;
};

}  // namespace platform
