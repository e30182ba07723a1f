#pragma once
// Named-data text of the music catalogue and music lists, for the tests of
// the background music.

#include <string>
#include <vector>

/// "\tS[n]:\tname" and its elements.
std::string NamedDataTexts(const char* name, const std::vector<std::string>& texts);
/// "\t<type>[n]:\tname" and its elements, written as given.
std::string NamedDataNumbers(const char* type, const char* name, const std::vector<std::string>& values);
/// The catalogue object "music" with the tracks "calm" (1 layer), "rain" (2)
/// and "bells" (1), its file array `shortBy` shorter, and the lists
/// "aml_three" ("CALM", "rain", "bells" at 0, 6 and 0 dB) and "aml_one"
/// ("rain" at 3 dB).
std::string MusicCatalogueText(int shortBy = 0);
