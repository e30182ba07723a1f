/*
 * Builds a small game in memory for save tests, moves it away from its starting state and turns it
 * into save bytes. The constructor writes the state variables as named-data text, has the core
 * make its logic objects, then fills the inventories, notepads, path nodes and bird positions.
 * Play changes those parts, SaveBody writes the image, and ForgetSavedState clears part of the
 * state. The core decides which header keys a save gets and, on a chapter change, which parts come
 * back from it. Variables and objects meet by name, so both sides must number objects alike.
 */
#include "tests/support/SaveGameWorld.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORPathFinder.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORNotepadManager.h"
#include "game/logic/ZORLogicObject.h"
#include "game/puzzles/ZORBoxObject.h"
#include "game/puzzles/ZORBoxPuzzleManager.h"
#include "game/saves/ZORSaveGame.h"
#include "tests/support/BirdWorld.h"
#include "tests/support/LogicObjectTypes.h"
#include "tests/support/MusicCatalogueText.h"
#include "tests/support/MusicStateBuilder.h"
#include "tests/support/PathFileBuilder.h"
#include "tests/support/SetImageBuilder.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQSaveGameImage.h"

namespace {
// MakeObjects counts ids from m_numCompulsoryProcs, while the constructor names the variable
// scopes from this number. The two must be equal, or object_10's variables would belong to no
// object or to the wrong one.
constexpr std::uint32_t kFirstGameObject = 10;
constexpr std::int32_t kAgileActorType = 0xF0006;
constexpr std::int32_t kBirdType = 0x70021;
constexpr std::int32_t kMultiPositionPropType = 0x21000E;
constexpr std::int32_t kBoxPuzzleType = 32;
// Adds a scope read from named-data text that saves do not keep.
void AddUnsavedScope(XQStateVariables& variables, const char* scope, const std::string& text) {
  auto store = std::make_unique<XQNamedDataStore>();
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  store->TextRead(stream);
  variables.OpenScope(scope, nullptr);
  // release() hands the store over to the variables, so the unique_ptr no longer frees it. The
  // scope must be open at this point for the store to land in it.
  variables.AddDataStore(store.release());
  variables.CloseScope();
}

// The music catalogue, as the game loads it with its section (not saved):
// added when scope "music" is missing.
void AddMusicCatalogue(XQStateVariables& variables) {
  // This guard makes repeated calls harmless: the constructor adds the scope, and each chapter
  // change calls here again.
  if (variables.GetScopeDataStore("music")) return;
  const std::string music = "{music}\r\n" + NamedDataTexts("music_tags", {"calm", "chase"}) +
                            NamedDataTexts("music_filenames", {"calm.mp3", "chase.mp3"}) +
                            NamedDataNumbers("I", "music_num_layers", {"1", "2"}) + "{\\music}\r\n";
  AddUnsavedScope(variables, "music", music);
}

// The notepads' entries (text indices), as the game loads them with its
// data (not saved): the diary takes five, the clues and letters two each.
// Added when scope "notepad_data" is missing.
void AddNotepadData(XQStateVariables& variables) {
  // Play relies on these numbers: it puts 7 and 3 (seen_a and seen_b) into the diary, and 11
  // (letter_a) as an entry from the letters.
  if (variables.GetScopeDataStore("notepad_data")) return;
  const std::string text =
      "{notepad_text_diary}\r\n\tI:\tseen_a = 7\r\n\tI:\tseen_b = 3\r\n"
      "\tI:\tseen_c = 20\r\n\tI:\tseen_d = 21\r\n\tI:\tseen_e = 22\r\n"
      "{\\notepad_text_diary}\r\n"
      "{notepad_text_clues}\r\n\tI:\tclue_a = 30\r\n\tI:\tclue_b = 31\r\n"
      "{\\notepad_text_clues}\r\n"
      "{notepad_text_letters}\r\n\tI:\tletter_a = 11\r\n\tI:\tletter_b = 12\r\n"
      "{\\notepad_text_letters}\r\n";
  AddUnsavedScope(variables, "notepad_data", text);
}

}  // namespace

SaveGameCore::SaveGameCore(XQLogic* logic, std::uint32_t numObjects, std::uint32_t numPositioned,
                           std::uint32_t numAgile, std::uint32_t numMultiPosition)
    : ZORLogicCore(logic),
      m_numObjects(numObjects),
      m_numPositioned(numPositioned),
      m_numAgile(numAgile),
      m_numMultiPosition(numMultiPosition) {}

std::string SaveGameCore::ObjectName(std::uint32_t id) {
  return "object_" + std::to_string(id);
}

namespace {
// Only the key's presence counts; its value is not looked at.
bool HoldsKey(XQNamedDataStore& header, const char* key) {
  return header.GetVar("header", key, XQ_NDT_NO_TYPE_SET) != nullptr;
}
}  // namespace

// NOLINTBEGIN(bugprone-parent-virtual-call)
void SaveGameCore::SaveSectionName() {
  // Calls XQLogicCore's version directly, passing over ZORLogicCore, so the game's keys are
  // written only when gameHeaderKeys is set, as AddBoxPuzzle does.
  XQLogicCore::SaveSectionName();
  XQNamedDataStore* header = GetLogicModule()->GetSaveRestoreHeader();
  if (gameHeaderKeys && header) SaveGameHeaderKeys(*header);
}

void SaveGameCore::RestoreSectionName() {
  XQLogicCore::RestoreSectionName();
  XQNamedDataStore* header = GetLogicModule()->GetSaveRestoreHeader();
  // The header itself decides here, not gameHeaderKeys, so a save made without the game's keys is
  // still restored as a plain one.
  if (header && HoldsKey(*header, "memory_save_safe_locator")) RestoreGameHeaderKeys(*header);
}

bool SaveGameCore::IsRestorableHeader(XQNamedDataStore& header) const {
  if (!XQLogicCore::IsRestorableHeader(header)) return false;
  // Either key alone is enough to put the header to the game's check; with neither, the base check
  // decides.
  const bool gameKeys = HoldsKey(header, "memory_save_safe_locator") || HoldsKey(header, "num_box_puzzles");
  return !gameKeys || IsRestorableGameHeader(header);
}
// NOLINTEND(bugprone-parent-virtual-call)

void SaveGameCore::ChangeChapterOrSet(std::int32_t mode) {
  // Each mode is kept in call order. Puzzle states are stored first, while the old set is still
  // named, and applied only after the objects and their scopes are sure to exist.
  changes.push_back(mode);
  ClearForcedParameters();
  if (!GetBaseSetName().empty()) StoreBoxPuzzleStates();
  // The constructor has already made the objects, so this acts only when the core has no game
  // processes left.
  if (GetNumGameProcesses() == 0) MakeObjects();
  AddMusicCatalogue(*GetStateVariables());
  AddNotepadData(*GetStateVariables());
  ApplyBoxPuzzleStates();
  // Both restores need mode 2 and their own key, so a save without puzzles still gets its poses
  // back.
  XQNamedDataStore* header = GetLogicModule()->GetSaveRestoreHeader();
  // The game's order: the saved poses, then the puzzles.
  if (mode == 2 && header && HoldsKey(*header, "object_names")) RestoreOverridePoses();
  if (mode == 2 && header && HoldsKey(*header, "num_box_puzzles")) RestoreBoxPuzzles();
}

void SaveGameCore::MakeObjects() {
  AllocGameRunList(m_numObjects);
  for (std::uint32_t i = 0; i < m_numObjects; ++i) {
    XQRunListEntry& entry = m_gameRunList[m_numGameProcs];
    // The run list index and the id both come from m_numGameProcs, which goes up only at the end
    // of the pass, once the entry is complete.
    const std::uint32_t id = m_numCompulsoryProcs + m_numGameProcs;
    const std::string name = ObjectName(id);
    entry.process.Assign(static_cast<std::int32_t>(id));
    // Positioned objects come first, with birds at their end; box puzzle objects end the whole
    // list. With 8 objects, 5 positioned, 2 agile, 1 multi-position, 1 bird and 2 box puzzle
    // objects, 0 and 1 are agile, 2 is multi-position, 3 a prop, 4 a bird, 5 has type 0, and 6 and
    // 7 are box puzzles. The constructor's text uses the same ranges, so change them together.
    const bool bird = i < m_numPositioned && i + numBirds >= m_numPositioned;
    const bool boxPuzzle = i >= m_numPositioned && i + numBoxPuzzleObjects >= m_numObjects;
    std::int32_t type = boxPuzzle                             ? kBoxPuzzleType
                        : i >= m_numPositioned                ? 0
                        : bird                                ? kBirdType
                        : i < m_numAgile                      ? kAgileActorType
                        : i < m_numAgile + m_numMultiPosition ? kMultiPositionPropType
                                                              : kPropType;
    if (playerAndPartner && type == kAgileActorType && i < 2)
      type = i == 0 ? ZOR_LOBTYPE_PLAYER : ZOR_LOBTYPE_PARTNER;
    // The local name ends with this pass, so the object is given the pooled string instead.
    entry.process.SetLob(CreateNewLogicObject(&entry.process, type, PoolString(name.c_str())));
    entry.process.SetStatus(RS_STOPPED);
    ++m_numGameProcs;
  }
  GetEventGenerator()->SetNumLogicObjects(m_numCompulsorySlots + m_numGameProcs);
}

// Until Play fills `playing` it is empty, and this returns false with the record untouched. A
// state of any other wrong size is refused the same way, which keeps the copy within the array.
bool ScriptedMusicSystem::GetCurrentMusicState(unsigned char (&record)[kMusicStateSize]) {
  if (playing.size() != kMusicStateSize) return false;
  std::copy(playing.begin(), playing.end(), record);
  return true;
}

SaveGameWorld::SaveGameWorld(std::uint32_t numObjects, std::uint32_t numPositioned, std::uint32_t numAgile,
                             std::uint32_t numMultiPosition, bool playerAndPartner, std::uint32_t numBirds,
                             std::uint32_t numBoxPuzzleObjects)
    : m_logic(std::make_unique<SaveGameLogic>(&m_objects, numObjects, numPositioned, numAgile,
                                              numMultiPosition)) {
  m_logic->numBirds = numBirds;
  m_logic->Init();
  SaveGameCore& core = Core();
  core.SetSectionName("paris");

  // The variables first: the characters' typed parts read their model names
  // when they are made.
  std::string text = "{global}\r\n";
  // The inventory names follow inventory_<inventory>_<item> and must match the items declared
  // below; the watched ones are for Play's events.
  for (const char* name :
       {"inventory_bag_key", "inventory_bag_map", "inventory_case_coin", "watched_a", "watched_b"}) {
    text += std::string("\tB:\t") + name + " = FALSE\r\n";
  }
  text += "{\\global}\r\n";
  // The smaller count is taken so that no scope is written for an object that will not be made.
  for (std::uint32_t i = 0; i < std::min(numObjects, numPositioned); ++i) {
    const std::string name = SaveGameCore::ObjectName(kFirstGameObject + i);
    text += "{" + name + "}\r\n";
    for (const char* variable : {"position_x", "position_y", "position_z", "pan", "tilt", "roll"}) {
      text += std::string("\tF:\t") + variable + " = 0.0\r\n";
    }
    if (i < numAgile) text += "\tS:\tloading_name_model = \"" + name + "\"\r\n";
    if (i + numBirds >= numPositioned)
      text += "\tS:\tloading_name_model = \"bird\"\r\n" + BirdVariableLines();
    text += "\tB:\tis_position_valid = FALSE\r\n{\\" + name + "}\r\n";
  }
  // Starts at the first box puzzle object: with 8 objects, 5 positioned and 2 puzzles, max(5, 8 -
  // 2) is 6. The inner min keeps the unsigned subtraction from wrapping when more puzzles than
  // objects are asked for.
  for (std::uint32_t i = std::max(numPositioned, numObjects - std::min(numObjects, numBoxPuzzleObjects));
       i < numObjects; ++i) {
    const std::string name = SaveGameCore::ObjectName(kFirstGameObject + i);
    text += "{" + name + "}\r\n\tS:\tbox_puzzle_name = \"yard\"\r\n\tM:\tbox_state = \"0000\"\r\n{\\" + name +
            "}\r\n";
  }
  auto store = std::make_unique<XQNamedDataStore>();
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  store->TextRead(stream);
  XQStateVariables& variables = *core.GetStateVariables();
  variables.OpenScope("global", "global");
  variables.AddDataStore(store.release());
  variables.CloseScope();
  AddMusicCatalogue(variables);
  AddNotepadData(variables);
  // Both settings must be in place before MakeObjects, which reads them to choose the types.
  core.playerAndPartner = playerAndPartner;
  core.numBoxPuzzleObjects = numBoxPuzzleObjects;
  core.MakeObjects();

  ZORInventoryManager& inventories = *m_logic->GetInventoryManager();
  // Play reaches these by index, 0 for the bag and 1 for the case, so the order of creation
  // matters.
  inventories.CreateInventory("bag");
  inventories.CreateInventory("case");
  ZORInventory& bag = *inventories.FindInventory("bag");
  bag.DeclareItem("key");
  bag.DeclareItem("map");
  bag.SetEnabled(true);
  inventories.FindInventory("case")->DeclareItem("coin");
  m_logic->GetNotepadManager()->CreateNotepad("diary");
  m_logic->GetNotepadManager()->CreateNotepad("clues");
  ZORPathFinder& paths = ZORPathFinder::Instance();
  PathFileBuilder nodes;
  for (const char* node : {"a", "b", "c"}) nodes.AddNode(0.0f, 0.0f, 0.0f, node);
  const std::vector<std::uint8_t> file = nodes.Bytes();
  paths.LoadWalkPathsFromMemory(file.data(), file.size(), ZORPathFinder::kWalkHeightOffset);
  // These are identifiers, not indices: Play turns one position off by passing 5, though there are
  // only three.
  for (const std::int32_t identifier : {5, -3, 9}) {
    m_objects.GetBirdManager().AddInterestingPosition(identifier);
  }
}

SaveGameWorld::~SaveGameWorld() {
  // The path finder is a single shared instance, so its nodes would otherwise outlive this world
  // and reach the next one.
  ZORPathFinder::Instance().ClearNodes();
}

void SaveGameWorld::LoadSet() {
  SetImageBuilder set = SetImageBuilder::Minimal();
  set.cameraVolumes = {{"CAMVOL_hall", 1, 0, {}, {0}, 0, 0}, {"CAMVOL_yard", 1, 0, {}, {0}, 0, 0}};
  set.tags = {{"LOCT_bridge", 4.0f, 0.0f, 5.0f}};
  m_objects.SetSetData(set.Build());
  // AcceptSetData gives null on success and otherwise the reason, which becomes the exception's
  // text.
  if (const char* why = m_objects.AcceptSetData()) throw std::runtime_error(why);
}

// The grid is two cells wide, with its first and last cells marked: 3 rows give 6 cells, of which
// 0 and 5 are set. At least one row is needed, since front() and back() require a cell.
ZORBoxPuzzleInstance& SaveGameWorld::AddBoxPuzzle(const std::string& name, std::uint32_t rows) {
  std::vector<ZORBoxPuzzleInstance::Cell> cells(std::size_t{rows} * 2, ZORBoxPuzzleInstance::Cell{0, 0, 0});
  cells.front() = {1, 0, 0};
  cells.back() = {1, 0, 1};
  auto yard = std::make_unique<ZORBoxPuzzleInstance>(name, rows, 2u, std::move(cells));
  for (int i = 0; i < 2; ++i) yard->AddBox(std::make_unique<ZORBoxObject>(yard.get()), 0.0f);
  yard->FinishBuild();
  Core().gameHeaderKeys = true;
  // Moving the unique_ptr leaves the puzzle at its address, so the boxes' pointers to it and the
  // returned reference stay good while the manager keeps it.
  return *m_objects.GetBoxPuzzleManager().AddPuzzle(std::move(yard));
}

// Gives the first box puzzle object in id order, or an empty name if the world was built without
// one.
std::string SaveGameWorld::BoxPuzzleObjectName() {
  SaveGameCore& core = Core();
  for (std::uint32_t i = 0; i < core.GetNumGameProcesses(); ++i) {
    const XQLogicObject* lob = core.GetLogicObjectById(kFirstGameObject + i);
    if (lob && lob->GetType() == kBoxPuzzleType) return lob->GetName();
  }
  return {};
}

// Needs a world with a box puzzle object, as its name is the scope written to; with several, only
// the first one changes.
void SaveGameWorld::SetBoxState(const std::string& state) {
  Core().GetStateVariables()->SetValue(BoxPuzzleObjectName().c_str(), "box_state", XQ_NDT_MUTABLE_STRING,
                                       state.c_str(), XQNDS_NOT_AN_ARRAY, nullptr, true);
}

void SaveGameWorld::ForgetSavedState() {
  // The music and notepad scopes stay, since saves do not hold them. The puzzles stay registered
  // too, and only their state is set back.
  Core().GetStateVariables()->RemoveScope("global");
  ZORBoxPuzzleManager& puzzles = m_objects.GetBoxPuzzleManager();
  for (std::int32_t i = 0; i < puzzles.GetNumPuzzles(); ++i) {
    ZORBoxPuzzleInstance& puzzle = *puzzles.GetPuzzle(i);
    puzzle.Reset();
    puzzle.SetEnabled(true);
    puzzle.m_isFrozen = 0;
  }
}

std::vector<std::uint8_t> SaveGameWorld::SaveBody() {
  ZORSaveGameServices services;
  services.musicSystem = &m_music;
  const std::unique_ptr<XQSaveGameImage> image = ZORWriteSaveGame(*m_logic, services);
  // The bytes are copied out before the image is freed on return.
  return {image->GetData(), image->GetData() + image->GetSize()};
}

// Uses ids up to kFirstGameObject + 3, so the world should have at least four game objects. Both
// listeners for watched_b are registered before its value changes; watched_a is watched but left
// as it was.
void SaveGameWorld::Play() {
  SaveGameCore& core = Core();
  XQEventGenerator& events = *core.GetEventGenerator();
  events.RegisterVariableEvent(kFirstGameObject, "global", "watched_a");
  events.RegisterVariableEvent(kFirstGameObject, "global", "watched_b");
  events.RegisterVariableEvent(kFirstGameObject + 3, "global", "watched_b");
  events.SetObjectEvent(kFirstGameObject + 3);
  const std::int32_t on = 1;
  core.GetStateVariables()->SetValue("global", "watched_b", XQ_NDT_BOOLEAN, &on, XQNDS_NOT_AN_ARRAY, nullptr,
                                     true);
  // The bag holds the map, as the script function adding it records.
  core.GetStateVariables()->SetValue("global", "inventory_bag_map", XQ_NDT_BOOLEAN, &on, XQNDS_NOT_AN_ARRAY,
                                     nullptr, true);
  // Swaps the starting state, in which the bag was the enabled one.
  m_logic->GetInventoryManager()->GetInventory(1)->SetEnabled(true);
  m_logic->GetInventoryManager()->GetInventory(0)->SetEnabled(false);
  ZORNotepad& diary = *m_logic->GetNotepadManager()->FindNotepad("diary");
  diary.AddEntry(7);
  diary.AddEntry(3);
  diary.AddExternalEntry(11, "letters");
  ZORPathFinder::Instance().SetNodeCostScale(1, 2.5f);
  m_objects.GetBirdManager().SetInterestingPositionEnabled(false, 5);
  XQMatrix4 transform;
  transform.pos = XQVector3(1.0f, 2.0f, 3.0f);
  if (XQObject* placed = ZORGetObjectOfLogicId(kFirstGameObject + 1)) placed->SetLocalTransform(transform, 1);
  if (ZORLogicObject* object = core.GetZORLogicObjectByID(kFirstGameObject + 2)) {
    object->m_reentrantCallState[1] = 42;
  }
  const MusicStateBuilder chase("chase", 1);
  // From here GetCurrentMusicState can succeed, provided the built state has exactly
  // kMusicStateSize bytes.
  m_music.playing.assign(chase.Bytes().begin(), chase.Bytes().end());
}
