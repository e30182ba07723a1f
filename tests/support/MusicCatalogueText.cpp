/*
 * Writes music catalogue and list objects as named-data text. The two array writers give a header
 * line with the element count and then one indexed line per value, and MusicCatalogueText joins
 * their output into object blocks.
 */
#include "tests/support/MusicCatalogueText.h"

#include "tests/support/GameLogicWorld.h"

std::string NamedDataTexts(const char* name, const std::vector<std::string>& texts) {
  std::string out = "\tS[" + std::to_string(texts.size()) + "]:\t" + name + "\r\n";
  for (std::size_t i = 0; i < texts.size(); ++i)
    out += "\t\t[" + std::to_string(i) + "] = \"" + texts[i] + "\"\r\n";
  return out;
}

// Values are written unquoted and exactly as given, so "6.0" keeps its decimal; `type` is the
// letter before the count.
std::string NamedDataNumbers(const char* type, const char* name, const std::vector<std::string>& values) {
  std::string out = std::string("\t") + type + "[" + std::to_string(values.size()) + "]:\t" + name + "\r\n";
  for (std::size_t i = 0; i < values.size(); ++i)
    out += "\t\t[" + std::to_string(i) + "] = " + values[i] + "\r\n";
  return out;
}

std::string MusicCatalogueText(int shortBy) {
  std::vector<std::string> files = {"calm.mp3", "rain.mp3", "bells.mp3"};
  // A `shortBy` of 1 leaves two file names for three tags, so "bells" has none. More than 3 would
  // wrap the unsigned subtraction to a huge size.
  files.resize(files.size() - static_cast<std::size_t>(shortBy));
  return GameObjectBlock("music", NamedDataTexts("music_tags", {"calm", "rain", "bells"}) +
                                      NamedDataTexts("music_filenames", files) +
                                      NamedDataNumbers("I", "music_num_layers", {"1", "2", "1"})) +
         GameObjectBlock("aml_three", NamedDataTexts("tags", {"CALM", "rain", "bells"}) +
                                          NamedDataNumbers("F", "attenuations", {"0.0", "6.0", "0.0"})) +
         GameObjectBlock("aml_one",
                         NamedDataTexts("tags", {"rain"}) + NamedDataNumbers("F", "attenuations", {"3.0"}));
}
