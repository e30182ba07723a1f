#pragma once
// The text options screen of the front end.

#include <cstdint>

/// The text options screen: the language the player chose for texts and
/// movies. Main thread only.
class ZORFrontEndText {
 public:
  /// The chosen language, 0 to 4; below 0 while none is chosen (the
  /// platform's language holds then).
  static std::int32_t GetChosenLanguage() { return ms_chosenLanguage; }
  static void SetChosenLanguage(std::int32_t language) { ms_chosenLanguage = language; }

 private:
  static inline std::int32_t ms_chosenLanguage = -1;
};
