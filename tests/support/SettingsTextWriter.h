#pragma once
// Builds settings-store texts (the form of platform/shared/SettingsDocument.h)
// for tests and fuzz seeds.

#include <cstdint>
#include <string>
#include <string_view>

class SettingsTextWriter {
 public:
  /// Opens a key: "[path]".
  SettingsTextWriter& Key(std::string_view path);
  /// "name=u32:value".
  SettingsTextWriter& U32(std::string_view name, std::uint32_t value);
  /// "name=text:value" with the value's UTF-8 written as it stands.
  SettingsTextWriter& Text(std::string_view name, std::string_view utf8);
  /// Any line, as it stands.
  SettingsTextWriter& Line(std::string_view line);

  const std::string& str() const { return m_text; }

 private:
  std::string m_text;
};
