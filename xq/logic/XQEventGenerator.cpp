/*
 * Connects changes of state variables with the processes that watch them. Registering turns an
 * owner and a name into an absolute id, stores it in the process's record and sets a bit in a
 * 4096-bit filter; a reported change that passes the filter goes to every record, and
 * TakePendingEvent later consumes the mark. The table starts empty, so SetNumLogicObjects has to
 * run before any process id is accepted. The script machine and the state variables are kept in
 * static pointers, which is why a second generator cannot exist beside the first.
 */
#include "xq/logic/XQEventGenerator.h"

#include <cstring>

#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"

XQScriptVM* XQEventGenerator::ms_ptrScriptVM = nullptr;
XQStateVariables* XQEventGenerator::ms_ptrStateVars = nullptr;

XQEventGenerator::XQEventGenerator(XQScriptVM* ptrScriptVM, XQStateVariables* ptrStateVars)
    : m_eventTable(std::make_unique<XQEventRecord[]>(0)) {
  // The table is already a zero-length array rather than null, which is what the assert in
  // SetNumLogicObjects relies on.
  XQ_ASSERT(!ms_ptrScriptVM);
  XQ_ASSERT(!ms_ptrStateVars);
  XQ_ASSERT(ptrScriptVM);
  XQ_ASSERT(ptrStateVars);
  ms_ptrScriptVM = ptrScriptVM;
  ms_ptrStateVars = ptrStateVars;
  if (ptrStateVars) ptrStateVars->SetEventGenerator(this);
}

XQEventGenerator::~XQEventGenerator() {
  // The state variables were given this generator in the constructor; it is withdrawn before the
  // static pointer needed for the call is cleared.
  if (ms_ptrStateVars) ms_ptrStateVars->SetEventGenerator(nullptr);
  ms_ptrScriptVM = nullptr;
  ms_ptrStateVars = nullptr;
}

XQStateVariables* XQEventGenerator::GetStateVars() {
  XQ_ASSERT(ms_ptrStateVars);
  return ms_ptrStateVars;
}

void XQEventGenerator::SetNumLogicObjects(std::uint32_t n) {
  XQ_ASSERT(m_eventTable);
  m_eventTable = std::make_unique<XQEventRecord[]>(n);
  m_numLogicObjects = n;
  // The new records hold no registrations, so this clears the whole filter and m_hasRegistrations.
  RebuildWatched();
}

// Starts from zero because one bit can stand for several ids: 5 and 4101 both give bit 5, so
// removing one of them must not clear the bit while the other is still watched. Id 200 lands in
// word 3, bit 8.
void XQEventGenerator::RebuildWatched() {
  std::memset(m_watched, 0, sizeof m_watched);
  m_hasRegistrations = false;
  for (std::uint32_t i = 0; i < m_numLogicObjects; ++i) {
    const XQEventRecord& record = m_eventTable[i];
    for (std::uint32_t r = 0; r < record.GetNumVarRegistrations(); ++r) {
      const auto bit = static_cast<std::uint32_t>(record.GetVarId(r)) % kWatchBits;
      m_watched[bit / 64] |= std::uint64_t{1} << (bit % 64);
      m_hasRegistrations = true;
    }
  }
}

bool XQEventGenerator::CheckId(std::uint32_t processID) const {
  XQ_ASSERT(processID < m_numLogicObjects);
  return processID < m_numLogicObjects;
}

// Gives -1 for a process id out of range, an empty name or a missing variable, and the callers
// then change nothing. `message` is a format whose two %s take the owner and the variable name.
std::int32_t XQEventGenerator::FindVariableId(std::uint32_t processID, const char* ownerEventVariable,
                                              const char* nameEventVariable, const char* message) {
  if (!CheckId(processID)) return -1;
  // clang-format off
  XQ_ASSERT(strlen( ownerEventVariable ) > 0);
  // The spaces inside the parentheses are part of the reported text, which the tests look for
  // exactly.
  XQ_ASSERT(strlen( nameEventVariable ) > 0);
  // clang-format on
  if (!ownerEventVariable[0] || !nameEventVariable[0]) return -1;
  const std::int32_t id = GetStateVars()->GetAbsoluteVariableId(ownerEventVariable, nameEventVariable, 0);
  if (id < 0) XQFatalError(__FILE__, __LINE__, message, ownerEventVariable, nameEventVariable);
  return id;
}

void XQEventGenerator::RegisterVariableEvent(std::uint32_t processID, const char* ownerEventVariable,
                                             const char* nameEventVariable) {
  const std::int32_t id = FindVariableId(processID, ownerEventVariable, nameEventVariable,
                                         "Variable '%s.%s' not found registering for event");
  if (id >= 0) {
    m_eventTable[processID].AddVariable(id);
    // A new registration only adds its bit (a bit never wrongly clear keeps
    // the filter safe); removals rebuild it.
    const auto bit = static_cast<std::uint32_t>(id) % kWatchBits;
    m_watched[bit / 64] |= std::uint64_t{1} << (bit % 64);
    m_hasRegistrations = true;
  }
}

void XQEventGenerator::UnregisterVariableEvent(std::uint32_t processID, const char* ownerEventVariable,
                                               const char* nameEventVariable) {
  const std::int32_t id = FindVariableId(processID, ownerEventVariable, nameEventVariable,
                                         "Variable '%s.%s' not found unregistering for event");
  if (id >= 0) {
    m_eventTable[processID].RemoveVariable(id);
    RebuildWatched();
  }
}

void XQEventGenerator::TellRecords(std::int32_t absVarId) {
  // Several processes may watch one variable, so the walk does not stop at a match. Each record
  // compares the full id itself, since a filter bit may have been set by a different id.
  for (std::uint32_t i = 0; i < m_numLogicObjects; ++i) m_eventTable[i].VariableChanged(absVarId);
}

bool XQEventGenerator::TakePendingEvent(std::uint32_t processID) {
  if (!CheckId(processID)) return false;
  // Asking consumes the event: the record clears its pending mark even when an object event makes
  // the answer false.
  return m_eventTable[processID].TakePendingEvent();
}

void XQEventGenerator::SetObjectEvent(std::uint32_t processID) {
  if (CheckId(processID)) m_eventTable[processID].SetObjectEvent(true);
}

void XQEventGenerator::ClearObjectEvent(std::uint32_t processID) {
  if (CheckId(processID)) m_eventTable[processID].SetObjectEvent(false);
}

const XQEventRecord& XQEventGenerator::GetRecord(std::uint32_t processID) const {
  XQ_ASSERT(processID < m_numLogicObjects);
  return m_eventTable[processID < m_numLogicObjects ? processID : 0];
}

void XQEventGenerator::RestoreRecord(std::uint32_t processID, bool pending, bool blocked,
                                     std::uint32_t numVarRegistrations,
                                     const std::int32_t (&varIds)[XQ_MAX_VAR_REGISTRATIONS]) {
  if (!CheckId(processID)) return;
  XQEventRecord& record = m_eventTable[processID];
  // The loop below reads the ids back from the record, not from the arguments, so if the record
  // refuses the count, the filter still matches what it really holds. Bits of the replaced
  // registrations may stay set, which costs only a needless walk.
  record.Restore(pending, blocked, numVarRegistrations, varIds);
  // Only bits are added (as a new registration adds them): a bit never
  // wrongly clear keeps the filter safe, and a whole table restores in one pass.
  for (std::uint32_t r = 0; r < record.GetNumVarRegistrations(); ++r) {
    const auto bit = static_cast<std::uint32_t>(record.GetVarId(r)) % kWatchBits;
    m_watched[bit / 64] |= std::uint64_t{1} << (bit % 64);
    m_hasRegistrations = true;
  }
}
