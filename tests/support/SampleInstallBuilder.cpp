#include "tests/support/SampleInstallBuilder.h"

#include <cstdio>
#include <string>

#include "engine/core/QyFileManager.h"
#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORSimpleActor.h"
#include "game/frontend/ZORCommonUIComponents.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/NumberedTextWriter.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ScreenFileWriter.h"
#include "tests/support/ScriptAssembler.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/SetsWorld.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// The build folder the packs were made in; the main pack's first entry
// names it, and the program finds the data behind it.
constexpr const char* kBuildFolder = "X:\\Build";

// A bind pose placing a channel at (x, y, z).
QyMatrix44 Bind(float x, float y, float z) {
  QyMatrix44 m;
  m.SetIdentity();
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

}  // namespace

SampleInstallBuilder::SampleInstallBuilder() {
  // The main pack's first entry gives the program its build folder.
  AddPackEntry(kMainPack, std::string(kBuildFolder) + "\\Data\\global\\readme.txt",
               Bytes("sample installation\r\n"));
  AddPackEntry(kAudioPack, std::string(kBuildFolder) + "\\Data\\audio\\readme.txt",
               Bytes("sample sounds\r\n"));
  AddGlobalText(1, u"Loading", "S_LOADING");
  // The GUI's screen: the layers the application drives.
  AddDataFile("./data/global/ui/Calvorn.xml", ScreenFileWriter::GameScreen());
  // The names of the 257 key codes the controls screen shows.
  std::u16string keyNames;
  for (int code = 0; code < 257; ++code) {
    const std::string line = std::to_string(code) + " Key " + std::to_string(code) + "\r\n";
    keyNames.append(line.begin(), line.end());
  }
  const std::vector<unsigned char> keyTable = NumberedTextFile(keyNames);
  AddDataFile("./data/global/logic/ENGLISH/keynames.txt",
              std::vector<std::uint8_t>(keyTable.begin(), keyTable.end()));
  // The in-game interface's icons: one small texture each.
  for (std::uint32_t id = 0; id < ZOR_UI_TEXTURE_NUM_TEXTURES; ++id) {
    const std::string name = ZORCommonUIComponents::GetTextureFileName(id);
    DataPackageBuilder icon;
    icon.Add(TextureChunk("Tex|" + name, std::nullopt, TextureImage(4, 4, 1, 1, 4 * 4 * 4)));
    AddPackage(std::string(ZORCommonUIComponents::GetIconFolder()) + name, icon.Build());
  }
  AddSectionLogic();
  AddSet();
}

void SampleInstallBuilder::AddSectionLogic() {
  const std::string global = "./data/global/logic/";
  const std::string section = std::string("./data/") + kSection + "/logic/";
  // "a_wait_for_event": a running process waits in it.
  const std::vector<unsigned char> code = ScriptAssembler().Call(0x1004, 0).Finish();
  const std::vector<std::uint8_t> wait(code.begin(), code.end());
  AddDataFile(global + "music_definitions.txt", BlockText("music", "\tI:\ttracks = 0\r\n"));
  AddDataFile(global + "sfx_list.txt", BlockText("sfx", "\tI:\tsounds = 0\r\n"));
  AddDataFile(global + "global_variables.txt",
              BlockText("global", "\tB:\tis_new_chapter_or_set = FALSE\r\n"));
  AddDataFile(global + "global_event_script.txt", BlockText("event_manager", CodeBlockText(wait)));
  AddDataFile(global + "global_initialisation.txt", std::string());
  AddDataFile(global + "notepad_data.txt", std::string());
  AddDataFile(global + "text_lookup.txt", std::string());
  AddDataFile(global + "ENGLISH/scene_list.txt", std::string());
  AddDataFile(section + "ENGLISH/scene_list.txt", std::string());
  AddDataFile(section + "mood_data.txt", std::string());
  AddDataFile(section + "anim_definitions.txt", std::string());
  const std::vector<unsigned char> texts = NumberedTextFile(u"1 sample\r\n");
  AddDataFile(section + "ENGLISH/text.txt", std::vector<std::uint8_t>(texts.begin(), texts.end()));

  // The player: a walking, agile actor with a model, active in the set.
  const std::string player = kPlayer;
  AddDataFile(section + "object_list.txt", ObjectBlockText(player, ZOR_LOBTYPE_PLAYER));
  AddDataFile(section + "script_list.txt",
              BlockText("player_script", "\tI:\tlob_type = " + std::to_string(ZOR_LOBTYPE_PLAYER) + "\r\n" +
                                             CodeBlockText(wait)));
  const std::string actor = "\tS:\tloading_name_model = \"" + player +
                            "\"\r\n\tS:\tloading_name_animations = \"\"\r\n\tI:\tscene_status = "
                            "0\r\n\tB:\tis_static_mode = FALSE\r\n"
                            "\tS:\talias_name = \"nico\"\r\n" +
                            StringArrayText("allowed_alias_names", {"nico"});
  AddDataFile(section + "section_variables.txt",
              BlockText(player, PositionedObjectVariables(0, actor)) +
                  BlockText("set_activation", StringArrayText(kSet, {player})));
  AddDataFile(section + kChapter + ".txt", BlockText("run_list", "\tB:\t" + player + " = TRUE\r\n") +
                                               BlockText("event_manager", CodeBlockText(wait)));
}

void SampleInstallBuilder::AddSet() {
  const std::string folder = std::string("./data/") + kSection + "/graphics/sets/" + kSet + "/";
  SetImageBuilder set = SetImageBuilder::Minimal();
  set.tags = {
      {std::string("LOCT_") + kPlayer, kPlayerTag[0], kPlayerTag[1], kPlayerTag[2], 0.0f, 0.0f, 0.0f}};
  AddDataFile(folder + kSet + ".set", set.Build());
  // The player's model.
  DataPackageBuilder hero;
  hero.Add(EntityHeaderChunk("hero"));
  DataPackageBuilder::Chunk skeleton =
      SkeletonChunk("hero_skeleton", {{"hero|hip", -1, 1, Bind(0.0f, 1.0f, 0.0f)},
                                      {"hero|head", 0, ZOR_BONE_HEAD, Bind(0.0f, 1.7f, 0.0f)},
                                      {"hero|eye", 1, ZOR_BONE_SECOND_JOINT, Bind(0.0f, 1.75f, 0.1f)},
                                      {"hero|left_toe", 0, ZOR_BONE_LEFT_TOE, Bind(-0.2f, 0.0f, 0.1f)},
                                      {"hero|right_toe", 0, ZOR_BONE_RIGHT_TOE, Bind(0.2f, 0.0f, 0.1f)}});
  skeleton.parentIndex = 0;
  hero.Add(skeleton);
  AddPackage(std::string("data/") + kSection + "/graphics/objects/hero/hero", hero.Build());
}

SampleInstallBuilder& SampleInstallBuilder::AddDataFile(const std::string& dataPath,
                                                        const std::vector<std::uint8_t>& bytes) {
  return AddPackEntry(kLanguagePack, StoredName(dataPath), bytes);
}

SampleInstallBuilder& SampleInstallBuilder::AddDataFile(const std::string& dataPath,
                                                        const std::string& text) {
  return AddDataFile(dataPath, Bytes(text));
}

SampleInstallBuilder& SampleInstallBuilder::AddPackage(const std::string& dataPath,
                                                       const std::vector<std::uint8_t>& image) {
  return AddDataFile(dataPath + QyFileManager::GetDataExtension().GetText(), image);
}

SampleInstallBuilder& SampleInstallBuilder::AddGlobalText(std::int32_t number, const std::u16string& text,
                                                          const std::string& key) {
  m_globalTexts[number] = text;
  if (!key.empty()) m_textKeys[key] = number;
  return *this;
}

SampleInstallBuilder& SampleInstallBuilder::AddPackEntry(const std::string& pack,
                                                         const std::string& storedName,
                                                         const std::vector<std::uint8_t>& bytes) {
  m_packs[pack][storedName] = bytes;
  return *this;
}

std::string SampleInstallBuilder::StoredName(const std::string& dataPath) {
  // The program looks names up from their data folder on: "./data/x" and
  // "data/x" are both stored as "<build folder>\\data\\x".
  const std::string plain = dataPath.rfind("./", 0) == 0 ? dataPath.substr(2) : dataPath;
  std::string name = std::string(kBuildFolder) + "\\" + plain;
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

std::string SampleInstallBuilder::StartAt() {
  return std::string(kSection) + ":" + kChapter + ":" + kSet;
}

std::vector<std::uint8_t> SampleInstallBuilder::PackImage(const std::string& pack) const {
  auto files = m_packs.find(pack);
  std::map<std::string, std::vector<std::uint8_t>> entries;
  if (files != m_packs.end()) entries = files->second;
  if (pack == kLanguagePack) {
    // The global texts and the GUI's index of their keys.
    std::u16string body;
    for (const auto& [number, text] : m_globalTexts) {
      const std::string digits = std::to_string(number);
      body.append(digits.begin(), digits.end());
      body += u' ';
      body += text;
      body += u"\r\n";
    }
    const std::vector<unsigned char> table = NumberedTextFile(body);
    entries[StoredName("./data/global/logic/ENGLISH/text.txt")] =
        std::vector<std::uint8_t>(table.begin(), table.end());
    std::string index = "{gui_text}\r\n";
    for (const auto& [key, number] : m_textKeys)
      index += "\tI:\t" + key + " = " + std::to_string(number) + "\r\n";
    index += "{\\gui_text}\r\n";
    entries[StoredName("./data/global/logic/gui_text_lookup.txt")] = Bytes(index);
  }
  if (entries.empty()) return {};
  PackWriter writer;
  for (const auto& [name, bytes] : entries) writer.Add(name, bytes);
  return writer.Build();
}

std::int64_t SampleInstallBuilder::WriteTo(const std::string& folder) const {
  std::int64_t total = 0;
  for (const char* pack : {kMainPack, kAudioPack, kLanguagePack}) {
    const std::vector<std::uint8_t> image = PackImage(pack);
    FILE* file = std::fopen((folder + "/" + pack).c_str(), "wb");
    if (!file) return -1;
    const bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
    if (std::fclose(file) != 0 || !written) return -1;
    total += static_cast<std::int64_t>(image.size());
  }
  return total;
}
