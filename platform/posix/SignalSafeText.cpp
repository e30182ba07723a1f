/*
 * Formats text and numbers into a caller's buffer using only stack storage. The number functions
 * build their digits locally and pass them to the Append that takes a length, the one place that
 * cuts text to the room left, records the cut and writes the terminator. Fixed-point output takes
 * a double apart into its bits and computes with a large integer, so rounding is exact and needs
 * no floating-point arithmetic.
 */
#include "platform/posix/SignalSafeText.h"

#include <bit>
#include <cstring>

namespace platform {

namespace {

// An unsigned integer of up to 1,280 bits, enough for any double times 10^9:
// 2^1024 * 10^9 < 2^1054. Little-endian 32-bit limbs on the stack.
class BigUnsigned {
 public:
  static constexpr int kLimbs = 40;

  explicit BigUnsigned(std::uint64_t value) {
    m_limbs[0] = static_cast<std::uint32_t>(value);
    m_limbs[1] = static_cast<std::uint32_t>(value >> 32);
    m_used = m_limbs[1] ? 2 : (m_limbs[0] ? 1 : 0);
  }

  bool IsZero() const { return m_used == 0; }

  void Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < m_used; ++i) {
      // The largest product plus carry is below 2^64, so this cannot overflow.
      const std::uint64_t product = static_cast<std::uint64_t>(m_limbs[i]) * factor + carry;
      m_limbs[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry && m_used < kLimbs) m_limbs[m_used++] = static_cast<std::uint32_t>(carry);
    Trim();
  }

  void ShiftLeft(int bits) {
    const int limbShift = bits / 32;
    const int bitShift = bits % 32;
    if (m_used == 0) return;
    int newUsed = m_used + limbShift + 1;
    if (newUsed > kLimbs) newUsed = kLimbs;
    // Works in place from the top down, because each limb is built from limbs at or below it that
    // must still hold their old values.
    for (int i = newUsed - 1; i >= 0; --i) {
      const int source = i - limbShift;
      std::uint32_t high = (source >= 0 && source < m_used) ? m_limbs[source] : 0;
      std::uint32_t low = (source - 1 >= 0 && source - 1 < m_used) ? m_limbs[source - 1] : 0;
      // A zero bit shift is handled apart, since shifting a 32-bit value by 32 is undefined.
      m_limbs[i] = bitShift ? ((high << bitShift) | (low >> (32 - bitShift))) : high;
    }
    m_used = newUsed;
    Trim();
  }

  bool Bit(int index) const {
    const int limb = index / 32;
    if (index < 0 || limb >= m_used) return false;
    return (m_limbs[limb] >> (index % 32)) & 1u;
  }

  // True when any bit below `index` is set.
  bool AnyBitBelow(int index) const {
    for (int limb = 0; limb < m_used && limb * 32 < index; ++limb) {
      std::uint32_t word = m_limbs[limb];
      const int top = index - limb * 32;
      if (top < 32) word &= (1u << top) - 1u;
      if (word) return true;
    }
    return false;
  }

  void ShiftRight(int bits) {
    const int limbShift = bits / 32;
    const int bitShift = bits % 32;
    if (limbShift >= m_used) {
      m_used = 0;
      return;
    }
    const int newUsed = m_used - limbShift;
    // Goes upward, the reverse of ShiftLeft, since each limb now takes its bits from limbs at or
    // above it.
    for (int i = 0; i < newUsed; ++i) {
      const std::uint32_t low = m_limbs[i + limbShift];
      const std::uint32_t high = (i + limbShift + 1 < m_used) ? m_limbs[i + limbShift + 1] : 0;
      m_limbs[i] = bitShift ? ((low >> bitShift) | (high << (32 - bitShift))) : low;
    }
    m_used = newUsed;
    Trim();
  }

  // The carry moves on only while a limb wraps to zero. A zero value has no limbs in use and
  // becomes 1 through the last line.
  void AddOne() {
    for (int i = 0; i < m_used; ++i) {
      if (++m_limbs[i] != 0) return;
    }
    if (m_used < kLimbs) m_limbs[m_used++] = 1;
  }

  // Divides by `divisor` and returns the remainder.
  std::uint32_t DivideWithRemainder(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = m_used - 1; i >= 0; --i) {
      // Long division from the top limb. The remainder stays below the divisor, so each quotient
      // fits in 32 bits.
      const std::uint64_t current = (remainder << 32) | m_limbs[i];
      m_limbs[i] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
  }

 private:
  void Trim() {
    while (m_used > 0 && m_limbs[m_used - 1] == 0) --m_used;
  }

  std::uint32_t m_limbs[kLimbs] = {};
  // Limbs in use, the highest one non-zero; 0 means the value zero. Limbs above this count can
  // hold leftovers, so reads must be bounded by it. Trim restores the rule after an operation.
  int m_used = 0;
};

constexpr char kLowerDigits[] = "0123456789abcdef";
constexpr char kUpperDigits[] = "0123456789ABCDEF";

}  // namespace

SignalSafeText::SignalSafeText(char* buffer, std::size_t capacity)
    : m_pBuffer(buffer), m_uCapacity(capacity) {
  // The pointer is kept, so the buffer must outlive this object. With capacity 0 it is not written
  // here.
  if (m_uCapacity > 0) m_pBuffer[0] = '\0';
}

void SignalSafeText::Clear() {
  m_uLength = 0;
  m_bTruncated = false;
  if (m_uCapacity > 0) m_pBuffer[0] = '\0';
}

SignalSafeText& SignalSafeText::Append(const char* text) {
  if (!text) return *this;
  return Append(text, std::strlen(text));
}

SignalSafeText& SignalSafeText::Append(const char* text, std::size_t length) {
  if (!text || length == 0) return *this;
  std::size_t room = Remaining();
  // Text that does not fit is cut, not refused: what fits is kept and the flag records the loss
  // until Clear resets it.
  if (length > room) {
    length = room;
    m_bTruncated = true;
  }
  std::memcpy(m_pBuffer + m_uLength, text, length);
  m_uLength += length;
  // Relies on Remaining leaving one byte free for the terminator.
  if (m_uCapacity > 0) m_pBuffer[m_uLength] = '\0';
  return *this;
}

SignalSafeText& SignalSafeText::AppendChar(char c) {
  return Append(&c, 1);
}

SignalSafeText& SignalSafeText::AppendRepeated(char c, std::size_t count) {
  char chunk[64];
  std::memset(chunk, c, sizeof chunk);
  // 150 characters go out as 64, 64 and 22.
  while (count > 0) {
    const std::size_t part = count < sizeof chunk ? count : sizeof chunk;
    Append(chunk, part);
    count -= part;
  }
  return *this;
}

SignalSafeText& SignalSafeText::AppendUnsigned(std::uint64_t value, unsigned minDigits) {
  char digits[24];
  int count = 0;
  // Runs at least once, so 0 gives one digit. Digits come out lowest first and are reversed below.
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  char out[48];
  std::size_t length = 0;
  // 7 with three digits gives "007". At most 24 zeros are added, which with the 20 digits of the
  // largest value still fits `out`.
  for (unsigned pad = static_cast<unsigned>(count); pad < minDigits && length < 24; ++pad)
    out[length++] = '0';
  while (count > 0) out[length++] = digits[--count];
  return Append(out, length);
}

SignalSafeText& SignalSafeText::AppendSigned(std::int64_t value) {
  if (value < 0) {
    AppendChar('-');
    // Negating as unsigned also works for the lowest value, whose magnitude, 2^63, has no signed
    // form.
    return AppendUnsigned(0u - static_cast<std::uint64_t>(value));
  }
  return AppendUnsigned(static_cast<std::uint64_t>(value));
}

SignalSafeText& SignalSafeText::AppendHex(std::uint64_t value, unsigned minDigits, bool upperCase) {
  const char* table = upperCase ? kUpperDigits : kLowerDigits;
  char digits[16];
  int count = 0;
  do {
    digits[count++] = table[value & 0xF];
    value >>= 4;
  } while (value != 0);
  char out[40];
  std::size_t length = 0;
  // The same padding limit: 24 zeros and 16 digits fill `out` exactly.
  for (unsigned pad = static_cast<unsigned>(count); pad < minDigits && length < 24; ++pad)
    out[length++] = '0';
  while (count > 0) out[length++] = digits[--count];
  return Append(out, length);
}

SignalSafeText& SignalSafeText::AppendFixed(double value, unsigned decimals) {
  // BigUnsigned is sized for a factor of at most 10^9.
  if (decimals > 9) decimals = 9;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int exponentField = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponentField == 0x7FF) {
    if (negative) AppendChar('-');
    return Append(fraction ? "nan" : "inf");
  }

  // value = mantissa * 2^exponent exactly.
  std::uint64_t mantissa = fraction;
  // Zero and subnormal values have no implied leading bit and share this exponent. For the others
  // the bit is added, and 1075 is the bias 1023 plus the 52 fraction bits.
  int exponent = -1074;
  if (exponentField != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = exponentField - 1075;
  }

  // scaled = round(value * 10^decimals), ties to even.
  BigUnsigned scaled(mantissa);
  // Scaling first moves the wanted decimals into the integer part, so the shift drops only what
  // must be rounded away.
  for (unsigned i = 0; i < decimals; ++i) scaled.Multiply(10);
  if (exponent >= 0) {
    scaled.ShiftLeft(exponent);
  } else {
    const int shift = -exponent;
    // Both tests must precede the shift, which discards these bits. With no decimals, 2.5 is 5 *
    // 2^50 * 2^-51: bit 50 is set with nothing below it, the quotient 2 is even and stays 2, while
    // 3.5 becomes 4.
    const bool half = scaled.Bit(shift - 1);
    const bool belowHalf = scaled.AnyBitBelow(shift - 1);
    scaled.ShiftRight(shift);
    if (half && (belowHalf || scaled.Bit(0))) scaled.AddOne();
  }

  // Decimal digits, least significant first.
  char digits[400];
  int count = 0;
  // Takes nine digits per division. The largest double has 309 integer digits, 318 with nine
  // decimals, so 400 are enough.
  while (!scaled.IsZero() && count + 9 <= static_cast<int>(sizeof digits)) {
    std::uint32_t chunk = scaled.DivideWithRemainder(1000000000u);
    // Only the top chunk drops its leading zeros; lower ones must keep them, or 1000000005 would
    // print as 15.
    const bool last = scaled.IsZero();
    for (int i = 0; i < 9; ++i) {
      digits[count++] = static_cast<char>('0' + chunk % 10);
      chunk /= 10;
      if (last && chunk == 0) break;
    }
  }
  while (count < static_cast<int>(decimals) + 1) digits[count++] = '0';

  // The sign comes from the bit, so -0.001 with two decimals prints "-0.00".
  if (negative) AppendChar('-');
  // The zeros added above guarantee a digit before the point: 0.05 with two decimals is scaled to
  // 5, padded to 005 and printed as "0.05".
  for (int i = count - 1; i >= 0; --i) {
    AppendChar(digits[i]);
    if (i == static_cast<int>(decimals) && decimals > 0) AppendChar('.');
  }
  return *this;
}

}  // namespace platform
