#pragma once
// A code buffer decoded once for the script machine.

#include <cstdint>
#include <memory>
#include <vector>

#include "xq/logic/XQStateVariables.h"

/// The machine's decoded form of one code buffer, made by whoever owns the
/// buffer when it is filled and dropped (`Drop`) before the buffer is freed or
/// its bytes change. For each even offset it holds what an instruction starting
/// there does, decoded and checked against the buffer's length once: an
/// integer pushed (with the integer operation after it, which takes it as its
/// right operand), a variable read or assignment through a resolution kept per
/// reference, an integer operation or comparison, a jump to a checked target.
/// Anything else, and every instruction that might fail, is left to the
/// machine's plain decoding, so that errors, cut positions, cache ages and
/// change reports are exactly those of the plain path. A process is handed the
/// translation with its code (`XQProcess::SetCode`); the machine runs it only
/// while it is not dropped and describes the process's code and length.
/// The integer operations that take a pushed integer as their right operand.
#define XQ_TRANSLATED_IMMEDIATE_OPERATIONS(X) \
  X(Add)                                      \
  X(Sub)                                      \
  X(Mul)                                      \
  X(Div)                                      \
  X(Modulo)                                   \
  X(BitAnd)                                   \
  X(BitOr)                                    \
  X(Equal)                                    \
  X(NEqual)                                   \
  X(Greater)                                  \
  X(GreaterEqual)                             \
  X(Less)                                     \
  X(LessEqual)

/// The sizes of a variable read or assignment whose resolution the machine
/// keeps: the opcode and a reference of 4 .. 32 bytes.
#define XQ_TRANSLATED_REFERENCE_SIZES(X) \
  X(6) X(8) X(10) X(12) X(14) X(16) X(18) X(20) X(22) X(24) X(26) X(28) X(30) X(32) X(34)

class XQScriptTranslation {
 public:
  /// Decodes `length` bytes at `code`; the bytes must stay as they are until `Drop`.
  XQScriptTranslation(const unsigned char* code, std::int32_t length);
  XQScriptTranslation(const XQScriptTranslation&) = delete;
  XQScriptTranslation& operator=(const XQScriptTranslation&) = delete;

  /// The buffer is going or changing: the translation is never run again.
  void Drop() { m_dropped = true; }
  bool IsDropped() const { return m_dropped; }
  /// Whether the machine may run this for code at `code` of `length` bytes.
  bool Describes(const unsigned char* code, std::int32_t length) const {
    return !m_dropped && code == m_code && length == m_length;
  }
  const unsigned char* GetCode() const { return m_code; }
  std::int32_t GetLength() const { return m_length; }

  /// What an instruction starting at an even offset does. An instruction's
  /// size is part of its kind, so that the machine steps past it by a
  /// constant rather than by a figure it must first read.
  enum Kind : std::uint8_t {
    kPlain,  ///< the plain decoding runs it
    kEnd,    ///< the end of the code
    // Pushes the integer `operand`, an instruction of 2, 4 or 6 bytes.
    kPush2,
    kPush4,
    kPush6,
  // The pushed integer `operand` as the right operand of the integer
  // operation after it: 4, 6 or 8 bytes with the operation.
#define XQ_TRANSLATED_IMMEDIATE_KINDS(op) k##op##Immediate4, k##op##Immediate6, k##op##Immediate8,
    XQ_TRANSLATED_IMMEDIATE_OPERATIONS(XQ_TRANSLATED_IMMEDIATE_KINDS)
#undef XQ_TRANSLATED_IMMEDIATE_KINDS
  // Reads or assigns the variable of `slot`: 6 .. 34 bytes with the reference.
#define XQ_TRANSLATED_READ_KIND(size) kReadWord##size,
        XQ_TRANSLATED_REFERENCE_SIZES(XQ_TRANSLATED_READ_KIND)
#undef XQ_TRANSLATED_READ_KIND
#define XQ_TRANSLATED_ASSIGN_KIND(size) kAssignWord##size,
            XQ_TRANSLATED_REFERENCE_SIZES(XQ_TRANSLATED_ASSIGN_KIND)
#undef XQ_TRANSLATED_ASSIGN_KIND
                kAdd,
    kSub,
    kMul,
    kDiv,
    kModulo,
    kEqual,
    kNEqual,
    kGreater,
    kGreaterEqual,
    kLess,
    kLessEqual,
    kAnd,
    kOr,
    kBitAnd,
    kBitOr,
    kJumpIfTrue,   ///< to `operand`, an even offset inside the code
    kJumpIfFalse,  ///< to `operand`
    kJump,         ///< to `operand`
    /// A conditional jump whose target is not a whole word inside the code
    /// (or whose operand is not): popped and passed by when not taken, and
    /// otherwise run by the plain decoding, so that it counts against the
    /// turn's jumps only when taken, as there.
    kJumpIfUnchecked,
    kNumKinds
  };

  static_assert(kReadWord34 == kReadWord6 + 14 && kAssignWord34 == kAssignWord6 + 14);
  static_assert(kPush6 == kPush2 + 2 && kAddImmediate8 == kAddImmediate4 + 2);

  /// What the machine keeps of a variable reference's resolution: it holds
  /// during the machine's run `run` (0: none) and is made from the machine's
  /// kept resolution of the same bytes.
  struct Slot {
    std::uint64_t run = 0;
    XQStateVariables::CacheEntry* entry = nullptr;
    void* bits = nullptr;  ///< the single number's 32 bits, or null
    std::int32_t singleType = 0;
    std::int32_t exprType = 0;
    bool namesNotEmpty = false;
  };

  struct Cell {
    Kind kind = kPlain;
    std::uint8_t size = 0;  ///< bytes to the next instruction
    std::uint16_t unused = 0;
    std::uint32_t operand = 0;
    Slot* slot = nullptr;
  };
  static_assert(sizeof(Cell) == 16);

  /// The cell of the instruction at the even `offset` (0 .. length).
  const Cell& CellAt(std::int32_t offset) const {
    return m_cells[static_cast<std::size_t>(offset) / 2];
  }
  const Cell* GetCells() const {
    return m_cells.data();
  }

 private:
  const unsigned char* m_code = nullptr;
  std::int32_t m_length = 0;
  bool m_dropped = false;
  std::vector<Cell> m_cells;
  std::unique_ptr<Slot[]> m_slots;
};
