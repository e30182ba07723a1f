#pragma once
// The program's 16-bit texts are UTF-16 (`char16_t`); the desktop speaks UTF-8.

#include <string>
#include <string_view>

namespace platform {

/// Conversion of UTF-16 texts for the desktop.
class Utf16 {
 public:
  /// The UTF-8 form of a UTF-16 text. A surrogate without its partner becomes
  /// U+FFFD, so every input gives valid UTF-8.
  static std::string ToUtf8(std::u16string_view text);

  /// The UTF-8 form of a zero-terminated UTF-16 text; null gives "".
  static std::string ToUtf8(const char16_t* text);
};

}  // namespace platform
