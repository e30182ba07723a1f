/*
 * Compares the formatter's output with known texts. For fixed-point numbers the reference is the C
 * library itself: Fixed and LibraryFixed format the same value, and the two strings must be equal.
 * The other appenders write into a 16-byte buffer and are checked against literals, so that both
 * padding and the cut at the end show up.
 */
#include "platform/posix/SignalSafeText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace platform {
namespace {

std::string Fixed(double value, unsigned decimals) {
  char buffer[512];
  SignalSafeText text(buffer, sizeof buffer);
  text.AppendFixed(value, decimals);
  return text.Text();
}

// The 512 bytes are enough for the longest case here: the largest negative double with six
// decimals takes a sign, 309 digits, the point and 6 digits, 317 characters.
std::string LibraryFixed(double value, unsigned decimals) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(decimals), value);
  return buffer;
}

TEST(SignalSafeTextTest, FixedPointMatchesTheCLibraryExactly) {
  const double values[] = {0.0,
                           -0.0,
                           1.5,
                           -2.25,
                           0.5,
                           1.5e-7,
                           2.5e-7,  // a tie at the sixth decimal after scaling rounds to even
                           0.0000005,
                           0.1,
                           123456789.125,
                           1e22,
                           1.7976931348623157e308,
                           -1.7976931348623157e308,
                           4.9406564584124654e-324,
                           2.2250738585072014e-308,
                           9.9999995,
                           999999.9999995,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::quiet_NaN()};
  for (double value : values) {
    for (unsigned decimals : {0u, 3u, 6u}) {
      EXPECT_EQ(Fixed(value, decimals), LibraryFixed(value, decimals)) << value << " " << decimals;
    }
  }
  // A spread of bit patterns over every exponent.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  // The multiplication wraps modulo 2^64 and the start value is fixed, so every run tests the same
  // sequence and a failure can be repeated.
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double value = std::bit_cast<double>(state);
    EXPECT_EQ(Fixed(value, 6), LibraryFixed(value, 6)) << std::hex << state;
    // The shift leaves 24 bits, so dividing by 2048 is exact and real ties occur: 128 / 2048 =
    // 0.0625 lies halfway between 0.062 and 0.063, and the even digit gives 0.062.
    const double halves = static_cast<double>(static_cast<std::int64_t>(state >> 40)) / 2048.0;
    EXPECT_EQ(Fixed(halves, 3), LibraryFixed(halves, 3)) << halves;
  }
}

TEST(SignalSafeTextTest, NumbersAndTextsAreCutAtTheBuffersEnd) {
  char buffer[16];
  SignalSafeText text(buffer, sizeof buffer);
  // The pieces take 2 + 1 + 8 + 1 + 3 = 15 characters, which with the terminator fill the buffer
  // without a cut.
  text.AppendUnsigned(7, 2)
      .AppendChar(':')
      .AppendHex(0xC0000005u, 8, false)
      .AppendChar(' ')
      .AppendSigned(-42);
  EXPECT_STREQ(buffer, "07:c0000005 -42");
  EXPECT_EQ(text.Length(), 15u);
  EXPECT_FALSE(text.Truncated());
  text.Append("more");
  EXPECT_TRUE(text.Truncated());
  EXPECT_STREQ(buffer, "07:c0000005 -42");
  EXPECT_EQ(text.Remaining(), 0u);

  text.Clear();
  text.AppendHex(0xFFFFFFFFFFFFFFFFull, 16, true);
  EXPECT_STREQ(buffer, "FFFFFFFFFFFFFFF");
  text.Clear();
  text.AppendHex(0xAB, 4, true).AppendHex(0, 1, false).AppendUnsigned(5, 3);
  EXPECT_STREQ(buffer, "00AB0005");
  text.Clear();
  text.AppendRepeated('*', 40);
  EXPECT_EQ(std::string(buffer), std::string(15, '*'));
  text.Clear();
  // Of the 20 digits the first 15 stay: a cut loses the end of a number, not its beginning.
  text.AppendUnsigned(18446744073709551615ull).Append(nullptr);
  EXPECT_STREQ(buffer, "184467440737095");

  char single[1];
  SignalSafeText empty(single, sizeof single);
  empty.Append("x");
  EXPECT_STREQ(single, "");
}

}  // namespace
}  // namespace platform
