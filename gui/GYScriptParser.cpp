/*
 * Turns script text into a GYScript and starts it. The text is stripped of blanks and cut at each
 * ';'; the part before '(' is looked up in the machine, and the part up to ')' is cut at commas
 * into typed parameters. An error does not end the parse, so one pass logs them all, and the
 * script goes to the machine only when there were none. Its first statements then run before Parse
 * returns; the parser keeps no state between calls, so such a statement may parse another text.
 */
#include "gui/GYScriptParser.h"

#include <memory>
#include <string>

#include "gui/GYMachine.h"
#include "gui/GYScript.h"
#include "gui/Log.h"
#include "gui/NumberScan.h"

namespace GuiYar {

namespace {

// A float written as decimal digits with an optional sign, fraction and
// exponent; anything else reads as 0.
float ReadFloat(const std::string& piece) {
  const char* text = piece.c_str();
  const char* digits = text + ((*text == '+' || *text == '-') ? 1 : 0);
  // A digit must follow the sign, or a '.' with a digit after it: \".5\" and \"-2.5\" are scanned,
  // \"word.\" keeps the 0.
  const bool number =
      (*digits >= '0' && *digits <= '9') || (*digits == '.' && digits[1] >= '0' && digits[1] <= '9');
  float value = 0.0f;
  if (number) Gui::NumberScan::ScanFloat(text, value);
  return value;
}

std::int32_t ReadInt(const std::string& piece) {
  const char* text = piece.c_str();
  std::int32_t value = 0;
  Gui::NumberScan::ScanDecimal(text, value);
  return value;
}

void AddParameters(const std::string& list, Gui::GYCallBlock& call) {
  std::size_t start = 0;
  // With start equal to the size the last piece is empty and skipped; start then becomes size + 1,
  // which ends the loop.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string piece = list.substr(start, end - start);
    start = end + 1;
    // An empty piece adds no parameter, so \"1,,2\" gives two, not three.
    if (piece.empty()) continue;
    auto* param = new Gui::GYParam;
    if (piece[0] == '"') {
      std::size_t length = piece.size() - 1;
      // A closing quote is optional. A lone quote has length 0 and must not be taken for its own
      // closing one, as the unsigned length would wrap round.
      if (length > 0 && piece.back() == '"') --length;
      param->SetString(piece.c_str() + 1, static_cast<std::int32_t>(length));
    } else if (piece.find('.') != std::string::npos) {
      param->SetFloat(ReadFloat(piece));
    } else {
      param->SetInt(ReadInt(piece));
    }
    call.params.Append(param);
  }
}

}  // namespace

GYScriptParser& GYScriptParser::Get() {
  static GYScriptParser parser;
  return parser;
}

std::uint32_t GYScriptParser::Parse(const char* text, Gui::GYMachine& machine) {
  std::string source;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p != '\n' && *p != '\r' && *p != ' ') source += *p;
  }
  auto script = std::make_unique<Gui::GYScript>();
  std::uint32_t errors = 0;
  std::size_t start = 0;
  for (std::size_t stop = source.find(';'); stop != std::string::npos; stop = source.find(';', start)) {
    const std::string statement = source.substr(start, stop - start);
    start = stop + 1;
    const std::size_t open = statement.find('(');
    const std::size_t close = statement.find(')');
    // Both are the first of their kind in the statement, and anything after the ')' is ignored.
    if (open == std::string::npos || close == std::string::npos || close < open) {
      Gui::Log("GuiYar::GYScriptParser - FAILED to find parameter list ( ), [%s]", statement.c_str());
      ++errors;
      continue;
    }
    const std::string name = statement.substr(0, open);
    const Gui::GYFunction* function = nullptr;
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) {
      const std::string group = name.substr(0, dot);
      const std::string member = name.substr(dot + 1);
      if (const Gui::GYFunctionGroup* found =
              machine.FindGroup(group.c_str(), static_cast<std::uint32_t>(group.size()))) {
        function = found->Find(member.c_str(), static_cast<std::uint32_t>(member.size()));
      } else {
        Gui::Log("GuiYar::GYScriptParser - FAILED to find function group %s, [%s]", group.c_str(),
                 statement.c_str());
        // The function stays null, so the check below logs and counts a second error for the same
        // statement.
        ++errors;
      }
    } else {
      function = machine.FindFunction(name.c_str(), static_cast<std::uint32_t>(name.size()));
    }
    if (!function) {
      Gui::Log("GuiYar::GYScriptParser - FAILED to find function %s, [%s]", name.c_str(), statement.c_str());
      ++errors;
      continue;
    }
    AddParameters(statement.substr(open + 1, close - open - 1), script->AddStatement(function)->GetCall());
  }
  // The machine takes ownership here. With errors the script is still held by the unique_ptr and
  // is deleted on return.
  if (errors == 0) machine.AddScript(script.release());
  return errors;
}

}  // namespace GuiYar
