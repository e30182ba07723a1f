/*
 * Runs chapters on top of the plain core: an executive, an event manager and eight scene managers
 * stand beside the game processes, and `Update` lets the event manager and the game processes take
 * turns. `LoadSection` pauses the event manager and loads the lists, `StartChapter` loads what
 * belongs to one chapter, and `CheckReadyForNewChapterOrSet` resumes the event manager once the
 * running game objects are ready. Code lives in the script array, the event-manager buffer and the
 * stored scenes, and saved code positions name the place in their upper bits.
 */
#include "xq/logic/XQLogicForChaptersCore.h"

#include <cstdio>
#include <cstring>

#include "xq/animation/XQAnimationList.h"
#include "xq/animation/XQAnimationManager.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicForChaptersObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQSceneManager.h"
#include "xq/logic/XQScriptTranslation.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQPlainName.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// A token has a block number in the bits from 20 up and an offset in the 20 bits below. Block 0 is
// the script array, block 1 the event-manager buffer, whose first token is this value, and block k
// + 2 is stored scene k.
constexpr std::uint32_t kEventManagerTokenBase = 0x100000;

// Rows: the flags listed so far; columns: the flags being added. The fifth
// row and column (flags 4) hold 0.
constexpr std::int32_t kMergeFlags[5][5] = {
    {0, 1, 2, 3, 0}, {1, 1, 2, 1, 0}, {2, 2, 2, 2, 0}, {3, 1, 2, 3, 0}, {0, 0, 0, 0, 0}};
// Rows: the flags the file is cached with; columns: the wanted flags.
// 0 nothing, 1 load, 2 remove, 3 remove and load again, 4 change flags.
constexpr std::int32_t kCacheActions[5][5] = {
    {0, 1, 1, 1, 0}, {2, 0, 4, 3, 0}, {2, 4, 0, 3, 0}, {2, 4, 4, 0, 0}, {0, 0, 0, 0, 0}};
// Highest index of both tables above. Flags read from data are checked against it before they are
// used as an index.
constexpr std::int32_t kMaxAnimationFlags = 4;

// A listed animation name stands for up to two files, one per extension, and each is cached on its
// own.
const char* const kAnimationExtensions[] = {".QPC", ".JOVLIP"};

// Looks up what to do with a file; flags outside the table ask for nothing. Cached with 1 and
// wanted with 3 gives `kCacheActions[1][3]` = 3, remove and load again, while cached with 1 and
// wanted with 2 gives 4, a change of flags without a reload.
std::int32_t CacheAction(std::int32_t cached, std::int32_t wanted) {
  if (cached < 0 || cached > kMaxAnimationFlags || wanted < 0 || wanted > kMaxAnimationFlags) return 0;
  return kCacheActions[cached][wanted];
}

// A single value reports a special element count instead of 1, so counting and indexing go through
// the two helpers below.
bool IsSingle(const XQNamedDataValue* value) {
  return value->GetNumElements() == XQNDS_NOT_AN_ARRAY;
}

// Elements of an array value; a single value counts as one.
std::int32_t ElementCount(const XQNamedDataValue* value) {
  return IsSingle(value) ? 1 : value->GetNumElements();
}

// Index as an array or a single value.
std::int32_t ElementIndex(const XQNamedDataValue* value, std::int32_t i) {
  return IsSingle(value) ? XQNDS_NOT_AN_ARRAY : i;
}

}  // namespace

// A null pointer counts as an empty string.
std::string XQJoinStrings(const char* first, const char* second) {
  std::string joined(first ? first : "");
  joined += second ? second : "";
  return joined;
}

XQLogicForChaptersCore::XQLogicForChaptersCore(XQLogic* ptrLogicModule) : XQLogicCore(ptrLogicModule) {
  m_eventManagerScript = std::make_unique<unsigned char[]>(m_eventManagerScriptAllocationSize);
  m_ptrSceneManager = std::make_unique<XQSceneManager>(this);
  // Slots count from 0 and names from 1: slot 0 is "scene_manager_1" and slot 7 "scene_manager_8".
  for (int i = 0; i < 8; ++i)
    std::snprintf(m_sceneProcessNames[i], sizeof m_sceneProcessNames[i], "%s%d", "scene_manager_", i + 1);
}

XQLogicForChaptersCore::~XQLogicForChaptersCore() {
  // The processes go with the base; none keeps the event-manager code.
  if (HasEventManager()) EventManager().ClearCode();
  // The translation describes the buffer, so it is dropped before the buffer is freed.
  DropEventManagerTranslation();
  m_eventManagerScript.reset();
  m_ptrSceneManager.reset();
}

// Replaces the scene manager and the event-manager buffer and zeroes the counters before the base
// resets, so whatever the base calls in this class already finds the new state.
void XQLogicForChaptersCore::Reset() {
  m_ptrSceneManager.reset();
  m_ptrSceneManager = std::make_unique<XQSceneManager>(this);
  // The process lets go of the buffer before it is replaced below. Code it has from elsewhere is
  // left alone.
  if (HasEventManager() && EventManager().GetCodeBase() == m_eventManagerScript.get())
    EventManager().ClearCode();
  DropEventManagerTranslation();
  m_eventManagerScript = std::make_unique<unsigned char[]>(m_eventManagerScriptAllocationSize);
  XQ_ASSERT(m_eventManagerScript);
  m_eventManagerScriptLength = 0;
  m_processesRunSinceEventManager = 0;
  m_eventManagerTurn = 0;
  m_eventManagerRanLastStep = 0;
  XQLogicCore::Reset();
}

// Splits the work over updates. The event manager gets a turn when at least as many game processes
// have been visited as exist and it had no turn in the previous update; the game processes then
// sit that update out. With 5 game processes and passes of 5, one update runs the game processes,
// the next the event manager, and so on. Scene processes run in either case.
void XQLogicForChaptersCore::Update() {
  m_eventManagerTurn = 0;
  m_frameStartTime = XQPlatform::GetPlatform()->GetTime();
  RunPendingCommandScript();
  CheckReadyForNewChapterOrSet();
  // The turn is settled before the `PerFrame` calls, though the event manager itself runs after
  // them.
  if (m_processesRunSinceEventManager >= m_numGameProcs && m_eventManagerRanLastStep == 0)
    m_eventManagerTurn = 1;
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) {
    XQProcess& process = m_gameRunList[i].process;
    if (process.GetStatus() != RS_RUNNING) continue;
    XQLogicObject* lob = process.GetLob();
    if (lob) lob->PerFrame();
  }
  if (m_processesRunSinceEventManager >= m_numGameProcs && m_eventManagerRanLastStep == 0) {
    m_processesRunSinceEventManager = 0;
    RunEventManagerNow();
  }
  // Remembered for the next update, so this path does not pick the event manager twice in a row.
  m_eventManagerRanLastStep = m_eventManagerTurn;
  RunSceneProcesses();
  if (m_eventManagerTurn == 0) {
    RunGameProcesses(false);
    // Visits add up until they reach the number of game processes. A stopped process counts as
    // visited too, so it does not hold up the event manager.
    m_processesRunSinceEventManager += m_numProcsRunThisPass;
  }
}

// Rebuilds the fixed slots: the executive at 0, then the event manager and the scene managers at
// their own ids. The entries start as runnable, not running; for the event manager,
// `ResumeEventManager` makes that step later.
void XQLogicForChaptersCore::InitCompulsoryRunList() {
  // Entries bound to the scene processes about to go are bound anew below.
  m_ptrSceneManager->UnbindSceneEntries();
  m_numCompulsorySlots = XQ_LFC_NUM_COMPULSORY_PROCESSES;
  m_numCompulsoryProcs = 0;
  m_compulsoryRunList = std::make_unique<XQRunListEntry[]>(m_numCompulsorySlots);
  XQ_ASSERT(m_compulsoryRunList);
  AddCompulsoryProcess(0, 0, "executive", RS_RUNNABLE);
  AddCompulsoryProcess(PROC_EVENT_MANAGER, 2, "event_manager", RS_RUNNABLE);
  for (std::uint32_t i = 0; i < 8; ++i) {
    const std::uint32_t id = PROC_FIRST_SCENE_MANAGER + i;
    AddCompulsoryProcess(id, XQ_LFC_TYPE_SCENE_MANAGER, m_sceneProcessNames[i], RS_RUNNABLE);
    // The id is also the index into the list. A process that got no object is not bound to a
    // scene.
    XQProcess& process = m_compulsoryRunList[id].process;
    if (process.HasLob()) m_ptrSceneManager->InitSceneEntry(process.GetLob());
  }
  GetEventGenerator()->SetNumLogicObjects(m_numCompulsorySlots);
}

// A paused event manager makes the core not ready, so this stays false from the start of a section
// load until the event manager is resumed.
bool XQLogicForChaptersCore::IsReady() const {
  return XQLogicCore::IsReady() && EventManagerStatus() == RS_RUNNING;
}

// Writes the section name, then the chapter name, into the header of the saved game. Before a
// chapter has been started the name is empty, which is reported, and no chapter name is written.
void XQLogicForChaptersCore::SaveChapterName() {
  XQLogicCore::SaveSectionName();
  const char* chapterName = m_chapterName[0] ? m_chapterName : nullptr;
  XQ_ASSERT(chapterName);
  if (!chapterName) return;
  GetLogicModule()->GetSaveRestoreHeader()->NewSingleValue("header", "chapter_name", XQ_NDT_STRING,
                                                           chapterName);
}

void XQLogicForChaptersCore::RestoreChapterName() {
  XQLogicCore::RestoreSectionName();
  XQNamedDataValue* ptrRecord =
      GetLogicModule()->GetSaveRestoreHeader()->GetVar("header", "chapter_name", XQ_NDT_NO_TYPE_SET);
  XQ_ASSERT(ptrRecord);
  if (!ptrRecord) return;
  // An array or a value of another type is treated like a missing name, so `GetString` is called
  // on a single string alone.
  const char* chapterName =
      ptrRecord->GetType() == XQ_NDT_STRING && IsSingle(ptrRecord) ? ptrRecord->GetString() : nullptr;
  XQ_ASSERT(chapterName);
  if (!chapterName) return;
  // The name comes from the saved game and names data files.
  if (std::strlen(chapterName) >= XQ_STRLEN_MEDIUM || !XQIsPlainName(chapterName)) {
    XQFatalError(__FILE__, __LINE__, "Invalid chapter name '%.63s'", chapterName);
    return;
  }
  // The chapter is not started here. Its name waits on the forced-parameter stack until it is
  // popped.
  PushForcedFunctionParameter(chapterName);
}

// Makes the same tests on the chapter name as `RestoreChapterName`, but answers false where that
// one reports a fatal error, so a bad header can be turned down before a restore begins.
bool XQLogicForChaptersCore::IsRestorableHeader(XQNamedDataStore& header) const {
  if (!XQLogicCore::IsRestorableHeader(header)) return false;
  const XQNamedDataValue* record = header.GetVar("header", "chapter_name", XQ_NDT_NO_TYPE_SET);
  if (!record || record->GetType() != XQ_NDT_STRING || !IsSingle(record)) return false;
  const char* chapterName = record->GetString();
  return chapterName && std::strlen(chapterName) < XQ_STRLEN_MEDIUM && XQIsPlainName(chapterName);
}

// Game objects follow the compulsory slots. Both ends belong to the range, so with no game
// processes last is first - 1 and a loop over it does nothing.
void XQLogicForChaptersCore::GetGameObjectIdRange(std::int32_t& first, std::int32_t& last) const {
  first = static_cast<std::int32_t>(XQ_LFC_NUM_COMPULSORY_PROCESSES);
  last = static_cast<std::int32_t>(m_numGameProcs + XQ_LFC_NUM_COMPULSORY_PROCESSES) - 1;
}

bool XQLogicForChaptersCore::IsCodePointer(const void* bytes) const {
  const auto* p = static_cast<const unsigned char*>(bytes);
  const unsigned char* script = m_eventManagerScript.get();
  // Compared with the used length, not the allocated size, so bytes beyond the script do not count
  // as code.
  if (script && p >= script && p < script + m_eventManagerScriptLength) return true;
  if (m_ptrSceneManager && m_ptrSceneManager->FindStoredSceneOfCode(bytes) >= 0) return true;
  return XQLogicCore::IsCodePointer(bytes);
}

// Turns a code address into a position that can be saved. The place is found first, then the
// offset in it: byte 16 of stored scene 0 gives block 0 + 2 and token 0x200010. Other addresses go
// to the base, which knows the script array.
std::uint32_t XQLogicForChaptersCore::CodePointerToToken(const void* bytes) const {
  const auto* p = static_cast<const unsigned char*>(bytes);
  const unsigned char* script = m_eventManagerScript.get();
  std::uint32_t offset = 0;
  std::uint32_t base = 0;
  if (script && p >= script && p < script + m_eventManagerScriptLength) {
    offset = static_cast<std::uint32_t>(p - script);
    base = kEventManagerTokenBase;
  } else if (const std::int32_t k = m_ptrSceneManager ? m_ptrSceneManager->FindStoredSceneOfCode(bytes) : -1;
             k >= 0) {
    offset = static_cast<std::uint32_t>(p - m_ptrSceneManager->GetStoredScene(k)->code);
    base = static_cast<std::uint32_t>(k + 2) << 20;
  } else {
    return XQLogicCore::CodePointerToToken(bytes);
  }
  // The offset has to fit below bit 20, or it would change the block number. The mask keeps the
  // two apart even if the assertion returns.
  const std::uint32_t token = offset;
  // clang-format off
  XQ_ASSERT(token < ( 1 << 20 ));
  // clang-format on
  return base | (token & (XQ_CODE_TOKEN_OFFSET_LIMIT - 1));
}

// Reverses `CodePointerToToken`: 0x300005 is block 3, so stored scene 1, at offset 5. In the
// blocks handled here, a token that leads nowhere gives null, not a report.
const char* XQLogicForChaptersCore::TokenToCodePointer(std::uint32_t token) const {
  if (token < kEventManagerTokenBase) return XQLogicCore::TokenToCodePointer(token);
  const std::uint32_t offset = token & (XQ_CODE_TOKEN_OFFSET_LIMIT - 1);
  const unsigned char* code = nullptr;
  std::uint32_t length = 0;
  const std::uint32_t block = token >> 20;
  if (block == 1) {
    code = m_eventManagerScript.get();
    length = m_eventManagerScriptLength;
  } else {
    // Block 0 went to the base above and block 1 to the other branch, so `k` cannot wrap below 0.
    const std::uint32_t k = block - 2;
    if (!m_ptrSceneManager || k >= m_ptrSceneManager->GetNumStoredScenes()) return nullptr;
    const XQStoredSceneHeader* header = m_ptrSceneManager->GetStoredScene(static_cast<std::int32_t>(k));
    code = header->code;
    length = header->codeLength;
  }
  // The text must start and end inside that code.
  if (!code || offset >= length || !std::memchr(code + offset, 0, length - offset)) return nullptr;
  return reinterpret_cast<const char*>(code + offset);
}

// Offsets into the script array are saved as plain tokens below `kEventManagerTokenBase`; a larger
// array would run into the event manager's block.
bool XQLogicForChaptersCore::CheckScriptArraySize(std::uint64_t size) {
  if (size >= XQ_CODE_TOKEN_OFFSET_LIMIT) {
    XQFatalError(__FILE__, __LINE__, "Scripts too large: %llu bytes, saved code positions allow at most %u",
                 static_cast<unsigned long long>(size), XQ_CODE_TOKEN_OFFSET_LIMIT - 1);
    return false;
  }
  return true;
}

void XQLogicForChaptersCore::LoadSection(const char* sectionName) {
  // Paused first, so the event manager does not run on while the lists change. It stays paused
  // even if the section turns out to be unchanged, until it is resumed.
  if (EventManagerStatus() == RS_RUNNING) PauseEventManager();
  XQLogicCore::LoadSection(sectionName);
  if (!GetSectionChanged()) return;
  // The script list is laid out for the types and private code of the objects, so the object list
  // has to be loaded before it.
  LoadSceneList();
  LoadSectionVariables();
  LoadObjectList();
  LoadScriptList();
}

XQLogicObject* XQLogicForChaptersCore::CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                                            const char* name) {
  // The unique pointer holds the object while its type is set up, so a report that throws does not
  // leak it. Afterwards the caller owns the raw pointer.
  auto object = std::make_unique<XQLogicForChaptersObject>(ptrOwnerProcess, name);
  object->CreateTypedObject(type);
  return object.release();
}

void XQLogicForChaptersCore::CheckReadyForNewChapterOrSet() {
  // There is something to wait for only while the event manager is not running. Without game
  // processes it is not resumed here.
  if (EventManagerStatus() != RS_RUNNING && m_numGameProcs > 0) {
    bool ready = true;
    std::int32_t first = 0;
    std::int32_t last = -1;
    GetGameObjectIdRange(first, last);
    for (std::int32_t id = first; id <= last && ready; ++id) {
      XQLogicObject* ptrGameLOB = GetLogicObjectById(static_cast<std::uint32_t>(id));
      XQ_ASSERT(ptrGameLOB);
      // Stopped or runnable objects do not hold up the start; if none is running, `ready` stays
      // true.
      if (!ptrGameLOB || ptrGameLOB->GetOwnerProcess()->GetStatus() != RS_RUNNING) continue;
      // An object of another class has no ready flag and counts as not ready, which ends the
      // search.
      const auto* chapterLOB = dynamic_cast<const XQLogicForChaptersObject*>(ptrGameLOB);
      if (!chapterLOB || chapterLOB->GetReadyFlag() == 0) ready = false;
    }
    if (ready) {
      XQPlatform::GetPlatform()->SetClampNextFrame();
      ResumeEventManager();
      // Runs the event manager at once instead of waiting for its turn in `Update`. The scene
      // processes follow, so what it sets going can run in the same call.
      RunEventManagerNow();
      RunSceneProcesses();
    }
  }
  // Script events are updated whether or not the event manager is still waiting.
  XQLogicCore::UpdateScriptEvents();
}

// Starts a chapter. Its name also names the data file that is read in turn for the run list, the
// event-manager code and the flag presets. The event manager is left runnable, and
// `CheckReadyForNewChapterOrSet` sets it running once the objects are ready.
void XQLogicForChaptersCore::StartChapter(const char* chapterName, std::int32_t mode) {
  XQ_ASSERT(chapterName);
  if (!chapterName) return;
  // clang-format off
  XQ_ASSERT(strlen( chapterName ) > 0);
  // clang-format on
  XQ_ASSERT(mode != XQ_CHAPTER_MODE_UNDEFINED);
  if (!chapterName[0] || mode == XQ_CHAPTER_MODE_UNDEFINED) return;
  // The name comes from scripts and saved games and names data files.
  if (!XQIsPlainName(chapterName)) {
    XQFatalError(__FILE__, __LINE__, "Invalid chapter name '%.63s'", chapterName);
    return;
  }
  // A changed section counts as a new chapter even under the same name, because its objects and
  // scripts were loaded afresh and need their run list again.
  m_isNewChapter = GetSectionChanged() ? 1 : (std::strcmp(chapterName, m_chapterName) != 0 ? 1 : 0);
  // Scenes are stopped for a repeated chapter as well, so this stands before the early return.
  m_ptrSceneManager->StopAllScenes();
  if (!m_isNewChapter) return;
  // clang-format off
  XQ_ASSERT(strlen( chapterName ) < XQ_STRLEN_MEDIUM);
  // clang-format on
  if (std::strlen(chapterName) >= XQ_STRLEN_MEDIUM) return;
  std::memcpy(m_chapterName, chapterName, std::strlen(chapterName) + 1);
  LoadRunList(m_chapterName);
  LoadEventManagerScript(m_chapterName);
  // Mode 1 checks the presets without writing, mode 2 writes them, and other modes skip them.
  if (mode == 1 || mode == 2) {
    const bool checkOnly = mode == 1;
    LoadGlobalFlags(m_chapterName, "global", checkOnly);
    LoadGlobalFlags(m_chapterName, GetSectionName(), checkOnly);
  }
  XQStateVariables* vars = GetStateVariables();
  // The old definitions go first, so they do not mix with the ones loaded below.
  if (vars->ScopeExists(LM_SCOPENAME_ANIM_DEFINITIONS)) vars->RemoveScope(LM_SCOPENAME_ANIM_DEFINITIONS);
  std::unique_ptr<XQNamedDataStore> ptrAnimationDefinitions;
  std::uint32_t found = 0;
  CreateNewDataObjectFromFile(ptrAnimationDefinitions, found, "anim_definitions", true, false);
  XQ_ASSERT(ptrAnimationDefinitions);
  if (!ptrAnimationDefinitions) return;
  // The store goes into the scope opened here, and `release` hands its ownership to the variables.
  vars->OpenScope(LM_SCOPENAME_ANIM_DEFINITIONS, nullptr);
  vars->AddDataStore(ptrAnimationDefinitions.release());
  vars->CloseScope();
}

void XQLogicForChaptersCore::DropEventManagerTranslation() {
  // `Drop` marks the translation for others that still share it; letting go of this pointer alone
  // would not tell them.
  if (m_eventManagerTranslation) m_eventManagerTranslation->Drop();
  m_eventManagerTranslation.reset();
}

// Joins two code blocks in one buffer, the chapter's first and then the global one, and gives the
// result to the event manager. An early return leaves the process runnable and without code from
// the buffer.
void XQLogicForChaptersCore::LoadEventManagerScript(const char* chapterName) {
  if (!HasEventManager()) return;
  XQProcess& eventManager = EventManager();
  eventManager.SetStatus(RS_RUNNABLE);
  // The buffer is about to be rewritten: the old code goes first, so a load
  // stopped half-way leaves no process on half-written code.
  if (eventManager.GetCodeBase() == m_eventManagerScript.get()) eventManager.ClearCode();
  DropEventManagerTranslation();
  // Until the new length is set, `IsCodePointer` finds no code in the buffer.
  m_eventManagerScriptLength = 0;
  std::unique_ptr<XQNamedDataStore> chapterStore;
  std::unique_ptr<XQNamedDataStore> globalStore;
  std::uint32_t chapterSize = 0;
  std::uint32_t globalSize = 0;
  CreateNewDataObjectFromFile(chapterStore, chapterSize, chapterName, true, false);
  if (!chapterStore) return;
  CreateNewDataObjectFromFile(globalStore, globalSize, "global_event_script", false, false);
  if (!globalStore) return;
  // Added in 64 bits, so two large sizes cannot wrap.
  const std::uint64_t total = std::uint64_t{chapterSize} + globalSize;
  if (total > m_eventManagerScriptAllocationSize) {
    const std::uint64_t old = m_eventManagerScriptAllocationSize;
    const std::uint64_t size = total > 2 * old ? total : old + old / 4;
    if (size > 0xFFFFFFFFu) {
      XQFatalError(__FILE__, __LINE__, "Event-manager script files too large: %llu bytes",
                   static_cast<unsigned long long>(total));
      return;
    }
    m_eventManagerScript.reset();
    m_eventManagerScript = std::make_unique<unsigned char[]>(size);
    XQ_ASSERT(m_eventManagerScript);
    m_eventManagerScriptAllocationSize = static_cast<std::uint32_t>(size);
  }
  XQNamedDataValue* ptrRecord = chapterStore->GetVar("event_manager", "code_block", XQ_NDT_NO_TYPE_SET);
  XQ_ASSERT(ptrRecord);
  if (!ptrRecord) return;
  const std::uint32_t capacity = m_eventManagerScriptAllocationSize;
  // The result is the full size of the block even if it did not fit, so `length` can exceed
  // `capacity`.
  std::uint64_t length = CopyCodeBlock(ptrRecord, m_eventManagerScript.get(), capacity);
  ptrRecord = globalStore->GetVar("event_manager", "code_block", XQ_NDT_NO_TYPE_SET);
  XQ_ASSERT(ptrRecord);
  if (!ptrRecord) return;
  // With room left, `capacity - room` equals `length`, so the global code follows directly:
  // capacity 100 and length 60 give room 40 and a start at 60. Without room the second copy gets
  // null and 0 and just counts.
  const std::uint32_t room = length < capacity ? capacity - static_cast<std::uint32_t>(length) : 0;
  length += CopyCodeBlock(ptrRecord, room ? m_eventManagerScript.get() + (capacity - room) : nullptr, room);
  if (length > m_eventManagerScriptAllocationSize) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "m_eventManagerScriptLength <= m_eventManagerScriptAllocationSize");
    return;
  }
  // Positions in this script are saved as 20-bit offsets, so a longer script would have positions
  // that cannot be saved.
  if (length >= XQ_CODE_TOKEN_OFFSET_LIMIT) {
    XQFatalError(__FILE__, __LINE__,
                 "Event-manager script too large: %llu bytes, saved code positions allow at most %u",
                 static_cast<unsigned long long>(length), XQ_CODE_TOKEN_OFFSET_LIMIT - 1);
    return;
  }
  m_eventManagerScriptLength = static_cast<std::uint32_t>(length);
  if (m_eventManagerScriptLength > 0) {
    m_eventManagerTranslation = std::make_shared<XQScriptTranslation>(
        m_eventManagerScript.get(), static_cast<std::int32_t>(m_eventManagerScriptLength));
    eventManager.SetCode(m_eventManagerScript.get(), static_cast<std::int32_t>(m_eventManagerScriptLength),
                         m_eventManagerTranslation);
  } else {
    eventManager.SetCode(nullptr, 0);
  }
}

// Goes through the presets in block `blockName` of the chapter's file and applies them to the
// variables in the scope of the same name. With `checkOnly`, missing variables and wrong types are
// still reported, but no value changes.
void XQLogicForChaptersCore::LoadGlobalFlags(const char* chapterName, const char* blockName, bool checkOnly) {
  // A restore brings its own saved values, which presets must not overwrite.
  if (GetLogicModule()->IsRestoring()) return;
  if (!blockName || !blockName[0]) return;
  std::unique_ptr<XQNamedDataStore> store;
  std::uint32_t found = 0;
  CreateNewDataObjectFromFile(store, found, chapterName, true, false);
  if (!store) return;
  XQStateVariables* vars = GetStateVariables();
  const std::int32_t count = store->BeginBlock(blockName);
  for (std::int32_t i = 0; i < count; ++i) {
    XQNamedDataValue* ptrCheckRecord = store->GetNextVar();
    XQ_ASSERT(ptrCheckRecord);
    if (!ptrCheckRecord) return;
    // A bad preset is reported and skipped, and the rest are still handled.
    if (ptrCheckRecord->GetType() != XQ_NDT_INTEGER || !IsSingle(ptrCheckRecord)) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "ptrCheckRecord->GetType() == XQ_NDT_INTEGER");
      continue;
    }
    const char* name = ptrCheckRecord->GetName();
    XQNamedDataValue* variable = vars->GetVariable(blockName, name, XQ_NDT_NO_TYPE_SET);
    if (!variable) {
      XQFatalError(__FILE__, __LINE__, "Unable to find variable '%s.%s' setting global flag", blockName,
                   name);
      continue;
    }
    const std::int32_t preset = ptrCheckRecord->GetInteger();
    // Presets go straight into the value records: they raise no change events.
    if (variable->GetType() == XQ_NDT_INTEGER && IsSingle(variable)) {
      // `XQ_GLOBAL_UNKNOWN` means the chapter makes no demand, so the variable keeps its value.
      if (preset != XQ_GLOBAL_UNKNOWN && preset != variable->GetInteger() && !checkOnly)
        variable->SetInteger(preset);
    } else if (variable->GetType() == XQ_NDT_BOOLEAN && IsSingle(variable)) {
      // A boolean takes one of the two truth values or unknown; the integer branch above has no
      // such limit.
      if (preset != XQ_GLOBAL_FALSE && preset != XQ_GLOBAL_TRUE && preset != XQ_GLOBAL_UNKNOWN) {
        XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                     "preset == XQ_GLOBAL_FALSE || preset == XQ_GLOBAL_TRUE || preset == XQ_GLOBAL_UNKNOWN");
        continue;
      }
      if (preset != XQ_GLOBAL_UNKNOWN && preset != variable->GetBoolean() && !checkOnly)
        variable->SetBoolean(preset);
    } else {
      XQFatalError(__FILE__, __LINE__, "invalid global variable type");
    }
  }
}

// Stores the scenes of the section's list and then those of the global list. Their order fixes the
// scene index, which is part of saved code positions.
void XQLogicForChaptersCore::LoadSceneList() {
  // Done before loading, so a failed load does not leave the old scenes in place.
  m_ptrSceneManager->ClearStoredScenes();
  std::unique_ptr<XQNamedDataStore> stores[2];
  std::uint32_t sizes[2] = {};
  CreateNewDataObjectFromFile(stores[0], sizes[0], "scene_list", true, true);
  if (!stores[0]) return;
  CreateNewDataObjectFromFile(stores[1], sizes[1], "scene_list", false, true);
  if (!stores[1]) return;
  const std::uint64_t numScenes = std::uint64_t{stores[0]->GetNumBlocks()} + stores[1]->GetNumBlocks();
  const std::uint64_t bytes = std::uint64_t{sizes[0]} + sizes[1];
  // The scene's number shares a token with a 20-bit offset, which limits how many scenes can be
  // told apart.
  if (numScenes > XQ_MAX_STORED_SCENES) {
    XQFatalError(__FILE__, __LINE__, "Too many scenes: %llu, saved code positions allow at most %u",
                 static_cast<unsigned long long>(numScenes), XQ_MAX_STORED_SCENES);
    return;
  }
  if (bytes > 0xFFFFFFFFu) {
    XQFatalError(__FILE__, __LINE__, "Scene lists too large: %llu bytes",
                 static_cast<unsigned long long>(bytes));
    return;
  }
  // Sized for both lists at once, before the first scene is added.
  m_ptrSceneManager->AllocateStoredScenes(static_cast<std::uint32_t>(numScenes),
                                          static_cast<std::uint32_t>(bytes));
  for (const auto& store : stores) {
    for (std::uint32_t b = 0; b < store->GetNumBlocks(); ++b) {
      const char* blockName = store->GetBlockName(static_cast<std::int32_t>(b));
      XQNamedDataValue* ptrRecord = store->GetVar(blockName, "code_block", XQ_NDT_NO_TYPE_SET);
      XQ_ASSERT(ptrRecord);
      // A block without code is passed over before a scene is added for it.
      if (!ptrRecord) continue;
      unsigned char* code = m_ptrSceneManager->AddStoredScene(blockName);
      if (!code) continue;
      // Decoded with the room left in the code area; more is counted, not stored.
      const std::uint32_t length = CopyCodeBlock(ptrRecord, code, m_ptrSceneManager->GetStoredSceneRoom());
      if (length >= XQ_CODE_TOKEN_OFFSET_LIMIT) {
        XQFatalError(__FILE__, __LINE__,
                     "Scene '%s' too large: %u bytes, saved code positions allow at most %u", blockName,
                     length, XQ_CODE_TOKEN_OFFSET_LIMIT - 1);
        continue;
      }
      // Set last, so a scene that failed the size check gets no length here.
      m_ptrSceneManager->SetStoredSceneLength(length);
    }
  }
}

void XQLogicForChaptersCore::SaveSceneEntries(unsigned char* record, XQSaveGameChunkWriter& chunk) const {
  m_ptrSceneManager->SaveSceneEntries(record, chunk);
}

bool XQLogicForChaptersCore::LoadSceneEntries(const unsigned char* record, std::size_t size,
                                              const XQSaveGameChunkHeader& chunk) {
  return m_ptrSceneManager->LoadSceneEntries(record, size, chunk);
}

// Finds a file through parallel arrays: the position of `tag` in `animation_tags` selects the
// entry of `animation_filenames` and of `animation_new_flags`. An object without tags gives null
// quietly, while a missing file list or an unknown tag is reported.
const char* XQLogicForChaptersCore::FindAnimationFileForTag(const XQLogicObject* object, const char* tag,
                                                            std::int32_t* outNewFlags) {
  XQ_ASSERT(object);
  if (!object || !tag) return nullptr;
  XQStateVariables* vars = GetStateVariables();
  const char* name = object->GetName();
  const XQNamedDataValue* tags = vars->GetVariable(name, "animation_tags", XQ_NDT_STRING);
  if (!tags) return nullptr;
  const XQNamedDataValue* ptrRecordFileNames = vars->GetVariable(name, "animation_filenames", XQ_NDT_STRING);
  XQ_ASSERT(ptrRecordFileNames);
  if (!ptrRecordFileNames) return nullptr;
  const std::int32_t numTagNames = tags->GetNumElements();
  XQ_ASSERT(numTagNames >= 0);
  if (numTagNames < 0) return nullptr;
  if (numTagNames != ptrRecordFileNames->GetNumElements()) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "(XQuint32)numTagNames == ptrRecordFileNames->GetNumElements()");
    return nullptr;
  }
  std::int32_t index = -1;
  // Stops at the first match, ignoring case, so a tag listed twice gives its first file.
  for (std::int32_t i = 0; i < numTagNames && index < 0; ++i) {
    if (XQStringsEqualNoCase(tags->GetString(i), tag)) index = i;
  }
  const bool tagNameInList = index >= 0;
  XQ_ASSERT(tagNameInList);
  if (!tagNameInList) return nullptr;
  const char* fileName = ptrRecordFileNames->GetString(index);
  XQ_ASSERT(fileName);
  // The flags are optional. If their array is missing or too short, the file name is still
  // returned and `*outNewFlags` keeps what the caller put there.
  if (outNewFlags) {
    const XQNamedDataValue* ptrRecordNewFlags =
        vars->GetVariable(name, "animation_new_flags", XQ_NDT_INTEGER);
    XQ_ASSERT(ptrRecordNewFlags);
    if (!ptrRecordNewFlags) return fileName;
    if (ElementCount(ptrRecordNewFlags) < numTagNames) {
      XQFatalError(
          __FILE__, __LINE__,
          "Object '%s': array 'animation_new_flags' has %d elements, fewer than its %d animation files", name,
          ElementCount(ptrRecordNewFlags), numTagNames);
      return fileName;
    }
    *outNewFlags = ptrRecordNewFlags->GetInteger(ElementIndex(ptrRecordNewFlags, index));
  }
  return fileName;
}

// Works in three steps: gather the files the game objects want, remove cached ones that must go,
// then load or re-flag the others. A cached file that no object lists is left alone.
void XQLogicForChaptersCore::UpdateAnimationCache() {
  XQStateVariables* vars = GetStateVariables();
  const bool scopeExists = vars->ScopeExists(LM_SCOPENAME_ANIM_DEFINITIONS);
  if (!scopeExists) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "GetStateVars().ExistsScope( LM_SCOPENAME_ANIM_DEFINITIONS )");
    return;
  }
  XQAnimationList list;
  std::unique_ptr<XQFile> file(XQPlatform::GetPlatform()->CreateFile());
  // Lookups read the animation definitions' scope alone.
  XQNamedDataStore* definitions = vars->GetScopeDataStore(LM_SCOPENAME_ANIM_DEFINITIONS);
  std::int32_t first = 0;
  std::int32_t last = -1;
  GetGameObjectIdRange(first, last);
  for (std::int32_t id = first; id <= last && definitions; ++id) {
    const XQLogicObject* ptrLOB = GetLogicObjectById(static_cast<std::uint32_t>(id));
    XQ_ASSERT(ptrLOB);
    if (!ptrLOB) continue;
    const char* name = ptrLOB->GetName();
    XQNamedDataValue* fileNames = definitions->GetVar(name, "animation_filenames", XQ_NDT_STRING);
    if (!fileNames) continue;
    XQNamedDataValue* flags = definitions->GetVar(name, "animation_flags", XQ_NDT_INTEGER);
    XQ_ASSERT(flags);
    XQNamedDataValue* newFlags = definitions->GetVar(name, "animation_new_flags", XQ_NDT_INTEGER);
    XQ_ASSERT(newFlags);
    if (!flags || !newFlags) continue;
    // Every array is checked before any element is used.
    const std::int32_t count = ElementCount(fileNames);
    bool valid = true;
    for (const auto& [array, arrayName] :
         {std::pair{flags, "animation_flags"}, {newFlags, "animation_new_flags"}}) {
      if (ElementCount(array) < count) {
        XQFatalError(__FILE__, __LINE__,
                     "Object '%s': array '%s' has %d elements, fewer than its %d animation files", name,
                     arrayName, ElementCount(array), count);
        valid = false;
      }
    }
    // The merge table is indexed by these values, so one bad value drops the object's whole list.
    for (std::int32_t i = 0; i < count && valid; ++i) {
      const std::int32_t value = flags->GetInteger(ElementIndex(flags, i));
      if (value < 0 || value > kMaxAnimationFlags) {
        XQFatalError(__FILE__, __LINE__, "Object '%s': array '%s' holds the flags %d at %d, outside 0..%d",
                     name, "animation_flags", value, i, kMaxAnimationFlags);
        valid = false;
      }
    }
    if (!valid) continue;
    for (std::int32_t i = 0; i < count; ++i) {
      const char* animFileName = fileNames->GetString(ElementIndex(fileNames, i));
      XQ_ASSERT(animFileName);
      if (!animFileName) continue;
      // clang-format off
      XQ_ASSERT(strlen( animFileName ) > 0);
      // clang-format on
      if (!animFileName[0]) continue;
      const std::int32_t wanted = flags->GetInteger(ElementIndex(flags, i));
      if (XQAnimationList::Entry* entry = list.Find(animFileName)) {
        // A file wanted more than once keeps one entry with merged flags: 3 merged with 1 becomes
        // 1, and 1 merged with 2 becomes 2. The new flags of the first listing stay.
        entry->flags = kMergeFlags[entry->flags][wanted];
      } else {
        list.Append(animFileName, wanted, newFlags->GetInteger(ElementIndex(newFlags, i)));
      }
    }
  }
  XQAnimationManager* manager = XQPlatform::GetPlatform()->GetAnimationManager();
  if (manager) {
    // Removals are done for the whole list first, so room is freed before anything is loaded.
    for (XQAnimationList::Entry* entry = list.GetFirst(); entry; entry = entry->next) {
      for (const char* extension : kAnimationExtensions) {
        const std::string name = XQJoinStrings(entry->fileName, extension);
        const std::int32_t action = CacheAction(manager->GetAnimationFlags(name.c_str()), entry->flags);
        if (action == 2 || action == 3) manager->RemoveAnimation(name.c_str());
      }
    }
    for (XQAnimationList::Entry* entry = list.GetFirst(); entry; entry = entry->next) {
      for (const char* extension : kAnimationExtensions) {
        const std::string name = XQJoinStrings(entry->fileName, extension);
        // Worked out again because the first pass changed the cache: a file cached with 1 and
        // wanted with 3 was removed there, and once nothing is cached the action is 1, load.
        const std::int32_t action = CacheAction(manager->GetAnimationFlags(name.c_str()), entry->flags);
        if (action == 0 || !file) continue;
        file->SetPathAndName(name.c_str());
        // Opened just to see that the file is there. A name need not have a file for both
        // extensions, so a missing one is passed over without a report.
        if (!file->Open(1)) continue;
        file->Close();
        if (action == 1 || action == 3) {
          manager->CacheAnimation(name.c_str(), entry->flags);
        } else if (action == 4) {
          manager->SetAnimationFlags(name.c_str(), entry->flags);
        }
      }
    }
  }
}

void XQLogicForChaptersCore::RunEventManagerNow() {
  XQStateVariables* vars = GetStateVariables();
  // Switched on around this run alone; afterwards it is set to 0, whatever it was before.
  vars->SetPinNewCacheEntries(1);
  if (EventManagerStatus() == RS_RUNNING) GetScriptVM()->RunProcess(&EventManager());
  vars->SetPinNewCacheEntries(0);
}

void XQLogicForChaptersCore::RunSceneProcesses() {
  XQScriptVM* vm = GetScriptVM();
  // The second bound covers a run list with fewer slots than the scene ids need.
  for (std::uint32_t id = PROC_FIRST_SCENE_MANAGER;
       id < PROC_FIRST_SCENE_MANAGER + 8 && id < m_numCompulsorySlots; ++id) {
    XQProcess& process = m_compulsoryRunList[id].process;
    if (process.GetStatus() == RS_RUNNING) vm->RunProcess(&process);
  }
  // Comes after the processes, so the scene manager works on the state they left in this step.
  m_ptrSceneManager->Update();
}

// Pausing means going back to runnable, a status that `RunEventManagerNow` passes over. Pausing an
// event manager that is not running is an error, so `LoadSection` asks for the status first.
void XQLogicForChaptersCore::PauseEventManager() {
  if (EventManagerStatus() != RS_RUNNING) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "m_compulsoryRunList[ PROC_EVENT_MANAGER ].process.GetStatus() == XQProcess::RS_RUNNING");
    return;
  }
  EventManager().SetStatus(RS_RUNNABLE);
}

// Expects a runnable event manager, so one with another status is reported and not started.
void XQLogicForChaptersCore::ResumeEventManager() {
  if (EventManagerStatus() != RS_RUNNABLE) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "m_compulsoryRunList[ PROC_EVENT_MANAGER ].process.GetStatus() == XQProcess::RS_RUNNABLE");
    return;
  }
  EventManager().SetStatus(RS_RUNNING);
}
