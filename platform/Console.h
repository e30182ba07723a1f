#pragma once
// The program's text console.

#include <cstdint>
#include <string_view>

namespace platform {

/// A text console with colours, for the framework's debug console. Colours
/// are 4-bit values: bit 0 red, bit 1 green, bit 2 blue, bit 3 bright (so 7 is
/// grey, 15 white, 0 black). Main thread only.
class Console {
 public:
  virtual ~Console() = default;

  /// Makes the console ready on first use; text then comes out grey (7) on
  /// black (0). False when there is no console to write to.
  virtual bool Open() = 0;

  /// Colours for the text written from now on.
  virtual void SetColours(uint8_t foreground, uint8_t background) = 0;

  /// Writes the text as it is; false when it could not be written whole.
  virtual bool Write(std::string_view text) = 0;
};

}  // namespace platform
