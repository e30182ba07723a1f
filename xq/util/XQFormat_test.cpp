/*
 * Compares formatter results with literal texts, covering the directives, the cut at several
 * capacities and the 16-bit form. Table entries go through Formatted, which also checks the
 * returned length against the text written.
 */
#include "xq/util/XQFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Formats into a roomy buffer; the result must agree with the text written.
template <typename... Args>
std::string Formatted(const char* format, Args... args) {
  // Results must stay under 64 characters, or they are cut.
  char out[64];
  const std::size_t length = XQFormat(out, sizeof out, format, args...);
  EXPECT_EQ(length, std::string(out).size()) << format;
  return out;
}

TEST(XQFormatTest, FormatsTable) {
  // The %c entry passes 90 + 256 = 346, whose low byte is 90 again, the letter Z.
  struct Case {
    std::string got;
    const char* want;
  } cases[] = {
      {Formatted("%d%%", -5), "-5%"},
      {Formatted("%u", 4000000000u), "4000000000"},
      {Formatted("%x[%d]", 7, 8), "[8]"},  // %x takes the 7 and writes nothing
      {Formatted("%d", -2147483647 - 1), "-2147483648"},
      {Formatted("%d|%u|%d", 0, 0u, 10), "0|0|10"},
      {Formatted("<%s><%c>", "name", 'Z' + 256), "<name><Z>"},
      {Formatted("%5d", 3), "d"},  // no width: the '5' takes the 3
      {Formatted("%s|", static_cast<const char*>(nullptr)), "|"},
      {Formatted("end%"), "end"},
      {Formatted(""), ""},
      {Formatted(nullptr), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(XQFormatTest, CutsAtCapacity) {
  char out[6] = "zzzzz";
  // Six bytes hold five characters and the terminator, so the cut falls inside the %s text.
  EXPECT_EQ(XQFormat(out, sizeof out, "%s=%d", "long name", 12345), 5u);
  EXPECT_STREQ(out, "long ");
  EXPECT_EQ(XQFormat(out, 4, "%u", 4000000000u), 3u);
  EXPECT_STREQ(out, "400");
  EXPECT_EQ(XQFormat(out, 1, "abc"), 0u);
  EXPECT_STREQ(out, "");
  char untouched[2] = "q";
  EXPECT_EQ(XQFormat(untouched, 0, "abc"), 0u);
  EXPECT_STREQ(untouched, "q");
}

TEST(XQFormatTest, WideFormTakesWideTextsAnd16BitCharacters) {
  char16_t out[32];
  // 0x120AC keeps its low 16 bits, 0x20AC; the length is 3 + 1 + 3 + 1 + 1 = 9 units.
  EXPECT_EQ(XQFormatWide(out, 32, u"%s:%d%%%c", u"\u00E9t\u00E9", -12, 0x120AC), 9u);
  EXPECT_EQ(std::u16string(out), u"\u00E9t\u00E9:-12%\u20AC");
  EXPECT_EQ(XQFormatWide(out, 4, u"%u", 123456u), 3u);
  EXPECT_EQ(std::u16string(out), u"123");
}

}  // namespace
