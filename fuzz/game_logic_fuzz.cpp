// The game's logic files, found at the game's own paths
// ("data/<section>/logic/<name>.txt", "data/global/logic/...", translated
// texts under the language folder). The input is split at each byte 0x01
// into the object list, script list and section variables of section
// "paris", the global variables and initialisation, and the translated
// text file. The section is loaded as a new game loads its first one, then
// its object and script lists; a fatal report ends the run, a clean
// refusal.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "game/logic/ZORLogicCore.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/TestZORLogicCore.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogic.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQNamedDataStore.h"

namespace {

const char* const kPaths[] = {
    "data/paris/logic/object_list.txt",
    "data/paris/logic/script_list.txt",
    "data/paris/logic/section_variables.txt",
    "data/global/logic/global_variables.txt",
    "data/global/logic/global_initialisation.txt",
    "data/paris/logic/english/text.txt",
};
constexpr std::size_t kLogicFileParts = sizeof kPaths / sizeof kPaths[0];

using Files = std::map<std::string, std::string>;

// A file whose contents are those the map holds at its path.
class MappedXQFile : public XQFile {
 public:
  explicit MappedXQFile(const Files& files) : m_files(files) {}
  void SetPathAndName(const char* pathAndName) override {
    XQFile::SetPathAndName(pathAndName);
    const auto found = m_files.find(GetPathAndName() ? GetPathAndName() : "");
    m_exists = found != m_files.end();
    m_file = std::make_unique<MemoryXQFile>(
        m_exists ? std::vector<unsigned char>(found->second.begin(), found->second.end())
                 : std::vector<unsigned char>());
  }
  bool Exists() override { return m_exists; }
  bool Open(std::uint32_t mode) override { return m_exists && mode == 1; }
  void Close() override {}
  std::uint32_t Read(void* buffer, std::uint32_t count) override {
    return m_file ? m_file->Read(buffer, count) : 0;
  }
  std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
  std::int32_t Seek(std::int32_t offset, std::uint32_t origin) override {
    return m_file ? m_file->Seek(offset, origin) : -1;
  }
  std::uint32_t GetPos() override { return m_file ? m_file->GetPos() : 0; }
  std::uint32_t GetSize() override { return m_file ? m_file->GetSize() : 0; }

 private:
  const Files& m_files;
  bool m_exists = false;
  std::unique_ptr<MemoryXQFile> m_file;
};

class GameLogic : public XQLogic {
 public:
  GameLogic() {
    m_ptrCore = new TestZORLogicCore(this);
    Init();
  }
  ZORLogicCore& Core() { return *static_cast<ZORLogicCore*>(m_ptrCore); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts = FuzzSplit(data, size, kFuzzPartSeparator, kLogicFileParts);
  parts.resize(kLogicFileParts);
  Files files;
  for (std::size_t i = 0; i < kLogicFileParts; ++i) files[kPaths[i]] = parts[i];

  SetThrowingFuzzReporter();
  LogicTestPlatform platform;
  platform.GetLanguageFolders()[0] = "english";
  platform.SetFileFactory([&files]() -> XQFile* { return new MappedXQFile(files); });
  try {
    GameLogic logic;
    ZORLogicCore& core = logic.Core();
    core.SetFirstLoad(true);
    core.LoadSection("paris");
    core.LoadObjectList();
    core.LoadScriptList();
    core.LoadSectionVariables();
    std::unique_ptr<XQNamedDataStore> store;
    std::uint32_t found = 0;
    core.CreateNewDataObjectFromFile(store, found, "text", true, true);
    if (found != parts[5].size() || !store) std::abort();
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  auto object = [](const std::string& name, int type) {
    return BlockText(name, "\tS:\tlob_name = \"" + name + "\"\r\n\tI:\tlob_type = " + std::to_string(type) +
                               "\r\n\tI:\tobjcode_offset = -1\r\n");
  };
  const std::string objects = object("door", 0) + object("lamp", 1);
  const std::string scripts = BlockText("first", "\tI:\tlob_type = 0\r\n" + CodeBlockText({1, 2, 3, 4})) +
                              BlockText("second", "\tI:\tlob_type = 1\r\n" + CodeBlockText({5, 6}));
  const std::string section = BlockText("paris_obj", "\tI:\tx = 1\r\n");
  const std::string globals = BlockText("global", "\tI:\tcount = 3\r\n\tB:\tflag = TRUE\r\n");
  const std::string initialisation = BlockText("global", CodeBlockText({1, 2, 3, 4}));
  const std::string text = BlockText("text", "\tS:\tgreeting = \"hello\"\r\n");
  return {
      {"section", FuzzJoin({objects, scripts, section, globals, initialisation, text}, kFuzzPartSeparator)},
      {"empty", FuzzJoin(std::vector<std::string>(kLogicFileParts), kFuzzPartSeparator)},
  };
}
