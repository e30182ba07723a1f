/*
 * Collects characters and their keys through chained calls and writes them as nested elements in
 * Build. Speed and Viseme add to the character started last, so the order of calls decides where a
 * key lands.
 */
#include "tests/support/CharacterConstantsWriter.h"

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

std::string Group(const char* name, const Keys& keys) {
  if (keys.empty()) return {};
  std::string out = std::string("  <") + name + ">\n";
  // Keys and text are not escaped: a `<` in them becomes markup. Repeated keys are all written, in
  // the order added.
  for (const auto& [key, text] : keys) out += "   <" + key + ">" + text + "</" + key + ">\n";
  return out + "  </" + name + ">\n";
}

}  // namespace

CharacterConstantsWriter& CharacterConstantsWriter::Character(const std::string& name) {
  m_characters.push_back({name, {}, {}});
  return *this;
}

CharacterConstantsWriter& CharacterConstantsWriter::Speed(const std::string& key, const std::string& text) {
  // A key given before any character starts one named "default".
  if (m_characters.empty()) Character("default");
  m_characters.back().speeds.emplace_back(key, text);
  return *this;
}

CharacterConstantsWriter& CharacterConstantsWriter::Viseme(const std::string& key, const std::string& text) {
  if (m_characters.empty()) Character("default");
  m_characters.back().visemes.emplace_back(key, text);
  return *this;
}

CharacterConstantsWriter& CharacterConstantsWriter::Root(const std::string& name) {
  // The name is read only in Build, so this may be called at any point before it.
  m_root = name;
  return *this;
}

std::string CharacterConstantsWriter::Build() const {
  std::string out = "<?xml version=\"1.0\"?>\n<" + m_root + ">\n";
  for (const CharacterElement& character : m_characters) {
    out += " <" + character.name + ">\n";
    out += Group("AnimSpeeds", character.speeds);
    out += Group("VisemeWeights", character.visemes);
    out += " </" + character.name + ">\n";
  }
  return out + "</" + m_root + ">\n";
}
