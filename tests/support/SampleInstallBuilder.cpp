#include "tests/support/SampleInstallBuilder.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/QyClassId.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyDefEntityHeader.h"
#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORActorAgilePlayer.h"
#include "game/characters/ZORSimpleActor.h"
#include "game/frontend/ZORCommonUIComponents.h"
#include "game/frontend/ZORFrontEndScene.h"
#include "game/logic/ZORLogicObject.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/GuiFontBuilder.h"
#include "tests/support/GuiScriptWriter.h"
#include "tests/support/HackingLayoutWriter.h"
#include "tests/support/InteractableModelBuilder.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/LogicObjectTypes.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/NumberedTextWriter.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ProjectTestWorld.h"
#include "tests/support/ScreenFileWriter.h"
#include "tests/support/ScriptAssembler.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/SetsWorld.h"
#include "tests/support/SkeletonBuilder.h"
#include "tests/support/WaveWriter.h"

namespace {

// The build folder the packs were made in; the main pack's first entry
// names it, and the program finds the data behind it.
constexpr const char* kBuildFolder = "X:\\Build";

// The data channel of a collision mesh that holds each triangle's surface
// flags.
constexpr std::uint32_t kSurfaceFlagsChannel = ZORObjectManagerForSets::kSurfaceFlagsTable;

// A standing quad facing -z, the object's upright card.
std::vector<std::uint8_t> CardMesh(std::int32_t material) {
  const float w = SampleInstallBuilder::kCardHalfWidth;
  const float h = SampleInstallBuilder::kCardHeight;
  return EntityResourceBuilder::Quad(
      {QyVector3(-w, 0.0f, 0.0f), QyVector3(-w, h, 0.0f), QyVector3(w, h, 0.0f), QyVector3(w, 0.0f, 0.0f)},
      QyVector3(0.0f, 0.0f, -1.0f), material);
}

// An untextured material of plain colour `rgb` (0xRRGGBB), named after
// `owner`.
DataPackageBuilder::Chunk PlainMaterial(const std::string& owner, std::uint32_t rgb) {
  const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
  DataPackageBuilder::Chunk chunk = MaterialChunk(
      SampleInstallBuilder::kPlainMaterialKey, QyVector4(channel(16), channel(8), channel(0), 1.0f), {}, 0);
  chunk.name = "Mat|" + owner;
  return chunk;
}

// A package of one entity, an upright card in `rgb`. A material goes
// before the meshes that name it: they find it among the definitions built
// so far.
std::vector<std::uint8_t> MeshModel(const std::string& name, std::uint32_t rgb) {
  DataPackageBuilder model;
  DataPackageBuilder::Chunk entity = DrawnEntityHeaderChunk(name);
  entity.resource = CardMesh(0);
  model.Add(PlainMaterial(name, rgb));
  model.Add(entity);
  return model.Build();
}

// An animation of one second on channel 0: a quarter turn about y and back,
// looping.
DataPackageBuilder::Chunk SpinChunk(const std::string& name) {
  const float s = 0.70710678f;
  DataPackageBuilder::Chunk chunk = AnimHeaderChunk(name, 0.0f, 1.0f, 1.0f, 1.0f, {0}, 0);
  chunk.resource = AnimStreamBlock(
      {TransformStream({0.0f, 0.5f, 1.0f}, {{0, 0, 0, 1}, {0, s, 0, s}, {0, 0, 0, 1}}, {0.0f, 0.0f, 0.0f})});
  return chunk;
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// The full-screen movies' layers: the logos layer the movie control would
// sit on and the covering layer that fades over it, both hidden.
void AddMovieLayers(ScreenFileWriter& screen) {
  for (const char* name : {"FEL_Logos_Layer", "LOG_LAYER"})
    screen.OpenLayer(name).Leaf("LayerVisible", "0").Close();
}

}  // namespace

SampleInstallBuilder::SampleInstallBuilder() {
  for (const Placed& placed : kPlaced)
    m_placed.push_back({placed.name, placed.name, placed.at[0], placed.at[2], placed.pan, true, 0, {}});
  // The main pack's first entry gives the program its build folder.
  AddPackEntry(kMainPack, std::string(kBuildFolder) + "\\Data\\global\\readme.txt",
               Bytes("sample installation\r\n"));
  AddPackEntry(kAudioPack, std::string(kBuildFolder) + "\\Data\\audio\\readme.txt",
               Bytes("sample sounds\r\n"));
  AddGlobalText(1, u"Loading", "S_LOADING");
  // The GUI's screen, its images and its font.
  AddGui();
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

void SampleInstallBuilder::AddGui() {
  const auto image = [this](const char* name, std::uint16_t width, std::uint16_t height) {
    DataPackageBuilder package;
    package.Add(TextureChunk(std::string("Tex|") + name, std::nullopt,
                             TextureImage(width, height, 1, 1, std::uint32_t{width} * height * 4u)));
    AddPackage(std::string(kGuiFolder) + name, package.Build());
  };
  image(kGuiPanelImage, 32, 16);
  image(kInteractMenuBackground, kInteractMenuSize, kInteractMenuSize);
  image(kInteractMenuButton, 16, 16);
  for (const char* name : kHackingImages) image(name, 32, 32);
  image("hacking_beam", 8, 32);
  // The font: a glyph of 8 x 12 pixels per character along the page's top
  // row, and one kerning pair.
  image(kGuiFontPage, 64, 32);
  AddDataFile(std::string(kGuiFolder) + kGuiFont + ".met",
              WriteGuiFontMet(GuiFontMetFor(kGuiFontCodes, kGuiFontPage, 8, 12, 64, 32)));
  AddDataFile(std::string(kGuiFolder) + kGuiFont + ".kp", WriteGuiFontKp({{'L', 'o', -1}}));

  // The screen: the layers the application drives, the cut-scene layer
  // holding an image and a text (hidden until a cut scene shows it, out of
  // the way of clicks), and the action menu's layer (hidden until the menu
  // opens).
  ScreenFileWriter screen;
  screen.Open("Gui").Leaf("GuiWidth", "1024").Leaf("GuiHeight", "768");
  screen.Values("Fonts", {kGuiFont}).Leaf("DefaultFont", kGuiFont);
  screen.Open("MainLayers");
  for (const char* name : {"FADEL_Root_Layer", "CN_LogoLayer", "INV_Root_Layer"}) {
    if (m_inventory && std::string(name) == "INV_Root_Layer") {
      AddInventoryLayer(screen);
      continue;
    }
    screen.OpenLayer(name).Leaf("LayerVisible", "0").Close();
  }
  AddSpeechMenuLayer(screen);
  // With the front end its own logos layers stand in their place, holding
  // the movie control.
  if (!m_frontEnd) AddMovieLayers(screen);
  screen.OpenLayer(kGuiLayer).Leaf("LayerVisible", "0").Leaf("IgnoreInput", "1");
  screen.OpenControl(kGuiPanelControl, "Image", 8, 720, 32, 16).Leaf("IgnoreInput", "1");
  screen.Values("Data", {kGuiPanelImage}).Close();
  screen.OpenControl(kGuiTextControl, "Text", 48, 720, 200, 24).Leaf("IgnoreInput", "1");
  screen.Values("Fonts", {kGuiFont}).Open("ValueIn").Link("Text", "\"S(S_LOADING)\"").Close().Close();
  screen.Close();
  // The speech line's layer: the subtitle in the speaker's colour.
  screen.OpenLayer(kSubtitleLayer).Leaf("LayerVisible", "0").Leaf("IgnoreInput", "1");
  screen.OpenControl(kSubtitleControl, "Text", 48, 680, 600, 24).Leaf("IgnoreInput", "1");
  screen.Values("Fonts", {kGuiFont})
      .Open("ValueIn")
      .Link("Text", "speech.text")
      .Link("Colour", "speech.colour");
  screen.Close().Close().Close();
  screen.OpenLayer(kInteractLayer).Leaf("LayerVisible", "0");
  screen.OpenControl(kInteractMenuControl, "ZORInteractionMenu", 0, 0, kInteractMenuSize, kInteractMenuSize);
  screen.Values("Data", {kInteractMenuBackground, kInteractMenuButton});
  screen.Open("Slots")
      .Link("OnAction", "INTERACT_CORE.OnAction")
      .Link("RightPressed", "INTERACT_CORE.OnClose");
  screen.Close().Close().Close();
  // The model screens' layers: the city map's and the manuscript's.
  for (const char* name :
       {"CITYMAP_Layer", "CITYMAP_text", "MANU_Root_Layer", "MANU_Text_Layer", "MANU_Exit_Layer"})
    screen.OpenLayer(name).Leaf("LayerVisible", "0").Close();
  // The hacking puzzle's layers (hidden until a script starts it) and the
  // editor's (shown only in debug mode).
  screen.OpenLayer("HACKL_Root_Layer").Leaf("LayerVisible", "0");
  screen.OpenLayer("HACKL_Game").Leaf("LayerVisible", "1");
  screen.OpenControl(kHackingGridControl, "Entry", 100, 100, 320, 384).Close();
  screen.Close();
  for (const char* name : {"HACKL_Popup", "HACKL_Failed", "HACKL_Complete"})
    screen.OpenLayer(name).Leaf("LayerVisible", "0").Close();
  screen.Close();
  screen.OpenLayer("HACK_Create_Root_Layer").Leaf("LayerVisible", "0");
  screen.OpenLayer("HACKL_Creation_Opts").Leaf("LayerVisible", "0").Close();
  screen.Close();
  if (m_frontEnd) AddFrontEndLayers(screen);
  if (m_pda) AddPdaLayers(screen);
  screen.Close();
  // The action menu's owner signals reach the menu's slots.
  screen.Open("GlobalEvents");
  for (const char* name : {"AddAction", "ClearActions", "SetPosition"}) {
    screen.Open("Event").Leaf("SignalOwner", "INTERACT_CORE").Leaf("SignalName", name);
    screen.Leaf("SlotOwner", kInteractMenuControl).Leaf("SlotName", name).Close();
  }
  // The cut-scene layer comes in and goes out with the cut scene's bars.
  for (const char* name : {"BringInBars", "BringInBarsInst", "BringOutBars", "BringOutBarsInst"}) {
    const bool in = std::string(name).rfind("BringIn", 0) == 0;
    screen.Open("Event").Leaf("SignalOwner", "CutScene").Leaf("SignalName", name);
    screen.Leaf("SlotOwner", kGuiLayer).Leaf("SlotName", in ? "ShowLayer" : "HideLayer").Close();
  }
  if (m_frontEnd) AddFrontEndEvents(screen);
  if (m_pda) AddPdaEvents(screen);
  if (m_conversation) AddSpeechMenuEvents(screen);
  if (m_inventory) AddInventoryEvents(screen);
  screen.Close();
  if (m_frontEnd) AddFrontEndScripts(screen);
  AddDataFile("./data/global/ui/Calvorn.xml", screen.Text());
}

void SampleInstallBuilder::AddSectionLogic() {
  const std::string global = "./data/global/logic/";
  const std::string section = std::string("./data/") + kSection + "/logic/";
  // "a_wait_for_event": a running process waits in it.
  const std::vector<unsigned char> code = ScriptAssembler().Call(0x1004, 0).Finish();
  const std::vector<std::uint8_t> wait(code.begin(), code.end());
  // The scope of the global variables also holds, for each set, the
  // location tag a script last put each object at (none yet).
  std::string remembered;
  for (const PlacedObject& placed : m_placed) remembered += "\tM:\t" + placed.name + " = \"\"\r\n";
  const std::string chapterPrefix = std::string(kSection) + "_" + kChapter + "_";
  std::string rememberedBlocks = BlockText(chapterPrefix + kSet, remembered);
  if (m_door) rememberedBlocks += BlockText(chapterPrefix + kSecondSet, remembered);
  AddDataFile(global + "music_definitions.txt",
              m_musicCatalogue.empty() ? BlockText("music", "\tI:\ttracks = 0\r\n") : m_musicCatalogue);
  AddDataFile(global + "sfx_list.txt", BlockText("sfx", "\tI:\tsounds = 0\r\n"));
  AddDataFile(global + "global_variables.txt",
              BlockText("global",
                        "\tB:\tis_new_chapter_or_set = FALSE\r\n\tB:\tpda_has_no_signal_strength = FALSE\r\n"
                        "\tI:\tsample_steps = 0\r\n\tI:\thacking_done = 0\r\n\tI:\thot_spot_action = 0\r\n"
                        "\tB:\tspeech_menu_event_flag = FALSE\r\n"
                        "\tI:\tdoor_armed = 0\r\n\tI:\tdoor_to_first = 0\r\n\tI:\tdoor_to_second = 0\r\n"
                        "\tI:\titem_declared = 0\r\n\tI:\titem_taken = 0\r\n\tI:\titem_examined = 0\r\n"
                        "\tI:\titem_used = 0\r\n\tB:\tinventory_nico_lid = FALSE\r\n"
                        "\tI:\tcity_map_picked = 0\r\n\tI:\trow_step = 0\r\n\tI:\trows_done = 0\r\n"
                        "\tI:\trow_result = 0\r\n") +
                  BlockText("inv_icon_text", "\tI:\tlid = 1\r\n") + rememberedBlocks);
  AddDataFile(global + "global_event_script.txt", BlockText("event_manager", CodeBlockText(wait)));
  AddDataFile(global + "global_initialisation.txt", std::string());
  AddDataFile(global + "HackGame/" + kHackingLayout + ".hp", HackingLayout().Bytes());
  AddDataFile(global + "notepad_data.txt", std::string());
  AddDataFile(global + "text_lookup.txt", std::string());
  AddDataFile(global + "ENGLISH/scene_list.txt", std::string());
  AddDataFile(section + "ENGLISH/scene_list.txt", std::string());
  AddDataFile(section + "mood_data.txt", std::string());
  AddDataFile(section + "anim_definitions.txt", std::string());
  const std::vector<unsigned char> texts = NumberedTextFile(u"1 sample\r\n");
  AddDataFile(section + "ENGLISH/text.txt", std::vector<std::uint8_t>(texts.begin(), texts.end()));

  // The player, a walking and agile actor, and two props; each has a model
  // and is active in the set.
  const std::string player = kPlayer;
  std::string objects;
  std::string variables;
  std::string runList;
  std::vector<std::string> active;
  for (const PlacedObject& placed : m_placed) {
    const std::string& name = placed.name;
    const bool isPlayer = name == player;
    objects += ObjectBlockText(name, placed.type != 0 ? placed.type
                                     : isPlayer       ? ZOR_LOBTYPE_PLAYER
                                                      : kPropType);
    std::string own =
        "\tS:\tloading_name_model = \"" + placed.model + "\"\r\n\tS:\tloading_name_animations = \"\"\r\n";
    // Every placed object says how near the player must come to use it;
    // scenery is for no use, from nowhere.
    own += placed.interactable ? "\tF:\tinteract_distance = 1.5\r\n" : "\tF:\tinteract_distance = 0.0\r\n";
    own += "\tF:\tinteract_height = 2.0\r\n\tI:\tauto_route = 1\r\n";
    if (!placed.interactable) own += "\tB:\tis_interactable = FALSE\r\n";
    if ((m_hotSpot && name == kHotSpot) || (m_inventory && name == kInventoryItem)) {
      const char* actionVariables[] = {"button_map_action", "button_map_special_1", "button_map_examine"};
      for (std::size_t i = 0; i < std::size(actionVariables); ++i) {
        own += std::string("\tI[2]:\t") + actionVariables[i] +
               "\r\n\t\t[0] = " + std::to_string(kHotSpotActions[i]) + "\r\n\t\t[1] = -1\r\n";
      }
    }
    own += placed.variables;
    if (isPlayer) {
      own += "\tI:\tscene_status = 0\r\n\tB:\tis_static_mode = FALSE\r\n\tS:\talias_name = \"nico\"\r\n" +
             StringArrayText("allowed_alias_names", {"nico"});
    }
    variables += BlockText(name, PositionedObjectVariables(0, own));
    runList += "\tB:\t" + name + " = TRUE\r\n";
    active.push_back(name);
  }
  AddDataFile(section + "object_list.txt", objects);
  WriteTypeScripts();
  std::string activation = StringArrayText(kSet, active);
  if (m_door) activation += StringArrayText(kSecondSet, {player});
  AddDataFile(section + "section_variables.txt", variables + BlockText("set_activation", activation));
  m_runList = runList;
  AddDataFile(section + kChapter + ".txt",
              BlockText("run_list", runList) + BlockText("event_manager", CodeBlockText(wait)));
}

void SampleInstallBuilder::WriteTypeScripts() {
  // Each object says it is ready for the chapter ("a_ready_for_change"),
  // which lets the chapter's event manager run, then waits.
  const std::vector<unsigned char> readyCode = ScriptAssembler().Call(0x2011, 0).Call(0x1004, 0).Finish();
  const std::vector<std::uint8_t> ready(readyCode.begin(), readyCode.end());
  std::set<std::int32_t> types = {ZOR_LOBTYPE_PLAYER, kPropType};
  for (const PlacedObject& placed : m_placed) {
    if (placed.type != 0) types.insert(placed.type);
  }
  std::string scripts;
  for (const std::int32_t type : types) {
    const auto own = m_typeScripts.find(type);
    scripts += BlockText("type" + std::to_string(type),
                         "\tI:\tlob_type = " + std::to_string(type) + "\r\n" +
                             CodeBlockText(own != m_typeScripts.end() ? own->second : ready));
  }
  AddDataFile(std::string("./data/") + kSection + "/logic/script_list.txt", scripts);
}

void SampleInstallBuilder::SetChapterScript(const std::vector<unsigned char>& code) {
  const std::string section = std::string("./data/") + kSection + "/logic/";
  AddDataFile(
      section + kChapter + ".txt",
      BlockText("run_list", m_runList) +
          BlockText("event_manager", CodeBlockText(std::vector<std::uint8_t>(code.begin(), code.end()))));
}

HackingLayoutWriter SampleInstallBuilder::HackingLayout() {
  // A start at (0, 0) facing right, a mirror at (3, 0) facing 4 that stops
  // the beam until it is turned once clockwise (to 5: down), and the end at
  // (3, 2).
  HackingLayoutWriter layout;
  layout.Cell(0, 0, 1, 2).Cell(3, 0, 5, 4).Cell(3, 2, 3, 0).TimeLimit(120);
  return layout;
}

SampleInstallBuilder& SampleInstallBuilder::StartHackingFromChapter() {
  // The chapter's event manager opens the hand-held device (which takes
  // the player's own input away), loads the layout, plays it until it is
  // over, notes that in "global.hacking_done", then waits.
  const std::vector<unsigned char> code = ScriptAssembler()
                                              .Call(0x4105, 0)
                                              .Op(106)
                                              .String(kHackingLayout)
                                              .Call(0x40DF, 1)
                                              .Call(0x40C0, 0)
                                              .Op(106)
                                              .String("global")
                                              .Op(106)
                                              .String("hacking_done")
                                              .Op(101)
                                              .F32(1.0f)
                                              .Call(0x101B, 3)
                                              .Call(0x1004, 0)
                                              .Finish();
  SetChapterScript(code);
  return *this;
}

SampleInstallBuilder& SampleInstallBuilder::WalkThePlayerFromChapter() {
  PlacedObject tag;
  tag.name = kWalkEndTag;
  tag.x = kWalkEnd[0];
  tag.z = kWalkEnd[2];
  m_tags.push_back(tag);
  AddSet();
  const std::vector<unsigned char> code = ScriptAssembler()
                                              .Op(106)
                                              .String(kPlayer)
                                              .Op(106)
                                              .String(kWalkEndTag)
                                              .Op(101)
                                              .I32(2)  // walking pace
                                              .Op(101)
                                              .F32(0.25f)
                                              .Call(0x40CA, 4)
                                              .Call(0x1004, 0)
                                              .Finish();
  SetChapterScript(code);
  return *this;
}

SampleInstallBuilder& SampleInstallBuilder::ShowCaptionFromChapter() {
  AddGlobalText(kCaptionNumber, kCaptionText, "");
  // Subtitles forced on ("a_force_subtitles"), whatever the player's
  // setting, then the caption.
  const std::vector<unsigned char> code = ScriptAssembler()
                                              .Op(101)
                                              .I32(1)
                                              .Call(0x4134, 1)
                                              .Op(101)
                                              .I32(kCaptionNumber)
                                              .Op(101)
                                              .I32(1)
                                              .Call(0x400D, 2)
                                              .Call(0x1004, 0)
                                              .Finish();
  SetChapterScript(code);
  return *this;
}

void SampleInstallBuilder::AddSet() {
  const std::string folder = std::string("./data/") + kSection + "/graphics/sets/" + kSet + "/";
  SetImageBuilder set = SetImageBuilder::Minimal();
  for (const std::vector<PlacedObject>* tags : {&m_placed, &m_tags}) {
    for (const PlacedObject& placed : *tags)
      set.tags.push_back({"LOCT_" + placed.name, placed.x, placed.y, placed.z, placed.pan, 0.0f, 0.0f});
  }
  // The camera above and behind the floor, looking along +z.
  set.cameras[0].x = kCamera[0];
  set.cameras[0].y = kCamera[1];
  set.cameras[0].z = kCamera[2];
  set.cameraAnimations = m_cameraAnimations;
  // Two lights: a warm one over the floor and a cool one to the side.
  SetImageBuilder::Light warm;
  warm.x = 4.0f, warm.y = 3.0f, warm.z = 4.0f, warm.colour = 0xFF80C0FFu, warm.range = 10.0f;
  SetImageBuilder::Light cool = warm;
  cool.x = -2.0f, cool.z = 6.0f, cool.colour = 0xFFFFC080u, cool.priority = 1;
  set.lights = {warm, cool};
  SetImageBuilder::Grid grid;
  grid.x = kBoxGridOrigin[0];
  grid.y = kBoxGridOrigin[1];
  grid.z = kBoxGridOrigin[2];
  grid.columns = 3;
  grid.cells = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  grid.name = kBoxGrid;
  set.grids = {grid};
  AddDataFile(folder + kSet + ".set", set.Build());
  // The grid's box and the hero's moves at it.
  AddBoxPuzzle();
  // The city map's model: a board with two places on it.
  AddPackage(std::string("data/global/graphics/objects/citymaps/") + kCityMapModel,
             InteractableModelPackage(std::string("QyEntity_Uid_") + kCityMapModel, 2.0f, 1.0f,
                                      {{kCityMapPlaces[0], 0.0f, 0.0f, 0.25f, true},
                                       {kCityMapPlaces[1], 1.5f, 0.0f, 0.25f, true}}));

  // The sector: its mesh and, under it, the floor's navigation mesh.
  DataPackageBuilder sector;
  DataPackageBuilder::Chunk floor = DrawnEntityHeaderChunk("QyEntity_Uid_SECTOR_0");
  const auto side = static_cast<float>(kFloorCells);
  floor.resource = EntityResourceBuilder::Quad({QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, side),
                                                QyVector3(side, 0.0f, side), QyVector3(side, 0.0f, 0.0f)},
                                               QyVector3(0.0f, 1.0f, 0.0f), 0);
  sector.Add(PlainMaterial("floor", kFloorColour));
  sector.Add(floor);
  DataPackageBuilder::Chunk nav = DataPackageBuilder::Header(QyMakeTag("QNDH"), "SECTOR_0/Nav", 1);
  nav.instanceSize = 96;
  nav.fields.assign(8, 0);
  // Every triangle of the floor is of its ground material (the top byte of
  // its surface flags).
  nav.resource = CollisionMeshBuilder::Grid(kFloorCells, kFloorCells)
                     .Channel(kSurfaceFlagsChannel,
                              std::vector<std::uint32_t>(2 * kFloorCells * kFloorCells, kFloorMaterial << 24))
                     .NavMesh({0, 0, 0, 0})
                     .Build();
  const auto first = static_cast<std::int32_t>(sector.Add(nav) + 1);
  for (DataPackageBuilder::Chunk chunk : m_sectorChunks) {
    if (chunk.parentIndex >= 0) chunk.parentIndex += first;
    sector.Add(chunk);
  }
  AddFloorArea(sector, kSet, m_sectorChunks.empty() ? -1 : first);
  AddPackage(std::string("data/") + kSection + "/graphics/sets/" + kSet + "/sector0", sector.Build());

  // The objects' models: a crate, a fan whose blade turns, and the player.
  AddPackage(ObjectModelPath("crate"), MeshModel("crate", kPlaced[1].colour));
  DataPackageBuilder fan;
  DataPackageBuilder::Chunk fanEntity = DrawnEntityHeaderChunk("fan");
  fanEntity.resource = CardMesh(0);
  fan.Add(PlainMaterial("fan", kPlaced[2].colour));
  fan.Add(fanEntity);
  DataPackageBuilder::Chunk blade =
      SkeletonChunk("fan_skeleton", {{"fan|hip", -1, 1, BindAt(0.0f, 1.0f, 0.0f)}});
  blade.parentIndex = 1;
  fan.Add(blade);
  fan.Add(SpinChunk("fan_spin"));
  AddPackage(ObjectModelPath("fan"), fan.Build());

  DataPackageBuilder hero;
  DataPackageBuilder::Chunk heroEntity = DrawnEntityHeaderChunk(kPlayer);
  heroEntity.resource = HeroMesh();
  hero.Add(PlainMaterial(kPlayer, kPlaced[0].colour));
  hero.Add(heroEntity);
  hero.Add(HeroFeetChunk(1));
  DataPackageBuilder::Chunk skeleton = SkeletonChunk(
      "hero_skeleton", {{"hero|hip", -1, 1, BindAt(0.0f, 1.0f, 0.0f)},
                        {"hero|head", 0, ZOR_BONE_HEAD, BindAt(0.0f, 1.7f, 0.0f)},
                        {"hero|eye", 1, ZOR_BONE_SECOND_JOINT, BindAt(0.0f, 1.75f, 0.1f)},
                        {"hero|look", 1, ZOR_BONE_LOOK, BindAt(0.0f, 1.75f, 0.2f)},
                        {"hero|neck", 0, ZOR_BONE_THIRD_JOINT, BindAt(0.0f, 1.5f, 0.0f)},
                        {"hero|left_toe", 0, ZOR_BONE_LEFT_TOE, BindAt(-0.2f, 0.0f, 0.1f)},
                        {"hero|right_toe", 0, ZOR_BONE_RIGHT_TOE, BindAt(0.2f, 0.0f, 0.1f)},
                        {"hero|left_upper_leg", 0, ZOR_BONE_LEFT_UPPER_LEG, BindAt(-0.2f, 0.9f, 0.0f)},
                        {"hero|left_lower_leg", 0, ZOR_BONE_LEFT_LOWER_LEG, BindAt(-0.2f, 0.5f, 0.0f)},
                        {"hero|left_foot", 0, ZOR_BONE_LEFT_FOOT, BindAt(-0.2f, 0.0f, 0.0f)},
                        {"hero|hands", 0, ZORActorAgile::kBoxBone, BindAt(0.0f, 1.0f, 0.3f)}});
  skeleton.parentIndex = 1;
  hero.Add(skeleton);
  hero.Add(SpinChunk("hero_walk"));
  AddPackage(ObjectModelPath(kPlayer), hero.Build());
  AddHeroAnimations();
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

SampleInstallBuilder& SampleInstallBuilder::AddEffects() {
  // In the sector's project file (see `WriteSectorProject`).
  const std::string sparks = kParticleSystem;
  const std::string emitter = sparks + "Emitter";
  const std::string type = sparks + "Type";
  // Enabled, updated and drawn: the flags a definition passes on.
  const std::string shown = ProjectElement("QyNodeBase", TextElement("m_uiBaseFlags", "00000181"));
  std::string elements = ProjectElement("DeQPAM:QPSD", TextElement("Name", sparks) + shown);
  elements += ProjectElement(
      "DeQPAM:QPED",
      TextElement("Name", emitter) + TextElement("QyParent", "QPAM?QPSD?" + sparks) + shown +
          ProjectElement("QyDefParticleEmitterNode",
                         TextElement("SpawnRatePps", "40.0") + TextElement("PosMin", "3.0 0.5 3.0") +
                             TextElement("PosMax", "5.0 1.5 4.0") + TextElement("VelMin", "0.5") +
                             TextElement("VelMax", "1.0") + TextElement("DirMin", "0.0 1.0 0.0") +
                             TextElement("DirMax", "0.0 1.0 0.0")));
  elements += ProjectElement(
      "DeQPAM:QPPS", TextElement("Name", type) + TextElement("QyParent", "QPAM?QPED?" + emitter) + shown +
                         ProjectElement("QyDefParticleNodeBase",
                                        TextElement("MinLife", "2.0") + TextElement("MaxLife", "2.0")) +
                         ProjectElement("QyDefStaticParticleNode", TextElement("SclMin", "0.1 0.1 0.1") +
                                                                       TextElement("SclMax", "0.1 0.1 0.1")));
  elements += ProjectElement("I-QPAM:QPSI", TextElement("Name", kParticleSystemInstance) +
                                                TextElement("Definition", sparks) + shown);
  elements += ProjectElement(
      "DeQPAM:QPRR",
      TextElement("Name", kRain) + shown +
          ProjectElement("QyDefTransformNode",
                         TextElement("xi", "0.3") + TextElement("zk", "0.3") + TextElement("TransX", "4.0") +
                             TextElement("TransY", "4.0") + TextElement("TransZ", "2.0")) +
          ProjectElement("QyDefRain", TextElement("Speed", "3.0") + TextElement("ScaleX", "0.02") +
                                          TextElement("ScaleY", "0.2")));
  elements += ProjectElement("I-QPAM:QPRr",
                             TextElement("Name", kRainInstance) + TextElement("Definition", kRain) + shown);
  // A system of `name`: its definition, one emitter per entry of `emitters`
  // (the emitter's fields, then its one particle type's tag and fields),
  // and its instance.
  struct Emitted {
    std::string emitterFields;
    std::string typeTag;
    std::string typeFields;
  };
  const auto system = [&](const std::string& name, const std::vector<Emitted>& emitters,
                          const std::string& children) {
    std::string made = ProjectElement("DeQPAM:QPSD", TextElement("Name", name) + shown);
    for (std::size_t i = 0; i < emitters.size(); ++i) {
      const std::string emitterName = name + "Emitter" + (i == 0 ? "" : std::to_string(i));
      made += ProjectElement(
          "DeQPAM:QPED", TextElement("Name", emitterName) + TextElement("QyParent", "QPAM?QPSD?" + name) +
                             shown + ProjectElement("QyDefParticleEmitterNode", emitters[i].emitterFields));
      made += ProjectElement("DeQPAM:" + emitters[i].typeTag,
                             TextElement("Name", name + "Type" + (i == 0 ? "" : std::to_string(i))) +
                                 TextElement("QyParent", "QPAM?QPED?" + emitterName) + shown +
                                 emitters[i].typeFields);
    }
    made += children;
    made += ProjectElement("I-QPAM:QPSI",
                           TextElement("Name", name + ":0") + TextElement("Definition", name) + shown);
    return made;
  };
  const auto life = [](const char* seconds) {
    return ProjectElement("QyDefParticleNodeBase",
                          TextElement("MinLife", seconds) + TextElement("MaxLife", seconds));
  };
  const auto size = [](const char* half) {
    const std::string v = std::string(half) + " " + half + " " + half;
    return ProjectElement("QyDefStaticParticleNode", TextElement("SclMin", v) + TextElement("SclMax", v));
  };
  // Basic particles let go over (7, 2, 3.5), pushed down by a directional
  // force (its z axis turned to -y) and stopped on a collision plane at
  // height 0.5 (its z axis turned to +y).
  elements += system(
      kFallingSystem,
      {{TextElement("SpawnRatePps", "20.0") + TextElement("PosMin", "6.5 2.0 3.0") +
            TextElement("PosMax", "7.5 2.5 4.0") + TextElement("VelMin", "0.0") +
            TextElement("VelMax", "0.0"),
        "QPPB", life("10.0") + size("0.05")}},
      ProjectElement(
          "DeQPAM:QPFL",
          TextElement("Name", std::string(kFallingSystem) + "Force") +
              TextElement("QyParent", std::string("QPAM?QPSD?") + kFallingSystem) + shown +
              ProjectElement("QyDefTransformNode", TextElement("yj", "0.0") + TextElement("yk", "1.0") +
                                                       TextElement("zj", "-1.0") + TextElement("zk", "0.0")) +
              ProjectElement("QyDefParticleForceBase",
                             TextElement("Force", "20.0") + TextElement("FalloffType", "00000000"))) +
          ProjectElement("DeQPAM:QPCP",
                         TextElement("Name", std::string(kFallingSystem) + "Floor") +
                             TextElement("QyParent", std::string("QPAM?QPSD?") + kFallingSystem) + shown +
                             ProjectElement("QyDefTransformNode",
                                            TextElement("yj", "0.0") + TextElement("yk", "-1.0") +
                                                TextElement("zj", "1.0") + TextElement("zk", "0.0") +
                                                TextElement("TransY", "0.5")) +
                             ProjectElement("QyDefParticleCollBase", TextElement("Type", "00000003"))));
  // The warm light as the engine sees it: the set's lights reach the
  // framework's objects only, so the sector's project places a point light
  // node of its own at (4, 3, 4) in the default scene, whose lights the
  // scene's particles and effects take while it draws.
  elements += ProjectElement(
      "DeQLIM:QDLN",
      TextElement("Name", kWarmLight) + shown +
          ProjectElement("QyDefTransformNode", TextElement("TransX", "4.0") + TextElement("TransY", "3.0") +
                                                   TextElement("TransZ", "4.0")) +
          ProjectElement("QyDefLightNode", TextElement("Type", "00000002") +
                                               TextElement("FalloffPower", "00000001") +
                                               TextElement("ColourR", "1.0") + TextElement("ColourG", "0.6") +
                                               TextElement("ColourB", "0.3") + TextElement("ColourA", "1.0") +
                                               TextElement("Radius", "6.0")));
  elements += ProjectElement(
      "I-QLIM:QSLN", TextElement("Name", kWarmLightInstance) + TextElement("Definition", kWarmLight) + shown);
  // Tracers and lit particles thrown out from under the warm light at
  // (4, 3, 4).
  const std::string thrown = TextElement("SpawnRatePps", "20.0") + TextElement("PosMin", "3.5 1.5 3.5") +
                             TextElement("PosMax", "4.5 2.0 4.5") + TextElement("VelMin", "1.0") +
                             TextElement("VelMax", "2.0") + TextElement("DirMin", "-1.0 0.0 -1.0") +
                             TextElement("DirMax", "1.0 1.0 1.0");
  elements +=
      system(kTrailSystem,
             {{thrown, "QPPT", life("1.5") + size("0.05")}, {thrown, "QPPL", life("1.5") + size("0.1")}}, "");
  // A system whose bursts wait for a trigger (one burst of 3 at the start),
  // and particles over (9, 1, 2) whose deaths place, trigger and update the
  // burst's emitter where they die.
  elements += system(kBurstSystem,
                     {{TextElement("ConstantSpawn", "00000000") + TextElement("SpawnRatePps", "3.0") +
                           TextElement("NumSpawnings", "00000001") + TextElement("PosMin", "0.0 0.0 0.0") +
                           TextElement("PosMax", "0.0 0.0 0.0"),
                       "QPPS", life("100.0") + size("0.05")}},
                     "");
  elements += system(kDyingSystem,
                     {{TextElement("SpawnRatePps", "10.0") + TextElement("PosMin", "8.5 1.0 1.5") +
                           TextElement("PosMax", "9.5 1.5 2.5") + TextElement("VelMin", "0.0") +
                           TextElement("VelMax", "0.0"),
                       "QPPG", life("0.3") + size("0.05")}},
                     "");
  elements += ProjectElement("I-QPAM:QPPg",
                             TextElement("Name", kDyingTypeInstance) +
                                 ProjectElement("QySgDeathTriggerParticleNode",
                                                TextElement("UpdateTriggerNode", "00000001") +
                                                    TextElement("TriggerNode1", kBurstEmitterInstance)));
  elements += ProjectElement("DeQMSX:QXSC", TextElement("Name", kArcCylinder) + shown);
  elements += ProjectElement("I-QMSX:QXSc", TextElement("Name", kArcCylinderInstance) +
                                                TextElement("Definition", kArcCylinder) + shown);
  // A lightning bolt from (-0.5, 3, 6) down to (1, 0.5, 6), shown for 100
  // seconds when struck, and a white screen flash fading over 2 seconds:
  // both idle (neither enabled, updated nor drawn) until triggered.
  const std::string idle = ProjectElement("QyNodeBase", TextElement("m_uiBaseFlags", "00000000"));
  elements += ProjectElement(
      "DeQMSX:QXLS",
      TextElement("Name", kLightning) + idle +
          ProjectElement("QyDefSfxLightningNode",
                         TextElement("StrikeRepeat", "00000000") + TextElement("StrikeLength", "100.0") +
                             TextElement("Thickness", "0.3") + TextElement("Jitter", "0.0") +
                             TextElement("Drift", "0.2")));
  elements += ProjectElement(
      "I-QMSX:QXLs",
      TextElement("Name", kLightningInstance) + TextElement("Definition", kLightning) + idle +
          ProjectElement("QySgSfxLightningNode", TextElement("NodeSpace", "00000000") +
                                                     TextElement("StartPoint", "-0.5 3.0 6.0") +
                                                     TextElement("EndPoint", "1.0 0.5 6.0")));
  elements += ProjectElement("DeQMSX:QXSF",
                             TextElement("Name", kScreenFlash) + idle +
                                 ProjectElement("QyDefSfxScreenFlash", TextElement("FlashLength", "2.0")));
  elements += ProjectElement("I-QMSX:QXSf", TextElement("Name", kScreenFlashInstance) +
                                                TextElement("Definition", kScreenFlash) + idle);
  m_effectsProject = elements;
  WriteSectorProject();
  return *this;
}

void SampleInstallBuilder::WriteSectorProject() {
  // The program loads the project in place of the sector's package, which
  // it names first, so the floor loads as before.
  const std::string folder = std::string("data/") + kSection + "/graphics/sets/" + kSet + "/";
  AddDataFile(folder + "sector0.qvp",
              ProjectDocument(ProjectElement("DeQFIM:QMDF", TextElement("Name", folder + "sector0")) +
                              m_effectsProject + m_ambientProject + m_postEffectProject));
}

SampleInstallBuilder& SampleInstallBuilder::AddAmbient() {
  // The light source, in the default scene and in no area; falloff power 0
  // leaves it unattenuated by its distance from the camera.
  const std::string shown = ProjectElement("QyNodeBase", TextElement("m_uiBaseFlags", "00000181"));
  char colour[64];
  std::snprintf(colour, sizeof colour, "%f %f %f 1.0", static_cast<double>(kAmbientColour[0]),
                static_cast<double>(kAmbientColour[1]), static_cast<double>(kAmbientColour[2]));
  m_ambientProject = ProjectElement(
      "DeQABM:QABO",
      TextElement("Name", kAmbientLight) + shown +
          ProjectElement("QyDefTransformNode", TextElement("TransX", "4.0") + TextElement("TransY", "1.0") +
                                                   TextElement("TransZ", "4.0")) +
          ProjectElement("QyDefAmBXLiteObjectNode",
                         TextElement("Category", "00000002") + TextElement("FalloffType", "00000000") +
                             TextElement("FalloffPower", "00000000") + TextElement("Values", colour)));
  m_ambientProject += ProjectElement("I-QABM:QABo", TextElement("Name", kAmbientLightInstance) +
                                                        TextElement("Definition", kAmbientLight) + shown);
  WriteSectorProject();

  // The camera's area: a scene of its own (the package's scenes join the
  // window's scene roots) holding one area without portals.
  const DataPackageBuilder::Chunk scene = SceneChunk(kCameraScene);
  const DataPackageBuilder::Chunk area = AreaChunk(kCameraArea, 0, kCameraAreaMin, kCameraAreaMax);
  m_sectorChunks = {scene, area};
  AddSet();
  return *this;
}

SampleInstallBuilder& SampleInstallBuilder::TriggerEffectsFromChapter() {
  // "a_qy_on_trigger_sfx" on the bolt and on the flash, then the wait.
  const std::vector<unsigned char> code = ScriptAssembler()
                                              .Op(106)
                                              .String(kLightningInstance)
                                              .Call(0x410F, 1)
                                              .Op(106)
                                              .String(kScreenFlashInstance)
                                              .Call(0x410F, 1)
                                              .Call(0x1004, 0)
                                              .Finish();
  SetChapterScript(code);
  return *this;
}

SampleInstallBuilder& SampleInstallBuilder::AddFrontEnd() {
  m_frontEnd = true;
  AddGui();
  AddFrontEndFiles();
  return *this;
}

SampleInstallBuilder& SampleInstallBuilder::QuitWhenTheMainMenuOpens() {
  m_quitWhenTheMainMenuOpens = true;
  return AddFrontEnd();
}

void SampleInstallBuilder::AddFrontEndLayers(ScreenFileWriter& screen) const {
  // The menus: hidden until the front end opens them; the main menu's page
  // holds its "New game" entry, a button whose release starts the game.
  screen.OpenLayer(kFrontEndRootLayer).Leaf("LayerVisible", "0");
  screen.OpenLayer(kMainMenuLayer).Leaf("LayerVisible", "0");
  screen.OpenControl(kMainMenuNewGame, "Button", 400, 300, 200, 24);
  screen.Values("Fonts", {kGuiFont}).Open("ValueIn").Link("Text", "\"S(S_NEW_GAME)\"").Close().Close();
  screen.OpenControl(kMainMenuLoad, "Button", 400, 340, 200, 24).Values("Fonts", {kGuiFont}).Close();
  screen.Close();
  // The load and save pages, each a list of the saved games.
  for (const char* list : {kLoadListControl, kSaveListControl}) {
    screen.OpenLayer(std::string(list) + "_Layer").Leaf("LayerVisible", "0");
    screen.OpenControl(list, "ZORSaveLoadList", 100, 100, 600, 500).Values("Fonts", {kGuiFont}).Close();
    screen.Close();
  }
  // The pause menu's page: a button for each list's page, right of them.
  screen.OpenLayer(kPauseLayer).Leaf("LayerVisible", "0");
  for (const auto& [button, y] :
       {std::pair{kPauseSave, 300}, std::pair{kPauseLoad, 340}, std::pair{kPauseOptions, 380},
        std::pair{kPauseResume, 420}, std::pair{kPauseQuitToMain, 460}, std::pair{kPauseQuit, 500}}) {
    screen.OpenControl(button, "Button", 750, y, 200, 24).Values("Fonts", {kGuiFont}).Close();
  }
  AddPauseExtrasButton(screen);
  screen.Close();
  // The extras page's level select: a list of the level file's levels.
  screen.OpenLayer(kExtrasLayer).Leaf("LayerVisible", "0");
  screen.OpenControl(kExtrasLevelList, "ListBox", 100, 100, 400, 300).Values("Fonts", {kGuiFont}).Close();
  AddExtrasWebButtons(screen);
  screen.Close();
  AddFrontEndTitleAndOptions(screen);
  screen.Close();
  // The logos: the movie control under the fade layer, which fades in while
  // an item plays (an eighth of a second) and out between items. The movie's
  // end ends its item; the fade layer's end of fading out starts the next.
  screen.OpenLayer("FEL_Logos_Layer").Leaf("LayerVisible", "1");
  screen.OpenLayer(kLogoFadeLayer).Leaf("LayerVisible", "0").Leaf("DeltaAlpha", "2040");
  screen.Open("SignalsSent").Link("FullyFadedOut", "LOGOS.NextLogo").Close();
  screen.OpenControl(kLogoMovieControl, "Movie", 0, 0, 1024, 768).Leaf("IgnoreInput", "1");
  screen.Open("Slots").Link("MovieFinished", "LOGOS.StartMoveNextLogo").Close().Close();
  screen.Close().Close();
}

void SampleInstallBuilder::AddFrontEndEvents(ScreenFileWriter& screen) const {
  // The main menu's entries reach the front end's commands.
  screen.Open("Event").Leaf("SignalOwner", kMainMenuNewGame).Leaf("SignalName", "left_released");
  screen.Leaf("SlotOwner", "FE").Leaf("SlotName", "GotoNewGame").Close();
  // The saved games reach the lists.
  for (const auto& [signal, list] :
       {std::pair{"SendLoad", kLoadListControl}, std::pair{"SendSave", kSaveListControl}}) {
    screen.Open("Event").Leaf("SignalOwner", "FE_LoadSave").Leaf("SignalName", signal);
    screen.Leaf("SlotOwner", list).Leaf("SlotName", "HandleMessage").Close();
  }
  // The pause menu opens its page; its buttons open the lists' pages, and a
  // row chosen in a list saves or loads.
  const auto link = [&](const std::string& signalOwner, const char* signal, const std::string& slotOwner,
                        const char* slot) {
    screen.Open("Event").Leaf("SignalOwner", signalOwner).Leaf("SignalName", signal);
    screen.Leaf("SlotOwner", slotOwner).Leaf("SlotName", slot).Close();
  };
  link("FE", "ShowPauseMenu", kPauseLayer, "ShowLayer");
  const std::string saves = std::string(kSaveListControl) + "_Layer";
  const std::string loads = std::string(kLoadListControl) + "_Layer";
  link(kPauseSave, "left_released", saves, "ShowLayer");
  link(kPauseSave, "left_released", loads, "HideLayer");
  link(kPauseLoad, "left_released", loads, "ShowLayer");
  link(kPauseLoad, "left_released", saves, "HideLayer");
  // Each opening of the menus starts without a list's page.
  link("FE", "HideMenu", saves, "HideLayer");
  link("FE", "HideMenu", loads, "HideLayer");
  link(kPauseResume, "left_released", "FE", "ReturnToGame");
  link(kPauseQuitToMain, "left_released", "FE", "QuitToMain");
  link(kPauseQuit, "left_released", "FE", "GotoQuit");
  link(kMainMenuLoad, "left_released", loads, "ShowLayer");
  link(kSaveListControl, "OnSelectRow", "FE_LoadSave", "SaveGame");
  link(kLoadListControl, "OnSelectRow", "FE_LoadSave", "LoadGame");
  // The extras' levels reach the level select.
  screen.Open("Event").Leaf("SignalOwner", "FE_Extras").Leaf("SignalName", "SendScene");
  screen.Leaf("SlotOwner", kExtrasLevelList).Leaf("SlotName", "HandleMessage").Close();
  screen.Open("Event").Leaf("SignalOwner", "FE_Extras").Leaf("SignalName", "ShowLevelSelect");
  screen.Leaf("SlotOwner", kExtrasLevelList).Leaf("SlotName", "EnableVisible").Close();
  AddFrontEndTitleEvents(screen);
  if (m_quitToANewGameByKeys) {
    screen.Open("Event").Leaf("SignalOwner", "FE").Leaf("SignalName", "ShowPauseMenu");
    screen.Leaf("SlotOwner", "RunScript").Leaf("SlotName", "FE_Show_Pause").Close();
  }
  // The logo manager's commands reach the movie control.
  for (const auto& [signal, slot] :
       {std::pair{"ChangeVideo", "ChangeMovie"}, std::pair{"PlayVideo", "Play"}}) {
    screen.Open("Event").Leaf("SignalOwner", "LOGOS").Leaf("SignalName", signal);
    screen.Leaf("SlotOwner", kLogoMovieControl).Leaf("SlotName", slot).Close();
  }
}

void SampleInstallBuilder::AddFrontEndScripts(ScreenFileWriter& screen) const {
  screen.Open("Scripts");
  GuiScriptWriter showMain;
  showMain.Call("Event", "SetGlobal", {GuiScriptWriter::String("fe_state"), GuiScriptWriter::Int(1)});
  showMain.Call("Layer", "SetVisible", {GuiScriptWriter::String(kMainMenuLayer), GuiScriptWriter::Int(1)});
  if (m_quitWhenTheMainMenuOpens)
    showMain.Call("Event", "ExecuteSlot",
                  {GuiScriptWriter::String("FE"), GuiScriptWriter::String("GotoQuit")});
  if (m_quitToANewGameByKeys)
    showMain.Call("Event", "ExecuteSlot",
                  {GuiScriptWriter::String("FE"), GuiScriptWriter::String("GotoNewGame")});
  screen.Script("FE_Show_Main", showMain.Text());
  if (m_quitToANewGameByKeys) AddQuitToMainScripts(screen);
  screen.Close();
}

void SampleInstallBuilder::AddFrontEndFiles() {
  AddGlobalText(2, u"New game", "S_NEW_GAME");
  AddGlobalText(3, kExtrasLevelName, kExtrasLevelKey);
  m_spanishTexts[2] = kNewGameInSecondLanguage;
  const std::vector<unsigned char> sectionTexts = NumberedTextFile(u"1 sample\r\n");
  AddDataFile(std::string("./data/") + kSection + "/logic/" + kSecondLanguageFolder + "/text.txt",
              std::vector<std::uint8_t>(sectionTexts.begin(), sectionTexts.end()));
  // The legal notice: a still found by name in the GUI's folder.
  DataPackageBuilder still;
  still.Add(TextureChunk(std::string("Tex|") + kLegalNotice, std::nullopt,
                         TextureImage(32, 16, 1, 1, 32 * 16 * 4)));
  AddPackage(std::string(kGuiFolder) + kLegalNotice, still.Build());
  // The first logo movie, uncompressed.
  AviBuilder movie;
  movie.width = 16;
  movie.height = 16;
  movie.frames = kLogoMovieFrames;
  movie.framesPerSecond = 10;
  AddDataFile(std::string(kGuiFolder) + kLogoMovie + ".avi", movie.Build());
  // The menus' sounds: a tenth of a second of a tone each.
  for (const char* sound : kFrontEndSounds)
    AddDataFile(FrontEndSoundFile(sound),
                WaveWriter::Pcm16File(22050, 1, WaveWriter::Sine(22050, 1, 2205, 440.0)));
  // The scene behind the menus.
  AddDataFile(ZORFrontEndScene::kSceneFile, FrontEndWorkspace());
  AddPackage("data/global/graphics/objects/fe_scene/fe_scene_content", FrontEndScenePackage());
  AddFrontEndTitleImages();
}

std::string SampleInstallBuilder::FrontEndWorkspace() {
  const std::string shown = ProjectElement("QyNodeBase", TextElement("m_uiBaseFlags", "00000181"));
  std::string elements = ProjectElement(
      "DeQFIM:QMDF", TextElement("Name", "data/global/graphics/objects/fe_scene/fe_scene_content"));
  elements += ProjectElement("I-QARM:QSAN", TextElement("Name", kFrontEndAreaInstance) +
                                                TextElement("Definition", kFrontEndArea) + shown);
  elements += ProjectElement("I-QCAM:QCIN", TextElement("Name", kFrontEndCameraInstance) +
                                                TextElement("Definition", kFrontEndCamera) + shown);
  // The menus' sounds: a definition of each wave file and the runtime node
  // the sound callback finds by name, idle (not enabled) until played.
  const std::string idle = ProjectElement("QyNodeBase", TextElement("m_uiBaseFlags", "00000000"));
  for (const char* sound : kFrontEndSounds) {
    elements += ProjectElement(
        "DeQAUM:QAUD",
        TextElement("Name", sound) +
            ProjectElement("QyDefAudioNode", TextElement("AudioFilename", FrontEndSoundFile(sound))));
    elements += ProjectElement("I-QAUM:QAUI", TextElement("Name", std::string(sound) + ":0") +
                                                  TextElement("Definition", sound) + idle);
  }
  return ProjectDocument(elements);
}

std::string SampleInstallBuilder::ExtrasLevelFile() {
  // The sample's level under its text key; a section without a set and
  // one whose set leads out of its folder are no levels.
  return std::string("[") + kExtrasLevelKey + "]\r\nsection=" + kSection + "\r\nchapter=" + kChapter +
         "\r\nset=" + kSet + "\r\n[S_LEVEL_UNFINISHED]\r\nsection=" + kSection + "\r\nchapter=" + kChapter +
         "\r\n[S_LEVEL_ELSEWHERE]\r\nsection=" + kSection + "\r\nchapter=" + kChapter + "\r\nset=../" + kSet +
         "\r\n";
}

std::string SampleInstallBuilder::FrontEndSoundFile(const std::string& sound) {
  return "data/global/audio/frontend/" + sound + ".wav";
}

std::vector<std::uint8_t> SampleInstallBuilder::FrontEndScenePackage() {
  DataPackageBuilder package;
  // An area of 20 m each way around the origin, tagged as the scene's
  // content.
  DataPackageBuilder::Chunk area = DataPackageBuilder::Header(QyMakeTag("QMAH"), kFrontEndArea);
  area.secondName = "fe_scene";
  area.instanceSize = 232;
  for (int box = 0; box < 2; ++box) {
    for (int axis = 0; axis < 3; ++axis) PutF32(area.fields, 32 * box + 4 * axis, -10.0f);
    for (int axis = 0; axis < 3; ++axis) PutF32(area.fields, 32 * box + 16 + 4 * axis, 10.0f);
  }
  package.Add(area);
  // The camera, 5 m back from the origin: a vertical and horizontal field
  // of 60 degrees, near 0.1 and far 100, no animation channel.
  DataPackageBuilder::Chunk camera = DataPackageBuilder::Header(QyMakeTag("QCEH"), kFrontEndCamera);
  camera.secondName = "fe_scene_camera";
  camera.instanceSize = 184;
  const float lens[4] = {60.0f, 60.0f, 0.1f, 100.0f};
  for (int i = 0; i < 4; ++i) PutF32(camera.fields, 96 - 88 + 4 * i, lens[i]);
  for (int i = 0; i < 16; ++i) PutF32(camera.fields, 116 - 88 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
  PutF32(camera.fields, 116 - 88 + 4 * 14, -5.0f);
  PutU32(camera.fields, 180 - 88, 0xFFFFFFFFu);
  package.Add(camera);
  return package.Build();
}

SampleInstallBuilder& SampleInstallBuilder::AddCrateCopies(std::uint32_t count) {
  // In rows across the floor, between the cells' corners.
  for (std::uint32_t i = 0; i < count; ++i) {
    const float x = 0.25f + static_cast<float>(i % 64) * (static_cast<float>(kFloorCells) / 64.0f);
    const float z = 0.25f + static_cast<float>((i / 64) % 64) * (static_cast<float>(kFloorCells) / 64.0f);
    m_placed.push_back({"crate_" + std::to_string(i), "crate", x, z, 0.0f, false, 0, {}});
  }
  AddSectionLogic();
  AddSet();
  return *this;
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

std::string SampleInstallBuilder::ObjectModelPath(const std::string& object) {
  return std::string("data/") + kSection + "/graphics/objects/" + object + "/" + object;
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
    if (m_frontEnd) {
      // The front end's second language: the same texts, with its own for
      // the menus' entries.
      std::u16string spanish;
      for (const auto& [number, text] : m_globalTexts) {
        const std::string digits = std::to_string(number);
        spanish.append(digits.begin(), digits.end());
        spanish += u' ';
        const auto own = m_spanishTexts.find(number);
        spanish += own != m_spanishTexts.end() ? own->second : text;
        spanish += u"\r\n";
      }
      const std::vector<unsigned char> spanishTable = NumberedTextFile(spanish);
      entries[StoredName(std::string("./data/global/logic/") + kSecondLanguageFolder + "/text.txt")] =
          std::vector<std::uint8_t>(spanishTable.begin(), spanishTable.end());
    }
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
  // The extras' level file is read loose from the installation.
  if (m_frontEnd) {
    const std::string levels = ExtrasLevelFile();
    std::error_code failed;
    std::filesystem::create_directories(folder + "/System", failed);
    FILE* file = std::fopen((folder + "/" + kExtrasLevelFilePath).c_str(), "wb");
    if (!file) return -1;
    const bool written = std::fwrite(levels.data(), 1, levels.size(), file) == levels.size();
    if (std::fclose(file) != 0 || !written) return -1;
  }
  return total;
}
