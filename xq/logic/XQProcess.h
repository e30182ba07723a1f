#pragma once
// The execution state of one logic object's script.

#include <cstdint>
#include <memory>

class XQLogicCore;
class XQLogicObject;
class XQSaveGameChunkHeader;
class XQScriptTranslation;
class XQSaveGameChunkWriter;

/// Expression-stack entry types.
enum XQExprType : std::int32_t {
  TY_NONE = 0,
  TY_INT = 1,
  TY_FLOAT = 2,
  TY_STRING = 3,
  TY_BOOL = 4,
  TY_VECTOR3 = 5,
  TY_RETURN_VALUE = 6,
  TY_HASH_STRING = 7,
};

/// Process states.
enum XQRunStatus : std::int32_t {
  RS_INITIAL = 0,
  RS_RUNNING = 1,
  RS_RUNNABLE = 2,
  RS_STOPPED = 3,
};

inline constexpr std::uint32_t EXPR_STACK_SIZE = 16;
inline constexpr std::uint32_t CALL_STACK_SIZE = 4;

/// One expression-stack cell, 8 bytes: a string reference fills it, numbers
/// use its first 32 bits.
union XQExprCell {
  std::int32_t i;
  std::uint32_t u;
  float f;
  const char* str;
  std::uint64_t raw;

  static XQExprCell Int(std::int32_t value) {
    XQExprCell c{};
    c.i = value;
    return c;
  }
  static XQExprCell Float(float value) {
    XQExprCell c{};
    c.f = value;
    return c;
  }
  static XQExprCell String(const char* value) {
    XQExprCell c{};
    c.str = value;
    return c;
  }
};
static_assert(sizeof(XQExprCell) == 8);

/// A script process: where its code lies, where execution stands, its
/// expression and call stacks and the native call it waits on. It owns its
/// logic object and deletes it when it is assigned again or destroyed (with
/// its run-list entry). Code offsets (pc, entry point, return offsets) are
/// byte offsets from the code base. Every violated limit is a fatal assertion
/// through `XQFatalError`; when the reporter returns, the unsafe step is skipped.
class XQProcess {
 public:
  /// The size of the saved record.
  static constexpr std::uint32_t kSavedSize = 328;

  /// An unassigned process (`Init`).
  XQProcess();
  ~XQProcess();
  XQProcess(const XQProcess&) = delete;
  XQProcess& operator=(const XQProcess&) = delete;

  void Init();
  /// Sets the id, deletes the logic object, clears the code; status `RS_INITIAL`.
  void Assign(std::int32_t id);
  std::int32_t GetProcessID() const { return m_processID; }

  /// Takes ownership. Asserts "ptrLob".
  void SetLob(XQLogicObject* ptrLob);
  /// Asserts "m_ptrLob".
  XQLogicObject* GetLob() const;
  bool HasLob() const { return m_ptrLob != nullptr; }
  /// The logic object's name as `core`'s string pool keeps it, and the name's
  /// hash: pooled and hashed once per object, so that each turn can point the
  /// "my" alias at it without a look-up. Null without a logic object.
  const char* GetPooledName(XQLogicCore& core, std::uint32_t& hash);

  /// With the code's translation, when its owner made one (null: none).
  void SetCode(const unsigned char* ptrCodeBase, std::int32_t scriptLength,
               std::shared_ptr<XQScriptTranslation> translation = nullptr);
  void ClearCode();
  void SetCodeBase(const unsigned char* base) {
    m_ptrCodeBase = base;
    m_translation.reset();
  }
  const std::shared_ptr<XQScriptTranslation>& GetTranslation() const { return m_translation; }
  bool HasCode() const { return m_ptrCodeBase != nullptr; }
  const unsigned char* GetCodeBase() const { return m_ptrCodeBase; }
  std::int32_t GetScriptLength() const { return m_scriptLength; }
  std::int32_t GetEffectiveScriptLength() const { return m_effectiveScriptLength; }
  std::int32_t GetEntryPoint() const { return m_entryPoint; }

  void ResetExecution();
  void Restart();
  void ResetForRestart();
  void SetEntryPoint(std::int32_t position, std::int32_t offset);
  /// Asserts "pc <= XQuint32( m_effectiveScriptLength )".
  void SetProgramCounter(std::int32_t pc);
  std::int32_t GetProgramCounter() const { return m_pc; }

  /// Refers to the name without owning it (an owned one is freed).
  void SetEntryName(const char* name);
  const char* GetEntryName() const { return m_entryName; }
  bool IsNewEntry(const char* name) const;

  void PushValue(XQExprCell value, std::int32_t type);
  XQExprCell PopValue();
  void PushFunctionResult();
  void PushReturnAddress();
  void PopReturnAddress();
  void EmptyStacks();

  /// Returns whether a new re-entrant call begins.
  bool SetPendingFunction(std::int32_t id, std::int32_t count, bool reentrant);
  bool ClearYieldRequest();
  std::int32_t GetPendingFunction() const { return m_pendingFunction; }
  std::int32_t GetLastReentrantFunction() const { return m_lastReentrantFunction; }
  std::int32_t GetNumParams() const { return m_numParams; }

  /// The first argument's cell; the others follow.
  XQExprCell* GetFunctionParameters();
  void PopFunctionParameters();

  std::int32_t GetFunctionResult() const { return m_functionResult; }
  void SetFunctionResult(std::int32_t result) { m_functionResult = result; }
  std::int32_t GetStatus() const { return m_status; }
  void SetStatus(std::int32_t status) { m_status = status; }
  float GetAverageRunTime() const { return m_averageRunTime; }
  void SetAverageRunTime(float time) { m_averageRunTime = time; }

  std::uint32_t GetTopOfExprStack() const { return m_topOfExprStack; }
  std::uint32_t GetTopOfCallStack() const { return m_topOfCallStack; }
  std::int32_t GetExprType(std::uint32_t i) const { return m_exprTypes[i]; }
  XQExprCell GetExprValue(std::uint32_t i) const { return m_exprValues[i]; }
  std::int32_t GetCallStackEntry(std::uint32_t i) const { return m_callStack[i]; }

  /// Writes the "PROCESS_" record (version 1, 328 bytes). A string entry that
  /// lies in the scripts is saved as its code token; any other (a state
  /// variable's text, an alias target, the command buffer) as token
  /// 0xFFFFFFFF with its text in the string table.
  void Save(XQSaveGameChunkWriter& chunk) const;
  /// Reads the record: 3 for another version, 2 for another size or a record
  /// that does not fit this process and its code; 0 on success. A refused
  /// record leaves the process unchanged.
  std::int32_t Restore(const XQSaveGameChunkHeader& chunk);

 private:
  friend class XQScriptVM;
  friend struct XQScriptVMOps;

  void FreeEntryName();
  void ForgetPooledName();

  std::int32_t m_processID = -1;
  std::int32_t m_status = RS_INITIAL;
  std::unique_ptr<XQLogicObject> m_ptrLob;
  // The logic object's pooled name, its hash and the id of the pool that
  // holds it; null until asked for and whenever the object changes.
  const char* m_pooledName = nullptr;
  std::uint32_t m_pooledNameHash = 0;
  std::uint64_t m_pooledNameCore = 0;
  const unsigned char* m_ptrCodeBase = nullptr;
  std::shared_ptr<XQScriptTranslation> m_translation;
  std::int32_t m_scriptLength = 0;
  std::int32_t m_entryPoint = 0;
  std::int32_t m_effectiveScriptLength = 0;
  std::int32_t m_pc = 0;
  std::int32_t m_functionResult = 0;
  std::int32_t m_numParams = 0;
  std::int32_t m_exprTypes[EXPR_STACK_SIZE] = {};
  XQExprCell m_exprValues[EXPR_STACK_SIZE] = {};
  std::uint32_t m_topOfExprStack = 0;
  std::int32_t m_callStack[CALL_STACK_SIZE] = {};
  std::uint32_t m_topOfCallStack = 0;
  const char* m_entryName = nullptr;
  bool m_ownsEntryName = false;
  std::int32_t m_pendingFunction = -1;
  std::int32_t m_lastReentrantFunction = -1;
  float m_averageRunTime = 0.0f;
};
