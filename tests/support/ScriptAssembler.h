#pragma once
// Builds script code for tests and benchmarks: code words, operands, inline
// strings and variable references with their padding, and labels.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// Little-endian 16-bit code words with their operands. Relative branches
/// (`Branch`) are patched by `Finish` once their label is placed.
class ScriptAssembler {
 public:
  ScriptAssembler& Word(std::uint16_t word);
  ScriptAssembler& Op(std::uint16_t opcode) { return Word(opcode); }
  ScriptAssembler& I32(std::int32_t value);
  ScriptAssembler& F32(float value);
  /// Bytes, terminator and a padding byte when the length with terminator is odd.
  ScriptAssembler& String(const char* text);
  /// Object and variable names back to back, padded to an even length.
  ScriptAssembler& VarRef(const char* object, const char* variable);
  /// An opcode with a relative operand to `label` (target = operand offset + operand).
  ScriptAssembler& Branch(std::uint16_t opcode, const std::string& label);
  /// A native call: the call word (id, bit 15 when re-entrant) and the count.
  ScriptAssembler& Call(std::uint16_t id, std::int16_t count, bool reentrant = false);
  /// Places a label at the current offset.
  ScriptAssembler& Label(const std::string& label);
  std::int32_t Offset() const { return static_cast<std::int32_t>(m_code.size()); }
  /// The code with every branch patched.
  std::vector<unsigned char> Finish();

 private:
  std::vector<unsigned char> m_code;
  std::map<std::string, std::int32_t> m_labels;
  std::vector<std::pair<std::int32_t, std::string>> m_fixups;
};
