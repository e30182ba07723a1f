#pragma once
// The script machine's opcodes: each number bound to its name once.

#include <cstdint>

/// Every opcode as X(name, number, handler), in number order without gaps;
/// the handler is the member of the machine's handler set that runs it. The
/// enumeration, the opcode table and the fast path's tables are all built
/// from this list.
#define XQ_VM_OPCODE_LIST(X)                                        \
  X(DT_SHORT_INT, 100, ShortInt)                                    \
  X(DT_WORD, 101, Word)                                             \
  X(DT_VECTOR3, 102, Vector3)                                       \
  X(DT_STATEVAR_WORD, 103, StateVarWord)                            \
  X(DT_STATEVAR_VECTOR3, 104, StateVarVector3)                      \
  X(DT_VAR_REF, 105, VarRef)                                        \
  X(DT_STRING, 106, String)                                         \
  X(PUSH_FUNCTION_RESULT, 107, FunctionResult)                      \
  X(ASSIGN_WORD, 108, AssignWord)                                   \
  X(ASSIGN_VECTOR3, 109, AssignVector3)                             \
  X(ADD_INT, 110, AddInt)                                           \
  X(SUB_INT, 111, SubInt)                                           \
  X(MUL_INT, 112, MulInt)                                           \
  X(DIV_INT, 113, DivInt)                                           \
  X(SUBTRACT_INT_FROM_ZERO, 114, NegInt)                            \
  X(INT_EQUAL, 115, IntEqual)                                       \
  X(INT_NEQUAL, 116, IntNEqual)                                     \
  X(INT_GREATER, 117, IntGreater)                                   \
  X(INT_GREATEREQUAL, 118, IntGreaterEqual)                         \
  X(INT_LESS, 119, IntLess)                                         \
  X(INT_LESSEQUAL, 120, IntLessEqual)                               \
  X(MODULO, 121, Modulo)                                            \
  X(ADD_FLOAT, 122, AddFloat)                                       \
  X(SUB_FLOAT, 123, SubFloat)                                       \
  X(MUL_FLOAT, 124, MulFloat)                                       \
  X(DIV_FLOAT, 125, DivFloat)                                       \
  X(SUBTRACT_FLOAT_FROM_ZERO, 126, NegFloat)                        \
  X(FLOAT_EQUAL, 127, FloatEqual)                                   \
  X(FLOAT_NEQUAL, 128, FloatNEqual)                                 \
  X(FLOAT_GREATER, 129, FloatGreater)                               \
  X(FLOAT_GREATEREQUAL, 130, FloatGreaterEqual)                     \
  X(FLOAT_LESS, 131, FloatLess)                                     \
  X(FLOAT_LESSEQUAL, 132, FloatLessEqual)                           \
  X(NEGATE, 133, Negate)                                            \
  X(AND, 134, And)                                                  \
  X(OR, 135, Or)                                                    \
  X(JUMPIFTRUE, 136, JumpIfTrue)                                    \
  X(JUMPIFFALSE, 137, JumpIfFalse)                                  \
  X(CALLIFTRUE, 138, CallIfTrue)                                    \
  X(CALLIFFALSE, 139, CallIfFalse)                                  \
  X(JUMP, 140, Jump)                                                \
  X(CALL, 141, Call)                                                \
  X(RESTART, 142, Restart)                                          \
  X(RETURN, 143, Return)                                            \
  X(SET_NEW_ENTRY_POINT, 144, SetNewEntryPoint)                     \
  X(ON_ENTRY, 145, OnEntry)                                         \
  X(DT_STATEVAR_WORD_ARRAY_ELEMENT, 146, StateVarWordElement)       \
  X(DT_STATEVAR_VECTOR3_ARRAY_ELEMENT, 147, StateVarVector3Element) \
  X(ASSIGN_WORD_ARRAY_ELEMENT, 148, AssignWordElement)              \
  X(ASSIGN_VECTOR3_ARRAY_ELEMENT, 149, AssignVector3Element)        \
  X(BITWISE_AND, 150, BitAnd)                                       \
  X(BITWISE_OR, 151, BitOr)                                         \
  X(BITWISE_NOT, 152, BitNot)                                       \
  X(JUMP_BASERELATIVE, 153, JumpBaseRelative)

enum XQVMOpcode : std::uint16_t {
#define XQ_VM_OPCODE_ENUMERATOR(name, number, handler) OP_##name = (number),
  XQ_VM_OPCODE_LIST(XQ_VM_OPCODE_ENUMERATOR)
#undef XQ_VM_OPCODE_ENUMERATOR
};

/// Words below the first opcode push themselves.
inline constexpr std::uint16_t XQ_VM_FIRST_OPCODE = OP_DT_SHORT_INT;
/// Words from the one after the last opcode up to the first native call are invalid.
inline constexpr std::uint16_t XQ_VM_FIRST_INVALID_WORD = OP_JUMP_BASERELATIVE + 1;
/// Words from here on call a native function (id = word & 0x7FFF, bit 15 re-entrant).
inline constexpr std::uint16_t XQ_VM_FIRST_NATIVE_CALL = 0x1000;
/// The re-entrant bit of a native-call word.
inline constexpr std::uint16_t XQ_VM_REENTRANT_BIT = 0x8000;

/// The number of opcodes.
inline constexpr std::uint32_t XQ_VM_NUM_OPCODES = XQ_VM_FIRST_INVALID_WORD - XQ_VM_FIRST_OPCODE;

/// True for the opcodes that move the pc other than forward: the jumps,
/// calls, returns, restarts and entry changes.
constexpr bool XQIsControlOpcode(std::uint32_t word) {
  return (word >= OP_JUMPIFTRUE && word <= OP_ON_ENTRY) || word == OP_JUMP_BASERELATIVE;
}
