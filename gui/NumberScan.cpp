/*
 * Reads numbers from the front of a null-terminated text in the manner of scanf. Each scan works
 * on a copy of the caller's pointer and moves the original past the number only on success; on
 * failure both pointer and result stay as they were. Integers are read as sign and magnitude in 64
 * bits and then held to their range, while floating-point numbers are measured by hand and
 * converted by std::from_chars.
 */
#include "gui/NumberScan.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace Gui {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Any other character, the terminator included, gives 99, which is above every base in use and so
// ends a run of digits.
std::int32_t DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// Reads digits of `base` from `p`, saturating at `limit`; the number of
// digits taken.
std::uint32_t ReadDigits(const char*& p, std::uint32_t base, std::uint64_t limit, std::uint64_t& value) {
  std::uint32_t count = 0;
  value = 0;
  while (DigitValue(*p) < static_cast<std::int32_t>(base)) {
    // Cannot overflow: the value is at most limit + 1, just past 2^32, before it is multiplied by
    // a base of 16 or less.
    value = value * base + static_cast<std::uint64_t>(DigitValue(*p));
    if (value > limit) value = limit + 1;  // stays saturated from here
    ++p;
    ++count;
  }
  return count;
}

// Sign and magnitude of an integer in `base` (0: as "%i" chooses); the
// magnitude saturates just past 2^32.
bool ReadInteger(const char*& text, std::uint32_t base, bool& negative, std::uint64_t& magnitude) {
  const char* p = text;
  negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  constexpr std::uint64_t kLimit = 0x100000000ull;
  if (base == 0) {
    // "0x" is a prefix only when a hex digit follows. For "0xg" the next branch reads the "0" in
    // base 8 and leaves the text at "xg".
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
      p += 2;
      base = 16;
    } else if (p[0] == '0') {
      // The zero is not skipped, so it counts as a digit and a lone "0" is valid; "010" gives 8.
      base = 8;
    } else {
      base = 10;
    }
  }
  if (ReadDigits(p, base, kLimit, magnitude) == 0) return false;
  text = p;
  return true;
}

// A sign and magnitude held to the 32-bit signed range.
std::int32_t Saturated(bool negative, std::uint64_t magnitude) {
  if (negative) {
    // The lowest value gets its own case because 2147483648 does not fit a positive int32 that
    // could be negated.
    return magnitude >= 0x80000000ull ? std::numeric_limits<std::int32_t>::min()
                                      : -static_cast<std::int32_t>(magnitude);
  }
  return magnitude > 0x7FFFFFFFull ? std::numeric_limits<std::int32_t>::max()
                                   : static_cast<std::int32_t>(magnitude);
}

}  // namespace

void NumberScan::SkipBlanks(const char*& text) {
  while (IsBlank(*text)) ++text;
}

// Skips no blanks. The character must not be the terminator, as a match would step past the end of
// the text.
bool NumberScan::Expect(const char*& text, char c) {
  if (*text != c) return false;
  ++text;
  return true;
}

// Base 0 lets the prefix choose, so "0x10" gives 16 and "-010" gives -8.
bool NumberScan::ScanInt(const char*& text, std::int32_t& out) {
  const char* p = text;
  SkipBlanks(p);
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (!ReadInteger(p, 0, negative, magnitude)) return false;
  out = Saturated(negative, magnitude);
  text = p;
  return true;
}

bool NumberScan::ScanUInt(const char*& text, std::uint32_t& out) {
  const char* p = text;
  SkipBlanks(p);
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (!ReadInteger(p, 10, negative, magnitude)) return false;
  const std::uint32_t value = magnitude > 0xFFFFFFFFull ? std::numeric_limits<std::uint32_t>::max()
                                                        : static_cast<std::uint32_t>(magnitude);
  // A minus sign wraps around instead of failing: "-1" gives 4294967295.
  out = negative ? 0u - value : value;
  text = p;
  return true;
}

// Unlike ScanInt, it skips no blanks and takes leading zeros as decimal: " 5" fails and "010"
// gives 10.
bool NumberScan::ScanDecimal(const char*& text, std::int32_t& out) {
  const char* p = text;
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (!ReadInteger(p, 10, negative, magnitude)) return false;
  out = Saturated(negative, magnitude);
  text = p;
  return true;
}

namespace {

template <typename Real>
bool ScanReal(const char*& text, Real& out) {
  const char* p = text;
  NumberScan::SkipBlanks(p);
  bool negative = false;
  // The sign is taken off here because std::from_chars accepts no leading plus; it is put back at
  // the end.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // The extent of the number: digits, fraction, exponent (or a word).
  const char* start = p;
  const char* end = p;
  // Counts digits on both sides of the point, so "5." and ".5" are numbers and a lone "." is not.
  std::uint32_t mantissaDigits = 0;
  while (*end >= '0' && *end <= '9') ++end, ++mantissaDigits;
  if (*end == '.') {
    ++end;
    while (*end >= '0' && *end <= '9') ++end, ++mantissaDigits;
  }
  if (mantissaDigits == 0) {
    // inf, infinity, nan
    auto matches = [](const char* s, const char* word) {
      for (; *word; ++s, ++word) {
        const char c = (*s >= 'A' && *s <= 'Z') ? static_cast<char>(*s - 'A' + 'a') : *s;
        if (c != *word) return false;
      }
      return true;
    };
    // The longer word is tried first; otherwise "infinity" would match "inf" and leave "inity"
    // unread.
    if (matches(start, "infinity")) {
      end = start + 8;
      out = negative ? -std::numeric_limits<Real>::infinity() : std::numeric_limits<Real>::infinity();
    } else if (matches(start, "inf")) {
      end = start + 3;
      out = negative ? -std::numeric_limits<Real>::infinity() : std::numeric_limits<Real>::infinity();
    } else if (matches(start, "nan")) {
      end = start + 3;
      out = std::numeric_limits<Real>::quiet_NaN();
    } else {
      return false;
    }
    text = end;
    return true;
  }
  if (*end == 'e' || *end == 'E') {
    const char* e = end + 1;
    if (*e == '+' || *e == '-') ++e;
    // The exponent belongs to the number only if it has a digit: "2e+x" gives 2 and leaves the
    // text at "e+x".
    if (*e >= '0' && *e <= '9') {
      while (*e >= '0' && *e <= '9') ++e;
      end = e;
    }
  }
  Real value = 0;
  const std::from_chars_result result = std::from_chars(start, end, value, std::chars_format::general);
  // std::from_chars leaves the value unchanged for both overflow and underflow, so the two must be
  // told apart here.
  if (result.ec == std::errc::result_out_of_range) {
    // Too large saturates, too small is zero: tell them by a decimal
    // exponent estimate of the text.
    std::int64_t exponent = 0;
    const char* q = start;
    bool seenNonZero = false;
    std::int64_t leading = 0;
    // `leading` places the first nonzero digit relative to the point: "123" gives 3, "0.5" gives 0
    // and "0.001" gives -2.
    for (; (*q >= '0' && *q <= '9'); ++q) {
      if (*q != '0') seenNonZero = true;
      if (seenNonZero) ++leading;
    }
    if (*q == '.') {
      ++q;
      for (; *q >= '0' && *q <= '9'; ++q) {
        if (!seenNonZero) {
          --leading;
          if (*q != '0') {
            seenNonZero = true;
            ++leading;
          }
        }
      }
    }
    if (*q == 'e' || *q == 'E') {
      const char* e = q + 1;
      bool expNegative = false;
      // Stops adding digits once the exponent reaches 100000, so a long one cannot overflow and
      // its sign still decides.
      if (*e == '+' || *e == '-') expNegative = *e++ == '-';
      while (*e >= '0' && *e <= '9' && exponent < 100000) exponent = exponent * 10 + (*e++ - '0');
      if (expNegative) exponent = -exponent;
    }
    // For a float, "1e50" gives 1 + 50 = 51 and becomes the largest finite value, while "1e-50"
    // gives 1 - 50 = -49 and becomes zero.
    value = leading + exponent > 0 ? std::numeric_limits<Real>::max() : Real(0);
  }
  out = negative ? -value : value;
  text = result.ptr == end || result.ec == std::errc::result_out_of_range ? end : result.ptr;
  return true;
}

}  // namespace

// The range is that of the target type: "1e50" saturates here but is an ordinary value for
// ScanDouble.
bool NumberScan::ScanFloat(const char*& text, float& out) {
  return ScanReal(text, out);
}

bool NumberScan::ScanDouble(const char*& text, double& out) {
  return ScanReal(text, out);
}

}  // namespace Gui
