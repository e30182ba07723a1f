#pragma once
// Reads numbers out of the GUI's data texts the way the C library's scanning
// formats do, without the C library and its locale.

#include <cstdint>

namespace Gui {

/// Each reader starts at `text`, moves `text` past what it took and gives
/// whether a number was read; without one the target and `text` are left
/// alone. Numbers beyond the target type saturate at its limits. Nothing
/// reads past the terminator.
class NumberScan {
 public:
  /// "%i": blanks skipped, an optional sign, then "0x" or "0X" and hex
  /// digits, a leading 0 and octal digits, or decimal digits.
  static bool ScanInt(const char*& text, std::int32_t& out);
  /// "%u": blanks skipped, an optional sign and decimal digits; a negative
  /// number wraps around.
  static bool ScanUInt(const char*& text, std::uint32_t& out);
  /// "%f": blanks skipped, an optional sign, digits with an optional
  /// fraction and exponent, or "inf", "infinity" and "nan" in any case.
  static bool ScanFloat(const char*& text, float& out);
  /// The same in double precision.
  static bool ScanDouble(const char*& text, double& out);
  /// A plain decimal integer: an optional sign and decimal digits, no blanks
  /// skipped.
  static bool ScanDecimal(const char*& text, std::int32_t& out);
  /// Skips blanks (space, tab, line feed, vertical tab, form feed, carriage
  /// return).
  static void SkipBlanks(const char*& text);
  /// Expects `c` at `text` and steps over it.
  static bool Expect(const char*& text, char c);
};

}  // namespace Gui
