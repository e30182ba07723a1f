#pragma once
// The variable-event registrations of one process.

#include <cstdint>

/// Most variables one process can watch.
inline constexpr std::uint32_t XQ_MAX_VAR_REGISTRATIONS = 16;

/// The variables one process watches (absolute ids, in registration order)
/// and whether one of them changed since the last test.
class XQEventRecord {
 public:
  /// Registers the id once; a 17th id reports "No spare slots registering event %d for object".
  void AddVariable(std::int32_t id);
  /// Removes a registered id (later ids move down); others are ignored.
  void RemoveVariable(std::int32_t id);
  /// Marks the record pending when the id is registered and no object event is set.
  void VariableChanged(std::int32_t id);
  /// True when pending and no object event is set; clears the pending flag in every case.
  bool TakePendingEvent();

  void SetObjectEvent(bool set) { m_isObjectEventSet = set ? 1 : 0; }
  /// Takes a saved record: both flags, the count (asserted
  /// "numVarRegistrations <= XQ_MAX_VAR_REGISTRATIONS"; a larger one is
  /// refused, changing nothing) and all 16 slots.
  void Restore(bool pending, bool blocked, std::uint32_t numVarRegistrations,
               const std::int32_t (&varIds)[XQ_MAX_VAR_REGISTRATIONS]);
  std::int32_t IsEventPending() const { return m_isEventPending; }
  std::int32_t IsObjectEventSet() const { return m_isObjectEventSet; }
  std::uint32_t GetNumVarRegistrations() const { return m_numVarRegistrations; }
  std::int32_t GetVarId(std::uint32_t i) const { return m_varIds[i]; }

 private:
  std::int32_t Find(std::int32_t id) const;

  std::int32_t m_isEventPending = 0;
  std::int32_t m_isObjectEventSet = 0;
  std::uint32_t m_numVarRegistrations = 0;
  std::int32_t m_varIds[XQ_MAX_VAR_REGISTRATIONS] = {};
};
