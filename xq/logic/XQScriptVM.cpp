#include "xq/logic/XQScriptVM.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>

#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQScriptTranslation.h"
#include "xq/util/XQDebugLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQFormat.h"
#include "xq/util/XQHashStr.h"

XQLogic* XQScriptVM::ms_ptrLogicModule = nullptr;
XQLogicCore* XQScriptVM::ms_ptrLogicCore = nullptr;

namespace {

// The float comparisons' tolerance, as the 32-bit float nearest 1e-7.
constexpr float kTolerance = 1e-7f;

float AsFloat(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

// Whether a stack cell of this type holds a text (its address) rather than
// a number.
bool IsTextType(std::int32_t type) {
  return type == TY_STRING || type == TY_HASH_STRING;
}

// Whether either of two cells holds a text.
bool EitherIsText(std::int32_t a, std::int32_t b) {
  return IsTextType(a) || IsTextType(b);
}

std::uint32_t FloatBits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

bool Near(float left, float right) {
  return std::fabs(left - right) < kTolerance;
}

std::uint32_t Load32(const unsigned char* at) {
  std::uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

std::uint64_t Load64(const unsigned char* at) {
  std::uint64_t value;
  std::memcpy(&value, at, 8);
  return value;
}

// Compares 4 to 32 bytes with overlapping loads instead of a byte loop.
bool SameBytes(const unsigned char* a, const unsigned char* b, std::int32_t size) {
  if (size <= 8) return ((Load32(a) ^ Load32(b)) | (Load32(a + size - 4) ^ Load32(b + size - 4))) == 0;
  if (size <= 16) return ((Load64(a) ^ Load64(b)) | (Load64(a + size - 8) ^ Load64(b + size - 8))) == 0;
  return ((Load64(a) ^ Load64(b)) | (Load64(a + 8) ^ Load64(b + 8)) |
          (Load64(a + size - 16) ^ Load64(b + size - 16)) | (Load64(a + size - 8) ^ Load64(b + size - 8))) ==
         0;
}

std::uint32_t CodeWord(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0] | (at[1] << 8));
}

// Quotients and remainders by the small divisors scripts write as constants
// (2 .. kSmallDivisors - 1), by multiplying with the divisor's 64-bit
// reciprocal, rounded up, in place of the divider: exact for every 32-bit
// dividend (the reciprocal's error stays below one in 2^32 of a unit).
constexpr std::uint32_t kSmallDivisors = 128;

struct SmallDivisorTable {
  std::uint64_t reciprocal[kSmallDivisors];
};

constexpr SmallDivisorTable kSmallDivisorTable = [] {
  SmallDivisorTable table{};
  for (std::uint32_t d = 2; d < kSmallDivisors; ++d) table.reciprocal[d] = ~std::uint64_t{0} / d + 1;
  return table;
}();

bool IsSmallDivisor(std::uint32_t divisor) {
  return divisor - 2u < kSmallDivisors - 2u;
}

using Wide = unsigned __int128;

// `dividend` / `divisor` and `dividend` % `divisor` rounded toward zero, as
// the divider gives them, for a divisor that `IsSmallDivisor`.
std::int32_t QuotientBySmall(std::int32_t dividend, std::uint32_t divisor) {
  const std::uint32_t magnitude =
      dividend < 0 ? 0u - static_cast<std::uint32_t>(dividend) : static_cast<std::uint32_t>(dividend);
  const auto quotient =
      static_cast<std::uint32_t>((Wide{kSmallDivisorTable.reciprocal[divisor]} * magnitude) >> 64);
  return static_cast<std::int32_t>(dividend < 0 ? 0u - quotient : quotient);
}

std::int32_t RemainderBySmall(std::int32_t dividend, std::uint32_t divisor) {
  const std::uint32_t magnitude =
      dividend < 0 ? 0u - static_cast<std::uint32_t>(dividend) : static_cast<std::uint32_t>(dividend);
  const std::uint64_t fraction = kSmallDivisorTable.reciprocal[divisor] * magnitude;
  const auto remainder = static_cast<std::uint32_t>((Wide{fraction} * divisor) >> 64);
  return static_cast<std::int32_t>(dividend < 0 ? 0u - remainder : remainder);
}

}  // namespace

// The opcode handlers, in opcode order.
struct XQScriptVMOps {
  using VM = XQScriptVM;

  static void PushBool(VM& vm, bool value) { vm.Push(value ? 1u : 0u, TY_BOOL); }

  static void ShortInt(VM& vm) {
    std::uint16_t w;
    if (vm.ReadWord(w))
      vm.Push(static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(w))), TY_INT);
  }
  static void Word(VM& vm) {
    std::uint32_t v;
    if (vm.ReadI32(v)) vm.Push(v, TY_INT);
  }
  static void Vector3(VM& vm) {
    std::uint32_t x, y, z;
    if (!vm.ReadI32(x) || !vm.ReadI32(y) || !vm.ReadI32(z)) return;
    vm.Push(x, TY_FLOAT);
    vm.Push(y, TY_FLOAT);
    vm.Push(z, TY_FLOAT);
  }
  static void StateVarWord(VM& vm) {
    if (vm.ReadVariableReference()) vm.ReadStateVariable(XQNDS_NOT_AN_ARRAY);
  }
  static void StateVarVector3(VM& vm) {
    if (vm.ReadVariableReference()) vm.PushVectorOf(XQNDS_NOT_AN_ARRAY);
  }
  static void VarRef(VM& vm) {
    if (!vm.ReadVariableReference()) return;
    vm.PushString(vm.m_objectName, TY_HASH_STRING);
    vm.PushString(vm.m_variableName, TY_HASH_STRING);
  }
  static void String(VM& vm) {
    if (const char* text = vm.ReadInlineString()) vm.PushString(text, TY_STRING);
  }
  static void FunctionResult(VM& vm) {
    vm.Push(static_cast<std::uint32_t>(vm.m_ptrProcess->m_functionResult), TY_RETURN_VALUE);
  }
  static void AssignWord(VM& vm) { vm.AssignWord(); }
  static void AssignVector3(VM& vm) { vm.AssignVector(false); }

  // Reports the text in stack cell `at` as no operand of `op`, taking the
  // top `count` cells (as many as there are).
  static void RefuseText(VM& vm, std::uint32_t at, std::uint32_t count, std::uint16_t op) {
    const XQProcess& p = *vm.m_ptrProcess;
    char shown[64];
    vm.FormatValue(shown, sizeof shown, p.m_exprValues[at], p.m_exprTypes[at]);
    for (std::uint32_t i = 0; i < count && p.m_topOfExprStack > 0; ++i) vm.Pop();
    XQFatalError(__FILE__, __LINE__, "Can't use string '%s' in %s at runtime", shown,
                 XQScriptVM::ms_vmOpInfos[op - XQ_VM_FIRST_OPCODE].name);
    vm.m_fault = true;
  }

  // A text among the top `count` operands of number arithmetic or of an
  // ordering: refused as it is refused into a number, for its cell holds its
  // address, which differs from run to run. The operands are taken either way.
  static bool RefusesText(VM& vm, std::uint32_t count, std::uint16_t op) {
    const XQProcess& p = *vm.m_ptrProcess;
    // The left operand first, as it was written.
    for (std::uint32_t i = count; i >= 1; --i) {
      if (i > p.m_topOfExprStack || !IsTextType(p.m_exprTypes[p.m_topOfExprStack - i])) continue;
      RefuseText(vm, p.m_topOfExprStack - i, count, op);
      return true;
    }
    return false;
  }

  // A text as the index of an array element, on the stack's top: refused
  // alike, for as a number its address would pick another element in each
  // run, or none. The index and the `values` under it (an assignment's) are
  // taken either way; nothing is read or stored.
  static bool RefusesTextIndex(VM& vm, std::uint32_t values, std::uint16_t op) {
    const XQProcess& p = *vm.m_ptrProcess;
    if (p.m_topOfExprStack == 0 || !IsTextType(p.m_exprTypes[p.m_topOfExprStack - 1])) return false;
    RefuseText(vm, p.m_topOfExprStack - 1, 1 + values, op);
    return true;
  }

  // Integer arithmetic wraps: computed unsigned.
  static void AddInt(VM& vm) {
    if (RefusesText(vm, 2, OP_ADD_INT)) return;
    const std::uint32_t r = vm.Pop(), l = vm.Pop();
    vm.Push(l + r, TY_INT);
  }
  static void SubInt(VM& vm) {
    if (RefusesText(vm, 2, OP_SUB_INT)) return;
    const std::uint32_t r = vm.Pop(), l = vm.Pop();
    vm.Push(l - r, TY_INT);
  }
  static void MulInt(VM& vm) {
    if (RefusesText(vm, 2, OP_MUL_INT)) return;
    const std::uint32_t r = vm.Pop(), l = vm.Pop();
    vm.Push(l * r, TY_INT);
  }
  static void Divide(VM& vm, bool modulo) {
    if (RefusesText(vm, 2, modulo ? OP_MODULO : OP_DIV_INT)) return;
    const auto r = static_cast<std::int32_t>(vm.Pop());
    const auto l = static_cast<std::int32_t>(vm.Pop());
    std::int32_t result;
    if (r == 0) {
      char line[160];
      XQFormat(line, sizeof line, "Process %d: %s by zero at pc %d gives 0\n", vm.m_processID,
               modulo ? "modulo" : "division", vm.m_pc - 2);
      XQDebugLine(line);
      result = 0;
    } else if (l == INT_MIN && r == -1) {
      result = modulo ? 0 : INT_MIN;
    } else {
      result = modulo ? l % r : l / r;
    }
    vm.Push(static_cast<std::uint32_t>(result), TY_INT);
  }
  static void DivInt(VM& vm) { Divide(vm, false); }
  static void NegInt(VM& vm) {
    if (!RefusesText(vm, 1, OP_SUBTRACT_INT_FROM_ZERO)) vm.Push(0u - vm.Pop(), TY_INT);
  }
  static void IntEqual(VM& vm) {
    const std::uint32_t r = vm.Pop(), l = vm.Pop();
    PushBool(vm, l == r);
  }
  static void IntNEqual(VM& vm) {
    const std::uint32_t r = vm.Pop(), l = vm.Pop();
    PushBool(vm, l != r);
  }
  // Equality of two texts is that of their references; an order of them is none.
  static void IntCompare(VM& vm, int op) {
    constexpr std::uint16_t kOps[] = {OP_INT_GREATER, OP_INT_GREATEREQUAL, OP_INT_LESS, OP_INT_LESSEQUAL};
    if (RefusesText(vm, 2, kOps[op])) return;
    const auto r = static_cast<std::int32_t>(vm.Pop());
    const auto l = static_cast<std::int32_t>(vm.Pop());
    PushBool(vm, op == 0 ? l > r : op == 1 ? l >= r : op == 2 ? l < r : l <= r);
  }
  static void IntGreater(VM& vm) { IntCompare(vm, 0); }
  static void IntGreaterEqual(VM& vm) { IntCompare(vm, 1); }
  static void IntLess(VM& vm) { IntCompare(vm, 2); }
  static void IntLessEqual(VM& vm) { IntCompare(vm, 3); }
  static void Modulo(VM& vm) { Divide(vm, true); }
  static void FloatOp(VM& vm, int op) {
    constexpr std::uint16_t kOps[] = {OP_ADD_FLOAT, OP_SUB_FLOAT, OP_MUL_FLOAT, OP_DIV_FLOAT};
    if (RefusesText(vm, 2, kOps[op])) return;
    const float r = AsFloat(vm.Pop());
    const float l = AsFloat(vm.Pop());
    const float result = op == 0 ? l + r : op == 1 ? l - r : op == 2 ? l * r : l / r;
    vm.Push(FloatBits(result), TY_FLOAT);
  }
  static void AddFloat(VM& vm) { FloatOp(vm, 0); }
  static void SubFloat(VM& vm) { FloatOp(vm, 1); }
  static void MulFloat(VM& vm) { FloatOp(vm, 2); }
  static void DivFloat(VM& vm) { FloatOp(vm, 3); }
  static void NegFloat(VM& vm) {
    if (!RefusesText(vm, 1, OP_SUBTRACT_FLOAT_FROM_ZERO))
      vm.Push(FloatBits(0.0f - AsFloat(vm.Pop())), TY_FLOAT);
  }
  static void FloatCompare(VM& vm, int op) {
    if (RefusesText(vm, 2, static_cast<std::uint16_t>(OP_FLOAT_EQUAL + op))) return;
    const float r = AsFloat(vm.Pop());
    const float l = AsFloat(vm.Pop());
    bool result = false;
    switch (op) {
      case 0:
        result = Near(l, r);
        break;
      case 1:
        result = !Near(l, r);
        break;
      case 2:
        result = l > r;
        break;
      case 3:
        result = Near(l, r) || l > r;
        break;
      case 4:
        result = l < r;
        break;
      default:
        result = Near(l, r) || l < r;
        break;
    }
    PushBool(vm, result);
  }
  static void FloatEqual(VM& vm) { FloatCompare(vm, 0); }
  static void FloatNEqual(VM& vm) { FloatCompare(vm, 1); }
  static void FloatGreater(VM& vm) { FloatCompare(vm, 2); }
  static void FloatGreaterEqual(VM& vm) { FloatCompare(vm, 3); }
  static void FloatLess(VM& vm) { FloatCompare(vm, 4); }
  static void FloatLessEqual(VM& vm) { FloatCompare(vm, 5); }
  static void Negate(VM& vm) { PushBool(vm, vm.Pop() == 0); }
  static void And(VM& vm) {
    const std::uint32_t r = vm.Pop(), l = vm.Pop();
    PushBool(vm, l != 0 && r != 0);
  }
  static void Or(VM& vm) {
    const std::uint32_t r = vm.Pop(), l = vm.Pop();
    PushBool(vm, l != 0 || r != 0);
  }

  // A relative jump or call: the target is the operand word's offset plus the operand.
  static void Branch(VM& vm, int when, bool call) {
    const bool taken = when < 0 ? true : (vm.Pop() != 0) == (when == 1);
    const std::int32_t operandOffset = vm.m_pc;
    std::uint16_t w;
    if (!vm.ReadWord(w)) return;
    if (!taken) return;
    const std::int64_t target = std::int64_t(operandOffset) + static_cast<std::int16_t>(w);
    if (target < 0 || target > vm.m_effectiveLength) {
      vm.CodeError("jump target", target);
      return;
    }
    if (call) {
      XQProcess& p = *vm.m_ptrProcess;
      if (p.m_topOfCallStack >= CALL_STACK_SIZE) {
        XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_topOfCallStack < CALL_STACK_SIZE");
        vm.m_fault = true;
        return;
      }
      p.m_pc = vm.m_pc;
      p.PushReturnAddress();
    }
    vm.m_pc = static_cast<std::int32_t>(target);
  }
  static void JumpIfTrue(VM& vm) { Branch(vm, 1, false); }
  static void JumpIfFalse(VM& vm) { Branch(vm, 0, false); }
  static void CallIfTrue(VM& vm) { Branch(vm, 1, true); }
  static void CallIfFalse(VM& vm) { Branch(vm, 0, true); }
  static void Jump(VM& vm) { Branch(vm, -1, false); }
  static void Call(VM& vm) { Branch(vm, -1, true); }
  static void Restart(VM& vm) {
    XQProcess& p = *vm.m_ptrProcess;
    p.EmptyStacks();
    vm.m_pc = p.m_entryPoint;
    p.SetPendingFunction(-2, 0, false);
  }
  static void Return(VM& vm) {
    XQProcess& p = *vm.m_ptrProcess;
    if (p.m_topOfCallStack == 0) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_topOfCallStack > 0");
      vm.m_fault = true;
      return;
    }
    p.PopReturnAddress();
    vm.m_pc = p.m_pc;
  }
  static void SetNewEntryPoint(VM& vm) {
    const std::int32_t operandOffset = vm.m_pc;
    std::uint16_t w;
    if (!vm.ReadWord(w)) return;
    const std::int64_t target = std::int64_t(operandOffset) + static_cast<std::int16_t>(w);
    if (target < 0 || target > vm.m_effectiveLength) {
      vm.CodeError("entry point", target);
      return;
    }
    XQProcess& p = *vm.m_ptrProcess;
    p.SetEntryPoint(operandOffset, static_cast<std::int16_t>(w));
    vm.m_pc = p.m_entryPoint;
    p.SetPendingFunction(-2, 0, false);
  }
  static void OnEntry(VM& vm) {
    const char* name = vm.ReadInlineString();
    if (!name) return;
    const std::int32_t offsetPos = vm.m_pc;
    std::uint16_t w;
    if (!vm.ReadWord(w)) return;
    XQProcess& p = *vm.m_ptrProcess;
    if (p.IsNewEntry(name)) {
      p.SetEntryName(name);
      return;
    }
    const std::int64_t target = std::int64_t(offsetPos) + static_cast<std::int16_t>(w);
    if (target < 0 || target > vm.m_effectiveLength) {
      vm.CodeError("ON_ENTRY target", target);
      return;
    }
    vm.m_pc = static_cast<std::int32_t>(target);
  }
  static void StateVarWordElement(VM& vm) {
    if (RefusesTextIndex(vm, 0, OP_DT_STATEVAR_WORD_ARRAY_ELEMENT)) return;
    const auto index = static_cast<std::int32_t>(vm.Pop());
    if (vm.ReadVariableReference()) vm.ReadStateVariable(index);
  }
  static void StateVarVector3Element(VM& vm) {
    if (RefusesTextIndex(vm, 0, OP_DT_STATEVAR_VECTOR3_ARRAY_ELEMENT)) return;
    const auto index = static_cast<std::int32_t>(vm.Pop());
    if (vm.ReadVariableReference()) vm.PushVectorOf(index);
  }
  static void AssignWordElement(VM& vm) {
    if (!RefusesTextIndex(vm, 1, OP_ASSIGN_WORD_ARRAY_ELEMENT)) vm.AssignWordArrayElement();
  }
  static void AssignVector3Element(VM& vm) {
    if (!RefusesTextIndex(vm, 3, OP_ASSIGN_VECTOR3_ARRAY_ELEMENT)) vm.AssignVector(true);
  }
  static void BitAnd(VM& vm) {
    if (RefusesText(vm, 2, OP_BITWISE_AND)) return;
    const std::uint32_t r = vm.Pop(), l = vm.Pop();
    vm.Push(l & r, TY_INT);
  }
  static void BitOr(VM& vm) {
    if (RefusesText(vm, 2, OP_BITWISE_OR)) return;
    const std::uint32_t r = vm.Pop(), l = vm.Pop();
    vm.Push(l | r, TY_INT);
  }
  static void BitNot(VM& vm) {
    if (!RefusesText(vm, 1, OP_BITWISE_NOT)) vm.Push(~vm.Pop(), TY_INT);
  }
  static void JumpBaseRelative(VM& vm) {
    std::uint16_t w;
    if (!vm.ReadWord(w)) return;
    if (w > vm.m_effectiveLength) {
      vm.CodeError("JUMP_BASERELATIVE target", w);
      return;
    }
    vm.m_pc = w;
  }
};

using Ops = XQScriptVMOps;

const XQVMOpFunc XQScriptVM::ms_vmOpFuncs[XQ_VM_NUM_OPCODES] = {
#define XQ_VM_OPCODE_FUNCTION(name, number, handler) Ops::handler,
    XQ_VM_OPCODE_LIST(XQ_VM_OPCODE_FUNCTION)
#undef XQ_VM_OPCODE_FUNCTION
};

const XQVMOpInfo XQScriptVM::ms_vmOpInfos[XQ_VM_NUM_OPCODES] = {
#define XQ_VM_OPCODE_INFO(name, number, handler) {OP_##name, #name, Ops::handler},
    XQ_VM_OPCODE_LIST(XQ_VM_OPCODE_INFO)
#undef XQ_VM_OPCODE_INFO
};

// The list has no gaps: the opcode of row i is the first opcode plus i.
#define XQ_VM_OPCODE_ROW(name, number, handler) OP_##name,
static_assert([] {
  constexpr std::uint16_t opcodes[] = {XQ_VM_OPCODE_LIST(XQ_VM_OPCODE_ROW)};
  for (std::uint32_t i = 0; i < XQ_VM_NUM_OPCODES; ++i)
    if (opcodes[i] != XQ_VM_FIRST_OPCODE + i) return false;
  return sizeof opcodes / sizeof opcodes[0] == XQ_VM_NUM_OPCODES;
}());
#undef XQ_VM_OPCODE_ROW

XQScriptVM::XQScriptVM(XQLogic* ptrLogicModule, XQLogicCore* ptrLogicCore) {
  XQ_ASSERT(!ms_ptrLogicModule);
  XQ_ASSERT(!ms_ptrLogicCore);
  XQ_ASSERT(ptrLogicModule);
  XQ_ASSERT(ptrLogicCore);
  ms_ptrLogicModule = ptrLogicModule;
  ms_ptrLogicCore = ptrLogicCore;
  for (std::uint32_t i = 0; i < XQ_VM_NUM_OPCODES; ++i) {
    // clang-format off
    XQ_ASSERT(ms_vmOpFuncs[ i ]);
    XQ_ASSERT(ms_vmOpInfos[ i ].opFn == ms_vmOpFuncs[ i ]);
    // clang-format on
  }
}

XQScriptVM::~XQScriptVM() {
  ms_ptrLogicModule = nullptr;
  ms_ptrLogicCore = nullptr;
}

std::uint64_t XQScriptVM::NextRun() {
  static std::atomic<std::uint64_t> runs{0};
  return runs.fetch_add(1, std::memory_order_relaxed) + 1;
}

XQLogicCore* XQScriptVM::GetLogicCore() {
  XQ_ASSERT(ms_ptrLogicCore);
  return ms_ptrLogicCore;
}

XQProcess* XQScriptVM::GetProcess() const {
  XQ_ASSERT(m_ptrProcess);
  return m_ptrProcess;
}

void XQScriptVM::StackFull() {
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_topOfExprStack < EXPR_STACK_SIZE");
  m_fault = true;
}

void XQScriptVM::StackEmpty() {
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_topOfExprStack > 0");
  m_fault = true;
}

void XQScriptVM::TurnBudgetSpent() {
  const XQLogicObject* lob = m_ptrProcess->m_ptrLob.get();
  XQFatalError(__FILE__, __LINE__,
               "Process %d (object '%s') spent its turn budget of %llu jumps and calls at pc %d: "
               "endless loop in its script?",
               m_processID, lob && lob->GetName() ? lob->GetName() : "",
               static_cast<unsigned long long>(m_turnBudget), m_pc);
}

void XQScriptVM::CodeError(const char* what, std::int64_t value) {
  XQFatalError(__FILE__, __LINE__, "Bad script code in process %d at pc %d: %s %lld", m_processID, m_pc, what,
               static_cast<long long>(value));
  m_fault = true;
}

bool XQScriptVM::ReadWord(std::uint16_t& word) {
  if (m_pc < 0 || m_pc > m_effectiveLength - 2) {
    CodeError("word beyond the code length", m_effectiveLength);
    return false;
  }
  const unsigned char* at = m_ptrCodeBase + m_pc;
  word = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
  m_pc += 2;
  return true;
}

bool XQScriptVM::ReadI32(std::uint32_t& value) {
  if (m_pc < 0 || m_pc > m_effectiveLength - 4) {
    CodeError("operand beyond the code length", m_effectiveLength);
    return false;
  }
  const unsigned char* at = m_ptrCodeBase + m_pc;
  value = std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) |
          (std::uint32_t(at[3]) << 24);
  m_pc += 4;
  return true;
}

const char* XQScriptVM::ReadInlineString() {
  const std::int32_t left = m_effectiveLength - m_pc;
  const void* end = left > 0 ? std::memchr(m_ptrCodeBase + m_pc, 0, static_cast<std::size_t>(left)) : nullptr;
  if (!end) {
    CodeError("string beyond the code length", m_effectiveLength);
    return nullptr;
  }
  const char* text = reinterpret_cast<const char*>(m_ptrCodeBase + m_pc);
  std::int32_t size =
      static_cast<std::int32_t>(static_cast<const unsigned char*>(end) - (m_ptrCodeBase + m_pc)) + 1;
  if (size & 1) ++size;
  if (size > left) {
    CodeError("string padding beyond the code length", m_effectiveLength);
    return nullptr;
  }
  m_pc += size;
  return text;
}

inline const XQScriptVM::ReferenceMemo* XQScriptVM::HitMemo(const unsigned char* site, std::int32_t left,
                                                            std::uint64_t aliasGeneration,
                                                            std::uint64_t membershipGeneration) const {
  const ReferenceMemo& memo = m_memos[MemoSlot(site)];
  // The bytes are compared only where they are inside the code.
  if (memo.site != site || memo.size > left) return nullptr;
  if (memo.aliasGeneration != (memo.aliased ? aliasGeneration : membershipGeneration) ||
      memo.cacheGeneration != m_vars->GetCacheGeneration()) {
    return nullptr;
  }
  return SameBytes(m_memoNames[MemoSlot(site)].bytes, site, memo.size) ? &memo : nullptr;
}

const XQScriptVM::ReferenceMemo* XQScriptVM::CheckMemoForRun(const unsigned char* site, std::int32_t left) {
  if (!HitMemo(site, left, m_aliasGeneration, m_membershipGeneration)) return nullptr;
  ReferenceMemo& memo = m_memos[MemoSlot(site)];
  memo.run = m_run;
  return &memo;
}

bool XQScriptVM::FindReferenceMemo(const unsigned char* site) {
  const ReferenceMemo* memo = HitMemo(site, m_effectiveLength - m_pc, m_aliases->GetGeneration(),
                                      m_aliases->GetMembershipGeneration());
  if (!memo) return false;
  const ReferenceMemoNames& names = m_memoNames[memo - m_memos];
  m_pc += memo->size;
  m_objectName = names.objectName;
  m_variableName = names.variableName;
  m_objectHash = names.objectHash;
  m_variableHash = names.variableHash;
  m_memoEntry = memo->entry;
  m_referenceKeepable = false;
  return true;
}

void XQScriptVM::KeepReferenceMemo(XQStateVariables::CacheEntry* entry) {
  if (!m_referenceKeepable || !entry) return;
  m_referenceKeepable = false;
  const std::uint32_t slot = MemoSlot(m_referenceSite);
  ReferenceMemo& memo = m_memos[slot];
  ReferenceMemoNames& names = m_memoNames[slot];
  const XQAliasManager* aliases = m_aliases;
  memo.site = m_referenceSite;
  memo.aliased = m_referenceAliased;
  memo.aliasGeneration = m_referenceAliased ? aliases->GetGeneration() : aliases->GetMembershipGeneration();
  memo.cacheGeneration = m_vars->GetCacheGeneration();
  names.objectName = m_objectName;
  names.variableName = m_variableName;
  memo.entry = entry;
  names.objectHash = m_objectHash;
  names.variableHash = m_variableHash;
  memo.size = m_referenceSize;
  memo.run = 0;
  memo.bits = entry->value->GetSingleNumberBits();
  const std::int32_t type = entry->value->GetType();
  memo.singleType = memo.bits ? type : XQ_NDT_NO_TYPE_SET;
  memo.exprType = type == XQ_NDT_INTEGER ? TY_INT : type == XQ_NDT_FLOAT ? TY_FLOAT : TY_BOOL;
  memo.namesNotEmpty = m_objectName && m_objectName[0] != '\0' && m_variableName && m_variableName[0] != '\0';
  std::memcpy(names.bytes, m_referenceSite, static_cast<std::size_t>(m_referenceSize));
}

bool XQScriptVM::ReadVariableReference() {
  m_memoEntry = nullptr;
  m_referenceKeepable = false;
  const std::int32_t left = m_effectiveLength - m_pc;
  const unsigned char* start = m_ptrCodeBase + m_pc;
  if (left > 0 && FindReferenceMemo(start)) return true;
  // Names are short: a plain scan bounded by the code length beats a library
  // call per name.
  std::int32_t objectSize = 0;
  while (objectSize < left && start[objectSize] != 0) ++objectSize;
  ++objectSize;  // with its terminator
  std::int32_t size = objectSize;
  while (size < left && start[size] != 0) ++size;
  if (size >= left) {
    CodeError("variable reference beyond the code length", m_effectiveLength);
    return false;
  }
  ++size;
  if (size & 1) ++size;
  if (size > left) {
    CodeError("variable reference padding beyond the code length", m_effectiveLength);
    return false;
  }
  const char* objectName = reinterpret_cast<const char*>(start);
  const char* variableName = reinterpret_cast<const char*>(start + objectSize);
  m_pc += size;
  XQAliasManager* aliases = m_aliases;
  if (objectSize > 1 && variableName[0] != '\0') {
    // Each name is hashed once; the alias table gives the target's hash, and
    // the variable lookup takes both hashes as they are.
    const std::uint32_t objectHash = XQHashStr::Hash(objectName);
    const bool objectAliased =
        aliases->ResolveObjectNameHashed(objectName, objectHash, m_objectName, m_objectHash);
    const std::uint32_t variableHash = XQHashStr::Hash(variableName);
    const bool variableAliased =
        aliases->ResolveObjectNameHashed(variableName, variableHash, m_variableName, m_variableHash);
    // A name that is no alias comes back as itself; one that comes back
    // otherwise without being an alias was nested too deeply, was reported,
    // and is reported again next time.
    const bool resolvedCleanly =
        (objectAliased || m_objectName == objectName) && (variableAliased || m_variableName == variableName);
    m_referenceSite = start;
    m_referenceSize = size;
    m_referenceAliased = objectAliased || variableAliased;
    m_referenceKeepable = resolvedCleanly && size >= 4 && size <= kReferenceMemoBytes && m_objectHash != 0 &&
                          m_variableHash != 0;
  } else {
    // An empty name takes the lookups by name, which report it.
    aliases->ResolveObjectName(objectName, m_objectName);
    aliases->ResolveObjectName(variableName, m_variableName);
    m_objectHash = 0;
    m_variableHash = 0;
  }
  return true;
}

bool XQScriptVM::FindVariable(std::int32_t& numElements, std::int32_t& type,
                              XQStateVariables::CacheEntry** entry) {
  XQStateVariables* vars = m_vars;
  if (m_memoEntry) {
    // The entry still holds the key: the lookup's effect on the cache without its search.
    vars->RenewCacheEntry(*m_memoEntry);
    numElements = m_memoEntry->value->GetNumElements();
    type = m_memoEntry->value->GetType();
    *entry = m_memoEntry;
    return true;
  }
  if (m_objectHash != 0 && m_variableHash != 0) {
    const bool found = vars->FindVariableHashed(m_objectName, m_variableName, m_objectHash, m_variableHash,
                                                numElements, type, entry);
    if (found) KeepReferenceMemo(*entry);
    return found;
  }
  return vars->FindVariable(m_objectName, m_variableName, numElements, type, entry);
}

bool XQScriptVM::ReadComponent(std::int32_t& component) {
  std::uint16_t w;
  if (!ReadWord(w)) return false;
  if (w > 2) {
    CodeError("vector component", w);
    return false;
  }
  component = w;
  return true;
}

void XQScriptVM::ReadStateVariable(std::int32_t index) {
  XQStateVariables* vars = m_vars;
  std::int32_t numElements = XQNDS_NOT_AN_ARRAY;
  std::int32_t type = XQ_NDT_NO_TYPE_SET;
  XQStateVariables::CacheEntry* entry = nullptr;
  if (!FindVariable(numElements, type, &entry)) {
    XQFatalError(__FILE__, __LINE__, "Unable to assign '%s.%s' - variable does not exist", m_objectName,
                 m_variableName);
    m_fault = true;
    return;
  }
  if (numElements == XQNDS_NOT_AN_ARRAY && index != XQNDS_NOT_AN_ARRAY) {
    XQFatalError(__FILE__, __LINE__, "Array index %d used to access non-array variable '%s.%s'", index,
                 m_objectName, m_variableName);
    m_fault = true;
    return;
  }
  if (numElements != XQNDS_NOT_AN_ARRAY && index == XQNDS_NOT_AN_ARRAY) {
    XQFatalError(__FILE__, __LINE__, "No array index specified accessing array variable '%s.%s'",
                 m_objectName, m_variableName);
    m_fault = true;
    return;
  }
  if (numElements != XQNDS_NOT_AN_ARRAY && std::uint32_t(index) >= std::uint32_t(numElements)) {
    XQFatalError(__FILE__, __LINE__,
                 "Accessing variable '%s.%s' array index %d is out of range (%d elements)", m_objectName,
                 m_variableName, index, numElements);
    m_fault = true;
    return;
  }
  // The cache entry's record; when the cache had no room, the typed getters.
  const XQNamedDataValue* value = entry ? entry->value : nullptr;
  switch (type) {
    case XQ_NDT_INTEGER:
      m_scratch[0] = static_cast<std::uint32_t>(
          value ? value->GetInteger(index) : vars->GetInteger(m_objectName, m_variableName, index));
      m_scratchType = TY_INT;
      Push(m_scratch[0], TY_INT);
      return;
    case XQ_NDT_FLOAT:
      m_scratch[0] =
          FloatBits(value ? value->GetFloat(index) : vars->GetFloat(m_objectName, m_variableName, index));
      m_scratchType = TY_FLOAT;
      Push(m_scratch[0], TY_FLOAT);
      return;
    case XQ_NDT_BOOLEAN:
      m_scratch[0] = static_cast<std::uint32_t>(
          value ? value->GetBoolean(index) : (vars->GetBoolean(m_objectName, m_variableName, index) ? 1 : 0));
      m_scratchType = TY_BOOL;
      Push(m_scratch[0], TY_BOOL);
      return;
    case XQ_NDT_STRING:
    case XQ_NDT_MUTABLE_STRING: {
      const char* text = value ? value->GetString(index)
                         : type == XQ_NDT_STRING
                             ? vars->GetString(m_objectName, m_variableName, index)
                             : vars->GetMutableString(m_objectName, m_variableName, index);
      m_scratchType = TY_STRING;
      // The variable's own text goes when the variable is assigned again or
      // its scope is replaced, while the stack cell may live on (a waiting
      // call, a saved game): the cell holds the core's pooled copy.
      PushString(text ? ms_ptrLogicCore->PoolString(text) : nullptr, TY_STRING);
      return;
    }
    case XQ_NDT_VECTOR3: {
      std::int32_t component = 0;
      if (!ReadComponent(component)) return;
      const float* xyz =
          value ? value->GetVector3(index) : vars->GetVector3(m_objectName, m_variableName, index);
      for (int i = 0; i < 3; ++i) m_scratch[i] = xyz ? FloatBits(xyz[i]) : 0u;
      m_scratchType = TY_VECTOR3;
      Push(m_scratch[component], TY_VECTOR3);
      return;
    }
    default:
      XQFatalError(__FILE__, __LINE__, "Bad type in OP_DT_STATEVAR_WORD %d", type);
      m_fault = true;
      return;
  }
}

void XQScriptVM::PushVectorOf(std::int32_t index) {
  // Reads like a single value, then pushes the whole vector (another type: its value, 0 and 0).
  const std::uint32_t top = m_ptrProcess->m_topOfExprStack;
  ReadStateVariable(index);
  if (m_fault || m_ptrProcess->m_topOfExprStack != top + 1) return;
  --m_ptrProcess->m_topOfExprStack;
  if (m_scratchType == TY_VECTOR3) {
    Push(m_scratch[0], TY_FLOAT);
    Push(m_scratch[1], TY_FLOAT);
    Push(m_scratch[2], TY_FLOAT);
  } else {
    const XQExprCell cell = m_ptrProcess->m_exprValues[top];
    const std::int32_t type = m_ptrProcess->m_exprTypes[top];
    m_ptrProcess->m_exprValues[top] = cell;
    m_ptrProcess->m_exprTypes[top] = type;
    ++m_ptrProcess->m_topOfExprStack;
    Push(0, TY_FLOAT);
    Push(0, TY_FLOAT);
  }
}

void XQScriptVM::FormatValue(char* buffer, std::size_t size, XQExprCell value, std::int32_t type) const {
  switch (type) {
    case TY_STRING:
    case TY_HASH_STRING:
      XQFormat(buffer, size, "%s", value.str ? value.str : "(null)");
      break;
    case TY_FLOAT:
    case TY_VECTOR3:
      XQFormat(buffer, size, "%f", static_cast<double>(value.f));
      break;
    default:
      XQFormat(buffer, size, "%d", value.i);
      break;
  }
}

void XQScriptVM::AssignWord() {
  XQProcess& p = *m_ptrProcess;
  const std::int32_t valueType = p.m_topOfExprStack > 0 ? p.m_exprTypes[p.m_topOfExprStack - 1] : TY_NONE;
  if (p.m_topOfExprStack == 0) {
    StackEmpty();
    return;
  }
  const XQExprCell value = p.m_exprValues[--p.m_topOfExprStack];
  if (!ReadVariableReference()) return;
  XQStateVariables* vars = m_vars;
  std::int32_t numElements = XQNDS_NOT_AN_ARRAY;
  std::int32_t type = XQ_NDT_NO_TYPE_SET;
  XQStateVariables::CacheEntry* entry = nullptr;
  char text[64];
  if (!FindVariable(numElements, type, &entry)) {
    FormatValue(text, sizeof text, value, valueType);
    XQFatalError(__FILE__, __LINE__, "Can't assign \"%s\" to (object=\"%s\" variable=\"%s\") at runtime.",
                 text, m_objectName, m_variableName);
    m_fault = true;
    return;
  }
  XQ_ASSERT(numElements == XQNDS_NOT_AN_ARRAY);
  if (numElements != XQNDS_NOT_AN_ARRAY) {
    m_fault = true;
    return;
  }
  // A text goes into no number (its cell holds its address, which differs
  // from run to run) nor into a fixed text.
  const auto refuseText = [&] {
    FormatValue(text, sizeof text, value, valueType);
    XQFatalError(__FILE__, __LINE__, "Can't assign string '%s' to %s.%s at runtime", text, m_objectName,
                 m_variableName);
    m_fault = true;
  };
  switch (type) {
    case XQ_NDT_INTEGER:
    case XQ_NDT_FLOAT:
    case XQ_NDT_BOOLEAN:
      if (IsTextType(valueType)) {
        refuseText();
        return;
      }
      vars->SetValue(m_objectName, m_variableName, type, &value.u, XQNDS_NOT_AN_ARRAY, entry, true);
      return;
    case XQ_NDT_STRING:
      refuseText();
      return;
    case XQ_NDT_VECTOR3:
      XQFatalError(__FILE__, __LINE__, "Can't assign vector at runtime");
      m_fault = true;
      return;
    case XQ_NDT_MUTABLE_STRING:
      if (valueType == TY_STRING || valueType == TY_HASH_STRING) {
        vars->SetValue(m_objectName, m_variableName, type, value.str, XQNDS_NOT_AN_ARRAY, entry, true);
      } else {
        // A number is stored as its text, never read as an address.
        FormatValue(text, sizeof text, value, valueType);
        vars->SetValue(m_objectName, m_variableName, type, text, XQNDS_NOT_AN_ARRAY, entry, true);
      }
      return;
    default:
      XQFatalError(__FILE__, __LINE__, "Bad type in OP_DT_STATEVAR_WORD %d", type);
      m_fault = true;
      return;
  }
}

void XQScriptVM::AssignWordArrayElement() {
  XQProcess& p = *m_ptrProcess;
  const auto index = static_cast<std::int32_t>(Pop());
  const std::int32_t valueType = p.m_topOfExprStack > 0 ? p.m_exprTypes[p.m_topOfExprStack - 1] : TY_NONE;
  if (p.m_topOfExprStack == 0) {
    StackEmpty();
    return;
  }
  const XQExprCell value = p.m_exprValues[--p.m_topOfExprStack];
  if (m_fault || !ReadVariableReference()) return;
  XQStateVariables* vars = m_vars;
  std::int32_t numElements = XQNDS_NOT_AN_ARRAY;
  std::int32_t type = XQ_NDT_NO_TYPE_SET;
  XQStateVariables::CacheEntry* entry = nullptr;
  if (!FindVariable(numElements, type, &entry)) {
    XQFatalError(__FILE__, __LINE__, "Unable to assign array element %d for %s.%s - variable does not exist",
                 index, m_objectName, m_variableName);
    m_fault = true;
    return;
  }
  if (numElements == XQNDS_NOT_AN_ARRAY) {
    XQFatalError(__FILE__, __LINE__, "Array assignment to a non-array '%s.%s'", m_objectName, m_variableName);
    m_fault = true;
    return;
  }
  char text[64];
  // A text goes into no number (its cell holds its address) nor into a
  // fixed text.
  const auto refuseText = [&] {
    FormatValue(text, sizeof text, value, valueType);
    XQFatalError(__FILE__, __LINE__, "Can't assign string '%s' at runtime", text);
    m_fault = true;
  };
  switch (type) {
    case XQ_NDT_INTEGER:
    case XQ_NDT_FLOAT:
    case XQ_NDT_BOOLEAN:
      if (IsTextType(valueType)) {
        refuseText();
        return;
      }
      vars->SetValue(m_objectName, m_variableName, type, &value.u, index, entry, true);
      return;
    case XQ_NDT_STRING:
      refuseText();
      return;
    case XQ_NDT_VECTOR3: {
      std::int32_t component = 0;
      if (!ReadComponent(component)) return;
      if (IsTextType(valueType)) {
        refuseText();
        return;
      }
      float xyz[3] = {0.0f, 0.0f, 0.0f};
      if (std::uint32_t(index) < std::uint32_t(numElements)) {
        const XQNamedDataValue* record =
            entry ? entry->value : vars->GetVariable(m_objectName, m_variableName, type);
        if (const float* old = record ? record->GetVector3(index) : nullptr)
          std::memcpy(xyz, old, sizeof xyz);
      }
      xyz[component] = value.f;
      for (int i = 0; i < 3; ++i) m_scratch[i] = FloatBits(xyz[i]);
      vars->SetValue(m_objectName, m_variableName, type, xyz, index, entry, true);
      return;
    }
    default:
      XQFatalError(__FILE__, __LINE__, "Bad type in OP_DT_STATEVAR_WORD %d", type);
      m_fault = true;
      return;
  }
}

void XQScriptVM::AssignVector(bool element) {
  const auto index = element ? static_cast<std::int32_t>(Pop()) : XQNDS_NOT_AN_ARRAY;
  // A text among the three components is refused, as by the other
  // assignments: its cell holds its address.
  const XQProcess& p = *m_ptrProcess;
  bool text = false;
  for (std::uint32_t i = 1; i <= 3 && i <= p.m_topOfExprStack; ++i)
    text = text || IsTextType(p.m_exprTypes[p.m_topOfExprStack - i]);
  float xyz[3];
  xyz[2] = AsFloat(Pop());
  xyz[1] = AsFloat(Pop());
  xyz[0] = AsFloat(Pop());
  if (m_fault || !ReadVariableReference()) return;
  if (text) {
    XQFatalError(__FILE__, __LINE__, "Can't assign a string to vector %s.%s at runtime", m_objectName,
                 m_variableName);
    m_fault = true;
    return;
  }
  for (int i = 0; i < 3; ++i) m_scratch[i] = FloatBits(xyz[i]);
  m_vars->SetValue(m_objectName, m_variableName, XQ_NDT_VECTOR3, xyz, index, nullptr, true);
}

namespace {

constexpr std::uint32_t kFirstNative = XQ_VM_FIRST_INVALID_WORD;
// The lowest word that may move the pc other than forward.
constexpr std::uint32_t kFirstControl = OP_JUMPIFTRUE;
static_assert(XQIsControlOpcode(kFirstControl) && !XQIsControlOpcode(kFirstControl - 1));

// The instructions of the fast path; everything else goes through the table.
enum FastKind : std::uint8_t {
  kFastSlow,
  kFastLiteral,
  kFastShortInt,
  kFastWord,
  kFastStateVarWord,
  kFastAssignWord,
  kFastAddInt,
  kFastSubInt,
  kFastMulInt,
  kFastDivInt,
  kFastIntEqual,
  kFastIntNEqual,
  kFastIntGreater,
  kFastIntGreaterEqual,
  kFastIntLess,
  kFastIntLessEqual,
  kFastModulo,
  kFastAnd,
  kFastOr,
  kFastJumpIfTrue,
  kFastJumpIfFalse,
  kFastJump,
  kFastBitAnd,
  kFastBitOr,
  kNumFastKinds
};

constexpr FastKind FastKindOf(std::uint32_t word) {
  if (word < XQ_VM_FIRST_OPCODE) return kFastLiteral;
  switch (word) {
    case OP_DT_SHORT_INT:
      return kFastShortInt;
    case OP_DT_WORD:
      return kFastWord;
    case OP_DT_STATEVAR_WORD:
      return kFastStateVarWord;
    case OP_ASSIGN_WORD:
      return kFastAssignWord;
    case OP_ADD_INT:
      return kFastAddInt;
    case OP_SUB_INT:
      return kFastSubInt;
    case OP_MUL_INT:
      return kFastMulInt;
    case OP_DIV_INT:
      return kFastDivInt;
    case OP_INT_EQUAL:
      return kFastIntEqual;
    case OP_INT_NEQUAL:
      return kFastIntNEqual;
    case OP_INT_GREATER:
      return kFastIntGreater;
    case OP_INT_GREATEREQUAL:
      return kFastIntGreaterEqual;
    case OP_INT_LESS:
      return kFastIntLess;
    case OP_INT_LESSEQUAL:
      return kFastIntLessEqual;
    case OP_MODULO:
      return kFastModulo;
    case OP_AND:
      return kFastAnd;
    case OP_OR:
      return kFastOr;
    case OP_JUMPIFTRUE:
      return kFastJumpIfTrue;
    case OP_JUMPIFFALSE:
      return kFastJumpIfFalse;
    case OP_JUMP:
      return kFastJump;
    case OP_BITWISE_AND:
      return kFastBitAnd;
    case OP_BITWISE_OR:
      return kFastBitOr;
    default:
      return kFastSlow;
  }
}

// The fast path's jump table over words 0 .. kFirstNative (the last entry
// stands for every larger word), from the label of each kind.
struct FastTable {
  const void* next[kFirstNative + 1];
};

FastTable BuildFastTable(const void* const (&labels)[kNumFastKinds]) {
  FastTable table{};
  for (std::uint32_t word = 0; word < kFirstNative; ++word) table.next[word] = labels[FastKindOf(word)];
  table.next[kFirstNative] = labels[kFastSlow];
  return table;
}

// What an integer pushed by the code (a literal, OP_DT_SHORT_INT or
// OP_DT_WORD) becomes with the instruction after it: the right operand of an
// integer operation on the stack's top, or else a push.
enum ImmediateKind : std::uint8_t {
  kImmediatePush,
  kImmediateAdd,
  kImmediateSub,
  kImmediateMul,
  kImmediateDiv,
  kImmediateModulo,
  kImmediateEqual,
  kImmediateNEqual,
  kImmediateGreater,
  kImmediateGreaterEqual,
  kImmediateLess,
  kImmediateLessEqual,
  kImmediateBitAnd,
  kImmediateBitOr,
  kNumImmediateKinds
};

constexpr ImmediateKind ImmediateKindOf(std::uint32_t word) {
  switch (word) {
    case OP_ADD_INT:
      return kImmediateAdd;
    case OP_SUB_INT:
      return kImmediateSub;
    case OP_MUL_INT:
      return kImmediateMul;
    case OP_DIV_INT:
      return kImmediateDiv;
    case OP_MODULO:
      return kImmediateModulo;
    case OP_INT_EQUAL:
      return kImmediateEqual;
    case OP_INT_NEQUAL:
      return kImmediateNEqual;
    case OP_INT_GREATER:
      return kImmediateGreater;
    case OP_INT_GREATEREQUAL:
      return kImmediateGreaterEqual;
    case OP_INT_LESS:
      return kImmediateLess;
    case OP_INT_LESSEQUAL:
      return kImmediateLessEqual;
    case OP_BITWISE_AND:
      return kImmediateBitAnd;
    case OP_BITWISE_OR:
      return kImmediateBitOr;
    default:
      return kImmediatePush;
  }
}

// The jump table on the word after an immediate, over words 0 .. kFirstNative - 1.
struct ImmediateTable {
  const void* next[kFirstNative];
};

ImmediateTable BuildImmediateTable(const void* const (&labels)[kNumImmediateKinds]) {
  ImmediateTable table{};
  for (std::uint32_t word = 0; word < kFirstNative; ++word) table.next[word] = labels[ImmediateKindOf(word)];
  return table;
}

}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
// Each instruction keeps its own jump to the next one: merged, they would
// share one hard-to-predict jump again.
__attribute__((optimize("no-crossjumping", "no-gcse")))
#endif
bool XQScriptVM::Interpret() {
  XQ_ASSERT(m_ptrProcess);
  XQProcess& p = *m_ptrProcess;
  XQ_ASSERT(p.m_effectiveScriptLength >= 0);
  m_effectiveLength = p.m_effectiveScriptLength;
  m_ptrCodeBase = p.m_ptrCodeBase;
  m_fault = false;
  m_cut = false;
  m_vars = ms_ptrLogicCore->GetStateVariables();
  m_aliases = ms_ptrLogicCore->GetAliasManager();
  if (!m_ptrCodeBase) {
    p.SetCode(nullptr, 0);
    return false;
  }
  // The common instructions run here on local copies of the pc and the stack
  // top, when nothing about them can go wrong; everything else, and every
  // error, goes through the opcode table with the state written back, so
  // each behaves and reports exactly as its handler says. Each instruction
  // jumps straight to the next one's code (labels as values, as GCC and Clang
  // have them), which the processor predicts far better than one switch.
  const unsigned char* const code = m_ptrCodeBase;
  // The offset of the last whole code word (the length less 2): every
  // bound is put in its terms.
  const std::int64_t lastWord = std::int64_t{m_effectiveLength} - 2;
  std::int64_t pc = m_pc;
  std::uint32_t top = p.m_topOfExprStack;
  // The top cell's value, kept here as well as in the cell while the stack
  // has one, so that the next instruction need not read it back.
  static_assert((EXPR_STACK_SIZE & (EXPR_STACK_SIZE - 1)) == 0);
#define XQ_VM_READ_TOP() (p.m_exprValues[(top - 1) & (EXPR_STACK_SIZE - 1)].u)
  std::uint32_t topValue = XQ_VM_READ_TOP();
// The state written back before a call and read again after it, so that the
// instructions keep it in registers of their own.
#define XQ_VM_SAVE()                                           \
  do {                                                         \
    m_pc = static_cast<std::int32_t>(pc);                      \
    p.m_topOfExprStack = top;                                  \
    m_vars->EndLookups(stamp - m_vars->GetCacheStampOffset()); \
    m_jumpsLeft = jumpsLeft;                                   \
  } while (0)
#define XQ_VM_LOAD()                                                \
  do {                                                              \
    pc = m_pc;                                                      \
    top = p.m_topOfExprStack;                                       \
    stamp = m_vars->BeginLookups() + m_vars->GetCacheStampOffset(); \
    topValue = XQ_VM_READ_TOP();                                    \
    jumpsLeft = m_jumpsLeft;                                        \
    run = m_run;                                                    \
  } while (0)
  std::uint32_t word = 0;
  std::int64_t at = 0;  // the first byte after the word
  // The fast instructions change no alias and put nothing in the cache; the
  // generations are read again after a handler.
  m_aliasGeneration = m_aliases->GetGeneration();
  m_membershipGeneration = m_aliases->GetMembershipGeneration();
  m_cacheGeneration = m_vars->GetCacheGeneration();
  m_run = NextRun();
  // The run, kept here for the translated instructions' checks.
  std::uint64_t run = m_run;
  // The cache's lookups and the jumps left, kept here while the fast
  // instructions run and written back for everything else. The lookups are
  // counted as the stamp a renewed entry takes, which is the count plus an
  // offset while new entries are pinned; the offset and the
  // generations change only in a handler.
  std::int64_t stamp = m_vars->BeginLookups() + m_vars->GetCacheStampOffset();
  std::uint64_t jumpsLeft = m_jumpsLeft;
  // The entry of an assigned variable whose change is to be told.
  XQStateVariables::CacheEntry* changedEntry = nullptr;
  // An integer the code pushes, and the pc after its instruction.
  // (The immediate handlers need neither the word nor its end.)
  std::uint32_t& immediate = word;
  std::int64_t& immediateEnd = at;

  // The labels in the order of the fast kinds; the table is built from them once.
  static const void* const kLabels[kNumFastKinds] = {
      &&slow,       &&literal,         &&shortInt,    &&dtWord,       &&stateVarWord, &&assignWord,
      &&addInt,     &&subInt,          &&mulInt,      &&divInt,       &&intEqual,     &&intNEqual,
      &&intGreater, &&intGreaterEqual, &&intLess,     &&intLessEqual, &&modulo,       &&logicalAnd,
      &&logicalOr,  &&jumpIfTrue,      &&jumpIfFalse, &&jump,         &&bitAnd,       &&bitOr,
  };
  static const FastTable kFast = BuildFastTable(kLabels);
  const void* const* const kNext = kFast.next;
  static const void* const kImmediateLabels[kNumImmediateKinds] = {
      &&pushImmediate,   &&addImmediate,       &&subImmediate,    &&mulImmediate,     &&divImmediate,
      &&moduloImmediate, &&equalImmediate,     &&nEqualImmediate, &&greaterImmediate, &&greaterEqualImmediate,
      &&lessImmediate,   &&lessEqualImmediate, &&bitAndImmediate, &&bitOrImmediate,
  };
  static const ImmediateTable kImmediate = BuildImmediateTable(kImmediateLabels);
  const void* const* const kAfterImmediate = kImmediate.next;

  // The code's translation, when the process has one for this very code: its
  // cells stand for the instructions at even offsets, decoded and checked
  // once, and run while the pc is even; everything they leave to the plain
  // decoding goes through `slow` as above, but for a conditional jump to an
  // unchecked target, which the plain decoding's own handler takes (so that
  // it is counted only when taken).
  using Cell = XQScriptTranslation::Cell;
  const Cell* cells = nullptr;
  if (p.m_translation && p.m_translation->Describes(code, m_effectiveLength))
    cells = p.m_translation->GetCells();
  // The cell of the translated instruction running; never null, so that no
  // path the jump tables could take reads through a null one.
  static const Cell kNoCell{};
  const Cell* cell = &kNoCell;
  static const void* const kTranslatedLabels[XQScriptTranslation::kNumKinds] = {
      &&slow,
      &&edge,
      &&tPush2,
      &&tPush4,
      &&tPush6,
#define XQ_VM_T_IMMEDIATE_LABELS(op) &&t##op##Immediate4, &&t##op##Immediate6, &&t##op##Immediate8,
      XQ_TRANSLATED_IMMEDIATE_OPERATIONS(XQ_VM_T_IMMEDIATE_LABELS)
#undef XQ_VM_T_IMMEDIATE_LABELS
#define XQ_VM_T_READ_LABEL(size) &&tReadWord##size,
              XQ_TRANSLATED_REFERENCE_SIZES(XQ_VM_T_READ_LABEL)
#undef XQ_VM_T_READ_LABEL
#define XQ_VM_T_ASSIGN_LABEL(size) &&tAssignWord##size,
                  XQ_TRANSLATED_REFERENCE_SIZES(XQ_VM_T_ASSIGN_LABEL)
#undef XQ_VM_T_ASSIGN_LABEL
          && tAdd,
      &&tSub,
      &&tMul,
      &&tDiv,
      &&tModulo,
      &&tEqual,
      &&tNEqual,
      &&tGreater,
      &&tGreaterEqual,
      &&tLess,
      &&tLessEqual,
      &&tAnd,
      &&tOr,
      &&tBitAnd,
      &&tBitOr,
      &&tJumpIfTrue,
      &&tJumpIfFalse,
      &&tJump,
      &&tJumpIfUnchecked,
  };

#define XQ_VM_NEXT()                                               \
  do {                                                             \
    /* A whole code word from pc on; pc is never negative here. */ \
    if (pc > lastWord) goto edge;                                  \
    word = CodeWord(code + pc);                                    \
    at = pc + 2;                                                   \
    if (word >= kFirstNative) goto slow;                           \
    goto* kNext[word];                                             \
  } while (0)

// On to the translated instruction at pc (even, inside the code).
#define XQ_VM_TNEXT()                                                                    \
  do {                                                                                   \
    cell = reinterpret_cast<const Cell*>(reinterpret_cast<const char*>(cells) + pc * 8); \
    goto* kTranslatedLabels[cell->kind];                                                 \
  } while (0)

// On from pc (not negative) after anything: translated where it can be.
#define XQ_VM_RESUME()                                               \
  do {                                                               \
    if (cells && (pc & 1) == 0 && pc <= lastWord + 2) XQ_VM_TNEXT(); \
    XQ_VM_NEXT();                                                    \
  } while (0)

// With `immediate` and `immediateEnd` set (pc still at the immediate's
// instruction): on to the instruction after it, which may take it as its
// operand.
#define XQ_VM_IMMEDIATE()                                        \
  do {                                                           \
    if (immediateEnd <= lastWord) {                              \
      const std::uint32_t after = CodeWord(code + immediateEnd); \
      if (after < kFirstNative) goto* kAfterImmediate[after];    \
    }                                                            \
    goto pushImmediate;                                          \
  } while (0)

// A comparison's result in the top cell and the pc at the next instruction:
// a conditional jump there (whose operand is in the code) takes it at once,
// popping it, when it stays in the code and the turn has a jump left.
// Anything else runs as it stands.
#define XQ_VM_COMPARED(result)                                                                   \
  do {                                                                                           \
    const std::uint32_t compared = (result);                                                     \
    p.m_exprTypes[top - 1] = TY_BOOL;                                                            \
    p.m_exprValues[top - 1].raw = compared;                                                      \
    topValue = compared;                                                                         \
    if (pc <= lastWord - 2) {                                                                    \
      const std::uint32_t branch = CodeWord(code + pc);                                          \
      if (branch == OP_JUMPIFFALSE || branch == OP_JUMPIFTRUE) {                                 \
        if ((compared != 0) != (branch == OP_JUMPIFTRUE)) {                                      \
          --top;                                                                                 \
          topValue = XQ_VM_READ_TOP();                                                           \
          pc += 4;                                                                               \
          XQ_VM_NEXT();                                                                          \
        }                                                                                        \
        const std::int64_t target = pc + 2 + static_cast<std::int16_t>(CodeWord(code + pc + 2)); \
        if (target >= 0 && target <= lastWord + 2 && jumpsLeft != 0) {                           \
          --jumpsLeft;                                                                           \
          --top;                                                                                 \
          topValue = XQ_VM_READ_TOP();                                                           \
          pc = target;                                                                           \
          XQ_VM_NEXT();                                                                          \
        }                                                                                        \
      }                                                                                          \
    }                                                                                            \
    XQ_VM_NEXT();                                                                                \
  } while (0)

  if (pc < 0) goto slow;
  XQ_VM_RESUME();

literal:
  XQ_VM_IMMEDIATE();

shortInt:
  if (at > lastWord) goto slow;
  immediate =
      static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(CodeWord(code + at))));
  immediateEnd = at + 2;
  XQ_VM_IMMEDIATE();

dtWord:
  if (at > lastWord - 2) goto slow;
  immediate = CodeWord(code + at) | (CodeWord(code + at + 2) << 16);
  immediateEnd = at + 4;
  XQ_VM_IMMEDIATE();

pushImmediate:
  if (top >= EXPR_STACK_SIZE) goto slow;
  p.m_exprTypes[top] = TY_INT;
  p.m_exprValues[top].raw = immediate;
  topValue = immediate;
  ++top;
  pc = immediateEnd;
  XQ_VM_NEXT();

  // The immediate as the right operand, in place of its push and pop: the
  // left one is on the stack, and the push would have found room. A text on
  // the left is refused by the operation's own handler (`numbers` says the
  // operation takes none).
#define XQ_VM_LEFT_REFUSED(numbers) ((numbers) && IsTextType(p.m_exprTypes[top - 1]))
#define XQ_VM_IMMEDIATE_BINARY(label, expression)                                         \
  label : {                                                                               \
    if (top - 1u >= EXPR_STACK_SIZE - 1u || XQ_VM_LEFT_REFUSED(true)) goto pushImmediate; \
    const std::uint32_t l = topValue;                                                     \
    const std::uint32_t r = immediate;                                                    \
    topValue = (expression);                                                              \
    p.m_exprTypes[top - 1] = TY_INT;                                                      \
    p.m_exprValues[top - 1].raw = topValue;                                               \
    pc = immediateEnd + 2;                                                                \
    XQ_VM_NEXT();                                                                         \
  }
#define XQ_VM_IMMEDIATE_COMPARE(label, numbers, expression)                                  \
  label : {                                                                                  \
    if (top - 1u >= EXPR_STACK_SIZE - 1u || XQ_VM_LEFT_REFUSED(numbers)) goto pushImmediate; \
    const std::uint32_t l = topValue;                                                        \
    const std::uint32_t r = immediate;                                                       \
    pc = immediateEnd + 2;                                                                   \
    XQ_VM_COMPARED(expression);                                                              \
  }
  // Integer arithmetic wraps: computed unsigned.
  XQ_VM_IMMEDIATE_BINARY(addImmediate, l + r)
  XQ_VM_IMMEDIATE_BINARY(subImmediate, l - r)
  XQ_VM_IMMEDIATE_BINARY(mulImmediate, l * r)
  XQ_VM_IMMEDIATE_BINARY(bitAndImmediate, l & r)
  XQ_VM_IMMEDIATE_BINARY(bitOrImmediate, l | r)
  XQ_VM_IMMEDIATE_COMPARE(equalImmediate, false, l == r ? 1u : 0u)
  XQ_VM_IMMEDIATE_COMPARE(nEqualImmediate, false, l != r ? 1u : 0u)
  XQ_VM_IMMEDIATE_COMPARE(greaterImmediate, true, std::int32_t(l) > std::int32_t(r) ? 1u : 0u)
  XQ_VM_IMMEDIATE_COMPARE(greaterEqualImmediate, true, std::int32_t(l) >= std::int32_t(r) ? 1u : 0u)
  XQ_VM_IMMEDIATE_COMPARE(lessImmediate, true, std::int32_t(l) < std::int32_t(r) ? 1u : 0u)
  XQ_VM_IMMEDIATE_COMPARE(lessEqualImmediate, true, std::int32_t(l) <= std::int32_t(r) ? 1u : 0u)
#undef XQ_VM_IMMEDIATE_COMPARE
#undef XQ_VM_IMMEDIATE_BINARY

  // A division by zero reports through the handler.
divImmediate : {
  if (top - 1u >= EXPR_STACK_SIZE - 1u || immediate == 0 || XQ_VM_LEFT_REFUSED(true)) goto pushImmediate;
  const auto l = static_cast<std::int32_t>(topValue);
  const auto r = static_cast<std::int32_t>(immediate);
  topValue = static_cast<std::uint32_t>(IsSmallDivisor(immediate) ? QuotientBySmall(l, immediate)
                                        : l == INT_MIN && r == -1 ? INT_MIN
                                                                  : l / r);
  p.m_exprTypes[top - 1] = TY_INT;
  p.m_exprValues[top - 1].raw = topValue;
  pc = immediateEnd + 2;
  XQ_VM_NEXT();
}

moduloImmediate : {
  if (top - 1u >= EXPR_STACK_SIZE - 1u || immediate == 0 || XQ_VM_LEFT_REFUSED(true)) goto pushImmediate;
  const auto l = static_cast<std::int32_t>(topValue);
  const auto r = static_cast<std::int32_t>(immediate);
  topValue = static_cast<std::uint32_t>(IsSmallDivisor(immediate) ? RemainderBySmall(l, immediate)
                                        : l == INT_MIN && r == -1 ? 0
                                                                  : l % r);
  p.m_exprTypes[top - 1] = TY_INT;
  p.m_exprValues[top - 1].raw = topValue;
  pc = immediateEnd + 2;
  XQ_VM_NEXT();
}

stateVarWord : {
  // A single number whose reference is remembered (a memo marked in this
  // run holds for these bytes of the code, which are inside it).
  if (top >= EXPR_STACK_SIZE) goto slow;
  const unsigned char* const site = code + at;
  const ReferenceMemo* memo = &m_memos[MemoSlot(site)];
  if (memo->site != site || memo->run != m_run) [[unlikely]]
    goto checkMemo;
  if (!memo->bits) goto slow;
  std::uint32_t bits;
  std::memcpy(&bits, memo->bits, 4);
  p.m_exprTypes[top] = memo->exprType;
  p.m_exprValues[top].raw = bits;
  topValue = bits;
  memo->entry->stamp = ++stamp;
  ++top;
  pc = at + memo->size;
  XQ_VM_NEXT();
}

assignWord : {
  // To a single number whose reference is remembered; a text is refused
  // through the handler.
  if (top == 0 || IsTextType(p.m_exprTypes[top - 1])) goto slow;
  const unsigned char* const site = code + at;
  const ReferenceMemo* memo = &m_memos[MemoSlot(site)];
  if (memo->site != site || memo->run != m_run) [[unlikely]]
    goto checkMemo;
  if (!memo->namesNotEmpty || !memo->bits) goto slow;
  const std::uint32_t assigned = topValue;
  --top;
  topValue = XQ_VM_READ_TOP();
  memo->entry->stamp = ++stamp;
  pc = at + memo->size;
  if (m_vars->StoreSingleNumber(memo->singleType, memo->bits, assigned)) [[unlikely]] {
    changedEntry = memo->entry;
    goto reportChange;
  }
  XQ_VM_NEXT();
}

checkMemo : {
  // A reference whose memo is not marked in this run: marked when it holds,
  // and the instruction runs again.
  XQ_VM_SAVE();
  const bool held = CheckMemoForRun(code + at, static_cast<std::int32_t>(lastWord + 2 - at)) != nullptr;
  XQ_VM_LOAD();
  if (!held) goto slow;
  XQ_VM_NEXT();
}

reportChange:
  // The assignment is done: its change told as the variables would.
  XQ_VM_SAVE();
  m_vars->ReportSingleNumberChange(*changedEntry);
  XQ_VM_LOAD();
  XQ_VM_RESUME();

// A binary operation on the two top values, then `advance` to the next
// word (the plain and the translated decodings step on apart). A text
// operand of an operation that takes numbers only is refused by its handler.
#define XQ_VM_TEXT_REFUSED(numbers) \
  ((numbers) && EitherIsText(p.m_exprTypes[top - 1], p.m_exprTypes[top - 2]))
#define XQ_VM_BINARY_STEP(label, numbers, resultType, expression, advance) \
  label : {                                                                \
    if (top < 2 || XQ_VM_TEXT_REFUSED(numbers)) goto slow;                 \
    const std::uint32_t r = topValue;                                      \
    const std::uint32_t l = p.m_exprValues[top - 2].u;                     \
    --top;                                                                 \
    topValue = (expression);                                               \
    p.m_exprTypes[top - 1] = resultType;                                   \
    p.m_exprValues[top - 1].raw = topValue;                                \
    advance;                                                               \
  }
#define XQ_VM_BINARY(label, numbers, resultType, expression) \
  XQ_VM_BINARY_STEP(label, numbers, resultType, expression, pc = at; XQ_VM_NEXT())
#define XQ_VM_COMPARE(label, numbers, expression)          \
  label : {                                                \
    if (top < 2 || XQ_VM_TEXT_REFUSED(numbers)) goto slow; \
    const std::uint32_t r = topValue;                      \
    const std::uint32_t l = p.m_exprValues[top - 2].u;     \
    --top;                                                 \
    pc = at;                                               \
    XQ_VM_COMPARED(expression);                            \
  }
  // Integer arithmetic wraps: computed unsigned.
  XQ_VM_BINARY(addInt, true, TY_INT, l + r)
  XQ_VM_BINARY(subInt, true, TY_INT, l - r)
  XQ_VM_BINARY(mulInt, true, TY_INT, l * r)
  XQ_VM_COMPARE(intEqual, false, l == r ? 1u : 0u)
  XQ_VM_COMPARE(intNEqual, false, l != r ? 1u : 0u)
  XQ_VM_COMPARE(intGreater, true, std::int32_t(l) > std::int32_t(r) ? 1u : 0u)
  XQ_VM_COMPARE(intGreaterEqual, true, std::int32_t(l) >= std::int32_t(r) ? 1u : 0u)
  XQ_VM_COMPARE(intLess, true, std::int32_t(l) < std::int32_t(r) ? 1u : 0u)
  XQ_VM_COMPARE(intLessEqual, true, std::int32_t(l) <= std::int32_t(r) ? 1u : 0u)
  XQ_VM_BINARY(logicalAnd, false, TY_BOOL, l != 0 && r != 0 ? 1u : 0u)
  XQ_VM_BINARY(logicalOr, false, TY_BOOL, l != 0 || r != 0 ? 1u : 0u)
  XQ_VM_BINARY(bitAnd, true, TY_INT, l & r)
  XQ_VM_BINARY(bitOr, true, TY_INT, l | r)
#undef XQ_VM_COMPARE
#undef XQ_VM_BINARY
#undef XQ_VM_COMPARED
#undef XQ_VM_IMMEDIATE

divInt:
modulo : {
  // A division by zero or a text operand reports through the handler.
  if (top < 2 || topValue == 0 || XQ_VM_TEXT_REFUSED(true)) goto slow;
  const auto r = static_cast<std::int32_t>(topValue);
  const auto l = static_cast<std::int32_t>(p.m_exprValues[top - 2].u);
  const bool isModulo = word == OP_MODULO;
  std::int32_t result;
  if (l == INT_MIN && r == -1) {
    result = isModulo ? 0 : INT_MIN;
  } else {
    result = isModulo ? l % r : l / r;
  }
  --top;
  topValue = static_cast<std::uint32_t>(result);
  p.m_exprTypes[top - 1] = TY_INT;
  p.m_exprValues[top - 1].raw = topValue;
  pc = at;
  XQ_VM_NEXT();
}

jumpIfTrue:
jumpIfFalse : {
  if (top == 0 || at > lastWord) goto slow;
  const bool taken = (topValue != 0) == (word == OP_JUMPIFTRUE);
  if (!taken) {
    --top;
    topValue = XQ_VM_READ_TOP();
    pc = at + 2;
    XQ_VM_NEXT();
  }
  const std::int64_t target = at + static_cast<std::int16_t>(CodeWord(code + at));
  // A target outside the code reports through the handler.
  if (target < 0 || target > lastWord + 2 || jumpsLeft == 0) goto slow;
  --jumpsLeft;
  --top;
  topValue = XQ_VM_READ_TOP();
  pc = target;
  XQ_VM_NEXT();
}

jump : {
  if (at > lastWord) goto slow;
  const std::int64_t target = at + static_cast<std::int16_t>(CodeWord(code + at));
  if (target < 0 || target > lastWord + 2 || jumpsLeft == 0) goto slow;
  --jumpsLeft;
  pc = target;
  XQ_VM_NEXT();
}

// The translated instructions: each does what the plain decoding of its
// words does, and leaves every case that could fail to it. They are reached
// only through the translated table, with the cells of this code (no
// division by zero among them); the analyzer takes every label for a target
// of every computed jump.
// NOLINTBEGIN(clang-analyzer-core.NullDereference, clang-analyzer-core.DivideZero)
#define XQ_VM_T_PUSH(size)                   \
  tPush##size : {                            \
    if (top >= EXPR_STACK_SIZE) goto slow;   \
    p.m_exprTypes[top] = TY_INT;             \
    p.m_exprValues[top].raw = cell->operand; \
    topValue = cell->operand;                \
    ++top;                                   \
    pc += (size);                            \
    XQ_VM_TNEXT();                           \
  }
  XQ_VM_T_PUSH(2)
  XQ_VM_T_PUSH(4)
  XQ_VM_T_PUSH(6)
#undef XQ_VM_T_PUSH

  // The pushed integer as the right operand, in place of its push and pop:
  // the left one is on the stack, and the push would have found room. A text
  // on the left goes the way of the push, to the operation's own cell.
#define XQ_VM_T_IMMEDIATE(label, size, push, numbers, resultType, expression)       \
  label : {                                                                         \
    if (top - 1u >= EXPR_STACK_SIZE - 1u || XQ_VM_LEFT_REFUSED(numbers)) goto push; \
    const std::uint32_t l = topValue;                                               \
    const std::uint32_t r = cell->operand;                                          \
    topValue = (expression);                                                        \
    p.m_exprTypes[top - 1] = resultType;                                            \
    p.m_exprValues[top - 1].raw = topValue;                                         \
    pc += (size);                                                                   \
    XQ_VM_TNEXT();                                                                  \
  }
#define XQ_VM_T_IMMEDIATES(op, numbers, resultType, expression)                    \
  XQ_VM_T_IMMEDIATE(t##op##Immediate4, 4, tPush2, numbers, resultType, expression) \
  XQ_VM_T_IMMEDIATE(t##op##Immediate6, 6, tPush4, numbers, resultType, expression) \
  XQ_VM_T_IMMEDIATE(t##op##Immediate8, 8, tPush6, numbers, resultType, expression)
  // Integer arithmetic wraps: computed unsigned.
  XQ_VM_T_IMMEDIATES(Add, true, TY_INT, l + r)
  XQ_VM_T_IMMEDIATES(Sub, true, TY_INT, l - r)
  XQ_VM_T_IMMEDIATES(Mul, true, TY_INT, l * r)
  XQ_VM_T_IMMEDIATES(BitAnd, true, TY_INT, l & r)
  XQ_VM_T_IMMEDIATES(BitOr, true, TY_INT, l | r)
  // The translation fuses no division by zero.
  XQ_VM_T_IMMEDIATES(Div, true, TY_INT,
                     static_cast<std::uint32_t>(IsSmallDivisor(r) ? QuotientBySmall(std::int32_t(l), r)
                                                : std::int32_t(l) == INT_MIN && std::int32_t(r) == -1
                                                    ? INT_MIN
                                                    : std::int32_t(l) / std::int32_t(r)))
  XQ_VM_T_IMMEDIATES(Modulo, true, TY_INT,
                     static_cast<std::uint32_t>(IsSmallDivisor(r) ? RemainderBySmall(std::int32_t(l), r)
                                                : std::int32_t(l) == INT_MIN && std::int32_t(r) == -1
                                                    ? 0
                                                    : std::int32_t(l) % std::int32_t(r)))
  XQ_VM_T_IMMEDIATES(Equal, false, TY_BOOL, l == r ? 1u : 0u)
  XQ_VM_T_IMMEDIATES(NEqual, false, TY_BOOL, l != r ? 1u : 0u)
  XQ_VM_T_IMMEDIATES(Greater, true, TY_BOOL, std::int32_t(l) > std::int32_t(r) ? 1u : 0u)
  XQ_VM_T_IMMEDIATES(GreaterEqual, true, TY_BOOL, std::int32_t(l) >= std::int32_t(r) ? 1u : 0u)
  XQ_VM_T_IMMEDIATES(Less, true, TY_BOOL, std::int32_t(l) < std::int32_t(r) ? 1u : 0u)
  XQ_VM_T_IMMEDIATES(LessEqual, true, TY_BOOL, std::int32_t(l) <= std::int32_t(r) ? 1u : 0u)
#undef XQ_VM_T_IMMEDIATES
#undef XQ_VM_T_IMMEDIATE
#undef XQ_VM_LEFT_REFUSED

  // A single number whose resolution holds in this run.
#define XQ_VM_T_READ(size)                              \
  tReadWord##size : {                                   \
    if (top >= EXPR_STACK_SIZE) goto slow;              \
    XQScriptTranslation::Slot* const slot = cell->slot; \
    if (slot->run != run) [[unlikely]]                  \
      goto tCheckSlot;                                  \
    if (!slot->bits) goto slow;                         \
    std::uint32_t bits;                                 \
    std::memcpy(&bits, slot->bits, 4);                  \
    p.m_exprTypes[top] = slot->exprType;                \
    p.m_exprValues[top].raw = bits;                     \
    topValue = bits;                                    \
    slot->entry->stamp = ++stamp;                       \
    ++top;                                              \
    pc += (size);                                       \
    XQ_VM_TNEXT();                                      \
  }
  XQ_TRANSLATED_REFERENCE_SIZES(XQ_VM_T_READ)
#undef XQ_VM_T_READ

#define XQ_VM_T_ASSIGN(size)                                                              \
  tAssignWord##size : {                                                                   \
    if (top == 0 || IsTextType(p.m_exprTypes[top - 1])) goto slow;                        \
    XQScriptTranslation::Slot* const slot = cell->slot;                                   \
    if (slot->run != run) [[unlikely]]                                                    \
      goto tCheckSlot;                                                                    \
    if (!slot->namesNotEmpty || !slot->bits) goto slow;                                   \
    const std::uint32_t assigned = topValue;                                              \
    --top;                                                                                \
    topValue = XQ_VM_READ_TOP();                                                          \
    slot->entry->stamp = ++stamp;                                                         \
    pc += (size);                                                                         \
    if (m_vars->StoreSingleNumber(slot->singleType, slot->bits, assigned)) [[unlikely]] { \
      changedEntry = slot->entry;                                                         \
      goto reportChange;                                                                  \
    }                                                                                     \
    XQ_VM_TNEXT();                                                                        \
  }
  XQ_TRANSLATED_REFERENCE_SIZES(XQ_VM_T_ASSIGN)
#undef XQ_VM_T_ASSIGN

tCheckSlot : {
  // The slot takes the kept resolution of its reference when that holds in
  // this run, and the instruction runs again; otherwise the plain decoding
  // resolves it.
  XQ_VM_SAVE();
  const ReferenceMemo* memo = CheckMemoForRun(code + pc + 2, static_cast<std::int32_t>(lastWord - pc));
  if (memo) {
    XQScriptTranslation::Slot& slot = *cell->slot;
    slot.entry = memo->entry;
    slot.bits = memo->bits;
    slot.singleType = memo->singleType;
    slot.exprType = memo->exprType;
    slot.namesNotEmpty = memo->namesNotEmpty;
    slot.run = m_run;
  }
  XQ_VM_LOAD();
  if (!memo) goto slow;
  XQ_VM_TNEXT();
}

#define XQ_VM_T_BINARY(label, numbers, resultType, expression) \
  XQ_VM_BINARY_STEP(label, numbers, resultType, expression, pc += 2; XQ_VM_TNEXT())
  XQ_VM_T_BINARY(tAdd, true, TY_INT, l + r)
  XQ_VM_T_BINARY(tSub, true, TY_INT, l - r)
  XQ_VM_T_BINARY(tMul, true, TY_INT, l * r)
  XQ_VM_T_BINARY(tEqual, false, TY_BOOL, l == r ? 1u : 0u)
  XQ_VM_T_BINARY(tNEqual, false, TY_BOOL, l != r ? 1u : 0u)
  XQ_VM_T_BINARY(tGreater, true, TY_BOOL, std::int32_t(l) > std::int32_t(r) ? 1u : 0u)
  XQ_VM_T_BINARY(tGreaterEqual, true, TY_BOOL, std::int32_t(l) >= std::int32_t(r) ? 1u : 0u)
  XQ_VM_T_BINARY(tLess, true, TY_BOOL, std::int32_t(l) < std::int32_t(r) ? 1u : 0u)
  XQ_VM_T_BINARY(tLessEqual, true, TY_BOOL, std::int32_t(l) <= std::int32_t(r) ? 1u : 0u)
  XQ_VM_T_BINARY(tAnd, false, TY_BOOL, l != 0 && r != 0 ? 1u : 0u)
  XQ_VM_T_BINARY(tOr, false, TY_BOOL, l != 0 || r != 0 ? 1u : 0u)
  XQ_VM_T_BINARY(tBitAnd, true, TY_INT, l & r)
  XQ_VM_T_BINARY(tBitOr, true, TY_INT, l | r)
#undef XQ_VM_T_BINARY
#undef XQ_VM_BINARY_STEP

  // A division by zero or a text operand reports through the handler.
#define XQ_VM_T_DIVIDE(label, minOverMinusOne, operation)                                               \
  label : {                                                                                             \
    if (top < 2 || topValue == 0 || XQ_VM_TEXT_REFUSED(true)) goto slow;                                \
    const auto r = static_cast<std::int32_t>(topValue);                                                 \
    const auto l = static_cast<std::int32_t>(p.m_exprValues[top - 2].u);                                \
    --top;                                                                                              \
    topValue = static_cast<std::uint32_t>(l == INT_MIN && r == -1 ? (minOverMinusOne) : l operation r); \
    p.m_exprTypes[top - 1] = TY_INT;                                                                    \
    p.m_exprValues[top - 1].raw = topValue;                                                             \
    pc += 2;                                                                                            \
    XQ_VM_TNEXT();                                                                                      \
  }
  XQ_VM_T_DIVIDE(tDiv, INT_MIN, /)
  XQ_VM_T_DIVIDE(tModulo, 0, %)
#undef XQ_VM_T_DIVIDE
#undef XQ_VM_TEXT_REFUSED

// A conditional jump on the top value: popped either way; a jump taken is
// counted, and one with no jumps left goes the slow way.
#define XQ_VM_T_JUMP_IF(label, taken) \
  label:                              \
  if (top == 0) goto slow;            \
  if (!(taken)) {                     \
    --top;                            \
    topValue = XQ_VM_READ_TOP();      \
    pc += 4;                          \
    XQ_VM_TNEXT();                    \
  }                                   \
  if (jumpsLeft == 0) goto slow;      \
  --jumpsLeft;                        \
  --top;                              \
  topValue = XQ_VM_READ_TOP();        \
  pc = cell->operand;                 \
  XQ_VM_TNEXT();

  XQ_VM_T_JUMP_IF(tJumpIfTrue, topValue != 0)
  XQ_VM_T_JUMP_IF(tJumpIfFalse, topValue == 0)
#undef XQ_VM_T_JUMP_IF

tJump:
  if (jumpsLeft == 0) goto slow;
  --jumpsLeft;
  pc = cell->operand;
  XQ_VM_TNEXT();

// A conditional jump to an unchecked target: counted only when taken, as
// the plain decoding counts it. Not taken, it is popped and passed by (its
// operand is in the code); taken, or with its operand or the stack missing,
// the plain decoding runs it.
tJumpIfUnchecked:
  word = CodeWord(code + pc);
  at = pc + 2;
  if (top == 0 || at > lastWord) goto slow;
  if ((topValue != 0) != (word == OP_JUMPIFTRUE)) {
    --top;
    topValue = XQ_VM_READ_TOP();
    pc += 4;
    XQ_VM_TNEXT();
  }
  goto* kNext[word];
  // NOLINTEND(clang-analyzer-core.NullDereference, clang-analyzer-core.DivideZero)

edge:
  if (pc > lastWord + 1) {
    XQ_VM_SAVE();
    p.SetCode(nullptr, 0);
    return false;
  }

slow : {
  // Through the table, with the state written back.
  XQ_VM_SAVE();
  std::uint16_t next;
  if (!ReadWord(next)) return false;
  if (next >= kFirstControl &&
      (next < kFirstNative ? XQIsControlOpcode(next) : next >= XQ_VM_FIRST_NATIVE_CALL)) {
    // A jump, call, return, restart, entry change or native call: counted.
    if (m_jumpsLeft == 0) {
      // The turn is cut before this instruction: pc and stacks stay together.
      m_pc -= 2;
      m_cut = true;
      if (m_jumpLimit == 0) TurnBudgetSpent();
      return false;
    }
    --m_jumpsLeft;
  }
  if (next < XQ_VM_FIRST_OPCODE) {
    Push(next, TY_INT);
  } else if (next < kFirstNative) {
    ms_vmOpFuncs[next - XQ_VM_FIRST_OPCODE](*this);
  } else if (next < XQ_VM_FIRST_NATIVE_CALL) {
    XQFatalError(__FILE__, __LINE__, "Bad opcode %d", next);
    return false;
  } else {
    std::uint16_t countWord;
    if (!ReadWord(countWord)) return false;
    const std::int32_t count = static_cast<std::int16_t>(countWord);
    if (count < 0 || static_cast<std::uint32_t>(count) > p.m_topOfExprStack) {
      CodeError("argument count", count);
      return false;
    }
    if (p.SetPendingFunction(next & ~XQ_VM_REENTRANT_BIT, count, (next & XQ_VM_REENTRANT_BIT) != 0)) {
      XQLogicObject* lob = p.GetLob();
      if (lob) std::memset(lob->m_reentrantCallState, 0, sizeof lob->m_reentrantCallState);
    }
  }
  if (m_fault) return false;
  if (p.m_pendingFunction != -1) return true;
  XQ_VM_LOAD();
  if (pc < 0) goto slow;
  if (m_aliasGeneration != m_aliases->GetGeneration() ||
      m_membershipGeneration != m_aliases->GetMembershipGeneration() ||
      m_cacheGeneration != m_vars->GetCacheGeneration()) {
    m_aliasGeneration = m_aliases->GetGeneration();
    m_membershipGeneration = m_aliases->GetMembershipGeneration();
    m_cacheGeneration = m_vars->GetCacheGeneration();
    m_run = NextRun();
    run = m_run;
  }
  XQ_VM_RESUME();
}
#undef XQ_VM_RESUME
#undef XQ_VM_TNEXT
#undef XQ_VM_NEXT
#undef XQ_VM_READ_TOP
#undef XQ_VM_SAVE
#undef XQ_VM_LOAD
}

void XQScriptVM::RunProcess(XQProcess* ptrProcess) {
  XQ_ASSERT(ptrProcess);
  if (!ptrProcess) return;
  XQLogicObject* lob = ptrProcess->GetLob();
  if (!lob) return;
  std::uint32_t nameHash = 0;
  const char* name = ptrProcess->GetPooledName(*ms_ptrLogicCore, nameHash);
  ms_ptrLogicCore->GetAliasManager()->SetPooledAlias("my", name, nameHash);
  m_ptrProcess = ptrProcess;
  m_processID = ptrProcess->GetProcessID();
  m_ptrCodeBase = ptrProcess->GetCodeBase();
  m_jumpsLeft = m_jumpLimit ? m_jumpLimit : m_turnBudget;
  XQEventGenerator* events = ms_ptrLogicCore->GetEventGenerator();
  for (;;) {
    if (ptrProcess->m_pendingFunction == -1) {
      if (!ptrProcess->m_ptrCodeBase) {
        ptrProcess->SetStatus(RS_RUNNABLE);
        return;
      }
      m_pc = ptrProcess->m_pc;
      if (!Interpret()) {
        // A cut turn goes on from where it stopped in the next one.
        if (m_cut) ptrProcess->SetProgramCounter(m_pc);
        return;
      }
      ptrProcess->SetProgramCounter(m_pc);
      // The conditions run in turn for their side effects, so the two early
      // returns cannot merge.
      // NOLINTNEXTLINE(bugprone-branch-clone)
    } else if (ptrProcess->ClearYieldRequest()) {
      return;
    } else if (events->TakePendingEvent(static_cast<std::uint32_t>(m_processID))) {
      // A watched variable changed: the call is abandoned and the script starts again.
      ptrProcess->m_pendingFunction = -1;
      ptrProcess->m_pc = ptrProcess->m_entryPoint;
      ptrProcess->EmptyStacks();
      std::memset(lob->m_interruptibleCallState, 0, sizeof lob->m_interruptibleCallState);
    } else if (!lob->CallScriptFunction()) {
      return;
    } else {
      // A completed call may have taken the process's code away (a scene
      // that stops itself): read on only in the code the process has now.
      m_ptrCodeBase = ptrProcess->GetCodeBase();
    }
  }
}

void XQScriptVM::MarkInstructionStarts(const unsigned char* code, std::int32_t length,
                                       std::vector<bool>& starts) {
  starts.assign(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, false);
  if (length <= 0 || !code) {
    starts[0] = true;
    return;
  }
  // The end of an inline text (terminator and padding) from `at`, or -1
  // where the machine would report it, as ReadInlineString reads it.
  auto stringEnd = [code, length](std::int32_t at) -> std::int32_t {
    const std::int32_t left = length - at;
    const void* end = left > 0 ? std::memchr(code + at, 0, static_cast<std::size_t>(left)) : nullptr;
    if (!end) return -1;
    std::int32_t size = static_cast<std::int32_t>(static_cast<const unsigned char*>(end) - (code + at)) + 1;
    if (size & 1) ++size;
    return size > left ? -1 : at + size;
  };
  // The end of a variable reference, as ReadVariableReference reads it.
  auto referenceEnd = [code, length](std::int32_t at) -> std::int32_t {
    const std::int32_t left = length - at;
    if (left <= 0) return -1;
    const unsigned char* start = code + at;
    std::int32_t size = 0;
    while (size < left && start[size] != 0) ++size;
    ++size;
    while (size < left && start[size] != 0) ++size;
    if (size >= left) return -1;
    ++size;
    if (size & 1) ++size;
    return size > left ? -1 : at + size;
  };
  std::vector<std::int32_t> pending{0};
  auto follow = [&pending, length](std::int64_t offset) {
    if (offset >= 0 && offset <= length) pending.push_back(static_cast<std::int32_t>(offset));
  };
  // A relative target: the operand word's offset plus the operand.
  auto relative = [code](std::int32_t operand) {
    return std::int64_t(operand) + static_cast<std::int16_t>(CodeWord(code + operand));
  };
  while (!pending.empty()) {
    const std::int32_t at = pending.back();
    pending.pop_back();
    if (starts[static_cast<std::size_t>(at)]) continue;
    starts[static_cast<std::size_t>(at)] = true;
    if (at > length - 2) continue;  // the end, or a word that does not fit
    const std::uint32_t word = CodeWord(code + at);
    const std::int32_t next = at + 2;
    const bool operandFits = next <= length - 2;
    if (word < XQ_VM_FIRST_OPCODE) {
      follow(next);
      continue;
    }
    if (word >= XQ_VM_FIRST_NATIVE_CALL) {
      if (operandFits) follow(next + 2);  // the argument count
      continue;
    }
    if (word >= XQ_VM_FIRST_INVALID_WORD) {
      follow(next);  // never run, but code may follow it
      continue;
    }
    switch (static_cast<XQVMOpcode>(word)) {
      case OP_DT_SHORT_INT:
        follow(next + 2);
        break;
      case OP_DT_WORD:
        follow(next + 4);
        break;
      case OP_DT_VECTOR3:
        follow(next + 12);
        break;
      case OP_DT_STATEVAR_WORD:
      case OP_DT_STATEVAR_VECTOR3:
      case OP_DT_STATEVAR_WORD_ARRAY_ELEMENT:
      case OP_DT_STATEVAR_VECTOR3_ARRAY_ELEMENT:
      case OP_ASSIGN_WORD_ARRAY_ELEMENT:
        // With or without a vector's component word.
        if (const std::int32_t end = referenceEnd(next); end >= 0) {
          follow(end);
          follow(std::int64_t(end) + 2);
        }
        break;
      case OP_DT_VAR_REF:
      case OP_ASSIGN_WORD:
      case OP_ASSIGN_VECTOR3:
      case OP_ASSIGN_VECTOR3_ARRAY_ELEMENT:
        if (const std::int32_t end = referenceEnd(next); end >= 0) follow(end);
        break;
      case OP_DT_STRING:
        if (const std::int32_t end = stringEnd(next); end >= 0) follow(end);
        break;
      case OP_PUSH_FUNCTION_RESULT:
      case OP_ADD_INT:
      case OP_SUB_INT:
      case OP_MUL_INT:
      case OP_DIV_INT:
      case OP_SUBTRACT_INT_FROM_ZERO:
      case OP_INT_EQUAL:
      case OP_INT_NEQUAL:
      case OP_INT_GREATER:
      case OP_INT_GREATEREQUAL:
      case OP_INT_LESS:
      case OP_INT_LESSEQUAL:
      case OP_MODULO:
      case OP_ADD_FLOAT:
      case OP_SUB_FLOAT:
      case OP_MUL_FLOAT:
      case OP_DIV_FLOAT:
      case OP_SUBTRACT_FLOAT_FROM_ZERO:
      case OP_FLOAT_EQUAL:
      case OP_FLOAT_NEQUAL:
      case OP_FLOAT_GREATER:
      case OP_FLOAT_GREATEREQUAL:
      case OP_FLOAT_LESS:
      case OP_FLOAT_LESSEQUAL:
      case OP_NEGATE:
      case OP_AND:
      case OP_OR:
      case OP_BITWISE_AND:
      case OP_BITWISE_OR:
      case OP_BITWISE_NOT:
        follow(next);
        break;
      case OP_JUMPIFTRUE:
      case OP_JUMPIFFALSE:
      case OP_CALLIFTRUE:
      case OP_CALLIFFALSE:
      case OP_CALL:
      case OP_JUMP:
      case OP_SET_NEW_ENTRY_POINT:
        // The target, and the next instruction: a branch not taken, a call
        // returned from, or code after a jump reached some other way (a
        // jump, or the game starting an object's private code).
        if (!operandFits) break;
        follow(relative(next));
        follow(next + 2);
        break;
      case OP_ON_ENTRY: {
        // A new entry goes on; a known one jumps.
        const std::int32_t operand = stringEnd(next);
        if (operand < 0 || operand > length - 2) break;
        follow(relative(operand));
        follow(operand + 2);
        break;
      }
      case OP_JUMP_BASERELATIVE:
        if (!operandFits) break;
        follow(CodeWord(code + next));
        follow(next + 2);
        break;
      case OP_RESTART:
      case OP_RETURN:
        // To the entry point or a return address, each marked where it was
        // made; the code after them as after a jump.
        follow(next);
        break;
    }
  }
}
