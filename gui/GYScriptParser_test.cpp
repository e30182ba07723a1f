/*
 * Runs a table of script texts through the parser and compares the error count, the calls made and
 * the lines logged. Record turns the parameters it receives into text, so their types and values
 * are checked as strings. Each case has its own machine and log recorder and starts with an empty
 * g_parsedCalls, so no case sees another's results.
 */
#include "gui/GYScriptParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/GYMachine.h"
#include "tests/support/GuiLogRecorder.h"

namespace {

std::vector<std::string> g_parsedCalls;

// Records each call as "F(params)", params written as s:text, i:n or f:x.
std::int32_t Record(Gui::GYCallBlock& call) {
  // The call block does not carry the function's name, so a call of G is recorded as F too.
  std::string line = "F(";
  for (std::uint32_t i = 0; i < call.params.GetCount(); ++i) {
    const Gui::GYParam& param = *call.params[i];
    if (i) line += ",";
    if (param.GetType() == Gui::GYParam::kString) line += std::string("s:") + param.GetString();
    if (param.GetType() == Gui::GYParam::kInt) line += "i:" + std::to_string(param.GetInt());
    // std::to_string writes six decimals, so 1.5e1 is expected as f:15.000000.
    if (param.GetType() == Gui::GYParam::kFloat) line += "f:" + std::to_string(param.GetFloat());
  }
  g_parsedCalls.push_back(line + ")");
  return 0;
}

const Gui::GYFunction kRecordTable[] = {{"F", &Record}, {"G", &Record}};

// Each error logs one line, so the error count equals the number of logged lines in every row.
struct ParseCase {
  const char* text;
  std::uint32_t errors;
  std::vector<std::string> calls;
  std::vector<std::string> logged;
};

TEST(GYScriptParserTest, StatementsParametersAndErrors) {
  // A statement without its ';' is not run, which leaves the first row without a call. Blanks are
  // dropped even inside quotes, so \"two words\" arrives as twowords. Commas are cut before quotes
  // are looked at: \"a,b\" gives the text a and then a piece starting with b, which reads as
  // integer 0. Without a '.', 1e3 is an integer and stops at the e, giving 1, and 99999999999 ends
  // at the largest 32-bit value. One bad statement drops the good ones too, as in the row with
  // Rec.Missing.
  const ParseCase cases[] = {
      {"Rec.F(1)", 0, {}, {}},
      {"Rec.F(1);Rec.F(2)", 0, {"F(i:1)"}, {}},
      {"Rec.F(\"two words\");", 0, {"F(s:twowords)"}, {}},
      {"Rec.F(\"a,b\");", 0, {"F(s:a,i:0)"}, {}},
      {"Rec.F(\"open);", 0, {"F(s:open)"}, {}},
      {"Rec.F(,x,1);", 0, {"F(i:0,i:1)"}, {}},
      {"Rec.F(1,,2);Rec.F();", 0, {"F(i:1,i:2)", "F()"}, {}},
      {"Rec.F(1e3,1.5e1,-2.5,.5,2.,-7,+3,word.,99999999999);",
       0,
       {"F(i:1,f:15.000000,f:-2.500000,f:0.500000,f:2.000000,i:-7,i:3,f:0.000000,i:2147483647)"},
       {}},
      {"Rec.F(1)\r\n;\nRec.G ( 2 ) trailing;", 0, {"F(i:1)", "F(i:2)"}, {}},
      {"Rec.Missing(1);Rec.F(1);",
       1,
       {},
       {"GuiYar::GYScriptParser - FAILED to find function Rec.Missing, [Rec.Missing(1)]"}},
      {"Bad.Func(1);",
       2,
       {},
       {"GuiYar::GYScriptParser - FAILED to find function group Bad, [Bad.Func(1)]",
        "GuiYar::GYScriptParser - FAILED to find function Bad.Func, [Bad.Func(1)]"}},
      {";Rec.F(1);", 1, {}, {"GuiYar::GYScriptParser - FAILED to find parameter list ( ), []"}},
      {"Rec.F)1(;Rec.F(1;",
       2,
       {},
       {"GuiYar::GYScriptParser - FAILED to find parameter list ( ), [Rec.F)1(]",
        "GuiYar::GYScriptParser - FAILED to find parameter list ( ), [Rec.F(1]"}},
      {"rec.f(1);F(1);",
       3,
       {},
       {"GuiYar::GYScriptParser - FAILED to find function group rec, [rec.f(1)]",
        "GuiYar::GYScriptParser - FAILED to find function rec.f, [rec.f(1)]",
        "GuiYar::GYScriptParser - FAILED to find function F, [F(1)]"}},
      {"Rec.(1);.F(1);",
       3,
       {},
       {"GuiYar::GYScriptParser - FAILED to find function Rec., [Rec.(1)]",
        "GuiYar::GYScriptParser - FAILED to find function group , [.F(1)]",
        "GuiYar::GYScriptParser - FAILED to find function .F, [.F(1)]"}},
  };
  for (const ParseCase& c : cases) {
    GuiLogRecorder log;
    Gui::GYMachine machine;
    machine.AddFunctionGroup(kRecordTable, 2, "Rec");
    g_parsedCalls.clear();
    EXPECT_EQ(GuiYar::GYScriptParser::Get().Parse(c.text, machine), c.errors) << c.text;
    EXPECT_EQ(g_parsedCalls, c.calls) << c.text;
    EXPECT_EQ(log.Lines(), c.logged) << c.text;
    // No case sleeps, so a started script has finished and been deleted inside Parse.
    EXPECT_EQ(machine.GetRunningCount(), 0u);
  }
  EXPECT_EQ(&GuiYar::GYScriptParser::Get(), &GuiYar::GYScriptParser::Get());
}

}  // namespace
