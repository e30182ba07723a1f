#pragma once
// The parser of the GUI script language.

#include <cstdint>

namespace Gui {
class GYMachine;
}

namespace GuiYar {

/// Turns a script's text into statements: line ends and spaces are dropped,
/// statements end at ';' (text after the last one is ignored), each is
/// "[Group.]Function(param,param,...)" with parameters that are quoted
/// texts, numbers with a '.' (floats) or integers. Every error is logged
/// and counted; a script with errors is dropped whole. One parser for the
/// program, made on first use.
class GYScriptParser {
 public:
  static GYScriptParser& Get();

  /// Parses the text for the machine and starts it there when it has no
  /// error; the number of errors.
  std::uint32_t Parse(const char* text, Gui::GYMachine& machine);

 private:
  GYScriptParser() = default;
};

}  // namespace GuiYar
