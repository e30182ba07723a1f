#pragma once
// Text formatting that may run inside a signal handler: no allocation, no
// locale, no lock, nothing but writes into a buffer the caller owns.

#include <cstddef>
#include <cstdint>

namespace platform {

/// Appends text and numbers to a fixed buffer, never past its end: what does
/// not fit is cut, and the text always ends with a zero byte (for a capacity
/// of at least 1). Safe to use in a signal handler. One thread at a time.
class SignalSafeText {
 public:
  /// Writes into `buffer`, which holds `capacity` bytes including the
  /// terminator; the text starts empty.
  SignalSafeText(char* buffer, std::size_t capacity);

  /// Empties the text.
  void Clear();

  /// Appends a zero-ended text; null appends nothing.
  SignalSafeText& Append(const char* text);
  /// Appends `length` bytes (zero bytes included).
  SignalSafeText& Append(const char* text, std::size_t length);
  SignalSafeText& AppendChar(char c);
  /// Appends `count` copies of `c`.
  SignalSafeText& AppendRepeated(char c, std::size_t count);
  /// Decimal, padded with zeros to at least `minDigits` digits ("%02u").
  SignalSafeText& AppendUnsigned(std::uint64_t value, unsigned minDigits = 1);
  /// Decimal with a '-' for negative values ("%d").
  SignalSafeText& AppendSigned(std::int64_t value);
  /// Hexadecimal without prefix, padded with zeros to at least `minDigits`
  /// digits, in upper or lower case ("%08X", "%016llx").
  SignalSafeText& AppendHex(std::uint64_t value, unsigned minDigits, bool upperCase);
  /// The value with `decimals` digits after the point (at most 9), exactly
  /// as the C library's "%.*f" writes it: correctly rounded, ties to even,
  /// "inf", "nan" and their negative forms.
  SignalSafeText& AppendFixed(double value, unsigned decimals);

  const char* Text() const { return m_pBuffer; }
  std::size_t Length() const { return m_uLength; }
  /// Bytes that can still be appended.
  std::size_t Remaining() const { return m_uCapacity == 0 ? 0 : m_uCapacity - 1 - m_uLength; }
  /// True once something had to be cut.
  bool Truncated() const { return m_bTruncated; }

 private:
  char* m_pBuffer;
  std::size_t m_uCapacity;
  std::size_t m_uLength = 0;
  bool m_bTruncated = false;
};

}  // namespace platform
