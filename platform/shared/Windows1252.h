#pragma once
// The program's 8-bit texts are Windows-1252; the desktop speaks UTF-8.

#include <string>
#include <string_view>

namespace platform {

/// Conversions between Windows-1252 bytes and UTF-8.
class Windows1252 {
 public:
  /// Every byte becomes its character; the five codes Windows-1252 leaves
  /// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the
  /// same number, as Windows converts them.
  static std::string ToUtf8(std::string_view bytes);

  /// Each character becomes its byte; a character outside Windows-1252, and
  /// each malformed UTF-8 sequence, becomes '?'.
  static std::string FromUtf8(std::string_view utf8);
};

}  // namespace platform
