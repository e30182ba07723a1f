/*
 * Key, U32 and Text each format one line and hand it to Line, which adds the newline and returns
 * the writer, so calls chain and the text keeps their order.
 */
#include "tests/support/SettingsTextWriter.h"

SettingsTextWriter& SettingsTextWriter::Key(std::string_view path) {
  return Line("[" + std::string(path) + "]");
}

SettingsTextWriter& SettingsTextWriter::U32(std::string_view name, std::uint32_t value) {
  return Line(std::string(name) + "=u32:" + std::to_string(value));
}

SettingsTextWriter& SettingsTextWriter::Text(std::string_view name, std::string_view utf8) {
  return Line(std::string(name) + "=text:" + std::string(utf8));
}

SettingsTextWriter& SettingsTextWriter::Line(std::string_view line) {
  m_text += line;
  m_text += '\n';
  return *this;
}
