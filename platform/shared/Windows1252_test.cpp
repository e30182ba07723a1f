#include "platform/shared/Windows1252.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Windows1252Test, BytesBecomeUtf8AndBack) {
  const struct {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},                // é
      {"\x80", "\xE2\x82\xAC"},                          // euro sign
      {"\x9F", "\xC5\xB8"},                              // Ÿ
      {"\x81", "\xC2\x81"},                              // unassigned: the C1 control
      {"\xFF", "\xC3\xBF"},                              // ÿ
      {std::string("a\0b", 3), std::string("a\0b", 3)},  // NUL is a byte like any other
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Windows1252::ToUtf8(c.bytes), c.utf8);
    EXPECT_EQ(Windows1252::FromUtf8(c.utf8), c.bytes);
  }
}

TEST(Windows1252Test, UnknownCharactersAndMalformedUtf8BecomeQuestionMarks) {
  EXPECT_EQ(Windows1252::FromUtf8("\xE4\xB8\xAD"), "?");        // a CJK character
  EXPECT_EQ(Windows1252::FromUtf8("\xF0\x9F\x98\x80x"), "?x");  // outside the BMP
  EXPECT_EQ(Windows1252::FromUtf8("a\xC3"), "a?");              // cut short at the end
  EXPECT_EQ(Windows1252::FromUtf8("\xC0\x80"), "??");           // overlong NUL
  EXPECT_EQ(Windows1252::FromUtf8("\xED\xA0\x80"), "???");      // a surrogate
  EXPECT_EQ(Windows1252::FromUtf8("\x80z"), "?z");              // stray continuation byte
}
