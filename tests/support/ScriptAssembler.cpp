/*
 * Grows a byte buffer of script code and resolves branches in a second step. Branch emits a zero
 * operand and notes its offset and label, Label notes where a name lies, and Finish joins the two,
 * so a label may come before or after the branches that use it.
 */
#include "tests/support/ScriptAssembler.h"

#include <cstring>
#include <stdexcept>

ScriptAssembler& ScriptAssembler::Word(std::uint16_t word) {
  m_code.push_back(static_cast<unsigned char>(word));
  m_code.push_back(static_cast<unsigned char>(word >> 8));
  return *this;
}

ScriptAssembler& ScriptAssembler::I32(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  // Low word first: 0x00012345 is emitted as 0x2345, then 0x0001.
  Word(static_cast<std::uint16_t>(u));
  return Word(static_cast<std::uint16_t>(u >> 16));
}

ScriptAssembler& ScriptAssembler::F32(float value) {
  std::int32_t bits;
  std::memcpy(&bits, &value, 4);
  return I32(bits);
}

ScriptAssembler& ScriptAssembler::String(const char* text) {
  const std::size_t length = std::strlen(text) + 1;
  m_code.insert(m_code.end(), text, text + length);
  if (length & 1) m_code.push_back(0);
  return *this;
}

ScriptAssembler& ScriptAssembler::VarRef(const char* object, const char* variable) {
  const std::size_t a = std::strlen(object) + 1;
  const std::size_t b = std::strlen(variable) + 1;
  m_code.insert(m_code.end(), object, object + a);
  m_code.insert(m_code.end(), variable, variable + b);
  // The pair is padded as a whole, not name by name: "a" and "bc" take 2 + 3 bytes and one zero.
  if ((a + b) & 1) m_code.push_back(0);
  return *this;
}

ScriptAssembler& ScriptAssembler::Branch(std::uint16_t opcode, const std::string& label) {
  Word(opcode);
  // Recorded after the opcode, so the offset is that of the operand, from which the distance is
  // measured.
  m_fixups.emplace_back(Offset(), label);
  return Word(0);
}

ScriptAssembler& ScriptAssembler::Call(std::uint16_t id, std::int16_t count, bool reentrant) {
  Word(static_cast<std::uint16_t>(id | (reentrant ? 0x8000 : 0)));
  return Word(static_cast<std::uint16_t>(count));
}

ScriptAssembler& ScriptAssembler::Label(const std::string& label) {
  // Placing a name again moves it, and earlier branches to it follow.
  m_labels[label] = Offset();
  return *this;
}

std::vector<unsigned char> ScriptAssembler::Finish() {
  for (const auto& [at, label] : m_fixups) {
    const auto found = m_labels.find(label);
    if (found == m_labels.end()) throw std::runtime_error("undefined label " + label);
    // Backward distances wrap to 16-bit two's complement: operand at 10, label at 4 gives -6,
    // stored as 0xFFFA.
    const auto relative = static_cast<std::uint16_t>(found->second - at);
    m_code[at] = static_cast<unsigned char>(relative);
    m_code[at + 1] = static_cast<unsigned char>(relative >> 8);
  }
  return m_code;
}
