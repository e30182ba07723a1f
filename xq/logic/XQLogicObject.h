#pragma once
// The script-driven half of every object of the game.

#include <cstdint>
#include <memory>

#include "xq/logic/XQLogicObjectBase.h"

class XQLogic;
class XQLogicCore;
class XQProcess;

/// A logic object: owned by exactly one script process, whose id names it in
/// saved games. Its type is -1 until its typed part is made; type bits tell
/// its kind.
class XQLogicObject {
 public:
  /// Asserts "ptrOwnerProcess", "name" and "strlen( name ) > 0".
  XQLogicObject(XQProcess* ptrOwnerProcess, const char* name);
  virtual ~XQLogicObject() = default;
  XQLogicObject(const XQLogicObject&) = delete;
  XQLogicObject& operator=(const XQLogicObject&) = delete;

  /// The process that runs the object's script. Asserts "m_ptrOwnerProcess".
  XQProcess* GetOwnerProcess() const;

  /// True when the type holds every one of the bits.
  bool ContainsType(std::int32_t typeBits) const { return (m_type & typeBits) == typeBits; }

  std::int32_t GetType() const { return m_type; }
  const char* GetName() const { return m_name; }

  /// The typed part; null until it is made.
  XQLogicObjectBase* GetTypedLogicObject() const { return m_ptrTypedLogicObject.get(); }

  /// Stores the type; a derived level also makes its typed part.
  virtual void CreateTypedObject(std::int32_t type) { m_type = type; }

  /// Runs the native function the owner process waits on: 1 when it has
  /// completed (its arguments popped and the pending call cleared), 0 when it
  /// stays pending and is called again on the process's next turn. The plain
  /// object owns no function: "Function %d not implemented by any class", 0.
  virtual int CallScriptFunction();

  /// Progress of a native function that takes several logic steps; zeroed by
  /// the script machine whenever a re-entrant call starts afresh.
  std::int32_t m_reentrantCallState[4] = {};
  /// Progress of a pending native function; zeroed when a variable event
  /// abandons the call.
  std::int32_t m_interruptibleCallState[4] = {};

  /// The logic module (set by `XQLogic::Init`). Asserts "ms_ptrLogic".
  static XQLogic* GetLogic();

 protected:
  friend class XQLogic;

  /// The logic core of the module (set by `XQLogic::Init`).
  static XQLogicCore* ms_ptrLogicCore;

  std::int32_t m_type = -1;
  std::unique_ptr<XQLogicObjectBase> m_ptrTypedLogicObject;

 private:
  static XQLogic* ms_ptrLogic;

  XQProcess* m_ptrOwnerProcess;
  const char* m_name;
};
