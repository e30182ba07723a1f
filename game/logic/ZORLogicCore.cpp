/*
 * Turns the game's section, chapter and set names into data paths, and carries the running game
 * from one set to the next. `ChangeChapterOrSet` is the main path: it takes the forced names,
 * stores the old set's puzzle layouts, loads section, chapter and set, finds the player and
 * partner, and on a restore puts saved poses and puzzles back. The state variables are the store
 * that both scripts and save games see, so box puzzles are copied from grid to variable on leaving
 * a set and back on entering one. Save data is checked whole before it changes a puzzle or a pose,
 * and a mismatch with the set is noted in `m_boxPuzzlesRefused`.
 */
#include "game/logic/ZORLogicCore.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/QySgNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QyShortNodeName.h"
#include "game/app/ZORApplication.h"
#include "game/audio/ZORAudioEffectManager.h"
#include "game/audio/ZORAudioGainEvaluator.h"
#include "game/audio/ZORAudioGainEvaluatorManager.h"
#include "game/characters/ZORActor.h"
#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORLogicObjectActorBird.h"
#include "game/characters/ZORObjectAnimatorActor.h"
#include "game/characters/ZORRouterActor.h"
#include "game/frontend/ZORCityMap.h"
#include "game/frontend/ZORManuscript.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORInteractMapBase.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORNotepadManager.h"
#include "game/interface/ZORPDA.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/logic/ZORAnimCutsceneLoader.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicHelpers.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "game/logic/ZORLogicObjectNotepad.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "game/puzzles/ZORBoxPuzzleManager.h"
#include "xq/animation/XQAnimationManager.h"
#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioCueSaveState.h"
#include "xq/audio/XQAudioGainEvaluatorRecord.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioSpeechSystem.h"
#include "xq/audio/XQAudioSubsystem.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQSceneManager.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQEuler.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/platform/XQLanguages.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/util/XQAllocationContext.h"
#include "xq/util/XQDebugLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQLittleEndian.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQPlainName.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQStrLen.h"
#include "xq/util/XQStringFunctions.h"

namespace {

constexpr const char* kDataFolder = "data";
constexpr const char* kGlobalFolder = "global";
constexpr const char* kLogicFolder = "logic";

// The opened file, or null when it cannot be opened.
XQFile* OpenFile(const std::string& path) {
  // The file object stays in the unique_ptr until it is open, so each early return frees it. On
  // success the raw pointer is released and the caller owns the open file.
  std::unique_ptr<XQFile> file(XQPlatform::GetPlatform()->CreateFile());
  if (!file) return nullptr;
  file->SetPathAndName(path.c_str());
  if (!file->Open(1)) return nullptr;
  return file.release();
}

constexpr const char* kLocatorPrefix = "LOCT_";

// The scene manager's record inside the core's chunk.
constexpr std::uint32_t kOffSceneEntries = 16;
// The first 16 bytes of the record hold the scripts' digest that `WriteSaveChunk` copies in, and
// the scene manager's record fills the rest. If either size changes, this stops the build before
// saves of a wrong layout can be written.
static_assert(kOffSceneEntries + XQSceneManager::kRecordSize == ZORLogicCore::kSaveRecordSize);

}  // namespace

// The setting is reduced to 0 or 1 when the core is made, so a later change of the application's
// setting is not seen here. Without an application the member keeps its default.
ZORLogicCore::ZORLogicCore(XQLogic* ptrLogicModule) : XQLogicForChaptersForSetsCore(ptrLogicModule) {
  if (const ZORApplication* app = ZORApplication::Find()) {
    m_alwaysForceDefaultModel = app->GetSettings().m_alwaysForcePlayerModel != 0 ? 1 : 0;
  }
}

// `name` is the value to check, while `given` and `notEmpty` are only the condition texts reported
// when it is null or empty. A name that is given but not plain is refused without a report from
// here, and the caller then answers with an empty path.
bool ZORLogicCore::CheckPathName(const char* name, const char* given, const char* notEmpty) {
  if (!XQIsGivenAndNotEmpty(name, given, notEmpty)) return false;
  // Names come from scripts, state variables and saved games: only a plain
  // name becomes part of a path.
  return XQIsPlainName(name);
}

// A nonzero `fromSection` picks the current section's name and zero picks "global". The result is
// a borrowed pointer, or null when the section name is not plain, which every path builder below
// turns into an empty path.
const char* ZORLogicCore::PathSection(std::int32_t fromSection) const {
  const char* section = fromSection != 0 ? GetSectionName() : kGlobalFolder;
  return XQIsPlainName(section) ? section : nullptr;
}

namespace {

// The path, or empty (asserted) when it is 1024 characters or more.
std::string BoundedPath(std::string path) {
  // The longest path let through has 1023 characters, which still fits a 1024-byte buffer with its
  // terminator. A longer one becomes empty instead of being cut, since a cut path could name
  // another file.
  const std::size_t numBytesFormatted = path.size();
  XQ_ASSERT(numBytesFormatted < XQ_STRLEN_XLARGE);
  if (numBytesFormatted >= XQ_STRLEN_XLARGE) return {};
  return path;
}

// Joins the parts without checking them, so the callers must have passed each name through
// `CheckPathName` or `PathSection` first. For example, section "newyork", kind "sets" and name
// "newyork_set1" give "data/newyork/graphics/sets/newyork_set1/", with the closing slash that
// callers append to.
std::string DataPath(const char* section, const char* kind, const char* name) {
  return std::string(kDataFolder) + "/" + section + "/graphics/" + kind + "/" + name + "/";
}

// The folder of the platform's language ("" when it has none).
const char* LanguageFolder() {
  // The language index is tested against the table's range before the table is read. With "" as
  // the folder the path keeps an empty part: lip sync 12 becomes "data/lipsync//12.JOVLIP".
  XQPlatform* platform = XQPlatform::GetPlatform();
  const char** folders = platform->GetLanguageFolders();
  const std::int32_t language = platform->GetLanguage();
  if (!folders || language < 0 || language >= XQ_NUM_LANGUAGES || !folders[language]) return "";
  return folders[language];
}

}  // namespace

std::string ZORLogicCore::ConstructPathToModelData(const char* setName) {
  if (!CheckPathName(setName, "setName", "strlen( setName ) > 0")) return {};
  const char* section = PathSection(1);
  if (!section) return {};
  return BoundedPath(DataPath(section, "sets", setName));
}

std::string ZORLogicCore::ConstructPathToModelTextureData(const char* setName) {
  if (!CheckPathName(setName, "setName", "strlen( setName ) > 0")) return {};
  const char* section = PathSection(1);
  if (!section) return {};
  return BoundedPath(DataPath(section, "sets", setName) + "textures/");
}

// The set's name is used twice, as the folder and as the file, so set "newyork_set1" of section
// "newyork" is "data/newyork/graphics/sets/newyork_set1/newyork_set1.set". Sets are looked for
// only in the current section, never in "global".
std::string ZORLogicCore::ConstructURLSetData(const char* setName) {
  if (!CheckPathName(setName, "setName", "strlen( setName ) > 0")) return {};
  const char* section = PathSection(1);
  if (!section) return {};
  return BoundedPath(DataPath(section, "sets", setName) + setName + ".set");
}

std::string ZORLogicCore::ConstructPathToObjectTextureData(const char* objectName, std::int32_t fromSection) {
  if (!CheckPathName(objectName, "objectName", "strlen( objectName ) > 0")) return {};
  const char* section = PathSection(fromSection);
  if (!section) return {};
  return BoundedPath(DataPath(section, "objects", objectName) + "textures/");
}

// The model, its collision version and its shadow version lie in one folder and differ only in the
// end of the file name: ".qpc", "_c0.qpc" and "_s0.qpc". The three builders must keep the same
// folder rule, or an object would find its model but not its companions.
std::string ZORLogicCore::ConstructURLObjectData(const char* objectName, std::int32_t fromSection) {
  if (!CheckPathName(objectName, "objectName", "strlen( objectName ) > 0")) return {};
  const char* section = PathSection(fromSection);
  if (!section) return {};
  return BoundedPath(DataPath(section, "objects", objectName) + objectName + ".qpc");
}

std::string ZORLogicCore::ConstructURLCollisionObjectData(const char* objectName, std::int32_t fromSection) {
  if (!CheckPathName(objectName, "objectName", "strlen( objectName ) > 0")) return {};
  const char* section = PathSection(fromSection);
  if (!section) return {};
  return BoundedPath(DataPath(section, "objects", objectName) + objectName + "_c0.qpc");
}

std::string ZORLogicCore::ConstructURLShadowObjectData(const char* objectName, std::int32_t fromSection) {
  if (!CheckPathName(objectName, "objectName", "strlen( objectName ) > 0")) return {};
  const char* section = PathSection(fromSection);
  if (!section) return {};
  return BoundedPath(DataPath(section, "objects", objectName) + objectName + "_s0.qpc");
}

// Both names become folders of the path, so both are checked. Object "a" with animation set "b"
// from the global section gives "data/global/graphics/animations/a/b/".
std::string ZORLogicCore::ConstructPathToAnimationData(const char* objectName, const char* animationSet,
                                                       std::int32_t fromSection) {
  if (!CheckPathName(objectName, "objectName", "strlen( objectName ) > 0")) return {};
  if (!CheckPathName(animationSet, "animationSet", "strlen( animationSet ) > 0")) return {};
  const char* section = PathSection(fromSection);
  if (!section) return {};
  return BoundedPath(DataPath(section, "animations", objectName) + animationSet + "/");
}

std::string ZORLogicCore::ConstructPathToLipSyncData(std::int32_t id) {
  return BoundedPath(std::string(kDataFolder) + "/lipsync/" + LanguageFolder() + "/" + std::to_string(id) +
                     ".JOVLIP");
}

// The stream path ends in the bare number, with no extension, unlike the lip-sync path of the same
// id.
std::string ZORLogicCore::ConstructPathToStreamData(std::int32_t id) {
  return BoundedPath(std::string(kDataFolder) + "/streams/" + LanguageFolder() + "/" + std::to_string(id));
}

// Puts the named objects into one new sync group. The new number is one more than the largest
// "seq_sync_grp_id" that any game process holds now: with groups 2 and 5 in use it is 6, and with
// none it is 1. `found` lets the first number count whatever its value. Null entries in
// `objectNames` are skipped, and `IsSyncGroupReady` later reads the numbers written here.
void ZORLogicCore::MakeSyncGroup(const char* const* objectNames, std::int32_t count) {
  XQStateVariables* vars = GetStateVariables();
  std::int32_t largest = 0;
  bool found = false;
  for (std::uint32_t i = 0; i < GetNumGameProcesses(); ++i) {
    XQLogicObject* lob = GetLogicObjectById(GetNumCompulsoryProcesses() + i);
    std::int32_t group = 0;
    if (lob && vars->TryGetInteger(group, lob->GetName(), "seq_sync_grp_id") && (!found || group > largest)) {
      largest = group;
      found = true;
    }
  }
  const std::int32_t group = largest + 1;
  for (std::int32_t i = 0; i < count; ++i) {
    if (!objectNames[i]) continue;
    vars->SetValue(objectNames[i], "seq_sync_grp_id", XQ_NDT_INTEGER, &group, XQNDS_NOT_AN_ARRAY, nullptr,
                   true);
  }
}

// Game processes follow the compulsory ones in the run list, so an id that counts from the first
// game process has to be moved up. With 3 compulsory processes, id 0 is logic object 3.
XQLogicObject* ZORLogicCore::GetGameProcessLob(std::uint32_t id) {
  XQ_ASSERT(id < m_numGameProcs);
  if (id >= m_numGameProcs) return nullptr;
  return GetLogicObjectById(GetNumCompulsoryProcesses() + id);
}

namespace {

// The single value of an object's variable when it has that type; null
// when the object has none (nothing is reported).
XQNamedDataValue* FindSingle(XQStateVariables& vars, const char* objectName, const char* variableName,
                             std::int32_t wanted) {
  // The returned value is the cache entry's own, so the caller neither owns nor frees it. A
  // variable of another type or an array answers null just like a missing one, which lets callers
  // treat a badly declared variable as absent.
  std::int32_t numElements = 0;
  std::int32_t type = 0;
  XQStateVariables::CacheEntry* entry = nullptr;
  if (!vars.FindVariable(objectName, variableName, numElements, type, &entry) || !entry) return nullptr;
  return type == wanted && numElements == XQNDS_NOT_AN_ARRAY ? entry->value : nullptr;
}

}  // namespace

// Asks whether every member of the group is ready and, if so, uses that readiness up. The first
// pass only reads, so one member that is not ready returns false with nothing changed. A member
// without "seq_sync_ready" does not hold the others back, and an empty group counts as ready.
// Since a true answer clears the flags, asking twice in one turn gives false the second time when
// a member has the flag.
bool ZORLogicCore::IsSyncGroupReady(std::int32_t groupId) {
  const std::int32_t grpId = groupId;
  XQ_ASSERT(grpId != 0);
  XQStateVariables& vars = *GetStateVariables();
  const std::uint32_t first = GetNumCompulsoryProcesses();
  auto inGroup = [&](const XQLogicObject* lob) {
    const XQNamedDataValue* group =
        lob ? FindSingle(vars, lob->GetName(), "seq_sync_grp_id", XQ_NDT_INTEGER) : nullptr;
    return group && group->GetInteger() == groupId;
  };
  bool anyInGroup = false;
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) {
    const XQLogicObject* lob = GetLogicObjectById(first + i);
    if (!inGroup(lob)) continue;
    anyInGroup = true;
    const XQNamedDataValue* ready = FindSingle(vars, lob->GetName(), "seq_sync_ready", XQ_NDT_BOOLEAN);
    if (ready && ready->GetBoolean() == 0) return false;
  }
  if (!anyInGroup) return true;
  // Every member was ready: the group takes its turn, and each waits again.
  const std::int32_t notReady = 0;
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) {
    const XQLogicObject* lob = GetLogicObjectById(first + i);
    if (!inGroup(lob)) continue;
    // Only a flag that exists is reset. A member that never had one is not given one here, because
    // from then on it would hold the group back.
    if (FindSingle(vars, lob->GetName(), "seq_sync_ready", XQ_NDT_BOOLEAN))
      vars.SetValue(lob->GetName(), "seq_sync_ready", XQ_NDT_BOOLEAN, &notReady, XQNDS_NOT_AN_ARRAY, nullptr,
                    true);
  }
  return true;
}

ZORLogicObjectActorPlayer* ZORLogicCore::GetPlayerActor() {
  // While a restart or a restore rebuilds the run lists, the player's id may
  // name a process that is not there yet: there is no player then.
  if (m_playerProcessId < 0) return nullptr;
  const auto id = static_cast<std::uint32_t>(m_playerProcessId);
  // `m_playerProcessId` is a position in the whole run list, compulsory processes included, so the
  // limit is the sum of both counts. With 3 compulsory and 10 game processes, 12 is the last valid
  // id.
  if (id >= GetNumGameProcesses() + GetNumCompulsoryProcesses()) return nullptr;
  XQLogicObject* lob = GetLogicObjectById(id);
  return lob ? dynamic_cast<ZORLogicObjectActorPlayer*>(lob->GetTypedObject()) : nullptr;
}

// --- Chapters, players and partners -----------------------------------------------------------

namespace {

// `FindPlayerAndPartner` and the loops below compare these numbers as a whole with `GetType()`, so
// an object whose type merely shares some bits is not taken for the player, the partner, a notepad
// or a bird.
constexpr std::int32_t kTypePlayer = 0x1f000b;
constexpr std::int32_t kTypePartner = 0xf000a;
constexpr std::int32_t kTypeNotepad = 25;
constexpr std::int32_t kTypeBird = 0x70021;

}  // namespace

// The base starts the chapter first, because the search walks the run list and the process states
// it leaves. When the chapter is not new the search is skipped: it begins by removing the partner,
// which would undo a partner chosen since through `SetPartner`.
void ZORLogicCore::StartChapter(const char* chapterName, std::int32_t mode) {
  XQLogicForChaptersForSetsCore::StartChapter(chapterName, mode);
  if (!IsNewChapter()) return;
  FindPlayerAndPartner(chapterName);
}

// Walks the game objects once, gives every runnable object with an "alias_name" its alias, and
// picks the player and the partner among them by type. The partner's aliases and id are cleared
// first, because a chapter may have no partner. A chapter without a player is reported.
// `XQFatalError` is followed by a `continue` or `return` here, so the code must stay correct when
// the call comes back.
void ZORLogicCore::FindPlayerAndPartner(const char* chapterName) {
  XQAliasManager* aliases = GetAliasManager();
  aliases->RemoveAlias("partner");
  aliases->RemoveAlias("partner_object_name");
  m_partnerProcessId = -1;
  auto* logic = dynamic_cast<ZORLogic*>(GetLogicModule());
  XQStateVariables& vars = *GetStateVariables();
  bool foundPlayer = false;
  std::string partnerName;
  // This range is empty, so the loop does nothing if `GetGameObjectIdRange` leaves it as it is.
  std::int32_t first = 0;
  std::int32_t last = -1;
  GetGameObjectIdRange(first, last);
  for (std::int32_t id = first; id <= last; ++id) {
    XQLogicObject* ptrGameLOB = GetLogicObjectById(static_cast<std::uint32_t>(id));
    XQ_ASSERT(ptrGameLOB);
    if (!ptrGameLOB) continue;
    const XQProcess* process = ptrGameLOB->GetOwnerProcess();
    if (!process || process->GetStatus() != RS_RUNNABLE) continue;
    const char* objectNameAsString = ptrGameLOB->GetName();
    if (!XQIsGivenAndNotEmpty(objectNameAsString, "objectNameAsString", "strlen( objectNameAsString ) > 0"))
      continue;
    std::int32_t numElements = 0;
    std::int32_t dataType = 0;
    XQStateVariables::CacheEntry* entry = nullptr;
    if (!vars.FindVariable(objectNameAsString, "alias_name", numElements, dataType, &entry) || !entry)
      continue;
    XQ_ASSERT(dataType == XQ_NDT_STRING);
    if (dataType != XQ_NDT_STRING || numElements != XQNDS_NOT_AN_ARRAY) continue;
    const char* aliasName = entry->value->GetString();
    XQ_ASSERT(aliasName);
    // Without an alias name the object is never the player or the partner.
    if (!aliasName || aliasName[0] == '\0') continue;
    // The name may go with the cache: the alias is copied first.
    const std::string alias = aliasName;
    aliases->SetAlias(alias.c_str(), objectNameAsString);
    if (ptrGameLOB->GetType() == kTypePlayer) {
      // The first player found wins. A second one is reported and skipped, though its own alias
      // was already set above, and it does not replace the current inventory or notepad.
      if (foundPlayer) {
        XQFatalError(__FILE__, __LINE__, "Already found player trying to make '%s' into player",
                     objectNameAsString);
        continue;
      }
      // The list is built once for a section, since `LoadSection` empties it. Each allowed name
      // gets its inventory and notepad now, before `SetPlayer` makes the one for this alias
      // current. When the list cannot be built it stays empty, nothing is created, and the next
      // new chapter tries again.
      if (m_playerAllowedAliases.empty()) {
        BuildAllowedAliasNames(alias.c_str(), objectNameAsString, m_playerAllowedAliases);
        for (const std::string& name : m_playerAllowedAliases) {
          if (!logic) break;
          logic->GetInventoryManager()->CreateInventory(name.c_str());
          logic->GetNotepadManager()->CreateNotepad(name.c_str());
        }
      }
      SetPlayer(alias.c_str(), objectNameAsString);
      foundPlayer = true;
    } else if (ptrGameLOB->GetType() == kTypePartner) {
      // `partnerName` doubles as the "found" mark. That works because objects with an empty alias
      // were skipped above, so the name stored after `SetPartner` always has at least one
      // character.
      if (!partnerName.empty()) {
        XQFatalError(__FILE__, __LINE__, "Already found partner trying to make '%s' into partner",
                     objectNameAsString);
        continue;
      }
      if (m_partnerAllowedAliases.empty())
        BuildAllowedAliasNames(alias.c_str(), objectNameAsString, m_partnerAllowedAliases);
      SetPartner(alias.c_str(), objectNameAsString);
      partnerName = alias;
    }
  }
  if (!foundPlayer) {
    XQFatalError(__FILE__, __LINE__, "Failed to find a player starting Chapter '%s'",
                 chapterName ? chapterName : "");
    return;
  }
  XQ_ASSERT(logic && logic->GetCurrentInventory());
}

// Fills `list` from the object's "allowed_alias_names" array and returns the number of names. It
// is all or nothing: a missing variable, a wrong type, a single value, an empty array, a null
// entry or an `alias` that is not in the array each leave the list empty and return 0. With alias
// "a", the array {"a", "b"} gives 2, while {"b", "c"} is reported and gives 0.
std::int32_t ZORLogicCore::BuildAllowedAliasNames(const char* alias, const char* objectName,
                                                  std::vector<std::string>& list) {
  list.clear();
  constexpr const char* kKey = "allowed_alias_names";
  std::int32_t numElements = 0;
  std::int32_t dataType = 0;
  XQStateVariables::CacheEntry* entry = nullptr;
  if (!GetStateVariables()->FindVariable(objectName, kKey, numElements, dataType, &entry) || !entry) {
    XQFatalError(__FILE__, __LINE__, "Variable '%s.%s' does not exist building list of allowed aliases",
                 objectName, kKey);
    return 0;
  }
  XQ_ASSERT(dataType == XQ_NDT_STRING);
  if (dataType != XQ_NDT_STRING) return 0;
  if (numElements == XQNDS_NOT_AN_ARRAY) {
    XQFatalError(__FILE__, __LINE__, "Variable '%s.%s' must be an array", objectName, kKey);
    return 0;
  }
  if (numElements < 1) {
    XQFatalError(__FILE__, __LINE__, "Must be at least one entry in array '%s.%s'", objectName, kKey);
    return 0;
  }
  bool listed = false;
  for (std::int32_t i = 0; i < numElements; ++i) {
    const char* name = entry->value->GetString(i);
    XQ_ASSERT(name);
    if (!name) {
      list.clear();
      return 0;
    }
    list.emplace_back(name);
    if (alias && std::strcmp(alias, name) == 0) listed = true;
  }
  if (!listed) {
    XQFatalError(__FILE__, __LINE__, "Alias '%s' was not found in the list of %d allowed aliases",
                 alias ? alias : "", static_cast<int>(numElements));
    list.clear();
    return 0;
  }
  return static_cast<std::int32_t>(list.size());
}

// "player" stands for the alias name and "player_object_name" for the object behind it. The lookup
// in the run list gives the id that `GetPlayerActor` and `UpdateTypedObjects` use. The inventory
// and the notepad are selected by alias, not by object name, so those of this alias should already
// have been created, as `FindPlayerAndPartner` does.
void ZORLogicCore::SetPlayer(const char* alias, const char* objectName) {
  XQAliasManager* aliases = GetAliasManager();
  aliases->SetAlias("player", alias);
  aliases->SetAlias("player_object_name", objectName);
  const std::int32_t id = FindLogicObjectIdByName(objectName);
  if (id < 0) {
    XQFatalError(__FILE__, __LINE__, "Object '%s' not found in run-list setting player", objectName);
    return;
  }
  m_playerProcessId = id;
  auto* ptrPlayerLogicObject =
      dynamic_cast<XQLogicForChaptersForSetsObject*>(GetLogicObjectById(static_cast<std::uint32_t>(id)));
  XQ_ASSERT(ptrPlayerLogicObject);
  if (!ptrPlayerLogicObject) return;
  // The application keeps the player's graphics object from here on.
  // `LoadModelsAndPositionObjects` asks for it again when it needs the player's position.
  if (ZORApplication* app = ZORApplication::Find())
    app->SetPlayerObject(ptrPlayerLogicObject->GetGraphicsObject());
  auto* logic = dynamic_cast<ZORLogic*>(GetLogicModule());
  if (!logic) return;
  ZORInventoryManager* inventories = logic->GetInventoryManager();
  inventories->SetCurrentInventory(alias);
  logic->GetNotepadManager()->SetCurrentNotepad(alias);
}

// A null or empty name means that there is no partner: both aliases go and the id becomes -1, the
// value that `UpdateTypedObjects` reads as none. A name without an object is refused before
// anything changes.
void ZORLogicCore::SetPartner(const char* newPartnerName, const char* newPartnerObject) {
  XQAliasManager* aliases = GetAliasManager();
  if (!newPartnerName || newPartnerName[0] == '\0') {
    aliases->RemoveAlias("partner");
    aliases->RemoveAlias("partner_object_name");
    m_partnerProcessId = -1;
    return;
  }
  if (!XQIsGivenAndNotEmpty(newPartnerObject, "newPartnerObject", "strlen( newPartnerObject ) > 0")) return;
  aliases->SetAlias("partner", newPartnerName);
  aliases->SetAlias("partner_object_name", newPartnerObject);
  const std::int32_t id = FindLogicObjectIdByName(newPartnerObject);
  if (id < 0) {
    XQFatalError(__FILE__, __LINE__, "Object '%s' not found in run-list setting partner", newPartnerObject);
    return;
  }
  m_partnerProcessId = id;
}

// --- Sections and sets ---------------------------------------------------------------------------

namespace {

// Loads a data file (section or global) into a new scope of that name.
void LoadScope(ZORLogicCore& core, const char* scope, const char* fileName, bool isSectionData) {
  std::unique_ptr<XQNamedDataStore> store;
  std::uint32_t found = 0;
  core.CreateNewDataObjectFromFile(store, found, fileName, isSectionData, false);
  if (!store) return;
  XQStateVariables* vars = core.GetStateVariables();
  vars->OpenScope(scope, scope);
  vars->AddDataStore(store.release());
  vars->CloseScope();
}

}  // namespace

// The alias lists belong to the section, so they are emptied to make the next player and partner
// search build them again. The "notepad" data is global and loaded only once, while "mood" is read
// from the section's own folder and therefore replaced at every section load, the old scope going
// first.
void ZORLogicCore::LoadSection(const char* sectionName) {
  XQLogicForChaptersForSetsCore::LoadSection(sectionName);
  m_playerAllowedAliases.clear();
  m_partnerAllowedAliases.clear();
  XQStateVariables* vars = GetStateVariables();
  if (!vars->ScopeExists("notepad")) LoadScope(*this, "notepad", "notepad_data", false);
  LoadTranslatableText();
  if (vars->ScopeExists("mood")) vars->RemoveScope("mood");
  LoadScope(*this, "mood", "mood_data", true);
}

// After the base has loaded and placed the models, the run list must hold a player-type object
// that really has one. The search goes on past players without a model and stops at the first that
// has one, so several player objects may exist as long as one is active in the set. Without any,
// the failure is reported and the object manager is not updated.
void ZORLogicCore::LoadModelsAndPositionObjects(const char* setName) {
  if (!XQIsGivenAndNotEmpty(setName, "setName", "strlen( setName ) > 0")) return;
  XQLogicForChaptersForSetsCore::LoadModelsAndPositionObjects(setName);
  std::int32_t first = 0;
  std::int32_t last = -1;
  GetGameObjectIdRange(first, last);
  bool playerHasModel = false;
  for (std::int32_t id = first; id <= last && !playerHasModel; ++id) {
    const XQLogicObject* ptrGameLOB = GetLogicObjectById(static_cast<std::uint32_t>(id));
    XQ_ASSERT(ptrGameLOB);
    if (!ptrGameLOB || ptrGameLOB->GetType() != kTypePlayer) continue;
    auto* positioned =
        dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(ptrGameLOB->GetTypedObject());
    playerHasModel = positioned && positioned->GetModel();
  }
  if (!playerHasModel) {
    XQFatalError(__FILE__, __LINE__, "No player activated in Set '%s'", setName);
    return;
  }
  ZORApplication* app = ZORApplication::Find();
  if (!app) return;
  ZORObjectManagerForSets* objects = app->GetObjectManager();
  const XQObject* player = app->GetPlayerObject();
  if (!objects || !player) return;
  // The player has its place in the set by now, so the object manager can be brought up to date
  // around that position before the first normal step.
  objects->Update(0.0f, player->GetLocalTransform().pos);
}

// The memory save is dropped before the application enters its loading state, since the game it
// belongs to is being left. Discarding it through the logic clears the safe locator as well.
void ZORLogicCore::LoadGame(std::int32_t argument) {
  if (auto* logic = dynamic_cast<ZORLogic*>(GetLogicModule())) logic->DiscardMemorySave();
  if (ZORApplication* app = ZORApplication::Find()) app->EnterLoadGameState(argument);
}

void ZORLogicCore::RefreshNotepads() {
  ForEachGameObject([](XQLogicObject* lob) {
    if (!lob || lob->GetType() != kTypeNotepad) return;
    if (auto* notepad = dynamic_cast<ZORLogicObjectNotepad*>(lob->GetTypedObject())) notepad->Refresh();
  });
}

// The name is stored with the prefix, so "door" becomes "LOCT_door", the form that the tag lookup
// and the save header use. The prefix has 5 characters, which leaves 250 for the name: 250 + 5 =
// 255 is below 256. A longer name is reported and the earlier locator stays. Null or empty clears
// both the locator and the wish to move the partner.
void ZORLogicCore::SetSafeLocator(const char* safeLocatorName, bool movePartner) {
  const char* name = safeLocatorName ? safeLocatorName : "";
  if (!(std::strlen(name) + std::strlen(kLocatorPrefix) < XQ_STRLEN_LARGE)) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "( strlen( safeLocatorName ) + strlen( XQ_SET_PREFIX_LOCATOR ) < XQ_STRLEN_LARGE )");
    return;
  }
  if (name[0] == '\0') {
    m_safeLocatorName.clear();
    m_safeLocatorMovesPartner = false;
    return;
  }
  m_safeLocatorName = std::string(kLocatorPrefix) + name;
  m_safeLocatorMovesPartner = movePartner;
}

void ZORLogicCore::ResetMusicAndSpeech() {
  XQPlatform* platform = XQPlatform::FindPlatform();
  XQAudioSystem* audio = platform ? platform->GetAudioSystem() : nullptr;
  if (!audio) return;
  if (XQAudioMusicSystem* music = audio->GetMusicSystem()) music->StopAllCues(0.0f);
  if (XQAudioSpeechSystem* speech = audio->GetSpeechSystem()) speech->StopAllCues(0.0f);
}

// Builds the path of a logic file, for example "data/newyork/logic/mood_data" for "mood_data" of
// section "newyork" without an extension. A null extension counts as none. Any failure gives an
// empty string, which `GetLogicDataFile` reports as a missing file.
std::string ZORLogicCore::LogicDataPath(const char* fileName, bool isSectionData,
                                        const char* extension) const {
  XQ_ASSERT(fileName);
  if (!fileName) return {};
  if (!extension) extension = "";
  const char* section = isSectionData ? GetSectionName() : kGlobalFolder;
  // Both names may come from data: only plain names become part of the path.
  if (!XQIsPlainName(section) || !XQIsPlainName(fileName)) return {};
  char path[XQ_STRLEN_XLARGE];
  const int formatted = std::snprintf(path, sizeof path, "%s/%s/%s/%s%s", kDataFolder, section, kLogicFolder,
                                      fileName, extension);
  // snprintf returns the length that the whole text would need, so a cut path shows as 1024 or
  // more. A negative result, an error, is mapped to 1024 too, and the one check below then catches
  // both cases.
  const std::size_t numBytesFormatted =
      formatted < 0 ? XQ_STRLEN_XLARGE : static_cast<std::size_t>(formatted);
  XQ_ASSERT(numBytesFormatted < XQ_STRLEN_XLARGE);
  if (numBytesFormatted >= XQ_STRLEN_XLARGE) return {};
  return path;
}

std::string ZORLogicCore::LogicDataTranslatedPath(const char* fileName, bool isSectionData,
                                                  const char* extension) const {
  XQ_ASSERT(fileName);
  if (!fileName) return {};
  if (!extension) extension = "";
  const char* sectionName = isSectionData ? GetSectionName() : kGlobalFolder;
  XQ_ASSERT(sectionName[0]);
  const char** folders = XQPlatform::GetPlatform()->GetLanguageFolders();
  const std::int32_t language = XQPlatform::GetPlatform()->GetLanguage();
  const char* languageFolder = folders && folders[language] ? folders[language] : "";
  // Both names may come from data: only plain names become part of the path.
  if (!XQIsPlainName(sectionName) || !XQIsPlainName(fileName)) return {};
  char path[XQ_STRLEN_XLARGE];
  const int formatted = std::snprintf(path, sizeof path, "%s/%s/%s/%s/%s%s", kDataFolder, sectionName,
                                      kLogicFolder, languageFolder, fileName, extension);
  const std::size_t numBytesFormatted =
      formatted < 0 ? XQ_STRLEN_XLARGE : static_cast<std::size_t>(formatted);
  XQ_ASSERT(numBytesFormatted < XQ_STRLEN_XLARGE);
  if (numBytesFormatted >= XQ_STRLEN_XLARGE) return {};
  return path;
}

// The caller owns the file that comes back. Null is returned only after the missing file has been
// reported, so callers need not report it again.
XQFile* ZORLogicCore::GetLogicDataFile(const char* fileName, bool isSectionData, const char* extension) {
  const std::string path = LogicDataPath(fileName, isSectionData, extension);
  // A name that builds no path opens nothing: the missing file is reported
  // under the name asked for.
  XQFile* file = path.empty() ? nullptr : OpenFile(path);
  if (!file)
    XQFatalError(__FILE__, __LINE__, "GetLogicDataFile: file \"%s\" not found.\n",
                 path.empty() ? (fileName ? fileName : "") : path.c_str());
  return file;
}

XQFile* ZORLogicCore::GetLogicDataTranslatedFile(const char* fileName, bool isSectionData,
                                                 const char* extension) {
  const std::string path = LogicDataTranslatedPath(fileName, isSectionData, extension);
  XQFile* file = path.empty() ? nullptr : OpenFile(path);
  if (!file)
    XQFatalError(__FILE__, __LINE__, "GetLogicDataTranslatedFile: file \"%s\" not found.\n",
                 path.empty() ? (fileName ? fileName : "") : path.c_str());
  return file;
}

// The language part comes from `XQ_LANGUAGE_NAMES`, not from the platform's folder table that the
// lip-sync and stream paths use. A language outside the table falls back to its first name. A null
// section means "global", and a section that is not plain or a path that does not fit gives an
// empty string.
std::string ZORLogicCore::SectionTextPath(const char* sectionName, const char* fileName) {
  const char* section = sectionName ? sectionName : kGlobalFolder;
  if (!XQIsPlainName(section)) return {};
  const std::int32_t language = XQPlatform::GetPlatform()->GetLanguage();
  const char* languageName =
      language >= 0 && language < XQ_NUM_LANGUAGES ? XQ_LANGUAGE_NAMES[language] : XQ_LANGUAGE_NAMES[0];
  char path[XQ_STRLEN_XLARGE];
  const int formatted = std::snprintf(path, sizeof path, "%s/%s/%s/%s/%s", kDataFolder, section, kLogicFolder,
                                      languageName, fileName);
  if (formatted < 0 || static_cast<std::size_t>(formatted) >= sizeof path) return {};
  return path;
}

// Tries the name under "logic|" first and the plain path second, with the same file object renamed
// in between. The setting `m_neverUseDataRootForLogicFiles` forbids the second try; without an
// application it is allowed. A failure returns null without a report, so the caller must deal with
// it.
XQFile* ZORLogicCore::OpenLogicFile(const char* path) {
  XQ_ASSERT(path);
  if (!path) return nullptr;
  std::unique_ptr<XQFile> file(XQPlatform::GetPlatform()->CreateFile());
  if (!file) return nullptr;
  file->SetPathAndName((std::string("logic|") + path).c_str());
  if (file->Open(1)) return file.release();
  const ZORApplication* app = ZORApplication::Find();
  if (app && app->GetSettings().m_neverUseDataRootForLogicFiles != 0) return nullptr;
  file->SetPathAndName(path);
  return file->Open(1) ? file.release() : nullptr;
}

// A section without a text file of its own falls back to the global "sections_text.txt". The
// fallback serves only a file that does not open: a section name that builds no path returns null
// at once.
XQFile* ZORLogicCore::OpenSectionTextFile(const char* sectionName) {
  const std::string path = SectionTextPath(sectionName, "text.txt");
  if (path.empty()) return nullptr;
  if (XQFile* file = OpenFile(path)) return file;
  return OpenFile(SectionTextPath(kGlobalFolder, "sections_text.txt"));
}

// Loads the section's texts, then makes sure that the global "text_lookup" scope exists. The texts
// are read at every call, so a change of language or section takes effect, while the lookup is
// kept once it has been loaded. A text file that opens but does not load is reported, and the
// lookup is still handled.
void ZORLogicCore::LoadTranslatableText() {
  std::unique_ptr<XQFile> file(OpenSectionTextFile(GetSectionName()));
  if (!file) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "false");
    return;
  }
  bool loaded = false;
  {
    // The inner block ends the stream's life before the file it reads from is closed below.
    XQStreamFile stream(file.get());
    loaded = m_sectionText.Load(stream);
  }
  if (!loaded) XQFatalError(__FILE__, __LINE__, "Failed to load real translatable text file '%s'", "text");
  file->Close();
  XQStateVariables* vars = GetStateVariables();
  if (vars->ScopeExists("text_lookup")) return;
  std::unique_ptr<XQNamedDataStore> store;
  std::uint32_t found = 0;
  CreateNewDataObjectFromFile(store, found, "text_lookup", false, false);
  if (!store) return;
  vars->OpenScope("text_lookup", "text_lookup");
  vars->AddDataStore(store.release());
  vars->CloseScope();
}

void ZORLogicCore::ReloadTranslatableText() {
  // Before a section is loaded its name is empty and there is no text to read again.
  if (GetSectionName()[0] != '\0') LoadTranslatableText();
}

// The global texts are asked first, so an index that both hold gives the global text. When neither
// has it, the section's store supplies its text for a missing index. The pointers belong to the
// stores, and a later reload of the section's texts may end them.
const char16_t* ZORLogicCore::FindText(std::int32_t index) {
  if (m_ptrGlobalText) {
    if (const char16_t* text = m_ptrGlobalText->Find(index)) return text;
  }
  if (const char16_t* text = m_sectionText.Find(index)) return text;
  return m_sectionText.GetMissingText(index);
}

// The typed object is made in a second step, after the logic object exists. The unique_ptr holds
// it until that step is over, and then the caller owns the result.
XQLogicObject* ZORLogicCore::CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                                  const char* name) {
  auto ptrNewLogicObject = std::make_unique<ZORLogicObject>(ptrOwnerProcess, name);
  ptrNewLogicObject->CreateTypedObject(type);
  return ptrNewLogicObject.release();
}

ZORLogicObject* ZORLogicCore::GetZORLogicObjectByID(std::uint32_t id) {
  return dynamic_cast<ZORLogicObject*>(GetLogicObjectById(id));
}

// The chunk's record is the scripts' checksum in bytes 0 to 15 and the scene entries from byte 16.
// It is zeroed first, so a byte that neither part writes has a fixed value in every save.
// `ReadSaveChunk` reads this layout back, so a change here needs one there and a new
// `kSaveVersion`.
void ZORLogicCore::WriteSaveChunk(XQSaveGame& save) {
  XQSaveGameChunkWriter chunk(GetSaveId(), 0);
  unsigned char* record = chunk.GetDataBuffer().Assign(nullptr, kSaveRecordSize);
  std::memset(record, 0, kSaveRecordSize);
  std::uint8_t digest[16];
  GetScriptsChecksum(digest);
  std::memcpy(record, digest, sizeof digest);
  SaveSceneEntries(record + kOffSceneEntries, chunk);
  chunk.SetVersion(kSaveVersion);
  save.AddChunk(chunk);
}

// Returns 0 on success, 3 for another version of the chunk and 2 for anything else that does not
// fit. The version is looked at first, because the size and layout checks hold only for this one,
// and the size before any byte is read. Scripts with another checksum also refuse the save, since
// its scene entries belong to the scripts that were running.
std::int32_t ZORLogicCore::ReadSaveChunk(const XQSaveGameChunkHeader& chunk) {
  if (chunk.GetVersion() != kSaveVersion) return 3;
  if (chunk.GetDataSize() != kSaveRecordSize || !chunk.GetData()) return 2;
  const unsigned char* record = chunk.GetData();
  std::uint8_t digest[16];
  std::memcpy(digest, record, sizeof digest);
  if (!CheckScriptsChecksum(digest)) return 2;
  return LoadSceneEntries(record + kOffSceneEntries, kSaveRecordSize - kOffSceneEntries, chunk) ? 0 : 2;
}

// Turns a saved cue state into the request that `PlayMusic` takes. Data that cannot be decoded
// returns false before any music is touched. The music is named only by the hash of its tag, so
// the tag itself is found again in the current "music" scope.
bool ZORLogicCore::RestoreMusic(const unsigned char* record, std::uint32_t size) {
  if (!record) return false;
  const std::optional<XQAudioCueSaveState> state = XQAudioCueSaveState::Read({record, size});
  if (!state) return false;
  MusicRequest request;
  request.tagHash = state->nameHash;
  request.startParameter = state->cueType;
  for (std::int32_t layer = 0; layer < XQAudioCueSaveState::kLayers; ++layer) {
    for (std::int32_t slot = 0; slot < XQAudioCueSaveState::kSlots; ++slot) {
      std::array<std::uint8_t, XQAudioGainEvaluatorRecord::kSize> bytes{};
      state->records[static_cast<std::size_t>(layer)][static_cast<std::size_t>(slot)].Write(bytes);
      std::int32_t(&descriptor)[9] = request.descriptors[layer][slot];
      // Each evaluator record is handed on as nine 32-bit words, lowest byte first, so word 3
      // comes from bytes 12 to 15. `PlayMusic` packs them back in the same order, and both loops
      // must agree.
      for (std::size_t word = 0; word < 9; ++word)
        descriptor[word] = static_cast<std::int32_t>(XQGetU32LE(bytes.data() + word * 4));
    }
  }
  return PlayMusic(request);
}

// --- Save header --------------------------------------------------------------------------------

namespace {

using ZORLogicHelpers::kHeaderBlock;
constexpr std::int32_t kTypeActorBits = 0x40000;
constexpr std::int32_t kTypeAnyActorBits = 0xF0006;
constexpr std::int32_t kTypeBoxPuzzle = 32;
constexpr const char* kGridPrefix = "GRID_";

// Reports a condition given as text. The header checks below return the text of the check that
// failed, and their callers pass it on to here.
void Assertion(const char* file, int line, const char* condition) {
  XQFatalError(file, line, "Assert failure: (%s)", condition);
}

// Whether the text has fewer than 1024 characters, all digits "0".."8".
bool IsCellText(const char* text) {
  // The longest text accepted has 1023 characters, and an empty one passes, so callers that need a
  // state must test for that themselves. "0128" is accepted and "09" is not, because a cell holds
  // at most 8.
  std::size_t n = 0;
  for (; text[n] != '\0'; ++n) {
    if (n + 1 >= XQ_STRLEN_XLARGE || text[n] < '0' || text[n] > '8') return false;
  }
  return true;
}

// The array record of a header key of that type, or null.
XQNamedDataValue* HeaderArray(XQNamedDataStore& header, const char* key, std::int32_t type) {
  // The lookup names no type and the type is compared here, so a key stored with the wrong type,
  // or as a single value, answers null in the same way as a missing key. The record stays the
  // header's own.
  XQNamedDataValue* record = header.GetVar(kHeaderBlock, key, XQ_NDT_NO_TYPE_SET);
  if (!record || record->GetType() != type || record->GetNumElements() == XQNDS_NOT_AN_ARRAY) return nullptr;
  return record;
}

// A single record of a header key of that type, or null.
XQNamedDataValue* HeaderSingle(XQNamedDataStore& header, const char* key, std::int32_t type) {
  XQNamedDataValue* record = header.GetVar(kHeaderBlock, key, XQ_NDT_NO_TYPE_SET);
  if (!record || record->GetType() != type || record->GetNumElements() != XQNDS_NOT_AN_ARRAY) return nullptr;
  return record;
}

// `RestoreBoxPuzzles` recognises the cells fault by comparing this text, so it must stay different
// from every other condition that `BoxPuzzleArraysFault` can return.
constexpr const char* kCellsFault = "numCells < XQ_STRLEN_XLARGE";
constexpr const char* kBoxesFault = "numBoxes <= puzzle->GetNumBoxes()";

// Whether the state's boxes (the sum of its digits) fit among the puzzle's
// box objects.
bool BoxesFit(const char* state, const ZORBoxPuzzleInstance& puzzle) {
  // Each digit is the number of boxes on its cell, so "0210" needs 0 + 2 + 1 + 0 = 3 box objects.
  // The text must have passed `IsCellText` before: any other character would add a wrong amount,
  // and a character below "0" would even wrap around to a huge one.
  std::uint64_t numBoxes = 0;
  for (const char* c = state; *c != '\0'; ++c) numBoxes += static_cast<std::uint64_t>(*c - '0');
  return numBoxes <= puzzle.GetNumBoxes();
}

// The same, otherwise the assertion, naming the puzzle.
bool StateFitsBoxes(const char* state, const ZORBoxPuzzleInstance& puzzle) {
  if (BoxesFit(state, puzzle)) return true;
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s) in '%s'", kBoxesFault, puzzle.GetName().c_str());
  return false;
}

// Why a saved puzzle's state cannot be restored into the set's puzzle of
// that name (none when null), as a debug line; empty when it can.
std::string SavedPuzzleFault(const char* name, const char* state, const ZORBoxPuzzleInstance* puzzle) {
  // Names are cut in the line, as the game's fixed buffers would.
  constexpr int kWidth = static_cast<int>(XQ_STRLEN_LARGE);
  // The checks run in this order because each needs the one before: a puzzle must exist to compare
  // its cells, and the digits are summed only when their number is right. Names are limited to 256
  // characters each, so the messages fit in the 1024-byte line.
  char line[XQ_STRLEN_XLARGE];
  if (!puzzle) {
    std::snprintf(line, sizeof line, "Could not find box puzzle '%.*s' in Object Manager\n", kWidth, name);
  } else if (std::strlen(state) != puzzle->GetNumCells()) {
    std::snprintf(line, sizeof line,
                  "Saved box puzzle '%.*s' has %d cells but puzzle in Object Manager has %d\n", kWidth, name,
                  static_cast<int>(std::strlen(state)), static_cast<int>(puzzle->GetNumCells()));
  } else if (!BoxesFit(state, *puzzle)) {
    std::snprintf(line, sizeof line, "Assert failure: (%s) in '%.*s'\n", kBoxesFault, kWidth, name);
  } else {
    return {};
  }
  return line;
}

// The first check of the saved puzzles' records that fails (the assertion's
// condition), or null; `count` gets "num_box_puzzles".
const char* BoxPuzzleArraysFault(XQNamedDataStore& header, std::int32_t& count) {
  // Checks the shape of the saved puzzles' data without looking at the set. A count of 0 needs no
  // arrays, since a save without puzzles writes none. A negative count is refused before anyone
  // uses it as a size. Every array must have exactly `count` entries: with a count of 3, two
  // enabled flags give "ptrEnabledRecord". When null is returned, the restore can read all four
  // arrays up to `count` without further checks.
  const XQNamedDataValue* ptrNumPuzzlesRecord = HeaderSingle(header, "num_box_puzzles", XQ_NDT_INTEGER);
  if (!ptrNumPuzzlesRecord) return "ptrNumPuzzlesRecord";
  count = ptrNumPuzzlesRecord->GetInteger();
  if (count < 0) return "anInteger >= 0";
  if (count == 0) return nullptr;
  const struct {
    const char* key;
    std::int32_t type;
    const char* condition;
  } arrays[] = {{"box_puzzle_names", XQ_NDT_STRING, "ptrNames"},
                {"box_puzzle_enabled_flags", XQ_NDT_BOOLEAN, "ptrEnabledRecord"},
                {"box_puzzle_frozen_flags", XQ_NDT_BOOLEAN, "ptrFrozenRecord"},
                {"box_puzzle_states", XQ_NDT_STRING, "ptrStateRecord"}};
  for (const auto& array : arrays) {
    const XQNamedDataValue* record = HeaderArray(header, array.key, array.type);
    if (!record || record->GetNumElements() != count) return array.condition;
  }
  const XQNamedDataValue* names = HeaderArray(header, "box_puzzle_names", XQ_NDT_STRING);
  const XQNamedDataValue* states = HeaderArray(header, "box_puzzle_states", XQ_NDT_STRING);
  for (std::int32_t i = 0; i < count; ++i) {
    const char* state = states->GetString(i);
    if (!names->GetString(i) || !state || !IsCellText(state)) return kCellsFault;
  }
  return nullptr;
}

// The first check of the saved override poses that fails, or null; `count`
// gets the number saved (0 when there is none).
const char* OverridePosesFault(XQNamedDataStore& header, std::int32_t& count) {
  // No "object_names" key is a valid save with no poses, because `SaveGameHeaderKeys` writes the
  // two keys only when there is at least one pose. An array that exists must therefore have
  // entries, and "override_poses" must have as many. `count` is set only at the end, so it stays 0
  // on every fault.
  count = 0;
  const XQNamedDataValue* ptrObjectNames = header.GetVar(kHeaderBlock, "object_names", XQ_NDT_NO_TYPE_SET);
  if (!ptrObjectNames) return nullptr;
  if (ptrObjectNames->GetType() != XQ_NDT_STRING || ptrObjectNames->GetNumElements() == XQNDS_NOT_AN_ARRAY)
    return "ptrObjectNames->GetNumElements() != XQNDS_NOT_AN_ARRAY";
  const std::int32_t numOverridePosesSaved = ptrObjectNames->GetNumElements();
  if (numOverridePosesSaved <= 0) return "numOverridePosesSaved > 0";
  const XQNamedDataValue* ptrAnimNames = header.GetVar(kHeaderBlock, "override_poses", XQ_NDT_NO_TYPE_SET);
  if (!ptrAnimNames) return "ptrAnimNames";
  if (ptrAnimNames->GetType() != XQ_NDT_STRING || ptrAnimNames->GetNumElements() != numOverridePosesSaved)
    return "ptrAnimNames->GetNumElements() == numOverridePosesSaved";
  count = numOverridePosesSaved;
  return nullptr;
}

// The size is announced first, the elements follow in index order, and the array is closed at the
// end. Nothing else may be written to the header in between.
void NewStringArray(XQNamedDataStore& header, const char* key, const std::vector<std::string>& texts) {
  header.NewArrayValue(kHeaderBlock, key, XQ_NDT_STRING, static_cast<std::uint32_t>(texts.size()));
  for (std::size_t i = 0; i < texts.size(); ++i)
    header.NewArrayElement(XQ_NDT_STRING, static_cast<std::uint32_t>(i), texts[i].c_str());
  header.EndArrayValue();
}

void NewBooleanArray(XQNamedDataStore& header, const char* key, const std::vector<std::int32_t>& flags) {
  header.NewArrayValue(kHeaderBlock, key, XQ_NDT_BOOLEAN, static_cast<std::uint32_t>(flags.size()));
  for (std::size_t i = 0; i < flags.size(); ++i)
    header.NewArrayElement(XQ_NDT_BOOLEAN, static_cast<std::uint32_t>(i), &flags[i]);
  header.EndArrayValue();
}

}  // namespace

// The manager is part of the object manager, so the pointer is borrowed and must not be kept
// beyond it. It is null when the object manager is of another type, and callers then act as if the
// set had no puzzles.
ZORBoxPuzzleManager* ZORLogicCore::GetBoxPuzzleManager() {
  auto* objects = dynamic_cast<ZORObjectManagerForSets*>(ObjectManager());
  return objects ? &objects->GetBoxPuzzleManager() : nullptr;
}

namespace {

// Null at any step of the chain, such as an object without a position, a graphic that is no actor,
// or an actor without an animator, ends in null. The two pose functions below can therefore be
// called for any logic object.
ZORObjectAnimatorActor* ActorAnimatorOf(XQLogicObject& lob) {
  auto* typed = dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(lob.GetTypedObject());
  auto* actor = typed ? dynamic_cast<ZORActor*>(typed->GetGraphicObject()) : nullptr;
  return actor ? actor->GetActorAnimator() : nullptr;
}

}  // namespace

const char* ZORLogicCore::GetOverridePose(XQLogicObject& lob) {
  const ZORObjectAnimatorActor* animator = ActorAnimatorOf(lob);
  return animator ? animator->GetOverriddenPose() : nullptr;
}

void ZORLogicCore::UseOverridePose(XQLogicObject& lob, const char* pose) {
  if (ZORObjectAnimatorActor* animator = ActorAnimatorOf(lob)) animator->UseOverriddenPoseAnimation(pose);
}

bool ZORLogicCore::IsRestorableHeader(XQNamedDataStore& header) const {
  return XQLogicForChaptersForSetsCore::IsRestorableHeader(header) && IsRestorableGameHeader(header);
}

// Decides before a restore starts whether the game's keys in the header can be used. It runs the
// same two fault checks as `RestoreBoxPuzzles` and `RestoreOverridePoses`, so a header accepted
// here does not fail on its shape there; whether its names fit the set is found out only once the
// set is loaded. The two completion flags may be missing, but if present each must be a single
// boolean.
bool ZORLogicCore::IsRestorableGameHeader(XQNamedDataStore& header) {
  const XQNamedDataValue* locator = HeaderSingle(header, "memory_save_safe_locator", XQ_NDT_STRING);
  if (!locator || !locator->GetString() || std::strlen(locator->GetString()) >= XQ_STRLEN_LARGE) return false;
  for (const char* key : {"game_was_completed", "is_special_game_completed_save"}) {
    if (header.GetVar(kHeaderBlock, key, XQ_NDT_NO_TYPE_SET) && !HeaderSingle(header, key, XQ_NDT_BOOLEAN))
      return false;
  }
  // The game writes the puzzles' count in every save, none or not: a header
  // without it is damaged, and its restore would stop on it.
  std::int32_t count = 0;
  if (BoxPuzzleArraysFault(header, count)) return false;
  return OverridePosesFault(header, count) == nullptr;
}

// The base writes its part first, then the game's keys go into the same header, which belongs to
// the logic module.
void ZORLogicCore::SaveSet() {
  XQLogicForChaptersForSetsCore::SaveSet();
  XQNamedDataStore* header = GetLogicModule()->GetSaveRestoreHeader();
  XQ_ASSERT(header);
  if (header) SaveGameHeaderKeys(*header);
}

void ZORLogicCore::SaveGameHeaderKeys(XQNamedDataStore& headerStore) {
  XQNamedDataStore* header = &headerStore;
  header->NewSingleValue(kHeaderBlock, "memory_save_safe_locator", XQ_NDT_STRING, m_safeLocatorName.c_str());

  // Every running object with a model whose actor holds an override pose.
  std::vector<std::string> objectNames;
  std::vector<std::string> poses;
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) {
    auto* lob = dynamic_cast<ZORLogicObject*>(GetLogicObjectById(GetNumCompulsoryProcesses() + i));
    if (!lob || !lob->ContainsAnyType(kTypeActorBits)) continue;
    const XQProcess* process = lob->GetOwnerProcess();
    if (!process || process->GetStatus() != RS_RUNNING) continue;
    const XQObject* graphics = lob->GetGraphicsObject();
    if (!graphics || !graphics->GetModel()) continue;
    const char* overrideAnim = GetOverridePose(*lob);
    if (!overrideAnim || overrideAnim[0] == '\0') continue;
    const char* name = lob->GetName();
    if (std::strlen(overrideAnim) >= XQ_STRLEN_LARGE) {
      Assertion(__FILE__, __LINE__, "strlen( overrideAnim ) < XQ_STRLEN_LARGE");
      continue;
    }
    if (std::strlen(name) >= XQ_STRLEN_MEDIUM) {
      Assertion(__FILE__, __LINE__, "strlen( ptrObject->GetNameAsString() ) < XQ_STRLEN_MEDIUM");
      continue;
    }
    objectNames.emplace_back(name);
    poses.emplace_back(overrideAnim);
  }
  // An empty array would be refused on reading, so without any pose both keys are left out.
  if (!objectNames.empty()) {
    NewStringArray(*header, "object_names", objectNames);
    NewStringArray(*header, "override_poses", poses);
  }

  // The box puzzles of the set, in the manager's order.
  const ZORBoxPuzzleManager* puzzles = GetBoxPuzzleManager();
  const std::int32_t numPuzzles = puzzles ? puzzles->GetNumPuzzles() : 0;
  header->NewSingleValue(kHeaderBlock, "num_box_puzzles", XQ_NDT_INTEGER, &numPuzzles);
  if (numPuzzles > 0) {
    std::vector<std::string> names;
    std::vector<std::int32_t> enabled;
    std::vector<std::int32_t> frozen;
    std::vector<std::string> states;
    for (std::int32_t p = 0; p < numPuzzles; ++p) {
      const ZORBoxPuzzleInstance* puzzle = puzzles->GetPuzzle(p);
      names.push_back(puzzle->GetName());
      enabled.push_back(puzzle->IsEnabled() ? 1 : 0);
      frozen.push_back(puzzle->m_isFrozen != 0 ? 1 : 0);
      const std::uint32_t numCells = puzzle->GetNumCells();
      XQ_ASSERT(numCells < XQ_STRLEN_XLARGE);
      std::string state;
      // Writes one digit per cell, so cells 0, 2 and 1 become "021". A value of 9 or more is
      // asserted and stored as "8", which keeps the text acceptable to `IsCellText`, and the
      // length is capped at 1023 for the same reason.
      for (std::uint32_t i = 0; i < numCells && i < XQ_STRLEN_XLARGE - 1; ++i) {
        const std::uint8_t* ptrCells = puzzle->GetGridState();
        // clang-format off
        XQ_ASSERT(*( ptrCells + i ) < 9);
        // clang-format on
        state.push_back(static_cast<char>('0' + (ptrCells[i] < 9 ? ptrCells[i] : 8)));
      }
      states.push_back(state);
    }
    NewStringArray(*header, "box_puzzle_names", names);
    NewBooleanArray(*header, "box_puzzle_enabled_flags", enabled);
    NewBooleanArray(*header, "box_puzzle_frozen_flags", frozen);
    NewStringArray(*header, "box_puzzle_states", states);
  }

  auto* logic = dynamic_cast<ZORLogic*>(GetLogicModule());
  const std::int32_t completed = logic && logic->WasGameCompleted() ? 1 : 0;
  // Reading this flag clears it, so one save carries the mark and the next does not. Call it once
  // only, here where the value is written.
  const std::int32_t special = logic && logic->TakeSpecialCompletedSaveFlag() ? 1 : 0;
  header->NewSingleValue(kHeaderBlock, "game_was_completed", XQ_NDT_BOOLEAN, &completed);
  header->NewSingleValue(kHeaderBlock, "is_special_game_completed_save", XQ_NDT_BOOLEAN, &special);
}

// Only the header's single values are taken now. The puzzles and the poses need the set's objects,
// so `ChangeChapterOrSet` restores them after the set has been loaded.
void ZORLogicCore::RestoreSet() {
  XQLogicForChaptersForSetsCore::RestoreSet();
  XQNamedDataStore* header = GetLogicModule()->GetSaveRestoreHeader();
  XQ_ASSERT(header);
  if (header) RestoreGameHeaderKeys(*header);
}

// Takes the safe locator and the two completion flags from the header. The locator is checked
// completely before any member changes, and one that cannot be used also leaves the flags as they
// were.
void ZORLogicCore::RestoreGameHeaderKeys(XQNamedDataStore& headerStore) {
  XQNamedDataStore* header = &headerStore;
  XQNamedDataValue* ptrSafeLocatorRecord =
      header->GetVar(kHeaderBlock, "memory_save_safe_locator", XQ_NDT_NO_TYPE_SET);
  XQ_ASSERT(ptrSafeLocatorRecord);
  if (!ptrSafeLocatorRecord) return;
  const char* recordString = ptrSafeLocatorRecord->GetType() == XQ_NDT_STRING &&
                                     ptrSafeLocatorRecord->GetNumElements() == XQNDS_NOT_AN_ARRAY
                                 ? ptrSafeLocatorRecord->GetString()
                                 : nullptr;
  if (!recordString) {
    Assertion(__FILE__, __LINE__, "ptrSafeLocatorRecord->GetString()");
    return;
  }
  // The name is kept in 256 characters: a longer stored one is refused whole.
  // clang-format off
  XQ_ASSERT(strlen( recordString ) < XQ_STRLEN_LARGE);
  // clang-format on
  if (std::strlen(recordString) >= XQ_STRLEN_LARGE) return;
  // The saved text already has its "LOCT_" prefix, so it is stored directly. Passing it through
  // `SetSafeLocator` would add the prefix a second time.
  m_safeLocatorName = recordString;

  auto* logic = dynamic_cast<ZORLogic*>(GetLogicModule());
  // This flag is only ever switched on: a save from an unfinished game does not take away a
  // completion already known to the logic. The special flag below follows the save both ways, but
  // stays as it is when the key is missing.
  if (const XQNamedDataValue* completed = HeaderSingle(*header, "game_was_completed", XQ_NDT_BOOLEAN);
      completed && completed->GetBoolean() != 0 && logic) {
    logic->SetGameCompleted(true);
  }
  if (const XQNamedDataValue* special =
          HeaderSingle(*header, "is_special_game_completed_save", XQ_NDT_BOOLEAN);
      special && logic) {
    logic->SetSpecialCompletedSave(special->GetBoolean() != 0);
  }
}

// Works in three passes: the shape of the records, then each saved puzzle against the set's puzzle
// of that name, then the changes. A failure in the first two leaves every puzzle as it was and
// returns false. A save with no puzzles is a success with nothing to do.
bool ZORLogicCore::RestoreBoxPuzzles() {
  XQNamedDataStore* header = GetLogicModule()->GetSaveRestoreHeader();
  XQ_ASSERT(header);
  if (!header) return false;
  // Every record is checked whole before any puzzle changes.
  std::int32_t anInteger = 0;
  if (const char* fault = BoxPuzzleArraysFault(*header, anInteger)) {
    // The cells fault also names the key it came from; the other faults name their own record in
    // the condition text.
    if (std::strcmp(fault, kCellsFault) == 0) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s) in '%s'", fault, "box_puzzle_states");
    } else {
      Assertion(__FILE__, __LINE__, fault);
    }
    return false;
  }
  if (anInteger == 0) return true;
  const XQNamedDataValue* ptrNames = HeaderArray(*header, "box_puzzle_names", XQ_NDT_STRING);
  const XQNamedDataValue* ptrEnabledRecord = HeaderArray(*header, "box_puzzle_enabled_flags", XQ_NDT_BOOLEAN);
  const XQNamedDataValue* ptrFrozenRecord = HeaderArray(*header, "box_puzzle_frozen_flags", XQ_NDT_BOOLEAN);
  const XQNamedDataValue* ptrStateRecord = HeaderArray(*header, "box_puzzle_states", XQ_NDT_STRING);

  // The saved puzzles must be the set's: a save that names another puzzle,
  // or holds another number of cells or more boxes than the puzzle has, is
  // damaged or of another version of the set. It is refused before any
  // puzzle changes, and the game goes on.
  ZORBoxPuzzleManager* puzzles = GetBoxPuzzleManager();
  // The second pass keeps the puzzles it found, so the third needs no lookup and has nothing left
  // that can fail.
  std::vector<ZORBoxPuzzleInstance*> found(static_cast<std::size_t>(anInteger), nullptr);
  for (std::int32_t i = 0; i < anInteger; ++i) {
    const char* name = ptrNames->GetString(i);
    ZORBoxPuzzleInstance* puzzle = puzzles && name[0] != '\0' ? puzzles->FindPuzzle(name) : nullptr;
    const std::string fault = SavedPuzzleFault(name, ptrStateRecord->GetString(i), puzzle);
    if (!fault.empty()) {
      XQDebugLine(fault.c_str());
      // This flag records that the save did not fit the set. `RestoreOverridePoses` and
      // `ApplyBoxPuzzleStates` raise the same flag, so it stands for all three.
      m_boxPuzzlesRefused = true;
      return false;
    }
    found[static_cast<std::size_t>(i)] = puzzle;
  }
  for (std::int32_t i = 0; i < anInteger; ++i) {
    ZORBoxPuzzleInstance* puzzle = found[static_cast<std::size_t>(i)];
    puzzle->SetEnabled(ptrEnabledRecord->GetBoolean(i) != 0);
    puzzle->m_isFrozen = ptrFrozenRecord->GetBoolean(i) != 0 ? 1 : 0;
    const char* state = ptrStateRecord->GetString(i);
    std::uint8_t* cells = puzzle->GetGridState();
    // The check above made the text as long as the grid, so the index stays inside both, and a "3"
    // becomes the cell value 3. The boxes are placed last, once the whole grid has been written.
    for (std::uint32_t c = 0; c < puzzle->GetNumCells(); ++c)
      cells[c] = static_cast<std::uint8_t>(state[c] - '0');
    puzzle->PlaceBoxes();
  }
  return true;
}

// Finds every saved actor first and sets the poses second. It depends on the run list and on the
// actors' graphics, so it must run after the set's models are loaded, as `ChangeChapterOrSet`
// does. One name that does not fit refuses all the poses, not just its own.
void ZORLogicCore::RestoreOverridePoses() {
  XQNamedDataStore* header = GetLogicModule()->GetSaveRestoreHeader();
  XQ_ASSERT(header);
  if (!header) return;
  std::int32_t numOverridePosesSaved = 0;
  if (const char* fault = OverridePosesFault(*header, numOverridePosesSaved)) {
    Assertion(__FILE__, __LINE__, fault);
    return;
  }
  // When no poses were saved both pointers may be null. That does no harm, because the loops below
  // then run zero times.
  const XQNamedDataValue* ptrObjectNames = header->GetVar(kHeaderBlock, "object_names", XQ_NDT_NO_TYPE_SET);
  const XQNamedDataValue* ptrAnimNames = header->GetVar(kHeaderBlock, "override_poses", XQ_NDT_NO_TYPE_SET);
  // A save naming an object the set lacks, or one that is no actor, is
  // damaged or of another version of the set: it is refused before any pose
  // changes, and the game goes on.
  std::vector<ZORLogicObject*> actors(static_cast<std::size_t>(numOverridePosesSaved), nullptr);
  for (std::int32_t i = 0; i < numOverridePosesSaved; ++i) {
    const char* objectName = ptrObjectNames->GetString(i);
    const char* pose = ptrAnimNames->GetString(i);
    const std::int32_t id = objectName && objectName[0] != '\0' ? FindLogicObjectIdByName(objectName) : -1;
    auto* lob =
        id >= 0 ? dynamic_cast<ZORLogicObject*>(GetLogicObjectById(static_cast<std::uint32_t>(id))) : nullptr;
    std::string fault;
    if (!lob) {
      fault = std::string("Failed to find object '") + (objectName ? objectName : "") +
              "' which has an override anim '" + (pose ? pose : "") + "' listed in the savegame\n";
    } else if (!lob->ContainsAnyType(kTypeAnyActorBits)) {
      // `objectName` needs no null check here: `lob` was found, and it is looked up only for a
      // name that is given and not empty.
      fault = std::string("Object '") + objectName + "' has override animation '" + (pose ? pose : "") +
              "' saved but it is not an actor\n";
    }
    if (!fault.empty()) {
      XQDebugLine(fault.c_str());
      m_boxPuzzlesRefused = true;
      return;
    }
    actors[static_cast<std::size_t>(i)] = lob;
  }
  for (std::int32_t i = 0; i < numOverridePosesSaved; ++i) {
    const char* pose = ptrAnimNames->GetString(i);
    // An empty or missing pose leaves the actor as it is.
    if (pose && pose[0] != '\0') UseOverridePose(*actors[static_cast<std::size_t>(i)], pose);
  }
}

namespace {

// The state variable text (plain or mutable) of a type-32 object, or null;
// `type` gets the variable's type.
const char* BoxTextOrNull(XQStateVariables& vars, const char* objectName, const char* key,
                          std::int32_t* type = nullptr) {
  // The text is borrowed from the variable, so use it before the variable is set again. A missing
  // variable, an array or a value that is not text gives null without a report, which suits data
  // from a save; `BoxText` adds the report for data that should be right.
  const XQNamedDataValue* record = vars.GetVariable(objectName, key, XQ_NDT_NO_TYPE_SET);
  const bool isText = record && record->GetNumElements() == XQNDS_NOT_AN_ARRAY &&
                      (record->GetType() == XQ_NDT_STRING || record->GetType() == XQ_NDT_MUTABLE_STRING);
  if (!isText) return nullptr;
  if (type) *type = record->GetType();
  return record->GetString();
}

// The same, asserted given and not empty.
const char* BoxText(XQStateVariables& vars, const char* objectName, const char* key, const char* given,
                    const char* notEmpty, std::int32_t* type = nullptr) {
  const char* text = BoxTextOrNull(vars, objectName, key, type);
  return XQIsGivenAndNotEmpty(text, given, notEmpty) ? text : nullptr;
}

}  // namespace

// Copies each box puzzle's grid into the "box_state" variable of its logic object, so the layout
// outlives the set and goes into saves. `ApplyBoxPuzzleStates` is the way back. Objects whose
// puzzle is not in the current set are skipped and keep the state stored earlier.
void ZORLogicCore::StoreBoxPuzzleStates() {
  // While a saved game is restored the variables hold the saved states: the
  // puzzles of the set being left are not written over them.
  if (GetLogicModule()->IsRestoring()) return;
  XQStateVariables* vars = GetStateVariables();
  ZORBoxPuzzleManager* puzzles = GetBoxPuzzleManager();
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) {
    const XQLogicObject* lob = GetLogicObjectById(GetNumCompulsoryProcesses() + i);
    if (!lob || lob->GetType() != kTypeBoxPuzzle) continue;
    const char* boxPuzzleName =
        BoxText(*vars, lob->GetName(), "box_puzzle_name", "boxPuzzleName", "strlen( boxPuzzleName ) > 0");
    if (!boxPuzzleName) continue;
    std::int32_t stateType = XQ_NDT_MUTABLE_STRING;
    const char* boxPuzzleState = BoxText(*vars, lob->GetName(), "box_state", "boxPuzzleState",
                                         "strlen( boxPuzzleState ) > 0", &stateType);
    if (!boxPuzzleState) continue;
    // The logic object names the puzzle without the prefix that the manager uses, so "crates" is
    // looked up as "GRID_crates".
    const std::string gridName = std::string(kGridPrefix) + boxPuzzleName;
    const ZORBoxPuzzleInstance* puzzle = puzzles ? puzzles->FindPuzzle(gridName.c_str()) : nullptr;
    if (!puzzle) continue;
    const std::size_t length = std::strlen(boxPuzzleState);
    // The variable's own length decides how many cells are written, so a difference is reported
    // and the old state kept. Otherwise the loop below could read past the grid or store only part
    // of it.
    if (length != puzzle->GetNumCells()) {
      XQFatalError(__FILE__, __LINE__, "Box Puzzle '%s' has %d cells but the Logic Object has %d",
                   gridName.c_str(), static_cast<int>(puzzle->GetNumCells()), static_cast<int>(length));
      continue;
    }
    std::string state(length, '0');
    for (std::size_t c = 0; c < length; ++c) {
      const std::uint8_t cell = puzzle->GetGridState()[c];
      state[c] = static_cast<char>('0' + (cell < 9 ? cell : 8));
    }
    // The variable is written back with the text type it already had, plain or mutable, which
    // `BoxText` handed out in `stateType`.
    vars->SetValue(lob->GetName(), "box_state", stateType, state.c_str(), XQNDS_NOT_AN_ARRAY, nullptr, true);
  }
}

// Checks the restored "box_state" of every box puzzle object and changes nothing in the game. It
// returns the first fault as a debug line, or an empty string when the restore may go on. A puzzle
// that is not in the current set cannot be compared, so its object's name goes into `unchecked`
// and its state is judged when that puzzle turns up.
std::string ZORLogicCore::RestoredBoxStateFault(std::vector<std::string>& unchecked) {
  XQStateVariables* vars = GetStateVariables();
  const ZORBoxPuzzleManager* puzzles = GetBoxPuzzleManager();
  // Names are cut in the line, as the game's fixed buffers would.
  constexpr int kWidth = static_cast<int>(XQ_STRLEN_LARGE);
  char line[XQ_STRLEN_XLARGE];
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) {
    const XQLogicObject* lob = GetLogicObjectById(GetNumCompulsoryProcesses() + i);
    if (!lob || lob->GetType() != kTypeBoxPuzzle) continue;
    const char* objectName = lob->GetName();
    const char* name = BoxTextOrNull(*vars, objectName, "box_puzzle_name");
    const char* state = BoxTextOrNull(*vars, objectName, "box_state");
    if (!name || name[0] == '\0' || !state || state[0] == '\0') {
      std::snprintf(line, sizeof line, "Saved box puzzle object '%.*s' lacks its puzzle's name or state\n",
                    kWidth, objectName);
      return line;
    }
    if (!IsCellText(state)) {
      std::snprintf(line, sizeof line, "Assert failure: (%s) in '%.*s'\n", kCellsFault, kWidth, objectName);
      return line;
    }
    const std::string gridName = std::string(kGridPrefix) + name;
    const ZORBoxPuzzleInstance* puzzle = puzzles ? puzzles->FindPuzzle(gridName.c_str()) : nullptr;
    if (!puzzle) {
      unchecked.emplace_back(objectName);
      continue;
    }
    if (std::strlen(state) != puzzle->GetNumCells()) {
      std::snprintf(line, sizeof line, "Box Puzzle '%.*s' has %d cells but the Logic Object has %d\n", kWidth,
                    gridName.c_str(), static_cast<int>(puzzle->GetNumCells()),
                    static_cast<int>(std::strlen(state)));
      return line;
    }
    // A state without a "1" is not applied, whatever its boxes.
    if (std::strchr(state, '1') != nullptr && !BoxesFit(state, *puzzle)) {
      std::snprintf(line, sizeof line, "Assert failure: (%s) in '%.*s'\n", kBoxesFault, kWidth,
                    gridName.c_str());
      return line;
    }
  }
  return {};
}

// Copies the "box_state" variables into the grids of the puzzles in the set that was just entered.
// Outside a restore a bad state is reported and only its own puzzle is skipped.
void ZORLogicCore::ApplyBoxPuzzleStates() {
  // Restored states are a saved game's data: every one is checked before any
  // puzzle changes, and one that does not fit refuses the restore (as the
  // header's puzzles do) instead of being reported.
  if (GetLogicModule()->IsRestoring()) {
    std::vector<std::string> unchecked;
    if (const std::string fault = RestoredBoxStateFault(unchecked); !fault.empty()) {
      XQDebugLine(fault.c_str());
      m_boxPuzzlesRefused = true;
      return;
    }
    // These names stay for the following set changes, after the restore itself is over. A new
    // restore replaces the list, and a refused one leaves it alone.
    m_uncheckedBoxStates = std::move(unchecked);
  }
  XQStateVariables* vars = GetStateVariables();
  ZORBoxPuzzleManager* puzzles = GetBoxPuzzleManager();
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) {
    const XQLogicObject* lob = GetLogicObjectById(GetNumCompulsoryProcesses() + i);
    if (!lob || lob->GetType() != kTypeBoxPuzzle) continue;
    const char* boxPuzzleName =
        BoxText(*vars, lob->GetName(), "box_puzzle_name", "boxPuzzleName", "strlen( boxPuzzleName ) > 0");
    if (!boxPuzzleName) continue;
    const char* boxPuzzleState =
        BoxText(*vars, lob->GetName(), "box_state", "boxPuzzleState", "strlen( boxPuzzleState ) > 0");
    if (!boxPuzzleState) continue;
    const std::string gridName = std::string(kGridPrefix) + boxPuzzleName;
    ZORBoxPuzzleInstance* puzzle = puzzles ? puzzles->FindPuzzle(gridName.c_str()) : nullptr;
    if (!puzzle) continue;
    const std::size_t length = std::strlen(boxPuzzleState);
    // The name is taken off the list as soon as its puzzle is found, so a state from a save gets
    // this lenient treatment once. A later mismatch of the same object is reported like any other.
    const auto unchecked =
        std::find(m_uncheckedBoxStates.begin(), m_uncheckedBoxStates.end(), lob->GetName());
    const bool fromSave = unchecked != m_uncheckedBoxStates.end();
    if (fromSave) m_uncheckedBoxStates.erase(unchecked);
    if (length != puzzle->GetNumCells() && fromSave) {
      // A damaged save's state: the puzzle keeps the set's layout, and the
      // object takes it as its state.
      constexpr int kWidth = static_cast<int>(XQ_STRLEN_LARGE);
      char line[XQ_STRLEN_XLARGE];
      std::snprintf(line, sizeof line,
                    "Saved box state of '%.*s' does not fit Box Puzzle '%.*s': the set's layout is kept\n",
                    kWidth, lob->GetName(), kWidth, gridName.c_str());
      XQDebugLine(line);
      std::string state(puzzle->GetNumCells(), '0');
      for (std::size_t c = 0; c < state.size(); ++c) {
        const std::uint8_t cell = puzzle->GetGridState()[c];
        state[c] = static_cast<char>('0' + (cell < 9 ? cell : 8));
      }
      vars->SetValue(lob->GetName(), "box_state", XQ_NDT_MUTABLE_STRING, state.c_str(), XQNDS_NOT_AN_ARRAY,
                     nullptr, true);
      continue;
    }
    if (length != puzzle->GetNumCells()) {
      XQFatalError(__FILE__, __LINE__, "Box Puzzle '%s' has %d cells but the Logic Object has %d",
                   gridName.c_str(), static_cast<int>(puzzle->GetNumCells()), static_cast<int>(length));
      continue;
    }
    // The state comes from data: only the digits "0".."8" become cells.
    if (!IsCellText(boxPuzzleState)) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s) in '%s'", "numCells < XQ_STRLEN_XLARGE",
                   "box_state");
      continue;
    }
    // A state without a "1" is not applied and the puzzle keeps the layout it has: "0000" and
    // "0200" both leave it alone, while "0100" is copied in.
    if (std::strchr(boxPuzzleState, '1') == nullptr) continue;
    if (!StateFitsBoxes(boxPuzzleState, *puzzle)) continue;
    std::uint8_t* cells = puzzle->GetGridState();
    for (std::size_t c = 0; c < length; ++c) cells[c] = static_cast<std::uint8_t>(boxPuzzleState[c] - '0');
    puzzle->PlaceBoxes();
  }
}

// An empty name answers true, because `UpdateTypedObjects` then moves nobody and a save cannot
// fail on the locator. Otherwise the locator must be found in the set that is loaded now.
bool ZORLogicCore::IsSafeLocatorInTheSet() const {
  if (m_safeLocatorName.empty()) return true;
  // Without a set the next save could not look the locator up either.
  const XQObjectManagerForSets* manager = ObjectManager();
  XQLocationTag tag;
  return manager && manager->HasSetData() && FindLocationTag(m_safeLocatorName.c_str(), tag);
}

// After the base step, replaces the stored position and angles of the player, and if asked the
// partner, by those of the safe locator. Only the state variables are written; the models in the
// scene are not moved here. Everything needed is looked up before the first write, so a missing
// player, partner or locator changes neither of them.
void ZORLogicCore::UpdateTypedObjects() {
  XQLogicForChaptersForSetsCore::UpdateTypedObjects();
  // Without a safe locator nothing is moved, and no player is needed.
  if (m_safeLocatorName.empty()) return;
  const std::int32_t playerId = m_playerProcessId;
  XQLogicObject* ptrPlayerLOB =
      playerId >= 0 ? GetLogicObjectById(static_cast<std::uint32_t>(playerId)) : nullptr;
  XQ_ASSERT(ptrPlayerLOB);
  if (!ptrPlayerLOB) return;
  const char* playerName = ptrPlayerLOB->GetName();
  XQ_ASSERT(playerName);
  if (!playerName) return;
  XQLogicObject* ptrPartnerLOB = nullptr;
  // An id of -1 means no partner and is no error. An id that is set must lead to an object with a
  // name, even when the partner is not going to be moved.
  if (m_partnerProcessId >= 0) {
    ptrPartnerLOB = GetLogicObjectById(static_cast<std::uint32_t>(m_partnerProcessId));
    XQ_ASSERT(ptrPartnerLOB);
    if (!ptrPartnerLOB) return;
    const char* partnerName = ptrPartnerLOB->GetName();
    XQ_ASSERT(partnerName);
    if (!partnerName) return;
  }
  XQLocationTag tag;
  if (!FindLocationTag(m_safeLocatorName.c_str(), tag)) {
    XQFatalError(__FILE__, __LINE__, "Unable to find safe locator '%s' for the player doing save",
                 m_safeLocatorName.c_str());
    return;
  }
  const XQMatrix4 matrix = tag.GetTransform();
  XQStateVariables* vars = GetStateVariables();
  auto store = [vars](const char* objectName, const XQVector3& position, const XQEuler& angles) {
    // The two arrays are paired by index, so their order must stay the same: entry 3 is the pan in
    // both.
    const float values[6] = {position.x, position.y, position.z, angles.m_pan, angles.m_tilt, angles.m_roll};
    const char* names[6] = {"position_x", "position_y", "position_z", "pan", "tilt", "roll"};
    for (int i = 0; i < 6; ++i)
      vars->SetValue(objectName, names[i], XQ_NDT_FLOAT, &values[i], XQNDS_NOT_AN_ARRAY, nullptr, true);
  };
  store(playerName, matrix.pos, XQEuler(tag.m_pan, tag.m_tilt, tag.m_roll));
  if (m_safeLocatorMovesPartner && ptrPartnerLOB) {
    XQVector3 position = matrix.pos;
    // The partner is put half a unit further along z, so the two do not stand on the same spot: a
    // locator at z 10.0 puts the partner at 10.5. The offset follows the position's z axis,
    // whichever way the locator faces.
    position.z += 0.5f;
    store(ptrPartnerLOB->GetName(), position, XQEuler(matrix, true));
  }
}

// --- Music --------------------------------------------------------------------------------------

bool ZORLogicCore::PlayMusic(const MusicRequest& request) {
  // Finds the saved music by the hash of its tag in the "music" scope, plays its cue and hands the
  // saved gain evaluators to the cue's layers. False means that the music could not be brought
  // back as saved. A tag that is not listed counts as success with nothing played.
  XQStateVariables* vars = GetStateVariables();
  XQNamedDataStore* music = vars->GetScopeDataStore("music");
  auto array = [music](const char* key, std::int32_t type) -> XQNamedDataValue* {
    if (!music) return nullptr;
    XQNamedDataValue* value = music->GetVar("music", key, XQ_NDT_NO_TYPE_SET);
    return value && value->GetType() == type && value->GetNumElements() != XQNDS_NOT_AN_ARRAY ? value
                                                                                              : nullptr;
  };
  const XQNamedDataValue* ptrTagNames = array("music_tags", XQ_NDT_STRING);
  const XQNamedDataValue* ptrFileNames = array("music_filenames", XQ_NDT_STRING);
  const XQNamedDataValue* ptrNumLayers = array("music_num_layers", XQ_NDT_INTEGER);
  XQ_ASSERT(ptrTagNames);
  XQ_ASSERT(ptrFileNames);
  XQ_ASSERT(ptrNumLayers);
  if (!ptrTagNames || !ptrFileNames || !ptrNumLayers) return false;
  std::int32_t found = -1;
  for (std::int32_t i = 0; i < ptrTagNames->GetNumElements() && found < 0; ++i) {
    const char* tag = ptrTagNames->GetString(i);
    // Only the hash was saved, so each tag is hashed and compared. Empty tags are passed over and
    // the first match ends the loop.
    if (tag && tag[0] != '\0' && XQHashStr::Hash(tag) == request.tagHash) found = i;
  }
  if (found < 0) return true;
  // The three arrays are parallel: each is read only inside itself.
  if (found >= ptrFileNames->GetNumElements()) {
    Assertion(__FILE__, __LINE__, "ptrFileNames");
    return false;
  }
  if (found >= ptrNumLayers->GetNumElements()) {
    Assertion(__FILE__, __LINE__, "ptrNumLayers");
    return false;
  }
  // A descriptor's type comes from a saved game: one the gain evaluators do
  // not know fails as a failed initialisation does.
  for (const auto& layer : request.descriptors) {
    // The first word of a descriptor is its type: below 0 the slot is empty, 0 to 3 are accepted,
    // and anything higher refuses the whole request. This runs before the members or the music
    // system change, so a request refused here leaves the current music alone.
    for (const auto& descriptor : layer) {
      if (descriptor[0] > 3) return false;
    }
  }
  const char* file = ptrFileNames->GetString(found);
  // The tag and the file name are copied into the members, so the strings passed to the music
  // system do not depend on the "music" scope staying loaded.
  m_playingMusicTag = ptrTagNames->GetString(found);
  m_playingMusicFile = file ? file : "";
  m_playingMusicLayers = ptrNumLayers->GetInteger(found);
  // The cue plays on the platform's music system; its layers take their
  // evaluators from the application's pool. An evaluator that cannot be set
  // up (its target gone, its radius unusable) or whose layer the cue lacks is
  // given back and the music refused.
  XQPlatform* platform = XQPlatform::FindPlatform();
  XQAudioMusicSystem* musicSystem = platform ? platform->GetAudioSystem()->GetMusicSystem() : nullptr;
  if (musicSystem) {
    musicSystem->PlayCue(m_playingMusicTag.c_str(), m_playingMusicFile.c_str(), request.startParameter, 0,
                         m_playingMusicLayers, 0.0f, 1.0f);
  }
  XQAudioCue* cue = musicSystem ? musicSystem->FindCue(m_playingMusicTag.c_str()) : nullptr;
  ZORAudioGainEvaluatorManager* evaluators = ZORAudioGainEvaluator::GetEvaluatorManager();
  // Without a pool of evaluators the cue plays with none attached, which still counts as success.
  if (!evaluators || !evaluators->AreEvaluatorsCreated()) return true;
  for (std::int32_t layer = 0; layer < 4; ++layer) {
    for (std::int32_t slot = 0; slot < 10; ++slot) {
      const std::int32_t(&descriptor)[9] = request.descriptors[layer][slot];
      if (descriptor[0] < 0) continue;
      // An exhausted pool gives none: the music cannot be as it was saved.
      ZORAudioGainEvaluator* evaluator = evaluators->AllocateEvaluator(descriptor[0]);
      if (!evaluator) return false;
      std::uint8_t bytes[XQAudioGainEvaluatorRecord::kSize];
      for (std::size_t word = 0; word < 9; ++word)
        XQPutU32LE(bytes + word * 4, static_cast<std::uint32_t>(descriptor[word]));
      // Without a cue, layer existence cannot be judged and is taken as given, so the parameters
      // are still checked. With a cue of 2 layers, a descriptor on layer 2 is refused, since they
      // count from 0.
      const bool layerExists = !cue || layer < cue->GetNumSubstreams();
      if (!layerExists || !evaluator->ReadParameters(XQAudioGainEvaluatorRecord::Read(bytes))) {
        evaluator->Release();
        return false;
      }
      // An evaluator attached to the cue stays in use there. With no cue to hold it, it was needed
      // only for the check and goes back to the pool at once, so nothing stays taken.
      if (cue) {
        cue->AddGainEvaluator(evaluator, layer, slot);
      } else {
        evaluator->Release();
      }
    }
  }
  return true;
}

// --- Chapter and set changes --------------------------------------------------------------------

namespace {

struct StartPlace {
  const char* section;
  const char* chapter;
  const char* set;
  const char* node;
};

// Section, chapter and set must all match, ignoring case, before the node is switched off.
// `ChangeChapterOrSet` uses this only when a game is not being restored.
constexpr StartPlace kStartPlaces[] = {
    {"newyork", "c1_start", "newyork_set1", "QY_LEVEL_bailbonds:0"},
    {"ny_meat_packing", "c1_meat_packing_start", "ny_meat_packing_set1", "QY_LEVEL_MPC:0"},
};

// A forced parameter, asserted given and not empty; copied, since the stack
// takes new names during the change.
bool TakeName(ZORLogicCore& core, std::string& out, const char* given, const char* notEmpty) {
  // The names come off a stack, so the order of the calls matters: the caller takes the set, then
  // the chapter, then the section, and they must have been pushed the other way round. A failed
  // call leaves `out` untouched, though the name has been taken off.
  const char* name = core.PopForcedFunctionParameter();
  if (!XQIsGivenAndNotEmpty(name, given, notEmpty)) return false;
  out = name;
  return true;
}

}  // namespace

const char* ZORLogicCore::FindStartPlaceNode(const char* section, const char* chapter, const char* set) {
  if (!section || !chapter || !set) return nullptr;
  for (const StartPlace& place : kStartPlaces) {
    if (XQStringsEqualNoCase(section, place.section) && XQStringsEqualNoCase(chapter, place.chapter) &&
        XQStringsEqualNoCase(set, place.set)) {
      return place.node;
    }
  }
  return nullptr;
}

void ZORLogicCore::DisableNamedNode(const char* nodeName) {
  // Walks all scene graph nodes and clears the lowest base flag of the first one whose short name
  // matches exactly, so flags of 7 become 6 and the others stay. Without a scene graph manager, or
  // without a match, nothing happens.
  const QySceneGraphManager* scenes = QySceneGraphManager::Find();
  for (QySgNode* node = scenes ? scenes->GetFirstSgNode() : nullptr; node; node = node->GetNextNode()) {
    if (std::strcmp(QyShortNodeName(node->GetName()), nodeName) == 0) {
      node->SetBaseFlags(node->GetBaseFlags() & ~1u);
      return;
    }
  }
}

// Must run after `RestartObjectsInSet`, so that objects the scripts marked as killed are parked
// again after the restart. An object whose "is_killed" is missing, or not a single boolean, is
// left alone.
void ZORLogicCore::ParkKilledObjects() {
  XQStateVariables& vars = *GetStateVariables();
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) {
    XQLogicObject* lob = GetLogicObjectById(GetNumCompulsoryProcesses() + i);
    if (!lob) continue;
    const XQNamedDataValue* killed = FindSingle(vars, lob->GetName(), "is_killed", XQ_NDT_BOOLEAN);
    if (killed && killed->GetBoolean() != 0) lob->Park();
  }
}

// Only asks the application to enter its loading state; the change itself is done by
// `ChangeChapterOrSet`.
void ZORLogicCore::RequestChapterOrSetChange(std::int32_t mode) {
  if (ZORApplication* app = ZORApplication::Find()) app->EnterLoadGameState(mode);
}

// Takes the models of all game objects out of the scene. It is the first step of a change once the
// names are known, while the old set's objects still have their graphics.
void ZORLogicCore::ReleaseModelInstances() {
  ForEachGameObject([](const XQLogicObject* lob) {
    auto* positioned =
        lob ? dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(lob->GetTypedObject()) : nullptr;
    if (!positioned || !positioned->GetGraphicObject()) return;
    if (XQModel* model = positioned->GetGraphicObject()->GetModel()) model->RemoveFromScene();
  });
}

void ZORLogicCore::DetachCameraArea() {
  QyCameraManager* cameras = QyCameraManager::Find();
  if (!cameras) return;
  // The counted reference keeps the camera alive while it is taken out of its area, and it is
  // given up only after the last use of the node.
  QyNodePtr camera = cameras->GetCurrentCamera();
  if (auto* node = static_cast<QySgCameraNode*>(camera.Get())) {
    // Hung in an area of the old set, the camera would go with that area's
    // subtree, its own children with it; the new set's first frame hangs it
    // in the area that holds it.
    if (dynamic_cast<QySgAreaNode*>(node->GetParent())) node->Destroy(0);
    node->SetArea(nullptr);
  }
  camera.Release();
}

void ZORLogicCore::ResetInteractMapAndScreens() {
  auto* logic = dynamic_cast<ZORLogic*>(GetLogicModule());
  if (!logic) return;
  if (ZORInteractMapBase* map = logic->GetInteractMap()) {
    map->SetSelected(-1);
    map->Reset();
  }
  // The pick forgets the old set's nodes; the next question casts again.
  ZORCursorPick::Instance().Clear();
  // An open or closing screen goes with the set: its layers hide and its
  // model goes.
  for (ZORInteractableModelBase* screen : {static_cast<ZORInteractableModelBase*>(logic->GetCityMap()),
                                           static_cast<ZORInteractableModelBase*>(logic->GetManuscript())}) {
    screen->Reset();
    screen->DeleteModel();
  }
}

// Comes before `ClearSetState` in a change, so no actor is still following a route through the set
// that is about to go.
void ZORLogicCore::CancelRoutes() {
  ForEachGameObject([](XQLogicObject* object) {
    auto* lob = dynamic_cast<XQLogicForChaptersForSetsObject*>(object);
    if (auto* actor = lob ? dynamic_cast<ZORActorAgile*>(lob->GetGraphicsObject()) : nullptr)
      actor->CancelPathFinding();
  });
}

void ZORLogicCore::ResetPdaAndPlayerEvent() {
  auto* logic = dynamic_cast<ZORLogic*>(GetLogicModule());
  if (!logic) return;
  logic->GetPDA()->Reset();
  ZORPlayerScriptEvent::Instance().Reset(0);
}

void ZORLogicCore::FadeToBlack() {
  ZORApplication* app = ZORApplication::Find();
  if (app && app->GetFadeLayer()) app->StartFade(0.0f, 0.0f);
}

// Part of the end of a change: the current inventory is switched on, and the interact map and the
// player's script event are reset a second time, since loading the set happened after the first
// reset.
void ZORLogicCore::ResumeInterface() {
  auto* logic = dynamic_cast<ZORLogic*>(GetLogicModule());
  if (!logic) return;
  if (ZORInventory* inventory = logic->GetCurrentInventory()) inventory->SetEnabled(true);
  if (ZORInteractMapBase* map = logic->GetInteractMap()) map->Reset();
  ZORPlayerScriptEvent::Instance().Reset(0);
}

void ZORLogicCore::FlushRendering() {
  // The loading screen is the only drawing from here on.
  if (QyWindowManager* windows = QyWindowManager::Find()) windows->FlushRendering();
}

void ZORLogicCore::SnapBirdsToInterestingPositions() {
  ForEachGameObject([](XQLogicObject* ptrGameLOB) {
    XQ_ASSERT(ptrGameLOB);
    if (!ptrGameLOB) return;
    const XQProcess* process = ptrGameLOB->GetOwnerProcess();
    if (!process || process->GetStatus() != RS_RUNNABLE || ptrGameLOB->GetType() != kTypeBird) return;
    if (auto* bird = dynamic_cast<ZORLogicObjectActorBird*>(ptrGameLOB->GetTypedObject()))
      bird->SnapToNearestInterestingPosition();
  });
}

void ZORLogicCore::FadeInCueSystems() {
  ZORApplication* app = ZORApplication::Find();
  if (!app) return;
  XQAudioSubsystem* systems[] = {app->GetAudioMusicSystem(), app->GetAudioSpeechSystem(),
                                 app->GetAudioEffectManager()};
  for (XQAudioSubsystem* system : systems) {
    if (!system) continue;
    // The fade time is set before the fade is asked for, so the three systems go to full gain
    // without a gradual rise.
    system->SetFadeToTime(0.0f);
    system->FadeTo(1.0f);
  }
}

void ZORLogicCore::RefreshObjectPlacements() {
  ForEachGameObject([](XQLogicObject* found) {
    auto* lob = dynamic_cast<XQLogicForChaptersForSetsObject*>(found);
    if (!lob || !lob->IsActiveInSet()) return;
    auto* positioned = dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(lob->GetTypedObject());
    XQObjectForSetsRW* object = positioned ? positioned->GetGraphicObject() : nullptr;
    if (!object) return;
    // The transform is copied and then set again unchanged. The point is the call of the setter
    // for every object active in the set, not a new position.
    const XQMatrix4 transform = object->GetLocalTransform();
    object->SetLocalTransform(transform, 1);
  });
}

void ZORLogicCore::SetPlayerWalking() {
  if (auto* logic = dynamic_cast<ZORLogic*>(GetLogicModule()))
    logic->SetPlayerRouteSpeed(ZOR_ROUTE_SPEED_WALK);
}

void ZORLogicCore::LockInputAfterChange() {
  if (ZORApplication* app = ZORApplication::Find()) app->SetInputLockCountdown(0.5f);
}

// Carries out one change of section, chapter or set, from the loading screen's start to its end.
// The order matters: old layouts are stored before the set state is cleared, section and chapter
// come before the set, puzzles are filled once the set's data is in, and saved poses follow the
// models. The restoring state of the logic module is read along the way and ended near the close.
void ZORLogicCore::ChangeChapterOrSet(std::int32_t mode) {
  auto* logic = dynamic_cast<ZORLogic*>(GetLogicModule());
  if (logic) logic->StartLoadingScreen();
  FlushRendering();
  XQAllocationContext& contexts = XQAllocationContext::Get();
  contexts.Enter(0);

  std::string setName;
  std::string chapterName;
  std::string sectionName;
  // The chain stops at the first name that is missing, so the remaining ones stay on the stack.
  // Only one allocation context is open at this point, hence the single `Leave` before returning,
  // and the loading screen must be stopped here too.
  if (!TakeName(*this, setName, "setName", "strlen( setName ) > 0") ||
      !TakeName(*this, chapterName, "chapterName", "strlen( chapterName ) > 0") ||
      !TakeName(*this, sectionName, "sectionName", "strlen( sectionName ) > 0")) {
    contexts.Leave();
    if (logic) logic->StopLoadingScreen();
    return;
  }

  ReleaseModelInstances();
  DetachCameraArea();
  if (mode == 1 && logic) logic->DiscardMemorySave();
  // The layouts go into the variables while the old puzzles still exist. With no base set loaded
  // there is nothing to store.
  if (!GetBaseSetName().empty()) StoreBoxPuzzleStates();
  bool setChanged = false;
  // Loading the same set again, for instance for a new chapter in it, keeps the routes and the
  // set's state. `setChanged` is remembered because the new set, by then loaded, can no longer
  // tell.
  if (setName != GetSetName()) {
    CancelRoutes();
    ClearSetState();
    setChanged = true;
  }
  ResetInteractMapAndScreens();
  ZORAnimCutsceneLoader::Instance().Clear();
  if (logic) logic->ForgetPausedAudioNodes();
  ResetPdaAndPlayerEvent();
  ResetMusicAndSpeech();

  GetAliasManager()->SetAlias("section", sectionName.c_str());
  LoadSection(sectionName.c_str());
  StartChapter(chapterName.c_str(), mode);
  const bool newChapter = IsNewChapter();

  // When the section changed, the logic enters no set at first and every cached animation is
  // dropped. Otherwise the new set is entered by name at once. Both ways then go on to
  // `ChangeSetData`.
  if (GetSectionChanged()) {
    EnterSet(nullptr);
    if (XQPlatform* platform = XQPlatform::FindPlatform()) platform->GetAnimationManager()->PurgeAll();
  } else {
    EnterSet(setName.c_str());
  }
  contexts.Enter(3);
  ChangeSetData(setName.c_str());
  // Needs the new set's puzzles, so it comes after `ChangeSetData`. It must also run while the
  // module is still restoring, because that state decides whether the states are checked as save
  // data.
  ApplyBoxPuzzleStates();
  contexts.Enter(4);
  contexts.Enter(2);
  LoadModelsAndPositionObjects(setName.c_str());
  if (newChapter || setChanged) XQLogicForChaptersForSetsObject::FireNewChapterOrSet();
  SnapBirdsToInterestingPositions();

  RestartObjectsInSet();
  ParkKilledObjects();
  // Kept in a local because the module's flag is cleared below, while the fade and the start place
  // depend on the answer.
  const bool restoring = GetLogicModule()->IsRestoring();
  if (restoring) {
    RestoreOverridePoses();
    RestoreBoxPuzzles();
    ApplyLogicVolumeFlags();
    ApplyCameraVolumeFlags();
    RefreshNotepads();
    const char* volumeName = GetForcedVisibilityVolumeName();
    if (volumeName && volumeName[0] != '\0') SetForcedVisibilityListByVolumeName(volumeName);
  }
  // Gives back the four contexts entered on this path: 0 at the start, then 3, 4 and 2. Another
  // `Enter` above needs one more `Leave` here.
  for (int i = 0; i < 4; ++i) contexts.Leave();
  UpdateAnimationCache();
  SetSectionChanged(false);
  if (setChanged) FadeToBlack();
  if (restoring && logic) logic->RequestFadeIn();
  if (!restoring) {
    if (const char* node = FindStartPlaceNode(sectionName.c_str(), chapterName.c_str(), setName.c_str()))
      DisableNamedNode(node);
  }
  // Comes after the last step that asks `IsRestoring`. Cleared earlier, `ApplyBoxPuzzleStates`
  // would treat the save's states as the scripts' own and report them instead of refusing the
  // restore.
  GetLogicModule()->SetRestoring(false);
  ResumeInterface();
  FadeInCueSystems();
  if (logic) {
    logic->SetSaveEnabled(true);
    logic->SelectInteractMap();
  }
  RefreshObjectPlacements();
  SetPlayerWalking();
  // The loading screen ends only now, with the objects placed and the interface ready, so the
  // steps before it happen behind the screen.
  if (logic) logic->StopLoadingScreen();
  LockInputAfterChange();
}
