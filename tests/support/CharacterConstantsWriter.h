#pragma once
// Writes character constants files in tests, fuzz seeds and benchmarks.

#include <string>
#include <utility>
#include <vector>

/// Lays out a character constants document: a root element holding one
/// element per character, each with its "AnimSpeeds" and "VisemeWeights"
/// groups (a group without keys is left out) and one element per key whose
/// text is written exactly as given.
class CharacterConstantsWriter {
 public:
  /// Starts the next character element.
  CharacterConstantsWriter& Character(const std::string& name);
  /// A key of the current character's "AnimSpeeds" group.
  CharacterConstantsWriter& Speed(const std::string& key, const std::string& text);
  /// A key of the current character's "VisemeWeights" group.
  CharacterConstantsWriter& Viseme(const std::string& key, const std::string& text);
  /// The root element's name ("CharacterConstants" unless set).
  CharacterConstantsWriter& Root(const std::string& name);

  std::string Build() const;

 private:
  struct CharacterElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> speeds;
    std::vector<std::pair<std::string, std::string>> visemes;
  };
  std::string m_root = "CharacterConstants";
  std::vector<CharacterElement> m_characters;
};
