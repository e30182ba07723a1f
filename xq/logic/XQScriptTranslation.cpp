/*
 * Decodes a script code buffer into one cell per even offset, so that the machine can dispatch on
 * a ready-made kind instead of reading the bytes again. The constructor does the work in two
 * passes: the first counts words that may need a resolution slot, the second classifies each
 * offset with the helpers above it. A cell that no case claims stays kPlain with size 0. Cells
 * point into the slot array and are matched to the buffer by its address and length, so the bytes
 * must not change while the translation is in use.
 */
#include "xq/logic/XQScriptTranslation.h"

#include "xq/logic/XQScriptOpcodes.h"
#include "xq/logic/XQScriptVM.h"

namespace {

// Reads the low byte first, so bytes 0x2C 0x01 give 300. The caller must have checked that two
// bytes remain at `at`.
std::uint32_t TranslatedWord(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0] | (at[1] << 8));
}

using Kind = XQScriptTranslation::Kind;

// The 4-byte kind of the operation an integer operand after a push becomes
// (its 6- and 8-byte kinds follow it), or kPlain.
Kind FusedImmediateKind(std::uint32_t word) {
  // Logical AND and OR have no fused form, so a push before them stays an instruction of its own.
  switch (word) {
    case OP_ADD_INT:
      return XQScriptTranslation::kAddImmediate4;
    case OP_SUB_INT:
      return XQScriptTranslation::kSubImmediate4;
    case OP_MUL_INT:
      return XQScriptTranslation::kMulImmediate4;
    case OP_DIV_INT:
      return XQScriptTranslation::kDivImmediate4;
    case OP_MODULO:
      return XQScriptTranslation::kModuloImmediate4;
    case OP_INT_EQUAL:
      return XQScriptTranslation::kEqualImmediate4;
    case OP_INT_NEQUAL:
      return XQScriptTranslation::kNEqualImmediate4;
    case OP_INT_GREATER:
      return XQScriptTranslation::kGreaterImmediate4;
    case OP_INT_GREATEREQUAL:
      return XQScriptTranslation::kGreaterEqualImmediate4;
    case OP_INT_LESS:
      return XQScriptTranslation::kLessImmediate4;
    case OP_INT_LESSEQUAL:
      return XQScriptTranslation::kLessEqualImmediate4;
    case OP_BITWISE_AND:
      return XQScriptTranslation::kBitAndImmediate4;
    case OP_BITWISE_OR:
      return XQScriptTranslation::kBitOrImmediate4;
    default:
      return XQScriptTranslation::kPlain;
  }
}

// The kind of a one-word instruction, or kPlain.
Kind OneWordKind(std::uint32_t word) {
  // Float operations, negations and the call family get kPlain here and so keep the plain
  // decoding.
  switch (word) {
    case OP_ADD_INT:
      return XQScriptTranslation::kAdd;
    case OP_SUB_INT:
      return XQScriptTranslation::kSub;
    case OP_MUL_INT:
      return XQScriptTranslation::kMul;
    case OP_DIV_INT:
      return XQScriptTranslation::kDiv;
    case OP_MODULO:
      return XQScriptTranslation::kModulo;
    case OP_INT_EQUAL:
      return XQScriptTranslation::kEqual;
    case OP_INT_NEQUAL:
      return XQScriptTranslation::kNEqual;
    case OP_INT_GREATER:
      return XQScriptTranslation::kGreater;
    case OP_INT_GREATEREQUAL:
      return XQScriptTranslation::kGreaterEqual;
    case OP_INT_LESS:
      return XQScriptTranslation::kLess;
    case OP_INT_LESSEQUAL:
      return XQScriptTranslation::kLessEqual;
    case OP_AND:
      return XQScriptTranslation::kAnd;
    case OP_OR:
      return XQScriptTranslation::kOr;
    case OP_BITWISE_AND:
      return XQScriptTranslation::kBitAnd;
    case OP_BITWISE_OR:
      return XQScriptTranslation::kBitOr;
    default:
      return XQScriptTranslation::kPlain;
  }
}

// The size of the variable reference at `at` as the machine reads it (both
// names with their terminators, padded to even), or 0 where it would not fit.
std::int32_t TranslatedReferenceSize(const unsigned char* code, std::int32_t length, std::int32_t at) {
  // A name that runs to the end of the code without a terminator ends in 0 at one of the checks
  // below. For "g" and "nope" the count is 2 + 5 = 7, padded to 8.
  const std::int32_t left = length - at;
  if (left <= 0) return 0;
  const unsigned char* start = code + at;
  std::int32_t size = 0;
  while (size < left && start[size] != 0) ++size;
  ++size;
  while (size < left && start[size] != 0) ++size;
  if (size >= left) return 0;
  ++size;
  if (size & 1) ++size;
  return size > left ? 0 : size;
}

}  // namespace

XQScriptTranslation::XQScriptTranslation(const unsigned char* code, std::int32_t length)
    : m_code(code), m_length(code && length > 0 ? length : 0) {
  // One cell per whole word and one more: the end cell for an even length, or the trailing half
  // word for an odd one. Length 5 gives three cells, at 0, 2 and 4, and no kEnd.
  m_cells.resize(static_cast<std::size_t>(m_length / 2) + 1);
  if (!code || length <= 0) {
    m_cells[0].kind = kEnd;
    m_slots = std::make_unique<Slot[]>(1);
    return;
  }
  const std::int32_t n = length;
  // Counts operand words that merely equal these opcodes too, because the second pass also decodes
  // at those offsets. The count is therefore an upper bound, and the array never has to grow and
  // move under the cells' pointers.
  std::size_t references = 0;
  for (std::int32_t at = 0; at + 2 <= n; at += 2) {
    const std::uint32_t word = TranslatedWord(code + at);
    if (word == OP_DT_STATEVAR_WORD || word == OP_ASSIGN_WORD) ++references;
  }
  m_slots = std::make_unique<Slot[]>(references > 0 ? references : 1);
  std::size_t nextSlot = 0;
  // Visits operand words as well as instruction starts, since a jump may land on either;
  // neighbouring cells can therefore describe overlapping bytes.
  for (std::int32_t at = 0; at <= n; at += 2) {
    Cell& cell = m_cells[static_cast<std::size_t>(at) / 2];
    if (at == n) {
      cell.kind = kEnd;
      continue;
    }
    if (at + 2 > n) continue;  // half a word: the plain decoding reports it
    const std::uint32_t word = TranslatedWord(code + at);
    // An integer the code pushes: its value and size.
    std::int64_t pushSize = 0;
    std::uint32_t value = 0;
    if (word < XQ_VM_FIRST_OPCODE) {
      pushSize = 2;
      value = word;
    } else if (word == OP_DT_SHORT_INT && at + 4 <= n) {
      pushSize = 4;
      // Sign-extends the operand: 0xFFFB becomes -5, kept as 0xFFFFFFFB.
      value = static_cast<std::uint32_t>(
          static_cast<std::int32_t>(static_cast<std::int16_t>(TranslatedWord(code + at + 2))));
    } else if (word == OP_DT_WORD && at + 6 <= n) {
      pushSize = 6;
      value = TranslatedWord(code + at + 2) | (TranslatedWord(code + at + 4) << 16);
    }
    if (pushSize != 0) {
      // Relies on the 2-, 4- and 6-byte kinds being consecutive in the enumeration, as do the
      // fused kinds below.
      const std::int64_t sizeStep = pushSize / 2 - 1;  // 0, 1 or 2
      cell.kind = static_cast<Kind>(kPush2 + sizeStep);
      cell.size = static_cast<std::uint8_t>(pushSize);
      cell.operand = value;
      if (at + pushSize + 2 <= n) {
        const Kind fused = FusedImmediateKind(TranslatedWord(code + at + pushSize));
        // A division by zero is left to the operation's own report.
        if (fused != kPlain && !((fused == kDivImmediate4 || fused == kModuloImmediate4) && value == 0)) {
          // Word 3 followed by OP_DIV_INT becomes kDivImmediate4 with operand 3 and size 4. The
          // operation's own offset still gets its kDiv cell, for a jump that lands there.
          cell.kind = static_cast<Kind>(fused + sizeStep);
          cell.size = static_cast<std::uint8_t>(pushSize + 2);
        }
      }
      continue;
    }
    if (word == OP_DT_STATEVAR_WORD || word == OP_ASSIGN_WORD) {
      const std::int32_t size = TranslatedReferenceSize(code, n, at + 2);
      // Only a reference the machine can keep the resolution of.
      if (size < 4 || size > kReferenceMemoBytes) continue;
      // A 4-byte reference gives step 0 and kReadWord6, an 8-byte one step 2 and kReadWord10. The
      // kinds stop at 34 bytes, so kReferenceMemoBytes must not exceed 32 without new ones.
      const std::int32_t sizeStep = (size - 4) / 2;
      cell.kind = static_cast<Kind>((word == OP_DT_STATEVAR_WORD ? kReadWord6 : kAssignWord6) + sizeStep);
      cell.size = static_cast<std::uint8_t>(2 + size);
      cell.slot = &m_slots[nextSlot++];
      continue;
    }
    if (word == OP_JUMP || word == OP_JUMPIFTRUE || word == OP_JUMPIFFALSE) {
      const bool conditional = word != OP_JUMP;
      if (at + 4 > n) {
        if (conditional) cell.kind = kJumpIfUnchecked;
        continue;
      }
      // The offset counts from the operand, not from the opcode or the next instruction: a jump at
      // 8 with operand 2 goes to 12. A target equal to the length is accepted and lands on the
      // kEnd cell.
      const std::int64_t target =
          std::int64_t{at} + 2 + static_cast<std::int16_t>(TranslatedWord(code + at + 2));
      // A target outside the code is reported by the plain decoding, and one
      // inside a word is decoded there.
      if (target < 0 || target > n || (target & 1) != 0) {
        if (conditional) cell.kind = kJumpIfUnchecked;
        continue;
      }
      cell.kind = word == OP_JUMP ? kJump : word == OP_JUMPIFTRUE ? kJumpIfTrue : kJumpIfFalse;
      cell.size = 4;
      cell.operand = static_cast<std::uint32_t>(target);
      continue;
    }
    const Kind simple = OneWordKind(word);
    if (simple != kPlain) {
      cell.kind = simple;
      cell.size = 2;
    }
  }
}
