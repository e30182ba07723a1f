/*
 * Builds script text by appending to one string, where each statement ends in a line feed and the
 * appenders return the writer so that calls chain.
 */
#include "tests/support/GuiScriptWriter.h"

#include <charconv>

GuiScriptWriter& GuiScriptWriter::Call(const std::string& group, const std::string& function,
                                       const std::vector<std::string>& params) {
  if (!group.empty()) m_text += group + ".";
  m_text += function + "(";
  for (std::size_t i = 0; i < params.size(); ++i) m_text += (i ? "," : "") + params[i];
  m_text += ");\n";
  return *this;
}

GuiScriptWriter& GuiScriptWriter::Sleep() {
  return Call("", "sleep");
}

GuiScriptWriter& GuiScriptWriter::Raw(const std::string& text) {
  m_text += text;
  return *this;
}

// Adds the quotes only: a quote or backslash inside the text is written unescaped.
std::string GuiScriptWriter::String(const std::string& text) {
  return "\"" + text + "\"";
}

std::string GuiScriptWriter::Int(std::int32_t value) {
  return std::to_string(value);
}

// Three decimals, rounded: 0.5 gives "0.500". The largest float needs 39 digits, so 64 bytes hold
// any finite value.
std::string GuiScriptWriter::Float(float value) {
  char buffer[64];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  return std::string(buffer, result.ptr);
}
