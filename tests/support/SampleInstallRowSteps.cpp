// The sample's chapter that calls script rows one at a time, each when the
// player presses a key.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ScriptAssembler.h"

SampleInstallBuilder& SampleInstallBuilder::CallRowsOnKeys(const std::vector<ScriptedRow>& rows) {
  // Each turn: wait for a key (or a click), count the step, call the step's
  // row, note its result and the step done, and start again. A row that
  // waits holds the script in it, so a key pressed meanwhile starts nothing.
  ScriptAssembler code;
  code.Call(0x413E, 0)  // a_wait_for_click_or_key
      .Op(103)
      .VarRef("global", kRowStepVariable)
      .Word(1)
      .Op(110)  // +
      .Op(108)
      .VarRef("global", kRowStepVariable);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string next = "step" + std::to_string(i + 1);
    code.Op(103)
        .VarRef("global", kRowStepVariable)
        .Op(101)
        .I32(static_cast<std::int32_t>(i + 1))
        .Op(115)  // ==
        .Branch(137, next);
    for (const auto& [cell, type] : rows[i].params) {
      if (type == TY_STRING) {
        code.Op(106).String(cell.str);
      } else if (type == TY_FLOAT) {
        code.Op(101).F32(cell.f);
      } else {
        code.Op(101).I32(cell.i);
      }
    }
    code.Call(static_cast<std::uint16_t>(0x4000 + rows[i].row),
              static_cast<std::int16_t>(rows[i].params.size()))
        .Op(107)
        .Op(108)
        .VarRef("global", kRowResultVariable)
        .Op(103)
        .VarRef("global", kRowStepVariable)
        .Op(108)
        .VarRef("global", kRowsDoneVariable)
        .Op(142)
        .Label(next);
  }
  code.Op(142);
  SetChapterScript(code.Finish());
  return *this;
}
