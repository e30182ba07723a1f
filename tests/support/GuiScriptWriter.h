#pragma once
// Writes GUI scripts (the GuiYar language) for tests and seeds.

#include <cstdint>
#include <string>
#include <vector>

/// Builds a script statement by statement: `Call` writes
/// "Group.Function(param,...);" (a function without a group when the group
/// is empty), with parameters written by `String`, `Int` and `Float` so that
/// the parser reads them back as that type.
class GuiScriptWriter {
 public:
  GuiScriptWriter& Call(const std::string& group, const std::string& function,
                        const std::vector<std::string>& params = {});
  /// A pause ("sleep()").
  GuiScriptWriter& Sleep();
  /// Text as it stands (malformed statements among them).
  GuiScriptWriter& Raw(const std::string& text);

  /// A quoted text.
  static std::string String(const std::string& text);
  static std::string Int(std::int32_t value);
  /// A number with a full stop, in the C locale.
  static std::string Float(float value);

  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};
