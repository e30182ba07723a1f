#pragma once
// The execution state of one logic object's script.

#include <cstdint>

/// A script process. Its id names its logic object in saved games: compulsory
/// processes have ids 0 .. (compulsory count - 1), game processes follow.
class XQProcess {
 public:
  /// An unassigned process (`Init`).
  XQProcess() { Init(); }

  /// Id -1: not assigned.
  void Init() { m_processID = -1; }
  /// Gives the process its id.
  void Assign(std::int32_t id) { m_processID = id; }
  /// The id; -1 while unassigned.
  std::int32_t GetProcessID() const { return m_processID; }

 private:
  std::int32_t m_processID;
};
