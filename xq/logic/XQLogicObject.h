#pragma once
// The script-driven half of every object of the game, and the receiver of the
// native calls its script makes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "xq/logic/XQSyncChannels.h"

class XQLogic;
class XQLogicCore;
class XQLogicObject;
class XQLogicObjectBase;
class XQProcess;
class XQScriptVM;
class XQStateVariables;
union XQExprCell;

/// A native script function: the calling logic object and its first parameter
/// cell (parameter k is the cell after parameter k-1). Returns 1 when it has
/// completed; any other value (the framework's functions use 2) leaves the
/// call pending, to be called again with the same parameters on the process's
/// next turn. A value for the script goes into the process's function result.
using XQScriptFunction = int (*)(XQLogicObject* caller, XQExprCell* params);

/// A dispatch table of exactly `N` rows, one per id of a level's block, made
/// at compile time from the functions themselves: a row is a function, never
/// a pointer that could be null, so a table has no null row and no missing one.
template <std::size_t N, class... Rows>
constexpr std::array<XQScriptFunction, N> XQMakeScriptTable(Rows&... rows) {
  static_assert(sizeof...(Rows) == N, "one row per id of the table");
  // A conjunction, not a fold: a fold of a few hundred rows is deeper than
  // Clang's default nesting limit of 256.
  static_assert(std::conjunction_v<std::is_function<Rows>...>, "every row is a function");
  return {&rows...};
}

/// The type of a scene process's logic object.
inline constexpr std::int32_t XQ_LFC_TYPE_SCENE_MANAGER = 3;

/// A logic object: owned by exactly one script process, whose id names it in
/// saved games. It carries the object's name and type, its typed part, eight
/// sync channels (channel 0 is its timer's), a one-shot timer and the progress
/// of native functions that take several logic steps. Its class chain gives
/// one block of 4096 native-function ids per level, most derived first; this
/// plain level owns 0x1000..0x1FFF and is the end of the chain.
///
/// The statics (logic module, core, the core's script machine and state
/// variables) are set by `XQLogic::Init` before any logic object runs.
class XQLogicObject {
 public:
  /// Rows of the plain level's function table (ids 0x1000..0x1022).
  static constexpr std::int32_t NUM_SCRIPT_FUNCTIONS = 35;
  /// Longest name: "QyEntity_Uid_%s" must fit its 256 characters.
  static constexpr std::size_t MAX_LOGIC_OBJECT_NAME_LENGTH = 242;
  /// Size and version of the saved record (`SaveSyncState`).
  static constexpr std::size_t kRecordSize = 136;
  static constexpr std::int32_t kRecordVersion = 4;

  /// Asserts "ptrOwnerProcess", "name", "strlen( name ) > 0" and
  /// "strlen( name ) <= MAX_LOGIC_OBJECT_NAME_LENGTH". The name is not copied:
  /// it must outlive the object. Type -1, no typed part, times and call state 0.
  XQLogicObject(XQProcess* ptrOwnerProcess, const char* name);
  /// Deletes the typed part; never the process.
  virtual ~XQLogicObject();
  XQLogicObject(const XQLogicObject&) = delete;
  XQLogicObject& operator=(const XQLogicObject&) = delete;

  /// Stores the type and makes the typed part for it: types 0 and 1 get an
  /// `XQLogicObjectNoPosition`; any other reports "Object type %d not handled
  /// in XQLogic". Then asserts "m_ptrTypedLogicObject".
  virtual void CreateTypedObject(std::int32_t type);

  /// Runs the native function the owner process waits on, offered to the most
  /// derived level first: 1 when it has completed (its parameters popped, the
  /// pending call cleared), 0 when it stays pending. An id no level owns
  /// reports "Function %d not implemented by any class" and gives 0.
  virtual int CallScriptFunction();
  /// True when some level runs the native function `id` (its row is not the
  /// "not implemented" one): what a restored pending call is checked with.
  virtual bool HasScriptFunction(std::int32_t id) const;

  /// Once per logic step while the process runs: the timer check, then the
  /// typed part's per-frame work.
  virtual void PerFrame();

  /// Takes the object out of scheduling: its process becomes `RS_STOPPED`.
  virtual void Park();

  /// The process that runs the object's script. Asserts "m_ptrOwnerProcess".
  XQProcess* GetOwnerProcess() const;

  /// True when the type holds every one of the bits.
  bool ContainsType(std::int32_t typeBits) const { return (m_type & typeBits) == typeBits; }

  std::int32_t GetType() const { return m_type; }
  const char* GetName() const { return m_name; }
  /// "QyEntity_Uid_" followed by the name.
  const char* GetEntityUidName() const { return m_entityUidName; }
  /// The typed part (null until it is made; no check).
  XQLogicObjectBase* GetTypedObject() const { return m_ptrTypedLogicObject.get(); }

  /// id - first when first <= id <= last (compared unsigned), else -1.
  static std::int32_t GetFunctionIndex(std::int32_t id, std::int32_t first, std::int32_t last);

  /// The object a name stands for: null gives this object's name; an alias
  /// gives its final target; any other name is itself.
  void ResolveObjectName(const char* name, const char*& outName) const;
  /// As `ResolveObjectName`, resolving through the alias manager's plain names.
  void ResolveName(const char* name, const char*& outName) const;

  /// The timer ends at the scene start time plus `t`; when that lies after
  /// the logic clock the bits are set on channel 0.
  void SetTimer(float t, std::uint32_t bits);
  /// While channel 0 has bits: once the end is not after the logic clock,
  /// clears all of channel 0 with the lateness as its time stamp and the end.
  void CheckTimer();

  float GetSceneStartTime() const { return m_sceneStartTime; }
  void SetSceneStartTime(float time) { m_sceneStartTime = time; }
  float GetTimerEndTime() const { return m_timerEndTime; }
  XQSyncChannels& GetSyncChannels() { return m_syncChannels; }
  const XQSyncChannels& GetSyncChannels() const { return m_syncChannels; }

  /// Writes the 136-byte record (little-endian):
  ///   0 version 4 | 4 sync channels (72) | 76 scene start time - clock |
  ///   80 timer end - clock | 84 12 call-state words | 132 type.
  void SaveSyncState(unsigned char* record) const;
  /// Reads the record back; false, changing nothing, unless it is 136 bytes
  /// of version 4 for this object's type with a sync record of 8 channels. A
  /// scene manager's start time becomes the clock plus the saved value, any
  /// other object's 0; the timer end the clock plus the saved value.
  bool RestoreSyncState(const unsigned char* record, std::size_t size);

  /// 0 unless the object is a scene manager; then the last logic step's
  /// length minus (clock - the typed part's wait target): how far into the
  /// last step the scene's last wait target fell.
  float GetSceneTime() const;

  /// The statics read by every logic object (set by `XQLogic::Init`).
  /// `SetLogicCore` also takes the core's script machine and state variables.
  static void SetLogic(XQLogic* ptrLogic);
  static void SetLogicCore(XQLogicCore* ptrLogicCore);
  /// Asserting accessors ("ms_ptrLogic", "ms_ptrLogicCore", "ms_ptrScriptVM",
  /// "ms_ptrStateVars").
  static XQLogic* GetLogic();
  static XQLogicCore* GetLogicCore();
  static XQScriptVM* GetScriptVM();
  static XQStateVariables* GetStateVars();

  /// The row of every table for an id without a function: reports the pending
  /// id as "Function %d not implemented by any class" and gives 0. Defined
  /// here so that every table can check its rows at compile time.
  static int NotImplementedScriptFunction(XQLogicObject* caller, XQExprCell* /*params*/) {
    return ReportFunctionNotImplemented(caller);
  }
  /// Reports the caller's pending id as not implemented; 0.
  static int ReportFunctionNotImplemented(XQLogicObject* caller);

  /// Progress of a native function that takes several logic steps; zeroed by
  /// the script machine whenever a re-entrant call starts afresh.
  std::int32_t m_reentrantCallState[4] = {};
  /// Progress of a pending native function; zeroed when a variable event
  /// abandons the call.
  std::int32_t m_interruptibleCallState[4] = {};
  /// Zeroed only at construction.
  std::int32_t m_persistentCallState[4] = {};

 protected:
  friend class XQLogic;

  /// Runs one row of a level's table for the pending call (steps shared by
  /// every level): asserts "ptrFnParams"; on 1 pops the parameters and clears
  /// the pending call. The function sees the parameter cells as a copy whose
  /// cells past the given count are empty, so a script that passes fewer
  /// parameters than the function reads never reads outside the stack.
  int RunScriptFunction(XQScriptFunction function);

  /// Makes the typed part (owned from then on; a previous one is deleted).
  void SetTypedObject(XQLogicObjectBase* typed);

  /// The plain level's functions, row = id - 0x1000.
  static const std::array<XQScriptFunction, NUM_SCRIPT_FUNCTIONS> ms_functionTableXQLogicObject;

  /// The logic core of the module (set by `XQLogic::Init`).
  static XQLogicCore* ms_ptrLogicCore;

  std::int32_t m_type = -1;
  /// The typed part; null until it is made.
  std::unique_ptr<XQLogicObjectBase> m_ptrTypedLogicObject;

 private:
  static XQLogic* ms_ptrLogic;

  XQSyncChannels m_syncChannels;
  float m_sceneStartTime = 0.0f;
  float m_timerEndTime = 0.0f;
  XQProcess* m_ptrOwnerProcess;
  const char* m_name;
  char m_entityUidName[256] = {};
};
