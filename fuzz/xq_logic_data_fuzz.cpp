// The logic's data files and the state-variable stores. The input is split
// at each byte 0x01 into eight named-data texts:
//   0 object_list, 1 script_list, 2 section_variables, 3 global_variables,
//   4 global_initialisation, 5 a run list, of section "paris";
//   6 a saved scope header and 7 the saved scopes that follow it.
// First the files are loaded as a section's start loads them (the object
// list through `CreateNewDataObjectFromFile` too), then a fresh logic with
// the global variables restores the saved scopes and saves them again. A
// fatal report ends the step it stopped, a clean refusal.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQNamedDataStore.h"

namespace {

constexpr std::size_t kLogicDataParts = 8;

void LoadSectionFiles(const std::vector<std::string>& parts) {
  LogicTestPlatform platform;
  MemoryLogic logic;
  MemoryLogicCore& core = logic.Core();
  core.SetSectionName("paris");
  core.files["paris/object_list.txt"] = parts[0];
  core.files["paris/script_list.txt"] = parts[1];
  core.files["paris/section_variables.txt"] = parts[2];
  core.files["global/global_variables.txt"] = parts[3];
  core.files["global/global_initialisation.txt"] = parts[4];
  core.files["paris/run_a.txt"] = parts[5];
  try {
    std::unique_ptr<XQNamedDataStore> store;
    std::uint32_t found = 0;
    core.CreateNewDataObjectFromFile(store, found, "object_list", true, false);
    FuzzCheck(store != nullptr && found == parts[0].size());
    core.LoadObjectList();
    core.LoadScriptList();
    core.LoadSectionVariables();
    core.LoadGlobals();
    core.RunGlobalInitialisation();
    core.LoadRunList("run_a");
    for (std::uint32_t id = 0; id < core.GetNumCompulsoryProcesses() + core.GetNumGameProcesses(); ++id)
      core.GetProcessStatusById(id);
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
}

void RestoreScopes(const std::vector<std::string>& parts) {
  LogicTestPlatform platform;
  MemoryLogic logic;
  MemoryLogicCore& core = logic.Core();
  core.SetSectionName("paris");
  core.files["global/global_variables.txt"] = parts[3];
  try {
    core.LoadGlobals();
    XQStateVariables& vars = *core.GetStateVariables();
    XQNamedDataStore header;
    {
      XQStreamMemory stream(parts[6].empty() ? "" : parts[6].data(),
                            static_cast<std::uint32_t>(parts[6].size()));
      header.TextRead(stream);
    }
    if (vars.RestoreScopeHeader(header)) {
      XQStreamMemory stream(parts[7].empty() ? "" : parts[7].data(),
                            static_cast<std::uint32_t>(parts[7].size()));
      vars.RestoreScopes(stream);
    }
    XQNamedDataStore savedHeader;
    vars.SaveScopeHeader(savedHeader);
    XQStreamGrowableMemory saved;
    vars.SaveScopes(saved);
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts = FuzzSplit(data, size, kFuzzPartSeparator, kLogicDataParts);
  parts.resize(kLogicDataParts);
  SetThrowingFuzzReporter();
  LoadSectionFiles(parts);
  RestoreScopes(parts);
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  auto object = [](const std::string& name, int type, const std::vector<std::uint8_t>& code) {
    std::string values =
        "\tS:\tlob_name = \"" + name + "\"\r\n\tI:\tlob_type = " + std::to_string(type) + "\r\n";
    if (!code.empty()) values += CodeBlockText(code);
    values += "\tI:\tobjcode_offset = -1\r\n";
    return BlockText(name, values);
  };
  auto type = [](const std::string& name, int number, const std::vector<std::uint8_t>& code) {
    return BlockText(name, "\tI:\tlob_type = " + std::to_string(number) + "\r\n" + CodeBlockText(code));
  };
  const std::vector<std::uint8_t> code = {0x67, 0x00, 0x01, 0x00, 0x6e, 0x00, 0x8c, 0x00, 0x00, 0x00};
  const std::string objects = object("a", 0, {}) + object("b", 0, {1, 2, 3, 4}) + object("c", 1, {});
  const std::string scripts = type("first", 0, code) + type("second", 1, {9, 8, 7});
  const std::string section = BlockText("paris_obj", "\tI:\tx = 1\r\n\tF:\ty = 2.5\r\n");
  const std::string globals =
      BlockText("global",
                "\tI:\tcount = 3\r\n\tM:\ttext = \"hello\"\r\n\tV:\tpos = [ 1.0, 2.0, 3.0 ]\r\n"
                "\tI[2]:\tarr\r\n\t\t[0] = 1\r\n\t\t[1] = 2\r\n");
  const std::string initialisation = BlockText("global", CodeBlockText({1, 2, 3, 4}));
  const std::string runList =
      BlockText("run_list", "\tB:\tc = TRUE\r\n\tB:\ta = FALSE\r\n\tB:\tB = TRUE\r\n");

  // A saved scope header and scopes, as the state variables write them.
  std::string savedHeader;
  std::string savedScopes;
  {
    SetThrowingFuzzReporter();
    LogicTestPlatform platform;
    MemoryLogic logic;
    logic.Core().files["global/global_variables.txt"] = globals;
    logic.Core().LoadGlobals();
    XQStateVariables& vars = *logic.Core().GetStateVariables();
    XQNamedDataStore header;
    vars.SaveScopeHeader(header);
    XQStreamGrowableMemory headerText;
    header.TextWrite(headerText);
    savedHeader.assign(reinterpret_cast<const char*>(headerText.GetBuffer()), headerText.GetSize());
    XQStreamGrowableMemory scopes;
    vars.SaveScopes(scopes);
    savedScopes.assign(reinterpret_cast<const char*>(scopes.GetBuffer()), scopes.GetSize());
  }
  return {
      {"section_start",
       FuzzJoin({objects, scripts, section, globals, initialisation, runList, savedHeader, savedScopes},
                kFuzzPartSeparator)},
      {"empty_files", FuzzJoin(std::vector<std::string>(kLogicDataParts), kFuzzPartSeparator)},
      {"wrong_types",
       FuzzJoin({BlockText("a", "\tI:\tlob_name = 3\r\n\tI:\tlob_type = 1\r\n"), "", "", globals, "", "",
                 "{header}\r\n\tS[1]:\tscope_names\r\n\t\t[0] = \"s\"\r\n{\\header}\r\n"},
                kFuzzPartSeparator)},
  };
}
