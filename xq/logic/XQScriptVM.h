#pragma once
// The interpreter of the compiled script language.

#include <cstdint>
#include <vector>

#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptOpcodes.h"
#include "xq/logic/XQStateVariables.h"

class XQAliasManager;
class XQLogic;
class XQLogicCore;
class XQScriptVM;

/// An opcode handler.
using XQVMOpFunc = void (*)(XQScriptVM& vm);

/// One row of the opcode table: the opcode, its name and its handler.
struct XQVMOpInfo {
  std::int32_t opcode;
  const char* name;
  XQVMOpFunc opFn;
};

/// The longest variable reference (both names, terminators and padding) whose
/// resolution the machine keeps.
inline constexpr std::int32_t kReferenceMemoBytes = 32;

/// A stack machine over 16-bit little-endian code words: 0..99 push
/// themselves, 100..153 are opcodes, 154..4095 are invalid, 4096 and up call a
/// native function (id = word & 0x7FFF, bit 15 re-entrant) with the argument
/// count in the next word. Every read stays inside the process's effective
/// length; code that would leave it, a bad target, count or component word is
/// a fatal error naming the process and pc, and the turn ends there when the
/// reporter returns. Code handed to a process with its translation
/// (`XQScriptTranslation`) runs on the translation's cells wherever the pc is
/// even and the cell does not leave the instruction to the plain decoding,
/// with the same results, reports, cut positions, cache ages and change
/// reports. Runs on the main thread; allocates nothing but the pooled copy of
/// a state-variable text it pushes for the first time.
class XQScriptVM {
 public:
  /// Asserts "!ms_ptrLogicModule", "!ms_ptrLogicCore", "ptrLogicModule",
  /// "ptrLogicCore" and that both opcode tables are complete and agree.
  XQScriptVM(XQLogic* ptrLogicModule, XQLogicCore* ptrLogicCore);
  ~XQScriptVM();
  XQScriptVM(const XQScriptVM&) = delete;
  XQScriptVM& operator=(const XQScriptVM&) = delete;

  /// Asserts "ms_ptrLogicCore".
  static XQLogicCore* GetLogicCore();
  /// The logic core, or null while there is none.
  static XQLogicCore* GetLogicCoreOrNull() { return ms_ptrLogicCore; }
  /// Asserts "m_ptrProcess".
  XQProcess* GetProcess() const;

  /// One turn of the process.
  void RunProcess(XQProcess* ptrProcess);
  /// Runs instructions from the current pc: true when a native call or a
  /// yield is pending, false when the code ran out (or bad code stopped it).
  bool Interpret();

  /// Ends a turn of `RunProcess` once it has made `limit` jumps, calls,
  /// returns, restarts, entry changes and native calls (0: no limit but the
  /// turn budget), without a report. The turn is cut before the instruction
  /// that would pass the limit, with the process's pc and stacks as they stood
  /// there: the next turn goes on from that instruction. Between two of those
  /// the code only runs forward, so this bounds every turn; for running
  /// untrusted code in tests and fuzzing.
  void SetJumpLimit(std::uint64_t limit) { m_jumpLimit = limit; }

  /// Without a jump limit, a turn that makes more jumps, calls and the rest
  /// than this is an endless loop in the script: the fatal reporter names the
  /// process, its object and its pc, and (when the reporter returns) the turn
  /// is cut as by the jump limit. Far above what any script's turn makes.
  static constexpr std::uint64_t kDefaultTurnBudget = std::uint64_t{1} << 27;
  void SetTurnBudget(std::uint64_t budget) { m_turnBudget = budget ? budget : kDefaultTurnBudget; }
  std::uint64_t GetTurnBudget() const { return m_turnBudget; }

  static const XQVMOpFunc ms_vmOpFuncs[XQ_VM_NUM_OPCODES];
  static const XQVMOpInfo ms_vmOpInfos[XQ_VM_NUM_OPCODES];

  /// Where the machine can stand in `length` bytes of code: `starts` gets
  /// length + 1 flags, set at each offset where an instruction may begin as
  /// the machine decodes the code: from offset 0, on from each instruction
  /// (also past a jump or an invalid word, as code reached otherwise may
  /// follow), at each target of a jump, call or entry change, and at the end.
  /// A read of a state variable takes a component word when the variable is
  /// a vector, which only the running game knows: both lengths are followed.
  /// Linear in the length.
  static void MarkInstructionStarts(const unsigned char* code, std::int32_t length,
                                    std::vector<bool>& starts);

 private:
  friend struct XQScriptVMOps;

  // Code reading; each reports bad code (and sets m_fault) instead of leaving the code.
  bool ReadWord(std::uint16_t& word);
  bool ReadI32(std::uint32_t& value);
  const char* ReadInlineString();
  bool ReadVariableReference();
  bool ReadComponent(std::int32_t& component);
  bool JumpTo(std::int64_t target);
  void CodeError(const char* what, std::int64_t value);
  void TurnBudgetSpent();

  bool FindVariable(std::int32_t& numElements, std::int32_t& type, XQStateVariables::CacheEntry** entry);
  void ReadStateVariable(std::int32_t index);
  void PushVectorOf(std::int32_t index);
  void AssignWord();
  void AssignWordArrayElement();
  void AssignVector(bool element);
  void FormatValue(char* buffer, std::size_t size, XQExprCell value, std::int32_t type) const;

  // Stack helpers over the current process (with its assertions).
  void Push(std::uint32_t value, std::int32_t type) {
    XQProcess& p = *m_ptrProcess;
    if (p.m_topOfExprStack >= EXPR_STACK_SIZE) {
      StackFull();
      return;
    }
    p.m_exprTypes[p.m_topOfExprStack] = type;
    p.m_exprValues[p.m_topOfExprStack].raw = value;
    ++p.m_topOfExprStack;
  }
  void PushString(const char* text, std::int32_t type) {
    XQProcess& p = *m_ptrProcess;
    if (p.m_topOfExprStack >= EXPR_STACK_SIZE) {
      StackFull();
      return;
    }
    p.m_exprTypes[p.m_topOfExprStack] = type;
    p.m_exprValues[p.m_topOfExprStack].str = text;
    ++p.m_topOfExprStack;
  }
  std::uint32_t Pop() {
    XQProcess& p = *m_ptrProcess;
    if (p.m_topOfExprStack == 0) {
      StackEmpty();
      return 0;
    }
    return p.m_exprValues[--p.m_topOfExprStack].u;
  }
  void StackFull();
  void StackEmpty();

  static XQLogic* ms_ptrLogicModule;
  static XQLogicCore* ms_ptrLogicCore;

  XQProcess* m_ptrProcess = nullptr;
  std::int32_t m_pc = 0;
  std::int32_t m_processID = -1;
  const unsigned char* m_ptrCodeBase = nullptr;
  std::int32_t m_effectiveLength = 0;
  bool m_fault = false;
  // Set when the jump limit or the turn budget cut the current run.
  bool m_cut = false;
  const char* m_objectName = nullptr;
  const char* m_variableName = nullptr;
  // The hashes of the resolved names; 0 when a name was not hashed here.
  std::uint32_t m_objectHash = 0;
  std::uint32_t m_variableHash = 0;

  // What a variable reference in the code came to, kept by the address of its
  // bytes and checked against a copy of them, so the names are neither hashed
  // nor resolved again while the aliases and the cache stay as they were.
  // What the instructions read on every use, one cache line each; the names
  // and the bytes are kept apart.
  struct alignas(64) ReferenceMemo {
    const unsigned char* site;  ///< null: unused
    // The run of `Interpret` that last found the memo holding: code, aliases
    // and cache stay as they are during a run but for the handlers, after
    // which the run counts as a new one when a generation changed.
    std::uint64_t run;
    XQStateVariables::CacheEntry* entry;
    void* bits;               ///< where the entry's value keeps its 32 bits when a single number, else null
    std::int32_t singleType;  ///< the value's type when a single number, else XQ_NDT_NO_TYPE_SET
    std::int32_t exprType;    ///< what a read of the single number pushes
    std::int32_t size;        ///< 4 .. kReferenceMemoBytes, even
    bool aliased;
    bool namesNotEmpty;  ///< both resolved names have characters
    std::uint64_t cacheGeneration;
    std::uint64_t aliasGeneration;  ///< of the membership alone when no name was an alias
  };
  static_assert(sizeof(ReferenceMemo) == 64);
  struct ReferenceMemoNames {
    const char* objectName;
    const char* variableName;
    std::uint32_t objectHash;
    std::uint32_t variableHash;
    unsigned char bytes[kReferenceMemoBytes];
  };
  static constexpr std::uint32_t kReferenceMemos = 4096;
  // References of one stretch of code take different slots; the higher
  // address bits spread the stretches.
  static std::uint32_t MemoSlot(const unsigned char* site) {
    const auto address = reinterpret_cast<std::uintptr_t>(site);
    return static_cast<std::uint32_t>(((address >> 1) ^ (address >> 13)) & (kReferenceMemos - 1));
  }
  bool FindReferenceMemo(const unsigned char* site);
  // The memo of the reference at `site` with `left` bytes of code from there,
  // when it still holds; null otherwise.
  // The generations are the alias manager's (whole and membership alone).
  const ReferenceMemo* HitMemo(const unsigned char* site, std::int32_t left, std::uint64_t aliasGeneration,
                               std::uint64_t membershipGeneration) const;
  // `HitMemo` inside a run, marking the memo as holding for the rest of it;
  // the instructions look for a memo marked so themselves.
  const ReferenceMemo* CheckMemoForRun(const unsigned char* site, std::int32_t left);
  void KeepReferenceMemo(XQStateVariables::CacheEntry* entry);

  ReferenceMemo m_memos[kReferenceMemos] = {};
  ReferenceMemoNames m_memoNames[kReferenceMemos] = {};
  // Set by a reference read from its memo: the cache entry its lookup renews.
  XQStateVariables::CacheEntry* m_memoEntry = nullptr;
  // The reference last read from the code: where, its size, whether an alias
  // took part and whether its resolution may be kept.
  const unsigned char* m_referenceSite = nullptr;
  std::int32_t m_referenceSize = 0;
  bool m_referenceAliased = false;
  bool m_referenceKeepable = false;
  // The core's variables and aliases, taken when a run of the code starts.
  XQStateVariables* m_vars = nullptr;
  XQAliasManager* m_aliases = nullptr;
  std::uint64_t m_run = 0;
  // A run number no machine has given out: what a translation keeps for a
  // run holds for that run of that machine alone.
  static std::uint64_t NextRun();
  // The generations the current run started from (or saw after a handler).
  std::uint64_t m_aliasGeneration = 0;
  std::uint64_t m_membershipGeneration = 0;
  std::uint64_t m_cacheGeneration = 0;
  std::uint64_t m_jumpLimit = 0;
  std::uint64_t m_turnBudget = kDefaultTurnBudget;
  // Jumps left in this turn.
  std::uint64_t m_jumpsLeft = 0;
  std::uint32_t m_scratch[3] = {};
  std::int32_t m_scratchType = TY_NONE;
};
