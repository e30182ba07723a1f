#pragma once
// The logic core: the processes and their logic objects.

#include <cstdint>

class XQLogic;
class XQLogicObject;
class XQObject;

/// The logic core of a logic module. It holds the compulsory processes (ids
/// 0 .. compulsory count - 1) and the game processes (the game object id
/// range), each with its logic object.
class XQLogicCore {
 public:
  /// Made by its logic module. Asserts "!ms_ptrLogicModule" (one core at a
  /// time) and "ptrLogicModule".
  explicit XQLogicCore(XQLogic* ptrLogicModule);
  virtual ~XQLogicCore();
  XQLogicCore(const XQLogicCore&) = delete;
  XQLogicCore& operator=(const XQLogicCore&) = delete;

  /// The logic module of the core. Asserts "ms_ptrLogicModule".
  static XQLogic* GetLogicModule();

  /// The logic object of the process with that id. An id at or beyond the
  /// number of processes fails the assertion
  /// "id < ( m_numGameProcs + m_numCompulsoryProcs )".
  virtual XQLogicObject* GetLogicObjectById(std::uint32_t id) = 0;

  /// The id of the first game process whose positioned logic object has this
  /// graphic object; -1 when none.
  virtual std::int32_t FindLogicObjectIdOfGraphicObject(const XQObject* graphicObject) = 0;

  /// The number of compulsory processes.
  virtual std::uint32_t GetNumCompulsoryProcesses() const = 0;

  /// The first and last id of the game processes.
  virtual void GetGameObjectIdRange(std::int32_t& first, std::int32_t& last) const = 0;

 private:
  static XQLogic* ms_ptrLogicModule;
};
