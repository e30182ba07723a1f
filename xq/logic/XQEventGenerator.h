#pragma once
// Variable events: processes that watch state variables.

#include <cstdint>
#include <memory>

#include "xq/logic/XQEventRecord.h"

class XQScriptVM;
class XQStateVariables;

/// One `XQEventRecord` per process id. The state variables report every real
/// change by absolute id; the script machine takes a process's pending event
/// when the process waits on a native function. Owned by the logic core; one
/// at a time.
class XQEventGenerator {
 public:
  /// Asserts "!ms_ptrScriptVM", "!ms_ptrStateVars", "ptrScriptVM", "ptrStateVars".
  XQEventGenerator(XQScriptVM* ptrScriptVM, XQStateVariables* ptrStateVars);
  ~XQEventGenerator();
  XQEventGenerator(const XQEventGenerator&) = delete;
  XQEventGenerator& operator=(const XQEventGenerator&) = delete;

  /// n empty records; every registration is dropped.
  void SetNumLogicObjects(std::uint32_t n);
  std::uint32_t GetNumLogicObjects() const { return m_numLogicObjects; }
  /// "Variable '%s.%s' not found registering for event" when the variable is missing.
  void RegisterVariableEvent(std::uint32_t processID, const char* ownerEventVariable,
                             const char* nameEventVariable);
  /// "Variable '%s.%s' not found unregistering for event" when the variable is missing.
  void UnregisterVariableEvent(std::uint32_t processID, const char* ownerEventVariable,
                               const char* nameEventVariable);
  /// Every record, in id order; nothing to do for a variable no record watches.
  void VariableChanged(std::int32_t absVarId) {
    if (MayBeWatched(absVarId)) TellRecords(absVarId);
  }
  /// False while no record watches any variable (changes need not be told).
  bool HasRegistrations() const { return m_hasRegistrations; }
  bool TakePendingEvent(std::uint32_t processID);
  void SetObjectEvent(std::uint32_t processID);
  void ClearObjectEvent(std::uint32_t processID);
  /// Puts a saved record in place of the process's record (see
  /// `XQEventRecord::Restore`); its registrations are watched from then on.
  void RestoreRecord(std::uint32_t processID, bool pending, bool blocked, std::uint32_t numVarRegistrations,
                     const std::int32_t (&varIds)[XQ_MAX_VAR_REGISTRATIONS]);
  /// The record of a process (asserted in range).
  const XQEventRecord& GetRecord(std::uint32_t processID) const;

  /// Asserts "ms_ptrStateVars".
  static XQStateVariables* GetStateVars();

 private:
  bool CheckId(std::uint32_t processID) const;
  // One bit per id modulo 4096, set while some record may watch an id there;
  // rebuilt from the records whenever a registration changes.
  static constexpr std::uint32_t kWatchBits = 4096;
  bool MayBeWatched(std::int32_t absVarId) const {
    const auto bit = static_cast<std::uint32_t>(absVarId) % kWatchBits;
    return (m_watched[bit / 64] >> (bit % 64)) & 1u;
  }
  void RebuildWatched();
  void TellRecords(std::int32_t absVarId);
  std::int32_t FindVariableId(std::uint32_t processID, const char* ownerEventVariable,
                              const char* nameEventVariable, const char* message);

  static XQScriptVM* ms_ptrScriptVM;
  static XQStateVariables* ms_ptrStateVars;

  std::unique_ptr<XQEventRecord[]> m_eventTable;
  std::uint32_t m_numLogicObjects = 0;
  std::uint64_t m_watched[kWatchBits / 64] = {};
  bool m_hasRegistrations = false;
};
