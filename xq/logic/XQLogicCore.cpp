/*
 * Holds the run-time state of the script logic and drives it: it builds the helper parts, loads a
 * section's objects and scripts, and runs their processes. Loading goes from object list to run
 * list and script list, because the later two look up processes that the first creates. Loaded
 * processes start stopped, become runnable through the run list and start running in
 * `ResetRunnableProcesses`; each game pass then gives them one turn. Command scripts take a
 * separate path through two alternating buffers to the executive process. Process ids put the
 * compulsory processes first and the game processes after them.
 */
#include "xq/logic/XQLogicCore.h"

#include <cstring>

#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQLogicObjectBase.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptEvent.h"
#include "xq/logic/XQScriptEventManager.h"
#include "xq/logic/XQScriptTranslation.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/logic/XQSyncChannels.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/util/XQDebugLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQMD5.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQPlainName.h"
#include "xq/util/XQStringFunctions.h"

// Set by the constructor and cleared at the end of the destructor, so one core can exist at a
// time. It is static so that code without a core at hand can reach the module.
XQLogic* XQLogicCore::ms_ptrLogicModule = nullptr;

namespace {

// The last id given to a core's string pool.
std::uint64_t g_lastPoolId = 0;

// Hex digit values; -1 for every other byte.
struct HexTable {
  // Indexed by the unsigned byte itself, so any character can be looked up without a range check.
  // The terminating zero also maps to -1, which is what stops a scan at the end of a text.
  signed char value[256];
  constexpr HexTable() : value{} {
    for (int i = 0; i < 256; ++i) value[i] = -1;
    for (int i = 0; i < 10; ++i) value['0' + i] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) {
      value['a' + i] = static_cast<signed char>(10 + i);
      value['A' + i] = static_cast<signed char>(10 + i);
    }
  }
};
constexpr HexTable kHex;

// The white space that formatted input skips.
inline bool IsScanSpace(unsigned char c) {
  // The range from tab to carriage return is five adjacent codes: tab, line feed, vertical tab,
  // form feed and carriage return.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads one byte as "%2x" would at `p`: white space skipped, an optional sign,
// then hex digits (with an optional "0x" prefix) within a field of two
// characters. False when the conversion reads nothing.
inline bool ScanHexByte(const unsigned char* p, std::uint8_t& out) {
  while (IsScanSpace(*p)) ++p;
  // The sign counts towards the field of two, so after a sign one digit is left: "+a" gives 10,
  // and "-1" gives 0 - 1, stored as 255.
  int width = 2;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
    --width;
  }
  // "0x" within the field: the zero counts as a digit read even when no
  // digit follows the x.
  if (width == 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // The field is used up by the two characters of the prefix, so digits after the x are not
    // looked at: "0x7" gives 0, not 7.
    out = 0;
    return true;
  }
  unsigned value = 0;
  int digits = 0;
  for (; digits < width; ++digits) {
    // NOLINTNEXTLINE(bugprone-signed-char-misuse): -1 marks a non-digit on purpose
    const int d = kHex.value[p[digits]];
    if (d < 0) break;
    value = value * 16u + static_cast<unsigned>(d);
  }
  // No digit means failure, and `out` is left as it was. One digit is enough: "7 " gives 7.
  if (digits == 0) return false;
  // The subtraction is done unsigned, where it wraps in a defined way, and the cast keeps the low
  // eight bits: "-2" becomes 254.
  out = static_cast<std::uint8_t>(negative ? 0u - value : value);
  return true;
}

// Platform time, not the logic clock: it measures how long processes take to run, while the logic
// clock moves by the time steps given to the module.
float LogicTime() {
  return XQPlatform::GetPlatform()->GetTime();
}

using XQint32 = std::int32_t;

}  // namespace

// The pool id comes from a counter that is raised before use, so the first core gets 1 and a later
// core gets another id than its predecessor, even if it is built at the same address.
XQLogicCore::XQLogicCore(XQLogic* ptrLogicModule) : m_poolId(++g_lastPoolId) {
  XQ_ASSERT(!ms_ptrLogicModule);
  XQ_ASSERT(ptrLogicModule);
  // Set before the parts are built, since their constructors receive this core and
  // `GetLogicModule` asserts that the pointer is there.
  ms_ptrLogicModule = ptrLogicModule;
  for (int i = 0; i < 2; ++i) {
    m_commandBuffer[i] = std::make_unique<unsigned char[]>(XQ_COMMAND_BUFFER_SIZE);
    m_commandBufferSize[i] = XQ_COMMAND_BUFFER_SIZE;
  }
  // The event generator keeps company with two other parts and gets plain pointers to them, so the
  // script machine and the state variables must exist before it is made.
  m_ptrScriptVM = std::make_unique<XQScriptVM>(ptrLogicModule, this);
  m_ptrStateVars = std::make_unique<XQStateVariables>(this);
  m_ptrEventGenerator = std::make_unique<XQEventGenerator>(m_ptrScriptVM.get(), m_ptrStateVars.get());
  m_ptrScriptEventManager = std::make_unique<XQScriptEventManager>();
  XQScriptEvent::SetLogicCore(this);
  m_ptrAliasManager = std::make_unique<XQAliasManager>(this);
  m_ptrGlobalSyncChannels = std::make_unique<XQSyncChannels>();
}

XQLogicCore::~XQLogicCore() {
  // The logic objects go first: their typed parts may still reach the parts.
  m_gameRunList.reset();
  // The compulsory list goes after the game list, but still before the parts are torn down, for
  // the same reason.
  m_compulsoryRunList.reset();
  XQScriptEvent::ClearLogicCore();
  m_ptrGlobalSyncChannels.reset();
  m_ptrScriptEventManager.reset();
  // Must come before the state variables are released, because the generator unhooks itself from
  // them when it is destroyed.
  m_ptrEventGenerator.reset();
  m_ptrAliasManager.reset();
  m_ptrStateVars.reset();
  m_ptrScriptVM.reset();
  // Last, so that destructors of the parts can still call `GetLogicModule`. Clearing it also lets
  // a following core pass the constructor's first assertion.
  ms_ptrLogicModule = nullptr;
}

XQLogic* XQLogicCore::GetLogicModule() {
  XQ_ASSERT(ms_ptrLogicModule);
  return ms_ptrLogicModule;
}

// Brings the core back to a state without a section or game objects. The script machine, the
// script array and the compulsory run list are not touched here; the module's restart calls `Init`
// afterwards, which deals with the compulsory list.
void XQLogicCore::Reset() {
  m_gameRunList.reset();
  m_numGameSlots = 0;
  m_numGameProcs = 0;
  m_currentGameProc = 0;
  m_numProcsRunThisPass = 0;
  // An empty name tells `LoadSection` that no section has been loaded, so the next call must bring
  // a name.
  m_sectionName[0] = '\0';
  m_sectionChanged = 0;

  // Each part asserts that no other of its kind exists: the old one goes
  // first. The event generator unhooks itself from the state variables, so it
  // goes before them.
  XQ_ASSERT(m_ptrStateVars);
  XQ_ASSERT(m_ptrEventGenerator);
  m_ptrEventGenerator.reset();
  m_ptrStateVars.reset();
  m_ptrStateVars = std::make_unique<XQStateVariables>(this);
  XQ_ASSERT(m_ptrStateVars);

  // The new generator starts without the object count that the old one was given;
  // `InitCompulsoryRunList` and `LoadObjectList` supply it again.
  m_ptrEventGenerator = std::make_unique<XQEventGenerator>(m_ptrScriptVM.get(), m_ptrStateVars.get());
  XQ_ASSERT(m_ptrEventGenerator);

  // The global events are registered once per run by their owners; the new
  // manager takes them over so that they keep completing after a restart.
  XQ_ASSERT(m_ptrScriptEventManager);
  auto events = std::make_unique<XQScriptEventManager>();
  if (m_ptrScriptEventManager) {
    // The slots are walked over their whole range and empty ones are passed over, so gaps between
    // events do not end the transfer. The old manager is replaced only once its events have been
    // added to the new one.
    for (std::uint32_t slot = 0; slot < XQ_MAX_SCRIPT_EVENTS; ++slot) {
      if (XQScriptEvent* event = m_ptrScriptEventManager->GetEvent(slot)) events->AddEvent(event);
    }
  }
  m_ptrScriptEventManager = std::move(events);
  XQ_ASSERT(m_ptrScriptEventManager);

  XQ_ASSERT(m_ptrAliasManager);
  m_ptrAliasManager = std::make_unique<XQAliasManager>(this);
  XQ_ASSERT(m_ptrAliasManager);

  XQ_ASSERT(m_ptrGlobalSyncChannels);
  m_ptrGlobalSyncChannels = std::make_unique<XQSyncChannels>();
  XQ_ASSERT(m_ptrGlobalSyncChannels);
}

// Has each game object that has a typed part write its state into the state variables, so that a
// save of the scopes afterwards holds current values. The initial range of 0 to -1 is an empty
// one.
void XQLogicCore::UpdateTypedObjects() {
  std::int32_t first = 0;
  std::int32_t last = -1;
  GetGameObjectIdRange(first, last);
  for (std::int32_t id = first; id <= last; ++id) {
    XQLogicObject* lob = GetLogicObjectById(static_cast<std::uint32_t>(id));
    if (lob && lob->GetTypedObject()) lob->GetTypedObject()->StoreStateInVariables();
  }
}

// The counterpart check to `UpdateTypedObjects`: it asks each typed object whether the variables
// it needs are there, and stops at the first that says no. Without typed objects the answer is
// true.
bool XQLogicCore::HasTypedObjectsStateVariables() {
  std::int32_t first = 0;
  std::int32_t last = -1;
  GetGameObjectIdRange(first, last);
  XQStateVariables& vars = *GetStateVariables();
  for (std::int32_t id = first; id <= last; ++id) {
    XQLogicObject* lob = GetLogicObjectById(static_cast<std::uint32_t>(id));
    if (lob && lob->GetTypedObject() && !lob->GetTypedObject()->HasStateVariables(vars)) return false;
  }
  return true;
}

// Makes the list with its single slot, the executive at id 0. `GetGameObjectIdRange` starts the
// game objects at 1 and so relies on this count; a second compulsory process would need both
// changed together.
void XQLogicCore::InitCompulsoryRunList() {
  m_numCompulsorySlots = 1;
  m_numCompulsoryProcs = 0;
  // Replacing the array destroys an earlier list with its processes. The count was set to 0 before
  // this, so `AddCompulsoryProcess` fills the new list from its start.
  m_compulsoryRunList = std::make_unique<XQRunListEntry[]>(m_numCompulsorySlots);
  XQ_ASSERT(m_compulsoryRunList);
  AddCompulsoryProcess(0, 0, "executive", RS_RUNNABLE);
  GetEventGenerator()->SetNumLogicObjects(m_numCompulsorySlots);
}

// The two file openers here have no file to give. A load that ends up in them gets a fatal report
// from `CreateNewDataObjectFromFile` and an empty store pointer.
XQFile* XQLogicCore::GetLogicDataTranslatedFile(const char*, bool, const char*) {
  return nullptr;
}

XQFile* XQLogicCore::GetLogicDataFile(const char*, bool, const char*) {
  return nullptr;
}

void XQLogicCore::SaveStateVariables(XQStream& stream) {
  GetStateVariables()->SaveScopes(stream);
}

bool XQLogicCore::RestoreStateVariables(XQStream& stream) {
  return GetStateVariables()->RestoreScopes(stream);
}

// Needs a loaded section and the module's save header, which exists only while a save or restore
// runs. `RestoreSectionName` reads the same block and key back.
void XQLogicCore::SaveSectionName() {
  const char* sectionName = m_sectionName;
  XQ_ASSERT(sectionName[0]);
  GetLogicModule()->GetSaveRestoreHeader()->NewSingleValue("header", "section_name", XQ_NDT_STRING,
                                                           sectionName);
}

// Does not load the section itself: the checked name is pushed as a forced parameter, to be taken
// by whoever next calls `PopForcedFunctionParameter`. A name that fails a check is reported and
// nothing is pushed.
void XQLogicCore::RestoreSectionName() {
  XQNamedDataValue* ptrRecord =
      GetLogicModule()->GetSaveRestoreHeader()->GetVar("header", "section_name", XQ_NDT_NO_TYPE_SET);
  XQ_ASSERT(ptrRecord);
  if (!ptrRecord) return;
  if (ptrRecord->GetType() != XQ_NDT_STRING) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "ptrRecord->GetType() == XQ_NDT_STRING");
    return;
  }
  const char* sectionName = ptrRecord->GetString();
  XQ_ASSERT(sectionName);
  if (!sectionName) return;
  // The name comes from the saved game and becomes part of data paths.
  if (std::strlen(sectionName) >= XQ_STRLEN_LARGE || !XQIsPlainName(sectionName)) {
    XQFatalError(__FILE__, __LINE__, "Invalid section name '%.255s'", sectionName);
    return;
  }
  PushForcedFunctionParameter(sectionName);
}

// Makes the checks of `RestoreSectionName` without reports, and also refuses an array, so a header
// can be turned down before a restore has changed anything. Keep the two in step: what passes here
// must not end in a fatal report there.
bool XQLogicCore::IsRestorableSectionName(XQNamedDataStore& header) {
  XQNamedDataValue* record = header.GetVar("header", "section_name", XQ_NDT_NO_TYPE_SET);
  if (!record || record->GetType() != XQ_NDT_STRING || record->GetNumElements() != XQNDS_NOT_AN_ARRAY)
    return false;
  const char* sectionName = record->GetString();
  return sectionName && std::strlen(sectionName) < XQ_STRLEN_LARGE && XQIsPlainName(sectionName);
}

// Ids are inclusive at both ends. With three game processes the range is 1 to 3; with none it is 1
// to 0, which loops from first to last treat as empty.
void XQLogicCore::GetGameObjectIdRange(std::int32_t& first, std::int32_t& last) const {
  first = 1;
  last = static_cast<std::int32_t>(m_numGameProcs);
}

// Answers for any number without asserting, unlike the lookups by id, so it suits ids that may be
// stale. The test that first is not negative comes before the casts to unsigned, where a negative
// bound would turn into a huge one.
bool XQLogicCore::IsProcessId(std::uint32_t id) const {
  if (id < GetNumCompulsoryProcesses()) return true;
  std::int32_t first = 0;
  std::int32_t last = -1;
  GetGameObjectIdRange(first, last);
  return first >= 0 && last >= first && id >= static_cast<std::uint32_t>(first) &&
         id <= static_cast<std::uint32_t>(last);
}

// Starts what `LoadRunList` marked as runnable; stopped processes stay stopped. `RunGameProcesses`
// runs only processes in the running state, so without this step a freshly loaded section would do
// nothing.
void XQLogicCore::ResetRunnableProcesses() {
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) {
    XQProcess& process = m_gameRunList[i].process;
    if (process.GetStatus() != RS_RUNNABLE) continue;
    // The status changes before the process is reset and restarted, so a second call finds it
    // running and does not restart it.
    process.SetStatus(RS_RUNNING);
    process.ResetForRestart();
    process.Restart();
  }
  // Ends the restore. The loaders ask this flag to decide between data files and restored scopes,
  // so they must have finished by now.
  GetLogicModule()->SetRestoring(false);
}

XQLogicObject* XQLogicCore::CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                                 const char* name) {
  // Held until its type is made, so that a type refused by a fatal report
  // that throws does not leak the object.
  auto ptrNewLogicObject = std::make_unique<XQLogicObject>(ptrOwnerProcess, name);
  ptrNewLogicObject->CreateTypedObject(type);
  // Ownership passes to the caller as a plain pointer; in this code that is `SetLob` of the owning
  // process.
  return ptrNewLogicObject.release();
}

// Destroys the old processes and their objects before the new slots are made, so old and new never
// exist together. Pointers to earlier processes or logic objects are invalid afterwards.
void XQLogicCore::AllocGameRunList(std::uint32_t n) {
  m_gameRunList.reset();
  m_gameRunList = std::make_unique<XQRunListEntry[]>(n);
  XQ_ASSERT(m_gameRunList);
  m_numGameSlots = n;
  m_numGameProcs = 0;
  m_currentGameProc = 0;
}

// Runs at most one waiting script per call, in order of arrival. With two scripts waiting, the
// second runs on the next call.
void XQLogicCore::RunPendingCommandScript() {
  if (m_commandLength[m_readFrom] == 0) return;
  XQ_ASSERT(m_numCompulsoryProcs > 0);
  if (m_numCompulsoryProcs > 0) {
    XQProcess* executive = &m_compulsoryRunList[0].process;
    executive->SetCode(m_commandBuffer[m_readFrom].get(),
                       static_cast<std::int32_t>(m_commandLength[m_readFrom]));
    GetScriptVM()->RunProcess(executive);
  }
  // Cleared only after the run: while the script executes, its buffer counts as taken, so a script
  // received meanwhile cannot overwrite the running code. The switch to the other buffer also
  // waits, because `CodePointerToToken` recognises command code by the buffer being read.
  m_commandLength[m_readFrom] = 0;
  m_readFrom ^= 1u;
}

// Gives each game process one turn in run-list order, starting at the stored position. A full pass
// ends where it began: with three processes and start 0 the order is 0, 1, 2 and the position is 0
// again.
void XQLogicCore::RunGameProcesses(bool restrictTime) {
  XQ_ASSERT(!restrictTime);
  m_numProcsRunThisPass = 0;
  if (m_numGameProcs == 0) return;
  XQ_ASSERT(m_currentGameProc < m_numGameProcs);
  if (m_currentGameProc >= m_numGameProcs) m_currentGameProc = 0;
  XQScriptVM* vm = GetScriptVM();
  float t0 = LogicTime();
  while (m_numProcsRunThisPass < m_numGameProcs) {
    XQProcess* process = &m_gameRunList[m_currentGameProc].process;
    const std::int32_t status = process->GetStatus();
    // The cast folds two checks into one: a negative status becomes a very large unsigned number
    // and is caught together with those above the last legal value.
    if (static_cast<std::uint32_t>(status) > RS_STOPPED) {
      const char* name = process->HasLob() ? process->GetLob()->GetName() : "";
      XQFatalError(__FILE__, __LINE__, "Illegal status %d for Process %d (name '%s')", status,
                   process->GetProcessID(), name);
    } else if (status == RS_RUNNING) {
      vm->RunProcess(process);
    }
    ++m_numProcsRunThisPass;
    m_currentGameProc = (m_currentGameProc + 1) % m_numGameProcs;
    const float t1 = LogicTime();
    // A running mean in which the newest turn weighs half: an average of 4 and a turn of 2 give 3,
    // and another turn of 2 gives 2.5. Processes that were not run are averaged too, so their
    // figure sinks towards zero.
    process->SetAverageRunTime((process->GetAverageRunTime() + (t1 - t0)) * 0.5f);
    // The end of one turn is the start of the next, so one clock reading per process is enough.
    t0 = t1;
  }
}

// Hands over the count of the last game pass, so it belongs after `RunGameProcesses` in a frame;
// before it, the count would be that of the frame before.
void XQLogicCore::UpdateScriptEvents() {
  GetScriptEventManager()->Update(m_numProcsRunThisPass);
}

// Maps the common id range onto the two lists. With one compulsory process, id 0 is its entry and
// id 3 is game entry 2. An id outside both asserts and gives null, which the lookups built on this
// pass on in their own form.
XQRunListEntry* XQLogicCore::EntryById(std::uint32_t id) {
  // clang-format off
  XQ_ASSERT(id < ( m_numGameProcs + m_numCompulsoryProcs ));
  // clang-format on
  if (id >= m_numGameProcs + m_numCompulsoryProcs) return nullptr;
  if (id < m_numCompulsoryProcs) return &m_compulsoryRunList[id];
  return &m_gameRunList[id - m_numCompulsoryProcs];
}

XQProcess* XQLogicCore::GetProcessById(std::uint32_t id) {
  XQRunListEntry* entry = EntryById(id);
  return entry ? &entry->process : nullptr;
}

XQLogicObject* XQLogicCore::GetLogicObjectById(std::uint32_t id) {
  XQRunListEntry* entry = EntryById(id);
  return entry && entry->process.HasLob() ? entry->process.GetLob() : nullptr;
}

// An unknown id reads as stopped, so callers that only ask whether a process runs need no separate
// case for it.
std::int32_t XQLogicCore::GetProcessStatusById(std::uint32_t id) {
  XQRunListEntry* entry = EntryById(id);
  return entry ? entry->process.GetStatus() : RS_STOPPED;
}

// Compares names without regard to case and searches the game processes first, so a game object
// hides a compulsory one of the same name. With duplicates the first in the list wins. Null or no
// match gives -1.
std::int32_t XQLogicCore::FindLogicObjectIdByName(const char* name) {
  if (!name) return -1;
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) {
    const XQProcess& process = m_gameRunList[i].process;
    if (!process.HasLob() || !XQStringsEqualNoCase(process.GetLob()->GetName(), name)) continue;
    // The position in the game list becomes an id by adding the compulsory count: entry 2 behind
    // one compulsory process is id 3. The assertion ties this to the id that the process was given
    // when loaded.
    const std::int32_t actualID = static_cast<std::int32_t>(m_numCompulsoryProcs + i);
    XQ_ASSERT(actualID == m_gameRunList[i].process.GetProcessID());
    return actualID;
  }
  for (std::uint32_t i = 0; i < m_numCompulsoryProcs; ++i) {
    const XQProcess& process = m_compulsoryRunList[i].process;
    if (!process.HasLob() || !XQStringsEqualNoCase(process.GetLob()->GetName(), name)) continue;
    XQ_ASSERT(static_cast<std::int32_t>(i) == m_compulsoryRunList[i].process.GetProcessID());
    return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Same search order as the search by name, but each name is hashed on the spot and only the hashes
// are compared. Two names with an equal hash cannot be told apart here; the first one found is
// returned.
std::int32_t XQLogicCore::FindLogicObjectIdByHash(std::uint32_t hash) {
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) {
    const XQProcess& process = m_gameRunList[i].process;
    if (!process.HasLob() || XQHashStr::Hash(process.GetLob()->GetName()) != hash) continue;
    const std::int32_t actualID = static_cast<std::int32_t>(m_numCompulsoryProcs + i);
    XQ_ASSERT(actualID == m_gameRunList[i].process.GetProcessID());
    return actualID;
  }
  for (std::uint32_t i = 0; i < m_numCompulsoryProcs; ++i) {
    const XQProcess& process = m_compulsoryRunList[i].process;
    if (!process.HasLob() || XQHashStr::Hash(process.GetLob()->GetName()) != hash) continue;
    XQ_ASSERT(static_cast<std::int32_t>(i) == m_compulsoryRunList[i].process.GetProcessID());
    return static_cast<std::int32_t>(i);
  }
  return -1;
}

XQLogicObject* XQLogicCore::GetLogicObjectByName(const char* name) {
  const std::int32_t id = FindLogicObjectIdByName(name);
  if (id < 0) return nullptr;
  XQLogicObject* ptrLOB = GetLogicObjectById(static_cast<std::uint32_t>(id));
  XQ_ASSERT(ptrLOB);
  return ptrLOB;
}

XQLogicObject* XQLogicCore::GetLogicObjectByHash(std::uint32_t hash) {
  const std::int32_t id = FindLogicObjectIdByHash(hash);
  if (id < 0) return nullptr;
  XQLogicObject* ptrLOB = GetLogicObjectById(static_cast<std::uint32_t>(id));
  XQ_ASSERT(ptrLOB);
  return ptrLOB;
}

// The index is both the slot and the process id. Lookups only see slots below the count, so slots
// must be filled in order from 0 without gaps.
void XQLogicCore::AddCompulsoryProcess(std::uint32_t index, std::int32_t type, const char* name,
                                       std::int32_t status) {
  XQ_ASSERT(name);
  if (!name) return;
  XQ_ASSERT(strlen(name));
  XQ_ASSERT(m_numCompulsoryProcs < m_numCompulsorySlots);
  if (!name[0] || m_numCompulsoryProcs >= m_numCompulsorySlots || index >= m_numCompulsorySlots) return;
  XQProcess& process = m_compulsoryRunList[index].process;
  process.Assign(static_cast<std::int32_t>(index));
  // The name goes through the pool because the logic object gets only a pointer; the caller's text
  // may be gone before the object is.
  process.SetLob(CreateNewLogicObject(&process, type, PoolString(name)));
  process.SetStatus(status);
  ++m_numCompulsoryProcs;
}

XQStateVariables* XQLogicCore::GetStateVariables() const {
  XQ_ASSERT(m_ptrStateVars);
  return m_ptrStateVars.get();
}

XQAliasManager* XQLogicCore::GetAliasManager() const {
  XQ_ASSERT(m_ptrAliasManager);
  return m_ptrAliasManager.get();
}

XQEventGenerator* XQLogicCore::GetEventGenerator() const {
  XQ_ASSERT(m_ptrEventGenerator);
  return m_ptrEventGenerator.get();
}

XQScriptEventManager* XQLogicCore::GetScriptEventManager() const {
  XQ_ASSERT(m_ptrScriptEventManager);
  return m_ptrScriptEventManager.get();
}

XQSyncChannels* XQLogicCore::GetGlobalSyncChannels() const {
  XQ_ASSERT(m_ptrGlobalSyncChannels);
  return m_ptrGlobalSyncChannels.get();
}

XQScriptVM* XQLogicCore::GetScriptVM() const {
  XQ_ASSERT(m_ptrScriptVM);
  return m_ptrScriptVM.get();
}

// Decodes a script into the buffer being written and marks it as waiting by setting its length.
// Two scripts can wait at once; a third before one has run is a fatal report. Nothing is executed
// here, that is left to `RunPendingCommandScript`.
void XQLogicCore::ReceiveCommandScript(XQNamedDataStore& store, const char* blockName,
                                       std::uint32_t maxBytes) {
  XQNamedDataValue* ptrRecord = store.GetVar(blockName, "code_block", XQ_NDT_NO_TYPE_SET);
  XQ_ASSERT(ptrRecord);
  if (!ptrRecord) return;
  // Must be tested before the buffer is enlarged or written: a length other than zero means that
  // its code is waiting or is being run right now.
  if (m_commandLength[m_writeTo] != 0) {
    XQFatalError(__FILE__, __LINE__, "Command scripts arrived too fast to be processed");
    return;
  }
  // The buffer only grows, so a large script costs one allocation and later ones of that size
  // reuse it. The old contents need not be copied, as the buffer is known to be free.
  if (maxBytes > m_commandBufferSize[m_writeTo]) {
    m_commandBuffer[m_writeTo] = std::make_unique<unsigned char[]>(maxBytes);
    XQ_ASSERT(m_commandBuffer[m_writeTo]);
    m_commandBufferSize[m_writeTo] = maxBytes;
  }
  // Bytes beyond the maximum are counted, never stored.
  const std::uint32_t decoded = CopyCodeBlock(ptrRecord, m_commandBuffer[m_writeTo].get(), maxBytes);
  // The length is still 0 at this point, so a script that was cut off is never run; the buffer
  // stays free for the next one.
  if (decoded > maxBytes) {
    XQFatalError(__FILE__, __LINE__, "Command script too large - got %d bytes, maximum is %d",
                 static_cast<int>(decoded), static_cast<int>(maxBytes));
    return;
  }
  // An empty script takes no buffer: it would hold up the scripts behind it.
  if (decoded == 0) return;
  m_commandLength[m_writeTo] = decoded;
  m_writeTo ^= 1u;
}

// Half-open range: the byte just past the last code byte is outside. Without an array, or with a
// size of 0, nothing matches.
bool XQLogicCore::IsCodePointer(const void* bytes) const {
  const auto* p = static_cast<const unsigned char*>(bytes);
  const unsigned char* base = m_scriptArray.get();
  return base && p >= base && p < base + m_scriptArraySize;
}

// Turns a code address into an offset that stays meaningful when the array is loaded elsewhere.
// Code in the command buffer being read has no place in the script array and gives 0; any other
// foreign address is reported and also gives 0.
std::uint32_t XQLogicCore::CodePointerToToken(const void* bytes) const {
  const auto* p = static_cast<const unsigned char*>(bytes);
  const unsigned char* command = m_commandBuffer[m_readFrom].get();
  if (command && p >= command && p < command + m_commandBufferSize[m_readFrom]) return 0;
  const unsigned char* base = m_scriptArray.get();
  if (!IsCodePointer(bytes)) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "bytes >= m_scriptArray && bytes < m_scriptArray + m_scriptArraySize");
    return 0;
  }
  return static_cast<std::uint32_t>(p - base);
}

// The reverse of `CodePointerToToken`, for tokens that may come from outside. Null if the offset
// lies beyond the array.
const char* XQLogicCore::TokenToCodePointer(std::uint32_t token) const {
  const unsigned char* base = m_scriptArray.get();
  if (!base || token >= m_scriptArraySize) return nullptr;
  // The result is used as text, so a terminating zero must follow within the array; otherwise
  // reading it would run past the end.
  if (!std::memchr(base + token, 0, m_scriptArraySize - token)) return nullptr;
  return reinterpret_cast<const char*>(base + token);
}

// Works as a stack: after pushing "a" and then "b", the first pop gives "b". Parameters must
// therefore be pushed in the reverse of the order in which they are wanted. A null name is stored
// as an empty text.
void XQLogicCore::PushForcedFunctionParameter(const char* name) {
  XQ_ASSERT(m_numforcedFunctionParameters < MAX_SCRIPT_FUNCTION_PARAMETERS);
  if (m_numforcedFunctionParameters >= MAX_SCRIPT_FUNCTION_PARAMETERS) return;
  if (!name) name = "";
  // clang-format off
  XQ_ASSERT(strlen( name ) < XQ_STRLEN_LARGE);
  // clang-format on
  if (std::strlen(name) >= XQ_STRLEN_LARGE) return;
  std::memcpy(m_forcedFunctionParameters[m_numforcedFunctionParameters], name, std::strlen(name) + 1);
  ++m_numforcedFunctionParameters;
}

// The text returned lies in the slot just released, so it holds only until the next push or
// `ClearForcedParameters`; copy it if it is needed longer.
const char* XQLogicCore::PopForcedFunctionParameter() {
  XQ_ASSERT(m_numforcedFunctionParameters > 0);
  if (m_numforcedFunctionParameters == 0) return "";
  return m_forcedFunctionParameters[--m_numforcedFunctionParameters];
}

void XQLogicCore::ClearForcedParameters() {
  for (auto& parameter : m_forcedFunctionParameters) parameter[0] = '\0';
  m_numforcedFunctionParameters = 0;
}

// Judge success by the store, not by `found`: an empty file gives a store and a size of 0, while a
// failure gives no store. The store passed in is released first, so old data never survives a
// failed load.
void XQLogicCore::CreateNewDataObjectFromFile(std::unique_ptr<XQNamedDataStore>& store, std::uint32_t& found,
                                              const char* fileName, bool isSectionData, bool isTranslated) {
  store.reset();
  found = 0;
  XQ_ASSERT(fileName);
  if (!fileName) return;
  std::unique_ptr<XQFile> file(isTranslated ? GetLogicDataTranslatedFile(fileName, isSectionData, ".txt")
                                            : GetLogicDataFile(fileName, isSectionData, ".txt"));
  if (!file) {
    XQFatalError(
        __FILE__, __LINE__, "%s: failed to open file. fileName=\"%s\" isSectionData=%d isTranslated=%d\n",
        "XQLogicCore::CreateNewDataObjectFromFile", fileName, isSectionData ? 1 : 0, isTranslated ? 1 : 0);
    return;
  }
  found = file->GetSize();
  // An empty file reads as a store without blocks.
  store = std::make_unique<XQNamedDataStore>();
  XQ_ASSERT(store);
  // The inner scope ends the stream before the file it reads from is closed.
  if (found > 0) {
    XQStreamFile stream(file.get());
    store->TextRead(stream);
  }
  file->Close();
}

// Counts every byte of the line but stores only those that fit, so a null `out` measures and a
// result above the capacity tells of a cut. "1F 2A 03" has eight characters, is read at 0, 3 and
// 6, and gives 3 bytes. Decoding ends at the first position where nothing can be read.
std::uint32_t XQLogicCore::DecodeHexLine(const char* line, std::uint8_t* out, std::uint32_t capacity) {
  if (!line) return 0;
  const auto* text = reinterpret_cast<const unsigned char*>(line);
  const std::size_t length = std::strlen(line);
  std::uint32_t count = 0;
  // One byte at every third character, up to the line's end.
  for (std::size_t at = 0; at < length; at += 3) {
    std::uint8_t byte;
    const unsigned char* p = text + at;
    // The common form: two hex digits at the position.
    // The table's -1 marks a non-digit on purpose, so its values widen signed.
    const int high = kHex.value[p[0]];                  // NOLINT(bugprone-signed-char-misuse)
    const int low = high >= 0 ? kHex.value[p[1]] : -1;  // NOLINT(bugprone-signed-char-misuse)
    if (low >= 0 && !(p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))) {
      // For "2A" this is 2 * 16 + 10 = 42.
      byte = static_cast<std::uint8_t>(high * 16 + low);
    } else if (!ScanHexByte(p, byte)) {
      break;
    }
    if (out && count < capacity) out[count] = byte;
    ++count;
  }
  return count;
}

// Visits the bytes of a single value or of each array element in order. Another record type is
// reported and yields 0, the same result as for a null record.
std::uint32_t XQLogicCore::ForEachHexByte(const XQNamedDataValue* record,
                                          const std::function<void(std::uint8_t)>& function) {
  if (!record) return 0;
  if (record->GetType() != XQ_NDT_HEX_BYTES) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "record->GetType() == XQ_NDT_HEX_BYTES");
    return 0;
  }
  std::uint32_t total = 0;
  // One byte is read for every three characters, so a third of the longest item, rounded up by the
  // extra one, is room for a line of that length.
  std::uint8_t bytes[XQNDS_MAXSIZE_DATA_ITEM / 3 + 1];
  auto line = [&](const char* text) {
    const std::uint32_t n = DecodeHexLine(text, bytes, sizeof bytes);
    for (std::uint32_t i = 0; i < n && i < sizeof bytes; ++i) function(bytes[i]);
    total += n;
  };
  const std::int32_t elements = record->GetNumElements();
  if (elements == XQNDS_NOT_AN_ARRAY) {
    line(record->GetHexBytes());
  } else {
    for (std::int32_t i = 0; i < elements; ++i) line(record->GetHexBytes(i));
  }
  return total;
}

// Meant to be called twice: with a null destination it only measures, then it fills a buffer of
// that size. The return value is the full length even if less was stored, so a result above the
// capacity means the code was cut.
std::uint32_t XQLogicCore::CopyCodeBlock(const XQNamedDataValue* record, std::uint8_t* destination,
                                         std::uint32_t capacity) {
  if (!record) return 0;
  if (record->GetType() != XQ_NDT_HEX_BYTES) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "record->GetType() == XQ_NDT_HEX_BYTES");
    return 0;
  }
  if (!destination) capacity = 0;
  std::uint64_t total = 0;
  auto line = [&](const char* text) {
    // What is left for this line. With capacity 4 and two lines of three bytes, the room is 4 and
    // then 1, four bytes are stored and 6 is returned. Once nothing is left, the null pointer
    // makes the line only count.
    const std::uint32_t room = total < capacity ? capacity - static_cast<std::uint32_t>(total) : 0;
    total += DecodeHexLine(text, room ? destination + total : nullptr, room);
  };
  const std::int32_t elements = record->GetNumElements();
  if (elements == XQNDS_NOT_AN_ARRAY) {
    line(record->GetHexBytes());
  } else {
    for (std::int32_t i = 0; i < elements; ++i) line(record->GetHexBytes(i));
  }
  // The sum is kept in 64 bits and capped instead of wrapped, so an enormous block cannot pass for
  // a small one in the callers' size checks.
  return total > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(total);
}

// The first load must name a section. Later, null or the current name keeps the section, and only
// a different name counts as a change.
void XQLogicCore::LoadSection(const char* sectionName) {
  bool isNew = false;
  if (m_sectionName[0] == '\0') {
    XQ_ASSERT(sectionName);
    if (!sectionName) return;
    XQ_ASSERT(strlen(sectionName));
    if (!sectionName[0]) return;
    isNew = true;
  } else {
    isNew = sectionName && std::strcmp(sectionName, m_sectionName) != 0;
  }
  if (isNew) {
    // Comes before `SetSectionName`, which adds the "section" alias; the other way round that
    // alias would be wiped at once.
    GetAliasManager()->RemoveAllAliases();
    SetSectionName(sectionName);
    m_sectionChanged = 1;
  }
  // This only queues the global script. It runs at a later `RunPendingCommandScript`, so the
  // globals loaded in the next line are in place when it does.
  if (m_isFirstLoad || GetLogicModule()->IsRestoring()) RunGlobalInitialisation();
  if (!GetStateVariables()->ScopeExists("globals")) LoadGlobals();
}

// The stored name and the "section" alias are kept in step: a null or empty name clears both, and
// a refused name leaves both as they were.
void XQLogicCore::SetSectionName(const char* sectionName) {
  if (!sectionName || !sectionName[0]) {
    m_sectionName[0] = '\0';
    GetAliasManager()->RemoveAlias("section");
    return;
  }
  // clang-format off
  XQ_ASSERT(strlen( sectionName ) < XQ_STRLEN_LARGE);
  // clang-format on
  if (std::strlen(sectionName) >= XQ_STRLEN_LARGE) return;
  // The name becomes part of data paths: only a plain name is taken.
  if (!XQIsPlainName(sectionName)) {
    XQFatalError(__FILE__, __LINE__, "Invalid section name '%s'", sectionName);
    return;
  }
  std::memcpy(m_sectionName, sectionName, std::strlen(sectionName) + 1);
  GetAliasManager()->SetAlias("section", m_sectionName);
}

// Fetches without asking for a type, so that a missing value and one of the wrong type end in the
// same report. Callers get null for both, and the loaders then skip that entry.
XQNamedDataValue* XQLogicCore::RequireValue(XQNamedDataStore& store, const char* block, const char* name,
                                            std::int32_t type, const char* assertion) {
  XQNamedDataValue* value = block ? store.GetVar(block, name, XQ_NDT_NO_TYPE_SET) : nullptr;
  if (!value || value->GetType() != type) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", assertion);
    return nullptr;
  }
  return value;
}

// Builds the game run list from the object list, one process and logic object for each usable
// block. In a restore the list comes from the restored scope instead of the data file. Processes
// are left stopped and without type scripts until `LoadRunList` and `LoadScriptList` have run.
void XQLogicCore::LoadObjectList() {
  XQStateVariables* vars = GetStateVariables();
  if (!GetLogicModule()->IsRestoring()) {
    // The previous section's list goes first, so the scope opened below holds the new list alone.
    // After `release`, the store is in the hands of the state variables.
    vars->RemoveScope("object_list");
    std::unique_ptr<XQNamedDataStore> store;
    std::uint32_t found = 0;
    CreateNewDataObjectFromFile(store, found, "object_list", true, false);
    if (!store) return;
    vars->OpenScope("object_list", "object_list");
    vars->AddDataStore(store.release());
    vars->CloseScope();
  }
  XQNamedDataStore* ptrObjectList = vars->GetScopeDataStore("object_list");
  XQ_ASSERT(ptrObjectList);
  if (!ptrObjectList) return;
  const std::uint32_t n = ptrObjectList->GetNumBlocks();
  // Sized for every block, though skipped blocks leave slots unused at the end.
  AllocGameRunList(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const char* objectBlockName = ptrObjectList->GetBlockName(static_cast<std::int32_t>(i));
    XQ_ASSERT(objectBlockName);
    if (!objectBlockName) continue;
    XQNamedDataValue* ptrRecord =
        RequireValue(*ptrObjectList, objectBlockName, "lob_name", XQ_NDT_STRING, "ptrRecord");
    if (!ptrRecord) continue;
    // A name written as an array has no single text: the object is skipped.
    const char* name = ptrRecord->GetNumElements() == XQNDS_NOT_AN_ARRAY ? ptrRecord->GetString() : nullptr;
    if (!name) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "ptrRecord");
      continue;
    }
    ptrRecord = RequireValue(*ptrObjectList, objectBlockName, "lob_type", XQ_NDT_INTEGER, "ptrRecord");
    if (!ptrRecord) continue;
    const std::int32_t type = ptrRecord->GetInteger();
    if (m_numGameProcs >= m_numGameSlots) {
      XQFatalError(__FILE__, __LINE__, "No more game slots creating '%s'", name);
      return;
    }
    // The index is the number of processes made so far, not the block number, so skipped blocks
    // leave no gap: if the second of three blocks is refused, the third still takes entry 1 and,
    // behind one compulsory process, id 2.
    XQRunListEntry& entry = m_gameRunList[m_numGameProcs];
    if (XQNamedDataValue* code = ptrObjectList->GetVar(objectBlockName, "code_block", XQ_NDT_NO_TYPE_SET)) {
      // The first call only measures. An object without code keeps a null pointer and size 0
      // together, which `AppendObjectCodes` asserts.
      const std::uint32_t size = CopyCodeBlock(code, nullptr, 0);
      if (size > 0) {
        entry.objCode = std::make_unique<unsigned char[]>(size);
        entry.objCodeSize = CopyCodeBlock(code, entry.objCode.get(), size);
      }
    }
    entry.process.Assign(static_cast<std::int32_t>(m_numCompulsoryProcs + m_numGameProcs));
    entry.process.SetLob(CreateNewLogicObject(&entry.process, type, PoolString(name)));
    entry.process.SetStatus(RS_STOPPED);
    // Raised only when the entry is finished, so lookups by id or name do not meet a half-made
    // object.
    ++m_numGameProcs;
  }
  // The generator counts objects over both lists, compulsory ones included, to match the common id
  // range.
  GetEventGenerator()->SetNumLogicObjects(m_numCompulsorySlots + m_numGameProcs);
}

// Each variable of the "run_list" block carries an object's name and, as its value, whether that
// object starts. The objects must be loaded already, since names are looked up among them.
void XQLogicCore::LoadRunList(const char* fileName) {
  std::unique_ptr<XQNamedDataStore> store;
  std::uint32_t found = 0;
  CreateNewDataObjectFromFile(store, found, fileName, true, false);
  if (!store) return;
  const std::int32_t count = store->BeginBlock("run_list");
  std::int32_t first = 0;
  std::int32_t last = -1;
  GetGameObjectIdRange(first, last);
  // The range is inclusive: ids 1 to 3 give 3 - 1 + 1 = 3, and an empty range of 1 to 0 gives 0. A
  // list of another length is refused before a status has been changed.
  const std::int32_t expected = last - first + 1;
  if (count != expected) {
    XQFatalError(__FILE__, __LINE__, "Runlist '%s' contains %d objects but should have %d", fileName, count,
                 expected);
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    XQNamedDataValue* ptrRecord = store->GetNextVar();
    XQ_ASSERT(ptrRecord);
    if (!ptrRecord) return;
    const std::int32_t runListPosition = FindLogicObjectIdByName(ptrRecord->GetName());
    XQ_ASSERT(runListPosition >= (XQint32)m_numCompulsoryProcs);
    // Skips both an unknown name, which gives -1, and a compulsory process, whose status is not
    // for this list to set.
    if (runListPosition < static_cast<std::int32_t>(m_numCompulsoryProcs)) continue;
    XQProcess* process = GetProcessById(static_cast<std::uint32_t>(runListPosition));
    if (process) process->SetStatus(ptrRecord->GetBoolean() ? RS_RUNNABLE : RS_STOPPED);
  }
}

// Places the private codes of one type's objects behind that type's script, so that script and
// private codes form one block. Returns the new end of the block.
std::uint32_t XQLogicCore::AppendObjectCodes(std::int32_t type, XQRunListEntry* entries, std::uint32_t count,
                                             std::uint32_t typeStart, std::uint32_t offset) {
  for (std::uint32_t i = 0; i < count; ++i) {
    XQRunListEntry* pi = &entries[i];
    if (!pi->process.HasLob() || pi->process.GetLob()->GetType() != type) continue;
    XQ_ASSERT(!pi->objCode == (pi->objCodeSize == 0));
    if (!pi->objCode || pi->objCodeSize == 0) continue;
    // A type listed twice would append the same codes twice: never past the array.
    XQ_ASSERT(offset <= m_scriptArraySize && pi->objCodeSize <= m_scriptArraySize - offset);
    // Written as a subtraction, after the offset itself is checked, because adding the two
    // unsigned sizes could wrap and let a too large code through.
    if (offset > m_scriptArraySize || pi->objCodeSize > m_scriptArraySize - offset) continue;
    // Relative to the start of the type's block, since that is the code base the process gets.
    // With a block at 100 and a private code placed at 120 the stored offset is 20.
    const std::int32_t objcodeOffset = static_cast<std::int32_t>(offset - typeStart);
    GetStateVariables()->SetValue(pi->process.GetLob()->GetName(), "objcode_offset", XQ_NDT_INTEGER,
                                  &objcodeOffset, XQNDS_NOT_AN_ARRAY, nullptr, true);
    std::memcpy(m_scriptArray.get() + offset, pi->objCode.get(), pi->objCodeSize);
    offset += pi->objCodeSize;
  }
  return offset;
}

// Builds one array holding, per type, the type's script and then its objects' private codes. A
// first pass adds up the sizes, a second copies, so the array never moves once processes point
// into it. The objects must have been loaded before, as types and private codes are taken from
// them.
void XQLogicCore::LoadScriptList() {
  std::unique_ptr<XQNamedDataStore> store;
  std::uint32_t found = 0;
  CreateNewDataObjectFromFile(store, found, "script_list", true, false);
  // Without a new list the old scripts stay: processes may still point into them.
  if (!store) return;
  // The old scripts go: every process still running them ends here, so none
  // is left on freed code; those whose type the new list has get its code below.
  for (std::uint32_t i = 0; i < m_numCompulsoryProcs; ++i) {
    XQProcess& process = m_compulsoryRunList[i].process;
    // Only code inside the script array is dropped; an executive whose code lies in a command
    // buffer keeps it.
    if (process.HasCode() && IsCodePointer(process.GetCodeBase())) process.ClearCode();
  }
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) {
    XQProcess& process = m_gameRunList[i].process;
    if (process.HasCode() && IsCodePointer(process.GetCodeBase())) process.ClearCode();
  }
  // Before the array is freed, because the translations were made from its bytes.
  DropScriptTranslations();
  m_scriptArray.reset();
  m_scriptArraySize = 0;

  const std::uint32_t numBlocks = store->GetNumBlocks();
  std::uint64_t size = 0;
  for (std::uint32_t b = 0; b < numBlocks; ++b) {
    XQNamedDataValue* code =
        store->GetVar(store->GetBlockName(static_cast<std::int32_t>(b)), "code_block", XQ_NDT_NO_TYPE_SET);
    if (code && code->GetType() == XQ_NDT_HEX_BYTES) size += CopyCodeBlock(code, nullptr, 0);
  }
  for (std::uint32_t i = 0; i < m_numCompulsoryProcs; ++i) size += m_compulsoryRunList[i].objCodeSize;
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) size += m_gameRunList[i].objCodeSize;
  // If the size is refused, the old scripts are already gone and the processes remain without
  // script-array code.
  if (!CheckScriptArraySize(size)) return;
  m_scriptArraySize = static_cast<std::uint32_t>(size);
  // At least one byte is allocated, so the base pointer is not null even when there is no code;
  // the size stays 0, and so no address counts as code.
  m_scriptArray = std::make_unique<unsigned char[]>(m_scriptArraySize > 0 ? m_scriptArraySize : 1);

  std::uint32_t offset = 0;
  for (std::uint32_t b = 0; b < numBlocks; ++b) {
    const char* blockName = store->GetBlockName(static_cast<std::int32_t>(b));
    XQ_ASSERT(offset <= m_scriptArraySize);
    if (offset > m_scriptArraySize) break;
    XQNamedDataValue* ndvLobType = RequireValue(*store, blockName, "lob_type", XQ_NDT_INTEGER, "ndvLobType");
    if (!ndvLobType) continue;
    const std::int32_t type = ndvLobType->GetInteger();
    XQNamedDataValue* ndvCodeBlock =
        RequireValue(*store, blockName, "code_block", XQ_NDT_HEX_BYTES, "ndvCodeBlock");
    if (!ndvCodeBlock) continue;
    const std::uint32_t start = offset;
    const std::uint32_t room = m_scriptArraySize - offset;
    const std::uint32_t bytes = CopyCodeBlock(ndvCodeBlock, m_scriptArray.get() + offset, room);
    // `CopyCodeBlock` returns the full length even when it had to cut, so the step is limited to
    // the room and the offset cannot leave the array.
    offset += bytes < room ? bytes : room;
    offset = AppendObjectCodes(type, m_compulsoryRunList.get(), m_numCompulsoryProcs, start, offset);
    offset = AppendObjectCodes(type, m_gameRunList.get(), m_numGameProcs, start, offset);
    // A type with neither script nor private code gets no translation, and its processes stay
    // without code.
    if (offset == start) continue;
    const auto length = static_cast<std::int32_t>(offset - start);
    // The block is complete: decoded once for every process that runs it.
    auto translation = std::make_shared<XQScriptTranslation>(m_scriptArray.get() + start, length);
    m_scriptTranslations.push_back(translation);
    for (std::uint32_t i = 0; i < m_numCompulsoryProcs; ++i) {
      XQProcess& process = m_compulsoryRunList[i].process;
      // All processes of a type share the same bytes and translation; an object finds its private
      // part through its "objcode_offset" variable.
      if (process.HasLob() && process.GetLob()->GetType() == type)
        process.SetCode(m_scriptArray.get() + start, length, translation);
    }
    for (std::uint32_t i = 0; i < m_numGameProcs; ++i) {
      XQProcess& process = m_gameRunList[i].process;
      if (process.HasLob() && process.GetLob()->GetType() == type)
        process.SetCode(m_scriptArray.get() + start, length, translation);
    }
  }
  // Holds if everything counted in the first pass was placed in the second. A block refused for
  // its "lob_type", or an object whose type has no block here, leaves the offset short.
  XQ_ASSERT(offset == m_scriptArraySize);
  // The private codes now live in the script array, so the separate copies are released. A further
  // script load will find none unless the object list is loaded again.
  for (std::uint32_t i = 0; i < m_numCompulsoryProcs; ++i) m_compulsoryRunList[i].SetObjCode(nullptr, 0);
  for (std::uint32_t i = 0; i < m_numGameProcs; ++i) m_gameRunList[i].SetObjCode(nullptr, 0);
}

void XQLogicCore::LoadSectionVariables() {
  if (GetLogicModule()->IsRestoring()) return;
  XQStateVariables* vars = GetStateVariables();
  // A scope of this name means the section's variables are already held; reading the file again
  // would throw away values changed since.
  if (vars->ScopeExists(m_sectionName)) return;
  std::unique_ptr<XQNamedDataStore> store;
  std::uint32_t found = 0;
  CreateNewDataObjectFromFile(store, found, "section_variables", true, false);
  if (!store) return;
  vars->OpenScope(m_sectionName, m_sectionName);
  vars->AddDataStore(store.release());
  vars->CloseScope();
}

// In a restore the globals come from the saved scopes. Otherwise the caller checks first that the
// scope does not exist yet; this method does not.
void XQLogicCore::LoadGlobals() {
  if (GetLogicModule()->IsRestoring()) return;
  std::unique_ptr<XQNamedDataStore> store;
  std::uint32_t found = 0;
  CreateNewDataObjectFromFile(store, found, "global_variables", false, false);
  if (!store) return;
  XQStateVariables* vars = GetStateVariables();
  vars->OpenScope("globals", "globals");
  vars->AddDataStore(store.release());
  vars->CloseScope();
}

void XQLogicCore::RunGlobalInitialisation() {
  std::unique_ptr<XQNamedDataStore> store;
  std::uint32_t found = 0;
  CreateNewDataObjectFromFile(store, found, "global_initialisation", false, false);
  if (!store) return;
  XQNamedDataValue* code = store->GetVar("global", "code_block", XQ_NDT_NO_TYPE_SET);
  // Tested here first so that a file without code is passed over quietly, whereas
  // `ReceiveCommandScript` asserts that the block exists.
  if (code && code->GetType() == XQ_NDT_HEX_BYTES && CopyCodeBlock(code, nullptr, 0) > 0) {
    // The file size serves as the byte limit: each decoded byte takes at least one character of
    // the text, so the code cannot be longer than its file.
    ReceiveCommandScript(*store, "global", found);
  }
}

// Covers the whole array, private object codes included, so it depends on the loaded object list
// as well as on the scripts. Without an array it is the digest of no bytes.
void XQLogicCore::GetScriptsChecksum(std::uint8_t checksum[16]) const {
  XQMD5::Digest(m_scriptArray.get(), m_scriptArray ? m_scriptArraySize : 0, checksum);
}

bool XQLogicCore::CheckScriptsChecksum(const std::uint8_t checksum[16]) const {
  std::uint8_t current[16];
  GetScriptsChecksum(current);
  if (std::memcmp(current, checksum, 16) == 0) return true;
  // A saved game made with other scripts is refused; the caller reports it.
  XQDebugLine("scripts checksum check failed\n");
  return false;
}

// Block lengths and offsets are passed on as signed 32-bit numbers; this limit keeps those casts
// from turning negative. The sum arrives in 64 bits so that it cannot have wrapped before the
// test.
bool XQLogicCore::CheckScriptArraySize(std::uint64_t size) {
  if (size > 0x7FFFFFFFu) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_scriptArraySize <= 0x7FFFFFFF");
    return false;
  }
  return true;
}

// Each translation is dropped explicitly because they are shared: clearing the list alone would
// leave those that others still hold untouched.
void XQLogicCore::DropScriptTranslations() {
  for (const std::shared_ptr<XQScriptTranslation>& translation : m_scriptTranslations) translation->Drop();
  m_scriptTranslations.clear();
}

// Replaces the array directly and returns its new base. Processes are not touched, so none may
// still be using the old code, and `bytes` must not point into the old array, which is freed
// before the copy. Null bytes with a size give that many zeros.
const unsigned char* XQLogicCore::SetScriptArray(const unsigned char* bytes, std::uint32_t size) {
  DropScriptTranslations();
  m_scriptArray = std::make_unique<unsigned char[]>(size > 0 ? size : 1);
  if (bytes && size) std::memcpy(m_scriptArray.get(), bytes, size);
  m_scriptArraySize = size;
  return m_scriptArray.get();
}

// Equal texts share one entry and so give the same pointer. The search comes first, so a repeated
// name adds nothing to the pool. The pointer belongs to the pool and must not be freed by the
// caller.
const char* XQLogicCore::PoolString(const char* text) {
  if (!text) return nullptr;
  const std::string_view view(text);
  auto found = m_stringPool.find(view);
  if (found == m_stringPool.end()) found = m_stringPool.emplace(view).first;
  return found->c_str();
}
